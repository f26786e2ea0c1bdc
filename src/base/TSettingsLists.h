#pragma once
// The settings loader and saver lists. Each module adds its loader and saver when it is set
// up; the lists run them in a fixed order whatever the order of registration, so a module
// that lands later slots in where it belongs. Both lists use one open settings key for a run.

#include "platform/TRegistry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace movra::base {

// Settings key of the program and the key shared with the maker's suite.
inline constexpr const char* kSettingsKey = "software\\Tolvane\\MOVRA";
inline constexpr const char* kSuiteKey = "software\\Tolvane\\Trelliq";

// Where each module's loader runs (ascending).
enum class TLoaderSlot : int {
    HybridJobs = 1,
    OrgProfile = 2,
    PersonalFile = 3,
    CustomValues = 4,
    IndivPosition = 5,
    BenchmarkList = 6,
    GeographicList = 7,
    CustomTable = 8,
    AreaDatabase = 9,
    SalaryPlanning = 10,
    MainWindow = 11,
};

// Where each module's saver runs (ascending). The profile's saver, which may ask to save a
// modified profile and be cancelled, runs after the personal file and individual position.
enum class TSaverSlot : int {
    PersonalFile = 1,
    IndivPosition = 2,
    LastFile = 3,
    CustomTable = 4,
    AreaDatabase = 5,
    MainWindow = 6,
    HybridJobs = 7,
};

using TSettingsLoader = std::function<void(platform::TRegistry&)>;
// A saver returns false when the program must not close (the user cancelled).
using TSettingsSaver = std::function<bool(platform::TRegistry&)>;

class TSettingsLists {
public:
    void AddLoader(TLoaderSlot slot, TSettingsLoader loader);
    void AddSaver(TSaverSlot slot, TSettingsSaver saver);

    // Opens the settings key (creating it) and runs every loader in slot order. Raises
    // EMyException "Error reading system registry." when the key cannot be opened.
    void LoadSettings() const;

    // Opens the key likewise, writes "SalCalcType" and "CurPayPeriod" (one byte each, from
    // CalcOrdinals), then runs the savers in slot order while each returns true. Returns false
    // as soon as one saver does (the later ones are not called).
    bool SaveSettings() const;

    // Ordinals of the current mean/median choice and pay period; the engine's settings module
    // installs its own. Both are 0 (mean, annual) until then.
    std::function<std::pair<std::uint8_t, std::uint8_t>()> CalcOrdinals = [] {
        return std::pair<std::uint8_t, std::uint8_t>{0, 0};
    };

private:
    template <typename Slot, typename Fn> struct TEntry {
        Slot slot;
        Fn fn;
    };
    std::vector<TEntry<TLoaderSlot, TSettingsLoader>> loaders_;
    std::vector<TEntry<TSaverSlot, TSettingsSaver>> savers_;
};

} // namespace movra::base
