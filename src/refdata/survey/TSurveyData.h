#pragma once
// The survey data package: the survey area list of the data folder (loaded once at start),
// the survey records of one survey area at a time from the suite library's data folder, and
// the reliability and population lookups. Texts are Windows-1252 as the files hold them.
//
// A file of the library's data folder is its "sub/" file when that exists, else its "tq/"
// file (names without regard to case). Single-threaded.

#include "refdata/areas/AreaRecords.h"
#include "refdata/survey/SurveyFiles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace movra::platform {
class TMessages;
}
namespace movra::refdata::areas {
class TAreaDBase;
}

namespace movra::refdata::survey {

// Progress in percent; false cancels (the survey area load offers Cancel, the area list does
// not and ignores the answer). Empty: no progress shown.
using TSurveyProgress = std::function<bool(int percent)>;

// Where an area is looked up in the survey area list.
struct TSurveyAreaKey {
    std::uint8_t country = 0;
    std::int32_t key = 0; // state code x 10,000 + county code (999 for the averages)
};
TSurveyAreaKey SurveyAreaKeyOf(const areas::TAreaDBase& db, const areas::TCityDataRec& city);

// The survey area's display name: proper case (names), then the first "PMSA" and the first
// "MSA" (searched in capitals) deleted.
std::string SurveyAreaDisplayName(const std::string& name);

inline constexpr const char* kAreaListProgressText = "Loading survey data.\rPlease wait.";
inline constexpr const char* kAreaDataProgressText = "Loading data for selected area.";

class TSurveyData {
public:
    // Reads every record of the survey area list file; raises the file-stream error when it
    // cannot be opened and codec::EFormatError when it is damaged.
    void LoadAreaList(const std::filesystem::path& file, const TSurveyProgress& progress = {});
    void SetAreaList(std::vector<TOesAreaRec> list) { areas_ = std::move(list); }
    const std::vector<TOesAreaRec>& AreaList() const { return areas_; }

    // The index of the survey area of `key`: the exact record or else the record the binary
    // search probed last; -1 only for an empty list.
    int SurveyAreaOf(const TSurveyAreaKey& key) const;
    // The record of index `i`, zeros for -1.
    TOesAreaRec AreaRec(int i) const;

    // The suite library's folder (with or without a trailing '/'); forgets the loaded records.
    void SetLibraryFolder(const std::filesystem::path& folder);
    const std::filesystem::path& LibraryFolder() const { return library_; }
    // The file of the library's data folder; nullopt when neither exists. A file found is
    // remembered until the folder changes.
    std::optional<std::filesystem::path> LibraryFile(const std::string& name) const;

    // Loads the survey records of survey area `i` (nothing for -1). True when they are loaded
    // already; false (without a message) when the first record read is not the area's, on any
    // error and on Cancel.
    bool LoadAreaData(int i, const TSurveyProgress& progress = {});
    // The progress of an area's load when the caller gives none (a view's survey command): made
    // for the load and dropped after it, so that a box it shows closes. Empty: none shown.
    std::function<TSurveyProgress(const char* text)> areaLoadProgress;
    const std::vector<TOesDataRec>& LoadedRecords() const { return records_; }
    int LastLoaded() const { return lastLoaded_; }

    // Initialising for the profile's area: its survey area `i`, loaded. With `messages`, a
    // failure says why. True when the package is initialised and the area has a survey area.
    bool Initialise(int i, const std::string& areaName, platform::TMessages* messages,
                    const TSurveyProgress& progress = {});
    void Release();
    bool Initialised() const { return initialised_; }
    const std::string& InitialAreaName() const { return initialAreaName_; }

    // The records of Reliab.dat and SurvPop.dat for the survey area code, country and SOC;
    // nullopt when none. A missing file raises the file-stream error, a damaged one
    // codec::EFormatError.
    std::optional<TReliabRec> FindReliab(std::int64_t code, std::uint8_t country,
                                         std::int32_t soc) const;
    std::optional<TSurvPopRec> FindSurvPop(std::int64_t code, std::uint8_t country,
                                           std::int32_t soc) const;
    // The observations file's records (read once, kept); a missing file gives none.
    const std::vector<TGraphPtRec>& GraphPts() const;

private:
    std::vector<std::uint8_t> ReadLibraryFile(const std::string& name) const;

    std::vector<TOesAreaRec> areas_;
    std::filesystem::path library_;
    mutable std::map<std::string, std::filesystem::path> found_; // LibraryFile's answers
    std::vector<TOesDataRec> records_;
    int lastLoaded_ = -1;
    bool initialised_ = false;
    std::string initialAreaName_;
    mutable std::optional<std::vector<TReliabRec>> reliab_;
    mutable std::optional<std::vector<TSurvPopRec>> survPop_;
    mutable std::optional<std::vector<TGraphPtRec>> graphPts_;
};

} // namespace movra::refdata::survey
