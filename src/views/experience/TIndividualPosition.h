#pragma once
// The individual position: the one position of the "Salaries By Experience/Size" view, kept
// for the whole run outside any view. A view copies it in when it is created and back when it
// closes or the user picks another position. It survives runs in the setting
// "Indiv Position" (its title) and in every organization profile file as block 8.
//
// Block 8 is 71 bytes: a length byte (0..70) and 70 bytes of Windows-1252 title text, bytes
// beyond the length written as zeros and never read.

#include "engine/TCalcSalary.h"
#include "engine/TJobRemap.h"
#include "session/TRunContext.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace movra::views::experience {

using engine::TAllPosDataRec;

inline constexpr std::size_t kIndivBlockSize = 71;
inline constexpr std::uint8_t kIndivBlockOrder = 8;

// The title's block; a title longer than 70 bytes is cut.
std::array<std::uint8_t, kIndivBlockSize> EncodeIndivBlock(const std::string& title);
// The title of a block; nullopt when the block is short or its length byte is above 70.
std::optional<std::string> DecodeIndivBlock(std::span<const std::uint8_t> bytes);

// The sub-tabs of the view.
enum TSubTab : int { stBase = 0, stTotal = 1, stIncentive = 2 };

class TIndividualPosition {
public:
    TAllPosDataRec rec{};
    int subTab = stBase; // remembered for the run

    // At program start: the position found for "CALL CENTER MANAGER", else the first found
    // for "CA", else id 1; when `settingTitle` (the setting "Indiv Position") is not empty it
    // is remapped and looked up exactly, and when it is not found the warning
    // "Cannot initialize individual position " + title is shown and the default stays.
    // Raises base::EMyException "Error initializing individual position." when no record
    // can be loaded.
    void InitAtStart(session::TRunContext& run, const std::string& settingTitle,
                     const engine::TJobRemap* remap, platform::TMessages& messages);

    // Loads the position of exactly this title (remapped first) as the individual position;
    // false, and the position unchanged, when there is none or it has no survey data.
    bool LoadTitle(session::TRunContext& run, const std::string& title,
                   const engine::TJobRemap* remap);

    // Registers block 8 with the profile. `openViewPosition` gives the position of the open
    // view (null when none is open): it is what is saved, and a loaded position goes there
    // too. A file without the block (an older layout, or one that ends before it) and a
    // damaged block keep the current position; the profile still loads.
    void AddProfileBlock(session::TRunContext& run, const engine::TJobRemap* remap,
                         std::function<TAllPosDataRec*()> openViewPosition);
};

} // namespace movra::views::experience
