#include "cli/PricingSession.h"

#include "base/TShortDate.h"
#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "cli/PositionSearch.h"
#include "cli/TerminalText.h"
#include "codec/FormatError.h"
#include "engine/BuildAllPosDataRec.h"
#include "engine/TCalcSalary.h"
#include "engine/THybrids.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "posformat/HybridFile.h"
#include "posnar/Posnar.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/profile/PlanDate.h"
#include "session/TRunContext.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <unordered_map>

namespace movra::cli {

namespace fs = std::filesystem;
namespace pf = movra::posformat;
namespace rd = movra::refdata;
using namespace movra::engine;

namespace {

// Release files whose absence means the folder holds no release at all.
constexpr const char* kReleaseMarkers[] = {"MovraWin.PDT", "movrawin.geo", "MovraWin.int"};

// Accents folded, letters in capitals: how typed area names are compared.
std::string AreaKey(std::string_view utf8) {
    return base::UpperCaseText(base::FoldAccents(utf8));
}

// The command line reads the release alone: no settings, no sibling program, no area cache,
// and the position library stays as loaded. The release check keeps its record in the cache
// folder, as the main program does, so that scripts calling movra again and again do not read
// the whole release each time.
session::TRunOptions RunOptions(const fs::path& folder) {
    session::TRunOptions o;
    o.dataFolder = folder;
    o.releaseRecordFolder = platform::CacheFolder();
    return o;
}

// The user's own averages file, when there is one (nothing is created to find out).
fs::path UserAveragesFile() {
    const std::string data = platform::AppDataFolder();
    if (data.empty())
        return {};
    const fs::path file = fs::path(data) / "Tolvane/Quintrel" / rd::areas::kUserAveFileName;
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

// The user's own hybrid jobs file, when there is one.
fs::path UserHybridsFile() {
    const std::string data = platform::AppDataFolder();
    if (data.empty())
        return {};
    const fs::path file = fs::path(data) / "Tolvane/Quintrel" / posformat::kHybridFileName;
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

std::vector<std::string> AreasMatching(const rd::areas::TAreaDBase& db, std::string_view text) {
    const std::string key = AreaKey(text);
    std::vector<std::string> starting, containing;
    for (int v = 0; v < db.cities.VCount(); ++v) {
        std::string name = db.cities.VFullAreaName(v, false);
        const std::string k = AreaKey(name);
        if (k.starts_with(key))
            starting.push_back(std::move(name));
        else if (starting.empty() && k.find(key) != std::string::npos)
            containing.push_back(std::move(name));
    }
    return starting.empty() ? containing : starting;
}

// "Unknown area" with the names the user may have meant.
std::string UnknownAreaMessage(const rd::areas::TAreaDBase& db, const std::string& typed) {
    constexpr std::size_t kShown = 8;
    std::string message = fmt::format("Unknown area: \"{}\"", EchoText(typed));
    auto near = AreasMatching(db, typed);
    // "Portland, Oregon": the name before the comma may still find the area.
    if (const auto comma = typed.find(','); near.empty() && comma != std::string::npos && comma > 0)
        near = AreasMatching(db, typed.substr(0, comma));
    if (near.empty())
        return message + " (\"movra areas\" lists the areas)";
    message += "; did you mean";
    for (std::size_t i = 0; i < near.size() && i < kShown; ++i)
        message += fmt::format("{} \"{}\"", i ? "," : "", near[i]);
    if (near.size() > kShown)
        message += fmt::format(" or {} more (\"movra areas {}\" lists them)", near.size() - kShown,
                               EchoText(typed));
    return message + "?";
}

// Converts a percentile to the engine's index and throws on values between the steps or outside
// the range. Low 25 gives offset 20 and index 4; high 75 also gives offset 20 and index 4. Low 55
// gives offset 50 and index 10, which is refused. SetUpProfile holds the reverse formulas for the
// summary.
int PercentileIndex(int percentile, bool low) {
    // Low 10..50 is index 1..9 (10 + 5 (i - 1)); high 90..50 likewise.
    const int offset = low ? percentile - 5 : 95 - percentile;
    if (offset % 5 != 0 || offset / 5 < 1 || offset / 5 > 9)
        throw EPricingError(fmt::format("{} percentile must be one of {}: got {}",
                                        low ? "The low" : "The high",
                                        low ? "10, 15, ..., 50" : "50, 55, ..., 90", percentile));
    return offset / 5;
}

} // namespace

std::optional<TPayPeriod> ParsePayPeriod(std::string_view text) {
    const std::string t = platform::AsciiUpperCopy(text);
    if (t == "ANNUAL")
        return ppAnnual;
    if (t == "MONTHLY")
        return ppMonthly;
    if (t == "SEMIMONTHLY" || t == "SEMI-MONTHLY" || t == "BIMONTHLY")
        return ppBiMonthly;
    if (t == "WEEKLY")
        return ppWeekly;
    if (t == "HOURLY")
        return ppHourly;
    return std::nullopt;
}

std::string PayPeriodKeyword(TPayPeriod p) {
    switch (p) {
    case ppMonthly:
        return "monthly";
    case ppBiMonthly:
        return "semimonthly";
    case ppWeekly:
        return "weekly";
    case ppHourly:
        return "hourly";
    // Annual shares the default branch with any value outside the cases above.
    default:
        return "annual";
    }
}

std::optional<double> ParseIsoDate(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    y = std::stoi(std::string(text.substr(0, 4)));
    m = std::stoi(std::string(text.substr(5, 2)));
    d = std::stoi(std::string(text.substr(8, 2)));
    const std::chrono::year_month_day date{std::chrono::year(y),
                                           std::chrono::month(static_cast<unsigned>(m)),
                                           std::chrono::day(static_cast<unsigned>(d))};
    if (!date.ok() || y < 1900)
        return std::nullopt;
    return base::DateToDayNumber(date);
}

std::string IsoDate(double dayNumber) {
    const auto d = base::DayNumberToDate(dayNumber);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(d.year()),
                       static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
}

std::vector<std::string> MatchingAreas(const fs::path& dataFolder, std::string_view text) {
    std::error_code ec;
    if (!fs::is_directory(dataFolder, ec))
        throw EPricingError(fmt::format("Data folder not found: {}", dataFolder.string()));
    try {
        TTerminalMessages boxes;
        return AreasMatching(*session::OpenAreaDatabase(RunOptions(dataFolder), boxes), text);
    } catch (const std::exception& e) {
        throw EPricingError(
            fmt::format("Cannot read the area database in {}: {}", dataFolder.string(), e.what()));
    }
}

namespace {

std::unique_ptr<rd::areas::TAreaDBase> OpenAreas(const fs::path& dataFolder,
                                                 TTerminalMessages& boxes) {
    std::error_code ec;
    if (!fs::is_directory(dataFolder, ec))
        throw EPricingError(fmt::format("Data folder not found: {}", dataFolder.string()));
    try {
        return session::OpenAreaDatabase(RunOptions(dataFolder), boxes);
    } catch (const std::exception& e) {
        throw EPricingError(
            fmt::format("Cannot read the area database in {}: {}", dataFolder.string(), e.what()));
    }
}

} // namespace

std::vector<std::string> AreasWithinRadius(const fs::path& dataFolder, std::string_view centre,
                                           double miles) {
    if (!(miles >= 1 && miles <= rd::areas::kMostRadiusMiles))
        throw EPricingError("Radius must be a value greater than zero, at most 1,000 miles.");
    TTerminalMessages boxes;
    const auto db = OpenAreas(dataFolder, boxes);
    int c = -1;
    if (!db->cities.Find(centre, true, false, c))
        throw EPricingError(UnknownAreaMessage(*db, std::string(centre)));
    if (db->cities.Rec(c)->userDef)
        throw EPricingError("User-Defined Averages are not allowed here.");
    std::vector<std::string> names;
    for (int i : rd::areas::CitiesWithinRadius(db->cities, *db->cities.Rec(c), miles))
        names.push_back(db->cities.FullAreaName(i, false));
    return names;
}

TZipArea AreaOfZip(const fs::path& dataFolder, std::string_view code) {
    TTerminalMessages boxes;
    const auto db = OpenAreas(dataFolder, boxes);
    std::vector<rd::areas::TZipCodeFileRec> records;
    try {
        records = rd::areas::ReadZipFile(dataFolder).value_or(records);
    } catch (const std::exception& e) {
        throw EPricingError(e.what());
    }
    const auto r = rd::areas::SearchZip(*db, records, code);
    if (!r.message.empty())
        throw EPricingError(r.message);
    return {r.areaName, r.postOffice};
}

struct TPricingSession::TImpl {
    TTerminalMessages boxes; // before the run, which shows its boxes here
    fs::path folder;
    std::unique_ptr<session::TRunContext> run;
    TProfileSummary summary;
    double planDate = 0;
    double sizeMillions = 0;
    std::unordered_map<std::string, std::uint16_t> idOfTitle; // capitals; built on first need

    void OpenRelease(const fs::path& dataFolder, const std::optional<fs::path>& averages,
                     const std::optional<fs::path>& hybrids);
    void SetUpProfile(const TPricingOptions& o);
    void PrepareEngine();
};

void TPricingSession::TImpl::OpenRelease(const fs::path& dataFolder,
                                         const std::optional<fs::path>& averages,
                                         const std::optional<fs::path>& hybrids) {
    folder = dataFolder;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        throw EPricingError(fmt::format("Data folder not found: {}", folder.string()));
    for (const char* name : kReleaseMarkers)
        if (!platform::FindFileNoCase(folder, name))
            throw EPricingError(
                fmt::format("No data release in {}: {} is missing", folder.string(), name));
    try {
        // The engine's boxes go to standard error.
        session::TRunOptions o = RunOptions(folder);
        o.userAveragesFile = averages ? *averages : UserAveragesFile();
        o.userAveragesReadOnly = true; // the command line never writes
        // Read only: the main program registers the hybrids in the shared position data.
        o.hybridsFile = hybrids ? *hybrids : UserHybridsFile();
        run = std::make_unique<session::TRunContext>(o, boxes);
    } catch (const std::exception& e) {
        throw EPricingError(
            fmt::format("Cannot read the data release in {}: {}", folder.string(), e.what()));
    }
    if (hybrids && !run->HybridsLoadError().empty())
        throw EPricingError(run->HybridsLoadError());
    // A hybrid that cannot be priced is an error of its own; nobody is asked about it.
    if (run->Hybrids())
        run->Hybrids()->SuppressHybridOkInAreaMes = true;
}

void TPricingSession::TImpl::SetUpProfile(const TPricingOptions& o) {
    rd::profile::TOrgData& org = run->Profile();
    rd::profile::TAreaDBaseOrgAreas& areas = run->ProfileAreas();
    org.SetDefaults();
    // Profiles keep no planning date: today, or the last date the release can be projected to.
    org.PlanDate =
        rd::profile::DefaultPlanDate(org.DataDate(), base::DateToDayNumber(base::Today()));
    if (o.profileFile) {
        std::error_code ec;
        if (!fs::is_regular_file(*o.profileFile, ec))
            throw EPricingError(fmt::format("Profile file not found: {}", *o.profileFile));
        // Read as it stands (an older file converts in memory; nothing is written), and priced
        // only as it was saved: what the load had to tell (an area or industry it could not
        // find, a damaged block) makes it an error instead of a fallback.
        boxes.Hold();
        if (o.profileBlocks)
            o.profileBlocks(*run, boxes);
        const bool loaded = org.LoadFromDisk(*o.profileFile, rd::profile::TOrgLoadMode::ReadOnly);
        std::string told;
        for (const auto& text : boxes.Release())
            told += (told.empty() ? "" : "\n") + text;
        if (!loaded)
            throw EPricingError(fmt::format("Cannot read the profile {}{}", *o.profileFile,
                                            told.empty() ? "" : ": " + told));
        if (!told.empty())
            throw EPricingError(
                fmt::format("The profile {} cannot be priced as saved: {}", *o.profileFile, told));
    }
    if (o.area) {
        const auto found = areas.FindArea(base::Utf8ToCp1252(*o.area));
        if (!found)
            throw EPricingError(UnknownAreaMessage(run->AreaDBase(), *o.area));
        org.Data.City = *found;
    }
    const std::uint8_t country = areas.CountryId(org.Data.City);
    // The industry record carries the executive curves of the area's country (a Canadian
    // organization's come from the overlay), so a new area re-reads the profile's industry
    // for its country, as loading a profile does, keeping the description.
    std::optional<std::string> industry = o.industry;
    if (o.industryEntry)
        industry = IndustryOfEntry(folder, run->Industries(), *o.industryEntry, country);
    if (industry || o.area) {
        const std::string code =
            industry ? *industry : rd::industry::FieldText(org.Data.SicData.sic);
        rd::industry::TSicDataRecord rec{};
        bool ok = false;
        try {
            ok = run->Industries().ReadSicData(code, rd::industry::indSIC, rec, country);
        } catch (const std::exception& e) {
            throw EPricingError(fmt::format("Cannot read the industry file: {}", e.what()));
        }
        if (!ok && industry)
            throw EPricingError(fmt::format("Unknown industry code: \"{}\"", EchoText(*industry)));
        if (ok) {
            if (!industry)
                rec.des = org.Data.SicData.des;
            org.Data.SicData = rec;
        }
    }
    // The size goes through the profile's rule, as in the main program: a revenue below 1
    // million counts as 1 million.
    if (o.sizeMillions) {
        if (!(*o.sizeMillions > 0) || !std::isfinite(*o.sizeMillions))
            throw EPricingError("The size must be a positive number of millions");
        run->SetSizeMillions(*o.sizeMillions);
    }
    sizeMillions = run->SizeMillions();
    planDate = org.PlanDate;
    if (o.planDate) {
        const auto d = ParseIsoDate(*o.planDate);
        if (!d)
            throw EPricingError(fmt::format("{}  Write it as YYYY-MM-DD: got \"{}\"",
                                            rd::profile::kInvalidPlanDateText,
                                            EchoText(*o.planDate)));
        // The limits of the profile dialog, with its texts.
        if (const auto problem = rd::profile::PlanDateProblem(*d, org.DataDate()))
            throw EPricingError(fmt::format("{}  Planning dates run from {} to {}: got \"{}\"",
                                            *problem, IsoDate(rd::profile::FirstPlanDate()),
                                            IsoDate(rd::profile::LastPlanDate(org.DataDate())),
                                            EchoText(*o.planDate)));
        planDate = *d;
    }
    auto calc = org.CalcValues();
    if (o.median)
        calc.SalCalcType = *o.median ? 1 : 0;
    if (o.payPeriod)
        calc.CurPayPeriod = static_cast<std::uint8_t>(*o.payPeriod);
    const int loPct = o.lowPercentile ? PercentileIndex(*o.lowPercentile, true)
                                      : std::clamp<int>(calc.LoPct, 1, 9);
    const int hiPct = o.highPercentile ? PercentileIndex(*o.highPercentile, false)
                                       : std::clamp<int>(calc.HiPct, 1, 9);

    // The engine takes the profile's inputs from the profile itself.
    org.PlanDate = planDate;
    calc.LoPct = static_cast<std::uint8_t>(loPct);
    calc.HiPct = static_cast<std::uint8_t>(hiPct);
    org.SetCalcValues(calc);

    summary.area = base::Cp1252ToUtf8(areas.FullAreaName(org.Data.City));
    summary.currency = base::Cp1252ToUtf8(areas.CurrencyName(org.Data.City));
    summary.industry = rd::industry::FieldText(org.Data.SicData.sic);
    summary.sizeMillions = sizeMillions;
    summary.planDate = IsoDate(planDate);
    summary.median = calc.SalCalcType == 1;
    summary.payPeriod = PayPeriodFromOrdinal(calc.CurPayPeriod);
    summary.lowPercentile = 5 * loPct + 5;
    summary.highPercentile = 95 - 5 * hiPct;
}

void TPricingSession::TImpl::PrepareEngine() {
    TCalcSalary& e = run->EngineForProfile();
    e.Profile.payPeriod = ppAnnual; // figures are converted to the pay period at the end
}

TPricingSession::TPricingSession(const TPricingOptions& options)
    : impl_(std::make_unique<TImpl>()) {
    if (options.averagesFile && !fs::is_regular_file(*options.averagesFile))
        throw EPricingError(fmt::format("User-defined averages file not found: {}",
                                        options.averagesFile->string()));
    if (options.hybridsFile && !fs::is_regular_file(*options.hybridsFile))
        throw EPricingError(
            fmt::format("Hybrid jobs file not found: {}", options.hybridsFile->string()));
    impl_->OpenRelease(options.dataFolder, options.averagesFile, options.hybridsFile);
    impl_->SetUpProfile(options);
    impl_->PrepareEngine();
}

TPricingSession::~TPricingSession() = default;

const TProfileSummary& TPricingSession::Summary() const {
    return impl_->summary;
}

session::TRunContext& TPricingSession::Run() {
    return *impl_->run;
}

std::uint16_t TPricingSession::FindTitle(std::string_view title) const {
    const auto bytes = base::Utf8ToCp1252Exact(title);
    auto& titles = impl_->idOfTitle;
    if (titles.empty()) {
        const std::uint16_t count = impl_->run->Positions().Count();
        for (std::uint16_t id = 1; id <= count; ++id)
            titles.emplace(platform::AsciiUpperCopy(posnar::PositionName(id, false, false, true)),
                           id); // first wins
    }
    if (bytes)
        if (const auto it = titles.find(platform::AsciiUpperCopy(*bytes)); it != titles.end())
            return it->second;
    if (engine::THybrids* hybrids = impl_->run->Hybrids(); bytes && hybrids)
        if (const engine::THybridData* h = hybrids->FindData(*bytes))
            return h->ID;
    throw EPricingError(UnknownPositionMessage(title));
}

TPricedPosition TPricingSession::Price(std::uint16_t id) {
    TImpl& m = *impl_;
    const std::uint16_t count = m.run->Positions().Count();
    const engine::THybridData* hybrid = nullptr;
    if (engine::THybrids* hybrids = m.run->Hybrids(); hybrids && id >= posformat::kFirstHybridId)
        for (const auto& h : hybrids->Data)
            if (h->ID == id)
                hybrid = h.get();
    if (!hybrid && (id == 0 || id > count))
        throw EPricingError(fmt::format("Unknown position id: {}", id));
    TPricedPosition out;
    out.id = id;
    out.title =
        base::Cp1252ToUtf8(hybrid ? hybrid->Name : posnar::PositionName(id, false, false, true));
    TCalcSalary& e = m.run->Engine();
    try {
        TAllPosDataRec rec;
        if (hybrid) {
            if (hybrid->Error())
                throw EPricingError(fmt::format(
                    "The hybrid job \"{}\" holds a position that no longer exists", out.title));
            rec = hybrid->AllPosDataRec();
        } else if (m.run->BuildPosRec(id, rec) != TBuildResult::Built) {
            throw EPricingError(fmt::format("No survey data for \"{}\"", out.title));
        }
        TCityDataRec area = m.run->Profile().Data.City;
        TIntlPosRec entries{};
        if (e.FindInternationalEntry(rec, area, entries) < 0)
            throw EPricingError(fmt::format("No data for \"{}\" in {}", out.title, m.summary.area));
        e.InitAreaAndDate(rec, area, m.planDate, false);
        // Executive positions are priced at the organization's size, the others at their
        // curve's own point (Param is then the experience or the curve's x).
        const double sizeUnits = m.sizeMillions * 1e6;
        const float param =
            e.Pos().xAxis >= 91 ? static_cast<float>(sizeUnits) : static_cast<float>(e.Pos().xAxis);
        const float size = static_cast<float>(m.sizeMillions);
        TPayFigures* slots[3] = {&out.low, &out.middle, &out.high};
        const TPercentileCalc calcs[3] = {pcLoRange, pcMiddle, pcHiRange};
        for (int k = 0; k < 3; ++k) {
            e.SetPercentileCalc(calcs[k]);
            double incentive = 0, total = 0;
            e.IncentiveAndTotalAdj(param, size, incentive, total, true);
            const double base = e.BaseSalaryAdj(param, size, true, true);
            e.Profile.payPeriod = m.summary.payPeriod;
            slots[k]->base = e.SalPerPeriod(static_cast<float>(base));
            slots[k]->incentive = e.SalPerPeriod(static_cast<float>(incentive));
            slots[k]->total = e.SalPerPeriod(static_cast<float>(total));
            e.Profile.payPeriod = ppAnnual;
        }
        e.SetPercentileCalc(pcMiddle);
    } catch (const EPricingError&) {
        e.Profile.payPeriod = ppAnnual;
        throw;
    } catch (const codec::EFormatError& ex) {
        // A release file (the international positions, the differentials): every position
        // would fail alike.
        e.Profile.payPeriod = ppAnnual;
        throw EReleaseError(
            fmt::format("Cannot read the data release in {}: {}", m.folder.string(), ex.what()));
    } catch (const base::EHalt& ex) {
        e.Profile.payPeriod = ppAnnual;
        throw EReleaseError(
            fmt::format("Cannot read the data release in {}: {}", m.folder.string(), ex.what()));
    } catch (const std::exception& ex) {
        e.Profile.payPeriod = ppAnnual;
        throw EPricingError(fmt::format("Cannot price \"{}\": {}", out.title, ex.what()));
    }
    return out;
}

} // namespace movra::cli
