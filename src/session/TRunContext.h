#pragma once
// TRunContext: everything one run of the programs works with, made and wired in one place.
// The main program (movrawin), the command line (movra), the tests over a release and the
// benchmarks all build their run through it; TRunOptions says what differs between them.
//
// Ownership and lifetime: the context owns, for the run, the position library connection,
// the industry file, the area database (and the profile's view of it), the organization
// profile with the custom table values of its block 1, the engine's lookups and the salary
// engine. References it hands out live as long
// as the context.
//
// Making a context first checks the release against its manifest (codec/ReleaseCheck.h), so
// that a damaged release file is named before any figure is read from it, and then opens the
// release in this order: the position library, the industry file, the area database. The
// check's codec::EReleaseDamaged and the parts' own errors pass to the caller unchanged (the
// position library's loading errors, base::EMyException and its kin for files that cannot be
// read, codec::EFormatError for damaged ones, refdata::areas::ELoadLombaError), so a program
// reports them as it reports the part's errors anywhere; a context that fails is not made
// (only the position library, which is the process's, keeps what it loaded). The profile is
// made but not set up: the caller sets defaults, loads a file or installs it with the
// settings (TOrgData::SetDefaults, LoadFromDisk, Install and Initialize).
//
// The engine is wired to its lookups once, here; its profile inputs are the caller's to
// refresh from the organization profile (EngineForProfile) before asking for figures.
// Single-threaded, like the parts.

#include "engine/BuildAllPosDataRec.h"
#include "engine/TCalcSalary.h"
#include "engine/THybrids.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/OrgAreas.h"
#include "refdata/profile/TCustomVals.h"
#include "refdata/profile/TOrgData.h"
#include "session/TPositionLibrary.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace movra::session {

class TRunLookups;
class TRunHybridPositions;

struct TRunOptions {
    // The release: industry file, area database, salary file and the engine's files.
    std::filesystem::path dataFolder;
    // Where the release check records what it found sound, so that a later run over the same
    // files reads none of them again (the programs pass their cache folder). Empty: no
    // record, every run reads every file the manifest lists.
    std::filesystem::path releaseRecordFolder;

    // How the position library loads the release; the edition text (Windows-1252) goes on
    // the splash screen.
    TPositionLoad positionLoad = TPositionLoad::Quiet;
    std::string editionText;

    // The area database. The main program reads the user's settings (the sibling program's
    // folder), searches the standard folders for the sibling program, keeps the loaded
    // database in its cache folder and shows a wait box while the sibling's files load; the
    // others read the release alone, every time.
    bool readAreaSettings = false;
    bool searchSibling = false;
    std::filesystem::path areaCacheFolder; // empty: not cached
    std::function<void(const std::string& text)> areaWaitBox;

    // The profile tells the position library its industry, state, titles and country, and
    // keeps the library's industry filter (the main program, whose position lists follow the
    // profile). Off, the library stays as loaded.
    bool profileTellsLibrary = false;

    // The user's averages (MOVRA.USR, refdata/areas/TUserAves.h), loaded after the area
    // database; the engine prices an average over its members. Empty: no averages. Read-only:
    // the file is never written (conversions and changes stay in memory).
    std::filesystem::path userAveragesFile;
    bool userAveragesReadOnly = false;

    // The user's hybrid jobs (MovraWin.hyb, engine/THybrids.h), loaded once the engine is
    // made; the engine prices a hybrid job through them. Empty: no hybrid jobs. With
    // `registerHybrids` (the main program) they are loaded as at the program's start: renamed
    // where a name is a position title, and registered in the shared position data; without
    // it the run only reads the file (another program registers them).
    std::filesystem::path hybridsFile;
    bool registerHybrids = false;

    // Called as each part of the run is ready ("release manifest", "position data", "industry
    // file", "area database", "profile", "engine"), for the start-up benchmark's step times.
    // Optional.
    std::function<void(const char* step)> stepDone;
};

