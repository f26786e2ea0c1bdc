/*
 * Adapts the position library's calls to the window's two interfaces, turning the library's flag
 * bytes into the window's option array and back.
 */
#include "PosnarServices.h"

#include "base/TProgram.h"
#include "posnar/Posnar.h"
#include "posnar/PosnarDialogs.h"

namespace movra::app {

using mainwindow::ui::TDesOptions;

TDesOptions TPosnarServices::DesOptions() const {
    const poslib::TDesOptions stored = posnar::GetDesOptions();
    TDesOptions options{};
    // The window's array sets the bound, so the library's flags must have at least as many
    // elements.
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i] = stored.flags[i] != 0;
    return options;
}

bool TPosnarServices::DesModified(int position) const {
    // The cast picks the 16-bit overload. Without the range check, 65537 would wrap to 1 and
    // answer for another position.
    return position > 0 && position <= 0xFFFF && DesModified(static_cast<std::uint16_t>(position));
}

void TPosnarServices::AboutBox() {
    posnar::AboutBox(base::kProgramVersion, base::kEditionText);
}

std::optional<std::uint16_t> TPosnarServices::ChooseNewPosition() {
    poslib::TPosDataRec rec = posnar::GetCurrentPos();
    const std::int32_t country = posnar::GetPosDataPointer()->country;
    // A country outside 0 to 255 goes in as 0; the cast alone would turn 261 into 5, another
    // country's code.
    const auto code = static_cast<std::uint8_t>(country >= 0 && country <= 255 ? country : 0);
    if (posnar::GetNewPosition(rec, 0, false, false, code) != platform::mrOk)
        return std::nullopt;
    // Only OK gets here, so a cancelled dialog never yields the current position's id that rec
    // started with.
    return rec.id;
}

std::string TPosnarServices::ReadLongDescription(std::uint16_t id, const TDesOptions& options,
                                                 bool shortForm, bool levels) const {
    poslib::TDesOptions flags{};
    for (std::size_t i = 0; i < options.size(); ++i)
        flags.flags[i] = options[i] ? 1 : 0;
    return posnar::ReadLongDescription(id, flags, shortForm, levels);
}

bool TPosnarServices::DesModified(std::uint16_t id) const {
    return posnar::MovraDesModified(id, true);
}

std::string TPosnarServices::DesFileName(std::uint16_t id) const {
    return posnar::MovraDesFileName(id, true);
}

std::int32_t TPosnarServices::SurveyCode(std::uint16_t id) const {
    return posnar::PosRecFromPosId(id).tolvane;
}

} // namespace movra::app
