/*
 * Keeps the individual position across views and profile files by storing its title and finding
 * the record again from it. Titles pass through the optional job remap, then an exact lookup, then
 * the engine's record builder, and the current record is replaced after all of these succeed. The
 * profile callbacks use the same path for loading and write the open view's position, if there is
 * one, when saving.
 */
#include "views/experience/TIndividualPosition.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "posnar/Posnar.h"

#include <algorithm>
#include <cstring>

namespace movra::views::experience {

namespace {

// An id of 0 counts as not found, even when the lookup reports success.
std::optional<std::uint16_t> FindId(const std::string& cp1252Title, bool exact) {
    TPosnarString title;
    posnar::ToPosnarString(cp1252Title, title);
    std::uint16_t id = 0;
    if (!::FindPosition(title, &id, exact, true) || id == 0)
        return std::nullopt;
    return id;
}

// The remap works on UTF-8 while titles here are Windows-1252, hence the conversion both ways.
// Without a remap the title is used unchanged.
std::string Remapped(const std::string& cp1252Title, const engine::TJobRemap* remap) {
    if (!remap)
        return cp1252Title;
    return base::Utf8ToCp1252(remap->CheckTitle(base::Cp1252ToUtf8(cp1252Title)));
}

} // namespace

std::array<std::uint8_t, kIndivBlockSize> EncodeIndivBlock(const std::string& title) {
    std::array<std::uint8_t, kIndivBlockSize> b{};
    // At most 70 bytes fit behind the length byte. "CA" is written as 2, 'C', 'A' and 68 zeros,
    // the zeros coming from the array's initialisation.
    const std::size_t n = std::min<std::size_t>(title.size(), kIndivBlockSize - 1);
    b[0] = static_cast<std::uint8_t>(n);
    std::memcpy(b.data() + 1, title.data(), n);
    return b;
}

std::optional<std::string> DecodeIndivBlock(std::span<const std::uint8_t> bytes) {
    // The size is tested first, so the length byte of an empty span is not touched. A length above
    // 70 would reach past the block.
    if (bytes.size() < kIndivBlockSize || bytes[0] > kIndivBlockSize - 1)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]);
}

bool TIndividualPosition::LoadTitle(session::TRunContext& run, const std::string& title,
                                    const engine::TJobRemap* remap) {
    const auto id = FindId(Remapped(title, remap), true);
    // Built in a local record so that a failed build cannot leave `rec` half changed.
    TAllPosDataRec r{};
    if (!id || run.BuildPosRec(*id, r) != engine::TBuildResult::Built)
        return false;
    rec = r;
    return true;
}

void TIndividualPosition::InitAtStart(session::TRunContext& run, const std::string& settingTitle,
                                      const engine::TJobRemap* remap,
                                      platform::TMessages& messages) {
    // The fallbacks are settled before the setting is looked at, so an unknown setting title costs
    // a warning and not the start.
    std::uint16_t id = 1;
    if (const auto found = FindId("CALL CENTER MANAGER", true))
        id = *found;
    else if (const auto ca = FindId("CA", false))
        id = *ca;
    if (!settingTitle.empty()) {
        if (const auto found = FindId(Remapped(settingTitle, remap), true))
            id = *found;
        else
            messages.Warning("Cannot initialize individual position " + settingTitle);
    }
    TAllPosDataRec r{};
    if (run.BuildPosRec(id, r) != engine::TBuildResult::Built)
        throw base::EMyException("Error initializing individual position.");
    rec = r;
}

void TIndividualPosition::AddProfileBlock(session::TRunContext& run, const engine::TJobRemap* remap,
                                          std::function<TAllPosDataRec*()> openViewPosition) {
    // The callbacks stay with the profile and hold `this`, `run` by reference and the `remap`
    // pointer, so all three must live as long as the profile may load or save.
    auto load = [this, &run, remap, openViewPosition](base::TMyFileStream& stream, bool ok,
                                                      bool updating, std::int32_t) {
        // A file of an older layout has no such block.
        if (!ok || updating)
            return;
        // A file written before the block existed ends here: the position stays, and the rest
        // of the profile loads.
        std::array<std::uint8_t, kIndivBlockSize> b{};
        // May return fewer bytes than asked for; the span is cut to that count, and
        // DecodeIndivBlock refuses anything below 71.
        const std::size_t n = stream.Read(b.data(), b.size());
        const auto title = DecodeIndivBlock(std::span(b.data(), n));
        // A damaged block or a title the release no longer has keeps the current position.
        if (!title || !LoadTitle(run, *title, remap))
            return;
        // The open view needs the record too: its next UpdateScreen copies its own position back
        // and would otherwise undo the load.
        if (TAllPosDataRec* open = openViewPosition ? openViewPosition() : nullptr)
            *open = rec;
    };
    auto save = [this, openViewPosition](base::TMyFileStream& stream) {
        const TAllPosDataRec* open = openViewPosition ? openViewPosition() : nullptr;
        const auto b = EncodeIndivBlock((open ? *open : rec).name.Get());
        stream.WriteBuffer(b.data(), b.size());
    };
    run.Profile().AddLoadSaveProcs(load, save, kIndivBlockOrder);
}

} // namespace movra::views::experience
