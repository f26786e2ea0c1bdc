#pragma once
// TOrgData: the organization profile, one for the run: name, area, industry record, size,
// salary trend rates and the calculation settings, saved to and loaded from the user's *.ZUL
// files (OrgFile.h) together with the blocks the views register with AddLoadSaveProcs.
//
// Services it does not own reach it through:
//  - TOrgAreas (required): the area database (found by full name, parent texts, currency);
//  - TOrgPositionData (required): the position database's data date;
//  - TOrgCalcValues getter/setter: the mean/median choice and pay period of the calculation
//    settings and the engine's percentile indexes (held by TOrgData itself until bound);
//  - TOrgHooks (optional seams): notices to the position library (industry and state,
//    titles, country, its industry filter), the activity record, the status bar and the
//    file dialogs.
// Boxes go to the TMessages given at construction.
//
// Loading is all or nothing: the file is read into a copy and the profile takes it only when
// every step succeeded, so a damaged or hostile file leaves the profile, and the views'
// blocks, as they were. Saving is atomic (a temporary file renamed over the old one) and
// followed by a backup copy.

#include "platform/TMessages.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/TDefaultArea.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace movra::base {
class TSettingsLists;
class TMyFileStream;
} // namespace movra::base
namespace movra::refdata::industry {
class TSicFile;
}

namespace movra::refdata::profile {

// What the profile needs of the area database.
class TOrgAreas {
public:
    virtual ~TOrgAreas() = default;
    // The area whose full name equals `fullName` (letters compared without case).
    virtual std::optional<areas::TCityDataRec> FindArea(std::string_view fullName) = 0;
    // The full name of an area record ("Portland, Oregon", "United States Average").
    virtual std::string FullAreaName(const areas::TCityDataRec& city) = 0;
    // A user-defined average some of whose areas are no longer in the database.
    virtual bool AverageLacksAreas(const areas::TCityDataRec& city) = 0;
    virtual areas::TCityDataRec USNationalAverage() = 0;
    // The country table id of the area's country (193 United States, 30 Canada, ...).
    virtual std::uint8_t CountryId(const areas::TCityDataRec& city) = 0;
    // The `code` of the area's state; 0 without one.
    virtual std::uint16_t StateCode(const areas::TCityDataRec& city) = 0;
    // The currency symbol of the area's country ("$" for the United States).
    virtual std::string CurSymbol(const areas::TCityDataRec& city) = 0;
    // The parent text of the area (state, country, "User-Defined"; empty for a national
    // average).
    virtual std::string ParentText(const areas::TCityDataRec& city) = 0;
    // "Springfield, IL" -> "Springfield Illinois"; other text unchanged.
    virtual std::string ExpandAbbrev(const std::string& area) = 0;
    // The currency of the area's country ("U.S. Dollars") and its units per U.S. dollar.
    virtual std::string CurrencyName(const areas::TCityDataRec&) { return "U.S. Dollars"; }
    virtual double ExchangeRate(const areas::TCityDataRec&) { return 1.0; }
    // The sibling geographic program's area files: whether they are in use, their folder,
    // and loading them from another folder (false, with the reason shown, when that fails).
    virtual bool SiblingInUse() { return false; }
    virtual std::string SiblingFolder() { return {}; }
    virtual bool UseSiblingFolder(const std::string&) { return false; }
};

// The settings that live outside the record while the program runs.
struct TOrgCalcValues {
    std::uint8_t SalCalcType = 0; // 0 mean, 1 median
    std::uint8_t HiPct = 1;
    std::uint8_t LoPct = 1;
    std::uint8_t CurPayPeriod = 0; // ppAnnual .. ppHourly
    friend bool operator==(const TOrgCalcValues&, const TOrgCalcValues&) = default;
};

// A view's block of the profile file. A load procedure gets the stream at its block, whether
// the profile read so far is good (false: the load failed, reset to defaults), whether the
// file is being converted from an older version, and the file's version.
using TOrgLoadProc =
    std::function<void(base::TMyFileStream& stream, bool ok, bool updating, std::int32_t version)>;
using TOrgSaveProc = std::function<void(base::TMyFileStream& stream)>;

template <class Proc> struct TOrgRec {
    Proc proc;
    int order = 0;
};
template <class Proc> using TOrgRecList = std::vector<TOrgRec<Proc>>;

struct TFileDialogRequest {
    std::string title;
    std::string fileName;   // initial file (save) or folder (open)
    std::string defaultExt; // without the dot
    bool mustExist = false;
};

// What the profile requires of the position database.
class TOrgPositionData {
public:
    virtual ~TOrgPositionData() = default;
    // The data date of the position database, whole days since 1899-12-30.
    virtual double DataDate() const = 0;
};

// The profile's optional seams. While one is empty its stated default holds.
struct TOrgHooks {
    // Notices to the position library, whose position lists follow the profile: the industry
    // code and the area's parent text, the industry description (its titles of industry
    // positions), the area's country id. Empty: not told (a run without position lists).
    std::function<void(const std::string& sicCode, const std::string& parentText)> sicAndState;
    std::function<void(const std::string& description)> positionTitles;
    std::function<void(std::uint8_t countryId)> country;
    // Name/value pairs for the activity record under the current screen's name. Empty: not
    // recorded.
    std::function<void(const std::vector<std::pair<std::string, std::string>>& values)> activity;
    // The main window's status bar, panels 0 to 2. Empty: not shown.
    std::function<void(const std::array<std::string, 3>& panels)> statusBar;
    // File dialogs: the chosen file, or nullopt when cancelled. Empty: cancelled.
    std::function<std::optional<std::string>(const TFileDialogRequest&)> chooseSaveFile;
    std::function<std::optional<std::string>(const TFileDialogRequest&)> chooseOpenFile;
    // Lets the current view finish an edit before another profile is loaded. Empty: nothing
    // to finish.
    std::function<void()> finishEditing;
    // The position finder's "only positions of the organization's industry" setting, kept
    // by the position library. Empty: the dialog's check box is disabled.
    std::function<bool()> industryFilter;
    std::function<void(bool)> setIndustryFilter;
};

enum class TSizeField { Revenue, Assets, FYBudget };

// How a load treats a file of an older version.
enum class TOrgLoadMode {
    // Every older profile file of the file's folder is converted on disk first (each kept in
    // the backup folder), and the user is told.
    ConvertFolder,
    // Nothing is written: an older file is converted in memory only, and the profile then
    // counts as modified.
    ReadOnly,
};

// One employee counts as this much fiscal-year budget.
inline constexpr double kBudgetPerEmployee = 200000.0;

class TOrgData {
public:
    // Every argument must outlive the profile.
    TOrgData(industry::TSicFile& sicFile, TOrgAreas& areas, const TOrgPositionData& positions,
             platform::TMessages& messages);

