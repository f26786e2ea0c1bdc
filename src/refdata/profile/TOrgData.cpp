#include "refdata/profile/TOrgData.h"

#include "base/AskDialogs.h"
#include "base/FileUtils.h"
#include "base/TMyFileStream.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/PlanDate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace movra::refdata::profile {
namespace {

namespace fs = std::filesystem;

// The folders of saved profiles, each followed by ";".
constexpr const char* kOrgPathsKey = "software\\Tolvane\\Movra";
// The data date of the release of the last run (a day number), to tell a new release.
constexpr const char* kDataDateValue = "Profile Data Date";

// The folders of "OrgFilePaths" (each followed by ";"), empty entries left out.
std::vector<std::string> ProfileFolders(platform::TRegistry& reg) {
    const std::string paths = reg.ReadString("OrgFilePaths").value_or("");
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start < paths.size()) {
        std::size_t end = paths.find(';', start);
        if (end == std::string::npos)
            end = paths.size();
        if (end > start)
            folders.push_back(paths.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// A file whose version is refused.
class EOrgFileVersion : public base::EMyException {
public:
    EOrgFileVersion() : base::EMyException(NotValidFileText()) {}
};

TSizeField MeasureOf(const industry::TSicDataRecord& sic) {
    switch (sic.typ) {
    case 'A':
        return TSizeField::Assets;
    case 'E':
        return TSizeField::FYBudget;
    default:
        return TSizeField::Revenue;
    }
}

// The record is packed: its doubles are read and written by value, never by reference.
double FieldOf(const TOrgDiskData& d, TSizeField f) {
    switch (f) {
    case TSizeField::Assets:
        return d.Assets;
    case TSizeField::FYBudget:
        return d.FYBudget;
    default:
        return d.Revenue;
    }
}

void SetFieldOf(TOrgDiskData& d, TSizeField f, double v) {
    switch (f) {
    case TSizeField::Assets:
        d.Assets = v;
        break;
    case TSizeField::FYBudget:
        d.FYBudget = v;
        break;
    default:
        d.Revenue = v;
    }
}

std::string Amount(double v) {
    return fmt::format("{:.0f}", v);
}

// Record texts are Windows-1252 bytes; boxes, the status bar and the activity record take
// UTF-8.
std::string Shown(const std::string& recordText) {
    return base::Cp1252ToUtf8(recordText);
}

} // namespace

// ---- texts ------------------------------------------------------------------------------

std::string NotValidFileText() {
    return "This is not a valid Quintrel for Windows file.";
}

std::string ReadErrorText(const std::string& fn, const std::string& detail) {
    return "Error reading organization file: " + fn + "\r\r" + detail;
}

std::string FolderUpdatedText(const std::string& folder) {
    return "The organization files in the folder " + folder +
           " were out of date and have been updated.\r\r" +
           "To update other folders see the \"Update Folder\" command in the \"File\" menu.\r\r" +
           "It is recommended that this be done before next quarter's release.";
}

std::string UncorrectableText(const std::string& fn) {
    return "The file " + fn + " has uncorrectable errors and cannot be loaded or updated.";
}

std::string InvalidSicText(const std::string& fn) {
    return "The SIC data in the organization file " + fn +
           " is not valid. Setting to National Average SIC.";
}

std::string IncompleteAverageText(const std::string& area) {
    return "The current organization data contains the User-Defined Average, \"" + area +
           ",\xE2\x80\x9D \r" + "that includes areas no longer in the database.\r\r" +
           "Please see the Edit | User-Defined Averages menu to update \"" + area + ".\"\r\r" +
           "The current area will now be set to United States Average.";
}

std::string LostAverageText() {
    return "The current organization data contains a User-Defined Average that no longer "
           "exists.  A default area has been loaded in its place.";
}

std::string LostCityText(const std::string& city) {
    return "The city " + city + " stored in the organization file is not available.\r\r" +
           "See the Geographic Brevmark editions for accessibility rights to additional "
           "locations.";
}

// ---- default area ----------------------------------------------------------------------

bool TDefaultAreaZu::AreaOk(const std::string& area) {
    return areas_.FindArea(area).has_value();
}

std::string TDefaultAreaZu::ExpandState(const std::string& state) {
    return areas_.ExpandAbbrev(state);
}

// ---- TOrgData ----------------------------------------------------------------------------

struct TOrgData::TSnapshot {
    TOrgDiskData data;
    double planDate;
    std::string fileName;
    bool showEmps;
    bool sicModified;
    bool modified;
    TOrgCalcValues calc;
};

TOrgData::TSnapshot TOrgData::Take() const {
    return {Data, PlanDate, FileName, ShowEmps, SICModified, FModified, CalcValues()};
}

void TOrgData::Restore(const TSnapshot& s) {
    Data = s.data;
    PlanDate = s.planDate;
    FileName = s.fileName;
    ShowEmps = s.showEmps;
    SICModified = s.sicModified;
    FModified = s.modified;
    SetCalcValues(s.calc);
}

TOrgData::TOrgData(industry::TSicFile& sicFile, TOrgAreas& areas, const TOrgPositionData& positions,
                   platform::TMessages& messages)
    : Data(ZeroOrgDiskData()), sic_(sicFile), areas_(areas), positions_(positions),
      messages_(messages) {
    getCalc_ = [this] { return calcOwn_; };
    setCalc_ = [this](const TOrgCalcValues& v) { calcOwn_ = v; };
}

void TOrgData::BindCalcValues(std::function<TOrgCalcValues()> get,
                              std::function<void(const TOrgCalcValues&)> set) {
    getCalc_ = std::move(get);
    setCalc_ = std::move(set);
}

TOrgCalcValues TOrgData::CalcValues() const {
    // A bound getter may start from the profile's own values (calling CalcValues again).
    if (inCalcGet_ || !getCalc_)
        return calcOwn_;
    inCalcGet_ = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{inCalcGet_};
    return getCalc_();
}

void TOrgData::SetCalcValues(const TOrgCalcValues& v) {
    calcOwn_ = v;
    if (setCalc_)
        setCalc_(v);
}

bool TOrgData::Modified() const {
    if (FModified)
        return true;
    const TOrgCalcValues c = CalcValues();
    return c.SalCalcType != Data.SalCalcType || c.CurPayPeriod != Data.CurPayPeriod ||
           c.HiPct != Data.HiPct || c.LoPct != Data.LoPct;
}

void TOrgData::AddLoadSaveProcs(TOrgLoadProc load, TOrgSaveProc save, int order) {
    LoadProcs.push_back({std::move(load), order});
    SaveProcs.push_back({std::move(save), order});
}

void TOrgData::Install(base::TSettingsLists& lists, const std::string& commandLineProfile) {
    lists.AddLoader(base::TLoaderSlot::OrgProfile,
                    [this, commandLineProfile](platform::TRegistry& reg) {
                        if (auto last = reg.ReadString("Last File"))
                            FileName = *last;
                        lastRunDataDate_ = reg.ReadInteger(kDataDateValue);
                        if (!commandLineProfile.empty())
                            FileName = commandLineProfile;
                    });
    lists.AddSaver(base::TSaverSlot::LastFile, [this](platform::TRegistry& reg) {
        try {
            if (Modified() && AskToSave(nullptr, true) == platform::mrCancel)
                return false;
        } catch (const std::exception& e) {
            // A profile that could not be saved keeps the program open, so nothing is lost.
            messages_.Error(e.what());
            return false;
        }
        reg.WriteString("Last File", FileName);
        reg.WriteInteger(kDataDateValue, static_cast<std::int32_t>(std::floor(DataDate())));
        return true;
    });
}

bool TOrgData::NewDataInstalled() const {
    return lastRunDataDate_ &&
           *lastRunDataDate_ != static_cast<std::int32_t>(std::floor(DataDate()));
}

void TOrgData::RememberProfileFolder(const std::string& fn) {
    try {
        std::error_code ec;
        const std::string folder = fs::absolute(fs::path(fn), ec).parent_path().string();
        if (ec || folder.empty() || folder.find(';') != std::string::npos)
            return;
        platform::TRegistry reg;
        if (!reg.OpenKey(kOrgPathsKey, true))
            return;
        const std::vector<std::string> folders = ProfileFolders(reg);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end())
            return;
        std::string joined;
        for (const auto& f : folders)
            joined += f + ";";
        reg.WriteString("OrgFilePaths", joined + folder + ";");
    } catch (const std::exception&) {
        // The list only speeds up the next release's conversion; "Update Folder" remains.
    }
}

void TOrgData::Initialize(bool newDataInstalled) {
    if (newDataInstalled) {
        try {
            platform::TRegistry reg;
            if (reg.OpenKeyReadOnly(kOrgPathsKey)) {
                for (const auto& folder : ProfileFolders(reg)) {
                    try {
                        UpdateDirectory(folder);
                    } catch (const std::exception&) {
                        // A folder that cannot be converted is left for the user's own
                        // "Update Folder" command.
                    }
                }
            }
        } catch (const std::exception&) {
        }
    }
    auto byOrder = [](const auto& a, const auto& b) { return a.order < b.order; };
    std::stable_sort(LoadProcs.begin(), LoadProcs.end(), byOrder);
    std::stable_sort(SaveProcs.begin(), SaveProcs.end(), byOrder);
    FModified = false;
    // A release older than three years cannot be projected to today: the run starts on the
    // last date the profile dialog accepts.
    PlanDate = DefaultPlanDate(DataDate(), base::DateToDayNumber(base::Today()));
    if (!LoadFromDisk(FileName))
        SetDefaults();
    NotifyLibrary();
}

void TOrgData::SetDefaults() {
    Data = ZeroOrgDiskData();
    SetRates(Data, kDefaultInflatRates);
    Data.SicData = sic_.nationalSIC;
    TDefaultAreaZu defaultArea(areas_);
    SetCity(defaultArea.GetDefault("Movra"));
    FileName.clear();
    Data.Revenue = 100000000.0;
    Data.Assets = 100000000.0;
    Data.FYBudget = 200000000.0;
    Data.SalCalcType = 0;
    Data.HiPct = 1;
    Data.LoPct = 1;
    Data.CurPayPeriod = 0;
    SetCalcValues({0, 1, 1, 0});
}

// ---- loading ---------------------------------------------------------------------------

bool TOrgData::LoadFromDisk(const std::string& fn, TOrgLoadMode mode) {
    TLoadResult r = InternalLoadFromDisk(fn, false, mode == TOrgLoadMode::ReadOnly);
    if (r == TLoadResult::OlderVersion) {
        const std::string folder = fs::path(fn).parent_path().string();
        try {
            UpdateDirectory(folder.empty() ? "." : folder);
        } catch (const std::exception&) {
        }
        r = InternalLoadFromDisk(fn, false);
        if (r == TLoadResult::Loaded)
            messages_.Information(FolderUpdatedText(folder));
        else
            messages_.Error(UncorrectableText(fn));
    }
    const bool loaded = r == TLoadResult::Loaded;
    if (loaded)
        PostModifications(Data, true);
    if (hooks.country)
        hooks.country(CountryCode());
    return loaded;
}

TOrgData::TLoadResult TOrgData::InternalLoadFromDisk(const std::string& fn, bool updating,
                                                     bool inMemory) {
    std::error_code ec;
    if (fn.empty() || !fs::is_regular_file(fn, ec))
        return TLoadResult::Failed;
    const TSnapshot before = Take();
    bool committed = false;
    bool blocksRead = false;
    std::unique_ptr<base::TMyFileStream> keptBlocks;
    try {
        base::TMyFileStream stream(fn, base::TFileMode::fmOpenRead);
        std::uint8_t head[kZulHeaderSize];
        const std::size_t got = stream.Read(head, 4);
        if (got < 4)
            throw EOrgFileVersion();
        codec::TByteReader headIn(std::span(head, 4), fn);
        const std::int32_t v = headIn.I32("version");
        if (v == kZulVersion && updating)
            return TLoadResult::Failed;
        const auto recordSize = OrgRecordSize(v);
        if (!recordSize)
            throw EOrgFileVersion();
        if (v < kZulVersion && !updating && !inMemory)
            return TLoadResult::OlderVersion;
        const bool converting = v < kZulVersion;

        // Header and record are read whole and decoded through the bounds-checked cursor; the
        // stream is then at the first view block.
        std::vector<std::uint8_t> bytes(8 + *recordSize);
        stream.ReadBuffer(bytes.data(), bytes.size());
        codec::TByteReader in(bytes, fn);
        in.F64("data date");
        TOrgDiskData next = v == kZulVersion ? DecodeOrgDiskData(in) : DecodeOlderOrgRecord(v, in);

        TOrgCalcValues calc;
        calc.SalCalcType = next.SalCalcType > 1 ? 0 : next.SalCalcType;
        calc.HiPct = next.HiPct >= 1 && next.HiPct <= 9 ? next.HiPct : 1;
        calc.LoPct = next.LoPct >= 1 && next.LoPct <= 9 ? next.LoPct : 1;
        calc.CurPayPeriod = next.CurPayPeriod > 4 ? 0 : next.CurPayPeriod;
        next.SalCalcType = calc.SalCalcType;
        next.HiPct = calc.HiPct;
        next.LoPct = calc.LoPct;
        next.CurPayPeriod = calc.CurPayPeriod;

        next.City = ResolveCity(next.City.city.Get());

        industry::TSicDataRecord industry = next.SicData;
        if (sic_.ReadSicData(industry::FieldText(next.SicData.sic), industry::indSIC, industry,
                             areas_.CountryId(next.City))) {
            industry.des = next.SicData.des;
            next.SicData = industry;
        } else {
            if (!updating)
                messages_.Error(InvalidSicText(fn));
            next.SicData = sic_.nationalSIC;
        }

        Data = next;
        SetCalcValues(calc);
        committed = true;
        NotifyLibrary();

        const std::int64_t blocksAt = stream.Position();
        if (!updating)
            keptBlocks = KeepBlocks();
        blocksRead = true;
        try {
            for (auto& p : LoadProcs)
                p.proc(stream, true, converting, v);
        } catch (...) {
            for (auto& p : LoadProcs) {
                try {
                    stream.Seek(blocksAt);
                    p.proc(stream, false, converting, v);
                } catch (...) {
                }
            }
            throw;
        }

        FModified = inMemory && converting;
        FileName = fn;
        if (updating) {
            // The older file is kept in the backup folder before it is rewritten; without
            // that copy it is not converted.
            const std::string backup = base::BackupFolderFor(fn, base::kBackupSub);
            fs::create_directories(backup, ec);
            if (backup.empty() ||
                !base::CopyFileStream(fn, backup + fs::path(fn).filename().string() + "." +
                                              std::to_string(v)))
                throw base::EWriteError("Error writing the backup copy of " + fn);
            SaveToDisk(fn);
        }
        return TLoadResult::Loaded;
    } catch (const std::exception& e) {
        Restore(before);
        if (blocksRead)
            PutBlocksBack(keptBlocks.get());
        if (committed)
            NotifyLibrary();
        if (!updating) {
            if (dynamic_cast<const EOrgFileVersion*>(&e))
                messages_.Error(e.what());
            else
                messages_.Error(ReadErrorText(fn, e.what()));
        }
        return TLoadResult::Failed;
    }
}

int TOrgData::UpdateDirectory(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return 0;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) &&
            platform::AsciiLowerCopy(entry.path().extension().string()) == ".zul")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (files.empty())
        return 0;
    const TSnapshot before = Take();
    const auto keptBlocks = KeepBlocks();
    int count = 0;
    for (const auto& f : files)
        if (InternalLoadFromDisk(f.string(), true) == TLoadResult::Loaded)
            ++count;
    Restore(before);
    PutBlocksBack(keptBlocks.get());
    if (count > 0) {
        // Each converted file was saved, which showed its name in the status bar.
        NotifyLibrary();
        UpdateStatusBar();
    }
    return count;
}

