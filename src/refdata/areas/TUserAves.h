#pragma once
// The user-defined averages: areas of the user's own making, each a named set of countries,
// states or provinces, counties and areas whose equations are averaged into one new area. Each
// live average is held twice, here (in name order) and among the areas of the database, where
// it is found by its name + ", User-Defined"; both copies change together. The averages are
// kept in the user's file MOVRA.USR (UserAveFile.h), loaded once after the area database,
// recomputed when the survey data date changes, and edited by the averages editor. A deleted
// average stays in the file as a nameless record and can be restored.
//
// Saving rewrites the whole file atomically (the previous file survives any failure), after a
// copy to MOVRAUSR.BAK beside it, and copies each saved file to the backup folder. Names given
// and returned are UTF-8 and compared without case; the file holds Windows-1252.

#include "base/MyExceptions.h"
#include "refdata/areas/TCities.h"
#include "refdata/areas/UserAveFile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::platform {
class TMessages;
}

namespace movra::refdata::areas {

// Errors in the averages that are reported to the user and then swallowed by the operation
// that caught them.
class EUserAveError : public base::EMyException {
public:
    using EMyException::EMyException;
};

inline constexpr const char* kUserAveDamaged =
    "User-defined averages file (\"MOVRA.USR\") is damaged.";
inline constexpr int kMaxUserAveAreas = 100;
// The index of a member name that is not in the area database.
inline constexpr int kMissingArea = -2;

// A member of an average as a list carries it: its name (UTF-8) and its index among the
// entries of its kind, or kMissingArea.
struct TAreaEntry {
    std::string name;
    int index = 0;
    friend bool operator==(const TAreaEntry&, const TAreaEntry&) = default;
};
using TAreaList = std::vector<TAreaEntry>;
// Countries, states, counties and areas, in that order; an absent list is not given.
using TAreaLists = std::array<std::optional<TAreaList>, 4>;

// A deleted average that can be restored.
struct TDeletedUserDef {
    std::string name; // "(DELETED AVERAGE #001)", numbered in the order of deletion
    TUserAveMembers areas;
    int count = 0;
    int fileIdx = 0; // the record's ordinal in the file
};

// What a search of the file found: the offsets of the record and of the last deleted record
// before it (or in the file), -1 when none; the record's ordinal, count and member list.
struct TUserAveFind {
    std::int64_t fileSeek = -1;
    std::int64_t delSeek = -1;
    int delFileIdx = -1;
    std::uint16_t count = 0;
    TUserAveMembers strs;
};

struct TUserAvesOptions {
    // MOVRA.USR; its folder also holds MOVRAUSR.BAK.
    std::filesystem::path file;
    // The survey data date (day number) the averages are computed for.
    double dataDate = 0;
    // Never write the file (the command line): changes stay in memory.
    bool readOnly = false;
};

class TUserAves : public TCities {
public:
    // The boxes go to `messages`, which outlives the averages.
    TUserAves(TAreaDBase& database, TUserAvesOptions options, platform::TMessages& messages);

    // Loads the file: converts an older layout, reads every record, recomputes the averages
    // when the data date changed (or a damaged file is being repaired), and adds the live ones
    // to the areas. Errors end the load with the box "Error loading User-Defined Averages." +
    // the reason; a missing file is silent; averages added before an error stay.
    void LoadData();

    // Computes an average of the listed members (see TUserAves.cpp). Errors show their box
    // with "Unable to create average."; an EUserAveError gives false, others pass on.
    bool CreateAverage(std::string_view name, const TAreaLists& areas, TCityDataRec& ave,
                       std::uint16_t& cityCount);
    // CreateAverage, then saves it (in the last deleted record, or at the end) and adds it to
    // the areas and the averages; `idx` its data index among the averages.
    bool AddNewAverage(std::string_view defName, const TAreaLists& areas, int& idx);
    // Recomputes and saves the average `defName` (delIdx -1) or restores the deleted entry
    // `delIdx` under `defName` into its own record. False when there is no such record.
    bool Update(std::string_view defName, const TAreaLists& areas, int delIdx);
    // Marks the average's record deleted and offers it for restoring.
    bool Delete(std::string_view defName);

    // Writes one record at `fileSeek`, else `delSeek`, else at the end; an empty name marks
    // the record deleted and writes nothing else. Errors pass on; the file is then as it was.
    void SaveToDisk(std::string_view defName, const TAreaLists* areas, const TCityDataRec& rec,
                    std::uint16_t cityCount, std::int64_t fileSeek, std::int64_t delSeek);
    TUserAveFind FindOnDisk(std::string_view name) const;

    // Clears the given lists and fills them from the average's member list; the number of
    // entries they then hold (0 when not found).
    int LoadFromDisk(std::string_view defName, TAreaLists& areas, bool& allFound, bool loadAll);
    // Turns a member list into lists; `create` makes all four first.
    void MakeList(TAreaLists& areas, const TUserAveMembers& strs, bool create, bool& allFound,
                  bool loadAll) const;
    void AddToDeletedList(const TUserAveMembers& strs, int count, int fileIdx);
    // True for an area that is no average; for an average, whether every stored state,
    // county and area is still among the visible areas of its kind.
    bool AllAreasExist(const TCityDataRec& city) const;
    // Renamed counties and areas of a member list replaced by their current names.
    bool ApplyNameUpdates(TUserAveMembers& strs) const;

    // The data indexes (among the database's areas) of the areas an average stands for: every
    // area that is no average itself and lies in a listed country, is the state-wide average
    // of a listed state, lies in a listed county or is a listed area. Empty for other areas.
    std::vector<int> MemberAreas(const TCityDataRec& city);

    const std::vector<TDeletedUserDef>& Deleted() const { return deleted_; }
    const TUserAvesOptions& Options() const { return options_; }

private:
    std::optional<std::vector<std::uint8_t>> ReadFile() const;
    // Saves the whole file atomically and copies it to the backup folder; in read-only mode
    // the bytes stay in memory, where ReadFile finds them.
    void WriteFile(const std::vector<std::uint8_t>& bytes);
    void ConvertUserFile();
    // The stored average's country, state and county are the database's own.
    bool Plausible(const TCityDataRec& ave) const;
    bool RecomputeAverage(const TUserAveMembers& strs, TCityDataRec& ave, std::uint16_t& count);
    void AddToLists(const TCityDataRec& ave);
    const TArea& Kind(int group) const;
    std::string MemberText(int group, const TAreaEntry& entry) const;

    TUserAvesOptions options_;
    platform::TMessages& messages_;
    std::vector<TDeletedUserDef> deleted_;
    std::optional<std::vector<std::uint8_t>> memory_;
    int DelUDANameIdx = 0;
};

// Puts the user's averages into the database (its userAves), loads them and builds the visible
// lists again: the start-up order. The averages belong to the database.
TUserAves& InstallUserAverages(TAreaDBase& db, TUserAvesOptions options,
                               platform::TMessages& messages);

} // namespace movra::refdata::areas
