#pragma once
// The area database: countries, states and provinces, counties and areas ("cities": metro
// areas, towns, state and national averages and the user's own averages), read once at start
// from the data folder or, when the sibling geographic program is installed, with the areas
// and counties taken from that program's folder. Each kind is a TArea (TArea.h): TCountries,
// TStates, TCounties and TCities.

#include "codec/CountryIds.h"
#include "refdata/areas/AreaCache.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/AreaRecords.h"
#include "refdata/areas/TArea.h"
#include "refdata/areas/TCities.h"
#include "refdata/areas/TCounties.h"
#include "refdata/areas/TCountries.h"
#include "refdata/areas/TStates.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace movra::platform {
class TMessages;
class TRegistry;
} // namespace movra::platform
namespace movra::base {
class TSettingsLists;
}

namespace movra::refdata::areas {

// The wait box's text while the sibling's files load.
inline constexpr const char* kLoadingSiblingText =
    "Loading Geographic Brevmark data.\rPlease wait.";

// Progress of a long load in percent of the file read; returning false cancels the load,
// which then fails with "User abort.".
using TLoadProgress = std::function<bool(int percent)>;

// Where to find things; the defaults are the program's own.
struct TAreaDBaseOptions {
    // The data folder; empty: the program folder.
    std::filesystem::path dataFolder;
    // Read "Use Lomba Data"/"Lomba Dir" and the sibling's own settings. Null: open the
    // program's key in the user's settings store.
    platform::TRegistry* settings = nullptr;
    bool readSettings = true;
    // Search the standard install locations for the sibling program (StandardSiblingFolders).
    bool searchSibling = true;
    // Candidate sibling folders in place of the standard ones (tests).
    std::optional<std::vector<std::filesystem::path>> siblingFolders;
    TLoadProgress progress;
    // Shows the wait box of CheckLombaDir with its text, and closes it (an empty text) when
    // the load is over; null: no wait box.
    std::function<void(const std::string& text)> waitBox;
    // Where the loaded database is kept between runs (AreaCache.h); empty: it is not kept.
    // The programs pass their cache folder (platform::CacheFolder()).
    std::filesystem::path cacheFolder;
    // A release file changed more recently than this is not cached (tests set zero).
    std::chrono::nanoseconds cacheSettle = std::chrono::seconds(2);
    // Where the boxes of a failed sibling load go; null: the process's sink
    // (platform::Messages()). The run context passes its own.
    platform::TMessages* messages = nullptr;
};

class TAreaDBase {
public:
    // Loads everything: countries and states from the data folder, areas and counties from
    // the sibling's folder when it is in use and found, else from the data folder, and the
    // name updates. File errors and ELoadLombaError pass to the caller (start-up ends).
    explicit TAreaDBase(TAreaDBaseOptions options = {});
    ~TAreaDBase();
    TAreaDBase(const TAreaDBase&) = delete;
    TAreaDBase& operator=(const TAreaDBase&) = delete;

    // Loads the sibling's areas and counties from `newDir` (or the remembered folder). No
    // folder, or one that is not an absolute path, is simply false. A failure leaves the
    // database and the settings as they were and, with `errorMes`, shows why. With `waitMes`
    // the options' wait box shows kLoadingSiblingText while the files load.
    bool CheckLombaDir(const std::optional<std::string>& newDir, bool errorMes, bool waitMes);

    // Rebuilds every visible list.
    void SetVData();
    void SetVDataFilter(TVDataFilter value);
    TVDataFilter VDataFilter() const { return FVDataFilter; }

    // An area without a state: its country is Canada; else its state's canada flag.
    bool IsCanadianCity(const TCityDataRec& city) const;
    // Not the United States, and unless `CanInt` not Canada.
    bool IsInternationalCity(const TCityDataRec& city, bool CanInt) const;
    bool IsInternationalCity2(const TCityDataRec& city,
                              const std::set<std::uint8_t>& ExcludedCountries) const;
    // The id of the area's country (0 when its index is out of range).
    std::uint8_t CountryIdOf(const TCityDataRec& city) const;

    // The standard install locations of the sibling program: below /opt, /usr/local, the
    // user's home folder and data folder, its folder name "LombaWin" or product code "Lb".
    static std::vector<std::filesystem::path> StandardSiblingFolders();

    // The saver that remembers the sibling's use and folder at close.
    void Install(base::TSettingsLists& lists);
    void SaveSettings(platform::TRegistry& reg) const;

    // The start-up entry: a loader in the area database's place that creates the database
    // into `slot` (reading the settings through the loaders' open key), builds the visible
    // lists, calls `loadUserAverages` and builds them again; and the saver above.
    static void AddToSettingsLists(base::TSettingsLists& lists, std::unique_ptr<TAreaDBase>& slot,
                                   TAreaDBaseOptions options,
                                   std::function<void(TAreaDBase&)> loadUserAverages = {});

    // Called after the areas were reloaded (the sibling's folder changed): the user-defined
    // averages recompute themselves.
    std::function<void()> OnAreasReloaded;

    bool Complete() const { return complete_; }
    // The database came from the cache of an earlier load, not from the release files.
    bool LoadedFromCache() const { return loadedFromCache_; }

    // The cache of this database as loaded, made from `sources` (AreaCache.h).
    std::vector<std::uint8_t> CacheBytes(const std::vector<TCacheSource>& sources) const;
    void WriteCacheBody(TCacheWriter& w, const std::vector<TCacheSource>& sources) const;
    // Restores the countries, states, counties, areas and name updates from a cache's bytes,
    // when `current` accepts the sources the cache was made from and the sibling folder its
    // areas came from (empty: the own areas). With a `keeper`, which keeps the bytes valid
    // while it lives, the areas, counties and name lists are used in place; without one
    // everything is copied. All or nothing: a cache that is damaged, from another build or
    // not accepted leaves the database as it was and gives false, with the reason in `why`
    // when given.
    using TCacheSourcesCheck =
        std::function<bool(const std::vector<TCacheSource>&, const std::string& siblingDir)>;
    bool RestoreCache(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> keeper,
                      const TCacheSourcesCheck& current, std::string* why = nullptr);
    const std::filesystem::path& DataFolder() const { return dataFolder_; }

    TCountries countries;
    TStates states;
    TCounties counties;
    TCities cities;
    // The user-defined averages; the averages module may put its own container in.
    std::unique_ptr<TCities> userAves;

    bool useLomba = true;   // the sibling's files are wanted
    bool lombaData = false; // the sibling's files are in use
    std::string lombaDir;   // their folder

private:
    platform::TMessages& Boxes() const;
    void ReadSettings(platform::TRegistry* reg);
    void LoadOwnAreas();
    void LoadNameUpdates();
    // The sibling folders to try, in order: the remembered one, then (when searching) the
    // suite's record and the standard locations.
    std::vector<std::string> SiblingCandidates() const;
    // The first of `candidates` whose files are there (not yet read); empty: the own areas.
    static std::string FirstSiblingFolder(const std::vector<std::string>& candidates);
    // The release files a load reads, with the areas and counties from `siblingDir`.
    std::vector<TCacheSource> PlannedSources(const std::string& siblingDir) const;
    bool LoadCache(const std::vector<TCacheSource>& sources, const std::string& siblingDir);
    void SaveCache(const std::vector<TCacheSource>& sources) const;

    TAreaDBaseOptions options_;
    std::filesystem::path dataFolder_;
    TVDataFilter FVDataFilter = TVDataFilter::vdfAll;
    TAreaNameUpdates nameUpdates_;
    bool complete_ = false;
    bool loadedFromCache_ = false;
};

} // namespace movra::refdata::areas