std::unique_ptr<base::TMyFileStream> TOrgData::KeepBlocks() {
    if (LoadProcs.empty() || SaveProcs.empty())
        return nullptr;
    try {
        static std::atomic<unsigned> serial{0};
        const std::string path =
            platform::TempFolder() + fmt::format("profile-blocks-{}-{}.tmp", ::getpid(), serial++);
        auto kept = std::make_unique<base::TMyFileStream>(path, base::TFileMode::fmCreate);
        // Open, the file needs no name: nothing is left behind whatever happens next.
        std::error_code ec;
        fs::remove(path, ec);
        for (auto& p : SaveProcs)
            p.proc(*kept);
        return kept;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TOrgData::PutBlocksBack(base::TMyFileStream* kept) {
    if (kept == nullptr)
        return;
    try {
        kept->Seek(0);
        for (auto& p : LoadProcs)
            p.proc(*kept, true, false, kZulVersion);
    } catch (const std::exception&) {
        for (auto& p : LoadProcs) {
            try {
                kept->Seek(0);
                p.proc(*kept, false, false, kZulVersion);
            } catch (...) {
            }
        }
    }
}

// ---- saving ----------------------------------------------------------------------------

bool TOrgData::SaveToDisk(const std::string& fn) {
    TOrgDiskData out = Data;
    const TOrgCalcValues calc = CalcValues();
    out.SalCalcType = calc.SalCalcType;
    out.HiPct = calc.HiPct;
    out.LoPct = calc.LoPct;
    out.CurPayPeriod = calc.CurPayPeriod;

    codec::TByteWriter head;
    head.I32(kZulVersion);
    head.F64(std::floor(DataDate()));
    EncodeOrgDiskData(out, head);

    base::TAtomicFile file(fn);
    file.Stream().WriteBuffer(head.Data().data(), head.Size());
    for (auto& p : SaveProcs)
        p.proc(file.Stream());
    file.Commit();

    Data = out;
    FModified = false;
    FileName = fn;
    UpdateStatusBar();
    base::BackupCopy(fn, base::kBackupSub);
    RememberProfileFolder(fn);
    return true;
}

int TOrgData::AskToSave(const TOrgDiskData* newData, bool mes) {
    platform::TModalResult r = platform::mrYes;
    if (mes)
        r = base::AskWithButtons(messages_, "", kSaveQuestion,
                                 platform::TMsgDlgType::mtConfirmation, 0, platform::mrYes,
                                 platform::mbYes | platform::mbNo | platform::mbCancel);
    if (r != platform::mrYes)
        return r;
    TFileDialogRequest req;
    req.title = "Save Quintrel Organization File";
    req.fileName = FileName;
    req.defaultExt = "ZUL";
    const auto chosen = hooks.chooseSaveFile ? hooks.chooseSaveFile(req) : std::nullopt;
    if (!chosen)
        return platform::mrCancel;
    if (newData) {
        // Until the file is written the new record is an unsaved change (a failed save must
        // not leave it looking saved).
        if (!SameOrgDiskData(Data, *newData))
            FModified = true;
        Data = *newData;
    }
    SaveToDisk(*chosen);
    return r;
}

bool TOrgData::AskToLoad(const TOrgDiskData* newData) {
    if (hooks.finishEditing)
        hooks.finishEditing();
    if (Modified() && AskToSave(newData, true) == platform::mrCancel)
        return false;
    TFileDialogRequest req;
    req.title = "Load Quintrel Organization File";
    req.fileName = FileName.empty() ? std::string() : fs::path(FileName).parent_path().string();
    req.defaultExt = "ZUL";
    req.mustExist = true;
    const auto chosen = hooks.chooseOpenFile ? hooks.chooseOpenFile(req) : std::nullopt;
    if (!chosen)
        return false;
    const bool ok = LoadFromDisk(*chosen);
    UpdateStatusBar();
    return ok;
}

// ---- area and industry -----------------------------------------------------------------

areas::TCityDataRec TOrgData::ResolveCity(const std::string& city) {
    areas::TCityDataRec rec;
    if (auto found = areas_.FindArea(city)) {
        rec = *found;
        if (rec.userDef && areas_.AverageLacksAreas(rec)) {
            messages_.Information(IncompleteAverageText(Shown(areas_.FullAreaName(rec))));
            rec = areas_.USNationalAverage();
        }
    } else {
        if (!city.empty()) {
            if (platform::AsciiUpperCopy(city).find("USER-DEFINED") != std::string::npos)
                messages_.Information(LostAverageText());
            else
                messages_.Error(LostCityText(Shown(city)));
        }
        rec = areas_.USNationalAverage();
    }
    rec.city.Set(areas_.FullAreaName(rec));
    return rec;
}

void TOrgData::SetCity(const std::string& city) {
    Data.City = ResolveCity(city);
}

void TOrgData::PostModifications(const TOrgDiskData& n, bool checkDefaults) {
    if (!hooks.activity)
        return;
    std::string sic = "0000", area = "United States Average";
    double budget = 200000000.0, assets = 100000000.0, revenue = 100000000.0;
    if (!checkDefaults) {
        sic = industry::FieldText(Data.SicData.sic);
        area = Data.City.city.Get();
        budget = Data.FYBudget;
        assets = Data.Assets;
        revenue = Data.Revenue;
    }
    std::vector<std::pair<std::string, std::string>> values;
    if (industry::FieldText(n.SicData.sic) != sic) {
        values.emplace_back("OrganizationSic", industry::FieldText(n.SicData.sic));
        values.emplace_back("OrganizationSicDescription", Shown(n.SicData.des.Get()));
    }
    if (platform::AsciiUpperCopy(n.City.city.Get()) != platform::AsciiUpperCopy(area)) {
        values.emplace_back("OrganizationAreaName", Shown(n.City.city.Get()));
        values.emplace_back("OrganizationAreaNumber", std::to_string(n.City.cityCode));
    }
    if (n.Revenue != revenue)
        values.emplace_back("OrganizationRevenue", Amount(n.Revenue));
    if (n.Assets != assets)
        values.emplace_back("OrganizationAssets", Amount(n.Assets));
    if (n.FYBudget != budget)
        values.emplace_back("OrganizationFiscalYearBudget", Amount(n.FYBudget));
    if (!values.empty())
        hooks.activity(values);
}

std::uint8_t TOrgData::CountryCode() const {
    return areas_.CountryId(Data.City);
}
std::uint16_t TOrgData::StateCode() const {
    return areas_.StateCode(Data.City);
}
std::string TOrgData::CurSymbol() const {
    return areas_.CurSymbol(Data.City);
}
bool TOrgData::InternationalCity() const {
    const auto id = CountryCode();
    return id != codec::kCountryUS && id != codec::kCountryCanada;
}

void TOrgData::NotifyLibrary() const {
    if (hooks.sicAndState)
        hooks.sicAndState(industry::FieldText(Data.SicData.sic), areas_.ParentText(Data.City));
    if (hooks.positionTitles)
        hooks.positionTitles(Data.SicData.des.Get());
    if (hooks.country)
        hooks.country(CountryCode());
}

// ---- size ------------------------------------------------------------------------------

TSizeField TOrgData::SizeMeasure() const {
    return MeasureOf(Data.SicData);
}

std::string TOrgData::SizeStringCh() const {
    switch (SizeMeasure()) {
    case TSizeField::Assets:
        return "Assets";
    case TSizeField::FYBudget:
        return ShowEmps ? "# of Employees" : "Fiscal Year Budget";
    default:
        return CountryCode() == codec::kCountryUK ? "Turnover" : "Revenue";
    }
}

std::pair<double, double> TOrgData::SizeMinMax(bool displayValue) const {
    if (SizeMeasure() != TSizeField::FYBudget)
        return {1000000.0, 30000000000.0};
    if (displayValue && ShowEmps)
        return {10.0, 10000.0};
    return {2000000.0, 10000000000.0};
}

double TOrgData::Size(bool displayValue) const {
    const auto [lo, hi] = SizeMinMax(false);
    const double s = std::clamp(FieldOf(Data, SizeMeasure()), lo, hi);
    return displayValue && EmployeesShown() ? s / kBudgetPerEmployee : s;
}

double TOrgData::SizeXAxis(double s) const {
    return EmployeesShown() ? s / kBudgetPerEmployee : s / 1000000.0;
}

double TOrgData::DispVal(double v, bool graphValue, bool execPos) const {
    if (!EmployeesShown() || !execPos)
        return v;
    return graphValue ? v * 5.0 : v / kBudgetPerEmployee;
}

double TOrgData::ValFromDispVal(double v, bool execPos) const {
    return EmployeesShown() && execPos ? v * kBudgetPerEmployee : v;
}

void TOrgData::SetSizeFromDisplay(TOrgDiskData& data, double value) const {
    const TSizeField f = MeasureOf(data.SicData);
    SetFieldOf(data, f, f == TSizeField::FYBudget && ShowEmps ? value * kBudgetPerEmployee : value);
}

// ---- status bar and exchange file ------------------------------------------------------

std::array<std::string, 3> TOrgData::StatusTexts() const {
    return {"Data as of:  " + base::LongDateText(std::floor(DataDate())),
            "Organization:  " + Shown(Data.CoName.Get()),
            "File:  " + platform::AsciiLowerCopy(fs::path(FileName).filename().string())};
}

void TOrgData::UpdateStatusBar() const {
    if (hooks.statusBar)
        hooks.statusBar(StatusTexts());
}

bool TOrgData::WriteExchangeFile(const std::string& folder) const {
    try {
        std::string dir = folder.empty() ? platform::RuntimeFolder() : folder;
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        const auto bytes =
            EncodeExchangeFile(Data.City.city.Get(), industry::FieldText(Data.SicData.sic));
        base::SaveFileAtomic(
            dir + kExchangeFileName,
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace movra::refdata::profile
