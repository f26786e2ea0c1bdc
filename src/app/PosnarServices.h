#pragma once
// The position library (libPosnar.so, through movra::posnar) as the main window and its
// description window require it: description options, the long description, the user's
// modified descriptions, survey codes and the About box. Stateless: every answer comes from
// the library's position block as it stands, so it may be made before the run loads it.

#include "mainwindow/ui/TDesLibrary.h"
#include "mainwindow/ui/TPositionLibraryCommands.h"

namespace movra::app {

class TPosnarServices final : public mainwindow::ui::TPositionLibraryCommands,
                              public mainwindow::ui::TDesLibrary {
public:
    // Both interfaces.
    mainwindow::ui::TDesOptions DesOptions() const override;

    // TPositionLibraryCommands: the position is the description window's id.
    bool DesModified(int position) const override;
    void AboutBox() override;
    std::optional<std::uint16_t> ChooseNewPosition() override;

    // TDesLibrary
    std::string ReadLongDescription(std::uint16_t id, const mainwindow::ui::TDesOptions& options,
                                    bool shortForm, bool levels) const override;
    bool DesModified(std::uint16_t id) const override;
    std::string DesFileName(std::uint16_t id) const override;
    std::int32_t SurveyCode(std::uint16_t id) const override;
};

} // namespace movra::app