    // ---- lifecycle -------------------------------------------------------------------------
    // Start: FileName from "Last File", replaced by a *.ZUL command-line file; exit: ask to
    // save a modified profile (Cancel keeps the program open), then remember FileName.
    void Install(base::TSettingsLists& lists, const std::string& commandLineProfile);
    // Converts the folders of "OrgFilePaths" when new data were installed, then loads FileName
    // or sets up the default profile.
    void Initialize(bool newDataInstalled);
    // Whether the release's data date differs from the one of the last run that closed (read
    // by the settings loader, written by the saver); false on the first run of all.
    bool NewDataInstalled() const;
    void AddLoadSaveProcs(TOrgLoadProc load, TOrgSaveProc save, int order);

    // ---- files -----------------------------------------------------------------------------
    // Loads `fn`. False when the file is missing or cannot be read (the box has been shown; the
    // profile is unchanged). What an older version does depends on `mode`.
    bool LoadFromDisk(const std::string& fn, TOrgLoadMode mode = TOrgLoadMode::ConvertFolder);
    // Saves atomically, then copies the file to the backup folder. Stream errors propagate;
    // the profile is then unchanged and still modified.
    bool SaveToDisk(const std::string& fn);
    // Converts every older *.zul file of `dir`; the number converted. The profile in memory
    // is the same afterwards.
    int UpdateDirectory(const std::string& dir);
    // Asks to save (with `mes`) and shows the save dialog; `newData` replaces the record
    // before saving. mrYes, mrNo or mrCancel.
    int AskToSave(const TOrgDiskData* newData, bool mes);
    bool AskToLoad(const TOrgDiskData* newData);

    // ---- profile ---------------------------------------------------------------------------
    // Looks the area up by full name; shows the messages for a lost area or incomplete average
    // and falls back to the U.S. national average.
    void SetCity(const std::string& city);
    // Reports what differs from the defaults (checkDefaults) or from the current profile.
    void PostModifications(const TOrgDiskData& newData, bool checkDefaults);
    // The default profile (also what a failed first load leaves).
    void SetDefaults();

    bool Modified() const;
    void SetModified(bool m) { FModified = m; }

    TOrgCalcValues CalcValues() const;
    void SetCalcValues(const TOrgCalcValues& v);
    // Binds the settings kept outside the record to their owners. SetCalcValues also keeps
    // every value in the profile itself, and a getter that calls CalcValues() gets those kept
    // values, so a binding may take over only some of them (the percentiles stay here).
    void BindCalcValues(std::function<TOrgCalcValues()> get,
                        std::function<void(const TOrgCalcValues&)> set);