// The release of the options checked against its manifest: codec::EReleaseDamaged names a
// damaged file; a release without a manifest passes.
void CheckRelease(const TRunOptions& options);

// The area database of a release as the options say, its visible lists built, after the
// release check. Raises the check's and the area database's errors. For callers that need the
// areas alone (`movra areas`).
std::unique_ptr<refdata::areas::TAreaDBase> OpenAreaDatabase(const TRunOptions& options,
                                                             platform::TMessages& messages);

class TRunContext {
public:
    // `messages` shows the boxes of the engine and the industry file; it must outlive the
    // context.
    TRunContext(const TRunOptions& options, platform::TMessages& messages);
    ~TRunContext();
    TRunContext(const TRunContext&) = delete;
    TRunContext& operator=(const TRunContext&) = delete;

    const std::filesystem::path& DataFolder() const { return folder_; }
    TPositionLibrary& Positions() { return *positions_; }
    refdata::industry::TSicFile& Industries() { return *sic_; }
    refdata::areas::TAreaDBase& AreaDBase() { return *areas_; }
    // The user's averages; null when the run has none (TRunOptions::userAveragesFile).
    refdata::areas::TUserAves* UserAverages() { return userAves_; }
    refdata::profile::TAreaDBaseOrgAreas& ProfileAreas() { return *orgAreas_; }
    refdata::profile::TOrgData& Profile() { return *org_; }
    // The x-values of the experience tables; block 1 of the profile's files.
    refdata::profile::TCustomVals& CustomVals() { return *customVals_; }
    const engine::TCalcLookups& Lookups() const;
    // The hybrid jobs; null when the run has none (TRunOptions::hybridsFile). A file that
    // could not be read is reported through the run's messages as the run is made, and the
    // list stays empty (HybridsLoadError tells why; the file is then never written over).
    engine::THybrids* Hybrids() { return hybrids_.get(); }
    const std::string& HybridsLoadError() const { return hybridsLoadError_; }
    // Where the salary record builder reads (the position library and the data folder).
    const engine::TPosDataSources& SalarySources() const { return sources_; }

    // The organization's size in millions of the area's currency by the profile's rule: the
    // value of the industry's size measure (revenue, assets or budget) held to the measure's
    // range, so a revenue below 1 million counts as 1 million. Every figure takes its size
    // from here.
    double SizeMillions() const;
    // Stores a size in millions into the profile's measure; SizeMillions() reads it back
    // through the rule.
    void SetSizeMillions(double millions);

    // Builds the salary record of position `id` without a box; the builder's errors raise.
    engine::TBuildResult BuildPosRec(std::uint16_t id, engine::TAllPosDataRec& rec) const;

    // The engine as it was last prepared; EngineForProfile first takes the profile's inputs:
    // its industry record, its size, planning date and trend rates, the mean or median and the
    // pay period, the percentile indexes (1..9) and the position database's data date; the
    // size as SizeMillions() gives it.
    engine::TCalcSalary& Engine() { return *engine_; }
    engine::TCalcSalary& EngineForProfile();

private:
    void OpenHybrids(const TRunOptions& options, platform::TMessages& messages);

    std::filesystem::path folder_;
    engine::TPosDataSources sources_;
    std::unique_ptr<TPositionLibrary> positions_;
    std::unique_ptr<refdata::industry::TSicFile> sic_;
    std::unique_ptr<refdata::areas::TAreaDBase> areas_;
    refdata::areas::TUserAves* userAves_ = nullptr; // owned by the area database
    std::unique_ptr<refdata::profile::TAreaDBaseOrgAreas> orgAreas_;
    std::unique_ptr<refdata::profile::TOrgData> org_;
    std::unique_ptr<refdata::profile::TCustomVals> customVals_;
    std::unique_ptr<TRunLookups> lookups_;
    std::unique_ptr<engine::TCalcSalary> engine_;
    std::unique_ptr<TRunHybridPositions> hybridPositions_;
    std::unique_ptr<engine::THybrids> hybrids_;
    std::string hybridsLoadError_;
};

} // namespace movra::session