    // ---- size ------------------------------------------------------------------------------
    TSizeField SizeMeasure() const;
    std::string SizeStringCh() const; // "Assets", "Fiscal Year Budget", "# of Employees", ...
    std::string SizeString() const { return SizeStringCh(); }
    // The measure's entry range, in employees when the budget is shown as employees.
    std::pair<double, double> SizeMinMax(bool displayValue = true) const;
    double Size(bool displayValue) const;
    double SizeParam() const { return CalcSizeParam(Size(false)); }
    static double CalcSizeParam(double s) { return s / 1000000.0; }
    double SizeXAxis(double s) const;
    double DispVal(double v, bool graphValue, bool execPos) const;
    double ValFromDispVal(double v, bool execPos) const;
    bool EmployeesShown() const { return ShowEmps && SizeMeasure() == TSizeField::FYBudget; }
    // Stores a value entered in the measure's unit (employees when shown so).
    void SetSizeFromDisplay(TOrgDiskData& data, double value) const;

    // ---- area ------------------------------------------------------------------------------
    std::uint8_t CountryCode() const;
    std::uint16_t StateCode() const;
    std::string CurSymbol() const;
    bool InternationalCity() const;
    std::string AreaName() const { return Data.City.city.Get(); }

    // The position database's data date (whole days since 1899-12-30).
    double DataDate() const { return positions_.DataDate(); }
    // "Data as of:  January 1, 2018", "Organization:  ...", "File:  name.zul" (UTF-8).
    std::array<std::string, 3> StatusTexts() const;
    void UpdateStatusBar() const;
    // Writes the exchange file into `folder` (the private runtime folder when empty); false
    // when it could not be written.
    bool WriteExchangeFile(const std::string& folder = {}) const;
    // Tells the position library the industry, area, titles and country.
    void NotifyLibrary() const;

    TOrgDiskData Data;
    double PlanDate = 0; // day number
    std::string FileName;
    TOrgRecList<TOrgLoadProc> LoadProcs;
    TOrgRecList<TOrgSaveProc> SaveProcs;
    bool ShowEmps = false;
    // What the last "Data That Affect Salaries" changed, for the main window to act on.
    bool SICModified = false;
    bool PlanDateModified = false;
    TOrgHooks hooks;

    industry::TSicFile& SicFile() { return sic_; }
    TOrgAreas& Areas() { return areas_; }

private:
    enum class TLoadResult { Loaded, Failed, OlderVersion };
    struct TSnapshot;
    TSnapshot Take() const;
    void Restore(const TSnapshot& s);

    // `updating`: a folder conversion (older files only, quiet, written back); `inMemory`: an
    // older file is converted without being written.
    TLoadResult InternalLoadFromDisk(const std::string& fn, bool updating, bool inMemory = false);
    // The views' blocks as they are now, written by the save procedures into a scratch file
    // (null when no view registered one or the file could not be written); PutBlocksBack
    // reads them in again through the load procedures. Loading a profile file reads its
    // blocks into the views, so a failed load and a folder conversion use them to leave the
    // views as they were.
    std::unique_ptr<base::TMyFileStream> KeepBlocks();
    void PutBlocksBack(base::TMyFileStream* kept);
    areas::TCityDataRec ResolveCity(const std::string& city);

    // Adds the folder of a saved profile to "OrgFilePaths", the folders converted at the
    // first run after new data were installed.
    static void RememberProfileFolder(const std::string& fn);

    industry::TSicFile& sic_;
    TOrgAreas& areas_;
    const TOrgPositionData& positions_;
    platform::TMessages& messages_;
    bool FModified = false;
    std::optional<std::int32_t> lastRunDataDate_;
    TOrgCalcValues calcOwn_;
    mutable bool inCalcGet_ = false;
    std::function<TOrgCalcValues()> getCalc_;
    std::function<void(const TOrgCalcValues&)> setCalc_;
};

// The default-area service for this product: an area is acceptable when the area database
// finds it by its exact full name; state abbreviations are expanded by the area database.
class TDefaultAreaZu : public movra::refdata::profile::TDefaultArea {
public:
    explicit TDefaultAreaZu(TOrgAreas& areas) : areas_(areas) {}
    bool AreaOk(const std::string& area) override;
    std::string ExpandState(const std::string& state) override;

private:
    TOrgAreas& areas_;
};

// The message texts of the profile, as the user sees them.
std::string NotValidFileText();
std::string ReadErrorText(const std::string& fn, const std::string& detail);
std::string FolderUpdatedText(const std::string& folder);
std::string UncorrectableText(const std::string& fn);
std::string InvalidSicText(const std::string& fn);
std::string IncompleteAverageText(const std::string& area);
std::string LostAverageText();
std::string LostCityText(const std::string& city);
inline constexpr const char* kSaveQuestion =
    "Organization data has been modified. Would you like to save to disk?";

} // namespace movra::refdata::profile
