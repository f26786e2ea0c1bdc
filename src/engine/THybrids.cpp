/*
 * Keeps the user's hybrid jobs consistent between the list in memory, their file and the shared
 * position data, and prices them through the salary engine. Loading gives each kept job an id and
 * looks its components up by title; edits find a hybrid by name and set Modified, without which
 * SaveToFile writes nothing. Pricing runs from the list through the hybrid to its components,
 * which weight the engine's figures before they are summed. The components share one engine and
 * point it at their own records, so the order of calls matters and changed engine state is put
 * back by scope guards.
 */
#include "engine/THybrids.h"

#include "base/FileUtils.h"
#include "base/NumberFormat.h"
#include "base/TMyFileStream.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <system_error>

namespace movra::engine {
namespace fs = std::filesystem;
namespace {

// The highest value a 16-bit position id can hold; GetNextPosId compares in a wider type so that
// passing it is noticed instead of wrapping to 0.
constexpr unsigned kLastId = 65535;
using posformat::kFirstHybridId;

bool SameNoCase(std::string_view a, std::string_view b) {
    return platform::CompareIgnoringAsciiCase(a, b) == 0;
}

std::string CutName(std::string_view name) {
    return std::string(name.substr(0, kHybridNameMax));
}

// Sets a flag of the engine for a scope and puts the former value back, on failure too.
class TAllowAnyCountry {
public:
    // The former value is remembered instead of assuming false, so a guard inside another guard's
    // scope leaves the flag set for the outer one.
    explicit TAllowAnyCountry(TCalcSalary& e) : e_(e), was_(e.AllowAnyCountry()) {
        e_.SetAllowAnyCountry(true);
    }
    ~TAllowAnyCountry() { e_.SetAllowAnyCountry(was_); }
    TAllowAnyCountry(const TAllowAnyCountry&) = delete;
    TAllowAnyCountry& operator=(const TAllowAnyCountry&) = delete;

private:
    TCalcSalary& e_;
    bool was_;
};

} // namespace

std::string DuplicateHybridNameText(std::string_view oldName, std::string_view newName) {
    return fmt::format(
        "The hybrid position name, {}, is a duplicate.  Modifying the hybrid name to {}.", oldName,
        newName);
}

// ---- TPositionObj ----------------------------------------------------------------------

TPositionObj::TPositionObj(const THybridPositions& positions, std::string title, double weight,
                           std::int32_t /*dot*/)
    : Title(std::move(title)), Weight(weight) {
    // The lookup uses the member Title because the parameter has already been moved from.
    const std::optional<posformat::TPosDataRec> p = positions.FindExact(Title);
    TAllPosDataRec rec{};
    // A dot of -1 marks a registered hybrid, so a hybrid cannot become a component of another.
    // When a condition fails, AllData keeps its empty name, which is what Error() tests.
    if (p && p->dot != -1 && positions.BuildPosRec(p->id, rec))
        AllData = rec;
}

bool TPositionObj::OkInArea(TCalcSalary& engine, const TCityDataRec& city) const {
    TIntlPosRec entries{};
    // Only the result matters here: -1 means that no entry was found for the city, and the entries
    // themselves are dropped.
    return engine.FindInternationalEntry(AllData, city, entries) != -1;
}

void TPositionObj::IncentiveAndTotal(TCalcSalary& engine, float Param, float Size,
                                     double& Incentive, double& Total) const {
    const TAllowAnyCountry any(engine);
    // The outputs are zeroed before the error test, so a component in error adds nothing to the
    // hybrid's sums.
    Incentive = Total = 0;
    if (Error())
        return;
    // The engine gets local copies, so AllData stays as it was looked up whatever the engine does
    // with its arguments.
    TAllPosDataRec rec = AllData;
    TCityDataRec area = engine.CurrentArea();
    engine.InitAreaAndDate(rec, area, engine.Profile.planDate, false);
    double i = 0, t = 0;
    engine.IncentiveAndTotalAdj(Param, Size, i, t, true);
    // The weight is applied here, once; THybridData::IncentiveAndTotal only adds. A total of 80000
    // at weight 0.25 contributes 20000.
    Incentive = i * Weight;
    Total = t * Weight;
}

double TPositionObj::AnnualSal(TCalcSalary& engine, const TCityDataRec& profileArea,
                               int hybridXAxis, double sizeUnits) const {
    const TAllowAnyCountry any(engine);
    if (Error())
        return 0;
    // Unlike IncentiveAndTotal, this prices in the area the caller passes, not in the one the
    // engine holds, and returns the figure unweighted; THybrids::Salary applies the weight.
    TAllPosDataRec rec = AllData;
    TCityDataRec area = profileArea;
    engine.Init(rec, area, true);
    engine.SetPercentileCalc(pcMiddle);
    // An x-axis below 91 is itself the parameter; from 91 up the organization's size is used.
    // XAxis() gives 99 when no component has an x-axis above 0, so such a hybrid is priced by
    // size.
    const double param = hybridXAxis < 91 ? hybridXAxis : sizeUnits;
    return engine.BaseSalaryAdj(param, 0, true, true);
}

// ---- THybridData -----------------------------------------------------------------------

double THybridData::WeightTotal() const {
    double sum = 0;
    for (const TPositionObj& p : Positions)
        sum += p.Weight;
    return sum;
}

void THybridData::SetDefaultWeights() {
    const std::size_t n = Positions.size();
    if (n == 0)
        return;
    // Equal weights are cut to whole thousandths and the remainder is spread one thousandth each
    // over the last components. Three components: b is 0.333, c is 0.001 and d is 1, giving 0.333,
    // 0.333, 0.334. Six: b is 0.167, c is -0.002 and d is 2, so the last two get 0.166.
    const double b = base::RoundHalfEven(1000.0 / static_cast<double>(n)) / 1000.0;
    const double c = 1 - static_cast<double>(n) * b;
    // Rounding is needed because c carries floating-point noise; truncating a quotient just under
    // 1 would lose a thousandth.
    const auto d = static_cast<std::size_t>(base::RoundHalfEven(std::fabs(c) / 0.001));
    // Written as i + d >= n rather than with a subtraction, which keeps the unsigned arithmetic
    // from going below zero. With d at 0 no component is adjusted.
    for (std::size_t i = 0; i < n; ++i)
        Positions[i].Weight = i + d >= n ? b + 0.001 * (c < 0 ? -1 : 1) : b;
}

void THybridData::RemovePos(std::size_t index) {
    // An index past the end is ignored.
    if (index < Positions.size())
        Positions.erase(Positions.begin() + static_cast<std::ptrdiff_t>(index));
}

int THybridData::XAxis() const {
    int x = 99;
    bool any = false;
    // The flag any lets the first x-axis above 0 replace the starting 99 even when it is larger.
    // Components with 0, 12 and 5 give 5.
    for (const TPositionObj& p : Positions)
        if (p.AllData.xAxis > 0 && (!any || p.AllData.xAxis < x)) {
            x = p.AllData.xAxis;
            any = true;
        }
    return x;
}

TAllPosDataRec THybridData::AllPosDataRec() const {
    TAllPosDataRec rec{};
    rec.name.Set(CutName(Name));
    // The same -1 by which TPositionObj and RegisteredHybridId recognize a hybrid.
    rec.dotCode = -1;
    rec.id = ID;
    rec.xAxis = static_cast<std::int8_t>(XAxis());
    return rec;
}

bool THybridData::Error() const {
    // One component in error puts the whole hybrid in error; a hybrid without components is not in
    // error.
    return std::any_of(Positions.begin(), Positions.end(),
                       [](const TPositionObj& p) { return p.Error(); });
}

bool THybridData::OkInArea(TCalcSalary& engine, const TCityDataRec& city) const {
    // Every component must be offered in the city. A hybrid without components passes.
    return std::all_of(Positions.begin(), Positions.end(),
                       [&](const TPositionObj& p) { return p.OkInArea(engine, city); });
}

void THybridData::IncentiveAndTotal(TCalcSalary& engine, float Param, float Size, double& Incentive,
                                    double& Total) {
    // Cleared first so that the flag describes this calculation and not an earlier one.
    TrendPctModified = false;
    Incentive = Total = 0;
    for (const TPositionObj& p : Positions) {
        double i = 0, t = 0;
        p.IncentiveAndTotal(engine, Param, Size, i, t);
        Incentive += i;
        Total += t;
    }
    const TSalLevels level = engine.CurSalStruc();
    // The flag tells TrendPct's caller that the profile's rate for the engine's current level
    // differs from the default rate.
    if (engine.Profile.inflatRates[level] != kDefaultInflatRates[level])
        TrendPctModified = true;
}

// ---- THybrids ----------------------------------------------------------------------------

THybrids::THybrids(TCalcSalary& engine, THybridPositions& positions, platform::TMessages& messages,
                   fs::path file, THybridHooks hooks)
    : Hooks(std::move(hooks)), engine_(engine), positions_(positions), messages_(messages),
      file_(std::move(file)) {}

std::optional<std::uint16_t> THybrids::RegisteredHybridId(std::string_view name) const {
    const auto rec = positions_.FindExact(name);
    // FindExact ignores case, so the spelling is compared as well: a hybrid registered as "CHEF"
    // does not count as the registration of "Chef". A surveyed position of the same name is ruled
    // out by its dot.
    if (rec && rec->dot == -1 && rec->name.Get() == name)
        return rec->id;
    return std::nullopt;
}

bool THybrids::IdInUse(std::uint16_t id, const THybridData* except) const {
    // The hybrid passed as except is left out of the search; nullptr leaves none out.
    return std::any_of(Data.begin(), Data.end(), [&](const std::unique_ptr<THybridData>& h) {
        return h.get() != except && h->ID == id;
    });
}

std::uint16_t THybrids::GetNextPosId() {
    const unsigned n = static_cast<unsigned>(Data.size()) + kFirstHybridId;
    // The next id is one above the largest given so far, or the first hybrid id plus the list size
    // if that is higher. With a first id of 20000, an empty list and LargestPosId 0 give 20000,
    // then 20001. Deleting a hybrid does not lower LargestPosId, so its id is not handed out again
    // while the list stays loaded.
    unsigned id = LargestPosId >= static_cast<int>(n) ? static_cast<unsigned>(LargestPosId) + 1 : n;
    // An id another hybrid of the list holds (one the library registered) is not handed out
    // twice.
    while (id <= kLastId && IdInUse(static_cast<std::uint16_t>(id), nullptr))
        ++id;
    if (id > kLastId)
        throw EHybridError("No position id is left for another hybrid job.");
    // Recorded only after the range check, so a failed call leaves the counter unchanged.
    LargestPosId = static_cast<int>(id);
    return static_cast<std::uint16_t>(id);
}

void THybrids::LoadFromFile(bool programStarting) {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::string bytes;
    try {
        base::TMyFileStream in(file_.string(), base::TFileMode::fmOpenRead);
        bytes.resize(static_cast<std::size_t>(in.Size()));
        in.ReadBuffer(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        // Besides being rethrown, the reason is kept, because SaveToFile refuses to write while it
        // is set.
        loadError_ = e.what();
        throw;
    }
    const std::vector<posformat::THybridFileJob> jobs = posformat::DecodeHybridFile(bytes);
    // Checked before the list is touched. The number of ids is the inclusive range from
    // kFirstHybridId to kLastId, hence the + 1.
    if (jobs.size() > kLastId - kFirstHybridId + 1) {
        loadError_ =
            fmt::format("{} holds more hybrid jobs than there are position ids.", file_.string());
        throw EHybridError(loadError_);
    }

    // The list is replaced only once the whole file is read.
    std::vector<std::unique_ptr<THybridData>> old = std::move(Data);
    // Kept with the old list, since both must be restored together if a job fails; ids are handed
    // out from the two of them.
    const int oldLargest = LargestPosId;
    Data.clear();
    LargestPosId = 0;
    bool renamed = false, fullShown = false;
    try {
        for (const posformat::THybridFileJob& job : jobs) {
            auto h = std::make_unique<THybridData>();
            h->Name = CutName(job.name);
            // A job without a name is dropped before an id is drawn for it.
            if (h->Name.empty())
                continue;
            h->ID = GetNextPosId();
            // The id under which the hybrid is already registered, unless another hybrid of the
            // list holds it (two hybrids of one name in the file).
            if (const auto id = RegisteredHybridId(h->Name); id && !IdInUse(*id, nullptr))
                h->ID = *id;
            // Counts an id taken over from the registration too, so later ids are drawn above it.
            LargestPosId = std::max<int>(LargestPosId, h->ID);
            for (const posformat::THybridFileComponent& c : job.components)
                h->Positions.emplace_back(positions_, c.title, c.weight, c.dot);
            if (programStarting) {
                // A position of that title, other than this hybrid's own registration (left by
                // a process that kept the shared data), makes the name a duplicate.
                const auto taken = [&](const std::string& candidate) {
                    const auto rec = positions_.FindExact(candidate);
                    return rec &&
                           !(rec->dot == -1 && rec->id == h->ID && rec->name.Get() == candidate);
                };
                std::string candidate = h->Name;
                // Tries the name with 2, 3 and so on until one is free: "Clerk" becomes "Clerk2",
                // then "Clerk3". The stem is shortened first so that the number survives the
                // limit; a name of 70 characters keeps 69 before the 2.
                for (int k = 2; taken(candidate); ++k)
                    candidate =
                        CutName(h->Name.substr(0, kHybridNameMax - std::to_string(k).size()) +
                                std::to_string(k));
                if (candidate != h->Name) {
                    messages_.Information(DuplicateHybridNameText(h->Name, candidate));
                    h->Name = candidate;
                    renamed = true;
                }
                // A hybrid still registered from before is not registered twice. When the position
                // data are full the hybrid stays in the list, and the message appears once per
                // load, although registration is still tried for the following ones.
                if (!RegisteredHybridId(h->Name) && !positions_.Register(h->Name, h->ID) &&
                    !fullShown) {
                    messages_.Information(kPositionMaximum);
                    fullShown = true;
                }
            }
            Data.push_back(std::move(h));
        }
    } catch (...) {
        // Puts the former list and its counter back before the error goes on to the caller.
        Data = std::move(old);
        LargestPosId = oldLargest;
        throw;
    }
    // Must come before the save below, which throws while a load error is recorded.
    loadError_.clear();
    // The new names are written at once, so the file agrees with the names registered.
    if (renamed) {
        Modified = true;
        SaveToFile();
    }
}

void THybrids::SaveToFile() {
    if (!Modified)
        return;
    // Reached only when there are changes; an unmodified list returns above without an error even
    // after a failed load.
    if (!loadError_.empty())
        throw EHybridError(fmt::format(
            "The hybrid jobs are not saved: {} could not be read ({}), and is left as it is.",
            file_.string(), loadError_));
    std::vector<posformat::THybridFileJob> jobs;
    for (const auto& h : Data) {
        posformat::THybridFileJob job{h->Name, {}};
        // Components in error are written as well, with their title and weight, so the user's
        // entry is not lost and is looked up again at the next load.
        for (const TPositionObj& p : h->Positions)
            job.components.push_back({p.Title, p.AllData.dotCode, p.Weight});
        jobs.push_back(std::move(job));
    }
    std::error_code ec;
    // The previous file has to be copied before the new one replaces it. The copy's result is
    // ignored, so it does not decide whether the save goes on. Without a previous file the folder
    // may not exist yet and is created.
    if (fs::exists(file_, ec))
        (void)base::CopyFileStream(file_.string(),
                                   (file_.parent_path() / posformat::kHybridBackupName).string());
    else if (!file_.parent_path().empty())
        fs::create_directories(file_.parent_path(), ec);
    base::SaveFileAtomic(file_.string(), posformat::EncodeHybridFile(jobs));
    // Cleared only after the save has returned: if it throws, the flag stays set and a later call
    // tries again.
    Modified = false;
    (void)base::BackupCopy(file_.string());
}

int THybrids::Find(std::string_view name) const {
    // Case is ignored for ASCII letters, and the first match in list order wins.
    for (std::size_t i = 0; i < Data.size(); ++i)
        if (SameNoCase(Data[i]->Name, name))
            return static_cast<int>(i);
    return -1;
}

THybridData* THybrids::FindData(std::string_view name) const {
    const int i = Find(name);
    // The list owns the hybrid. The pointer survives additions to Data, because each hybrid is
    // allocated separately, but not its deletion or a reload.
    return i < 0 ? nullptr : Data[static_cast<std::size_t>(i)].get();
}

THybridData& THybrids::New(std::string_view name) {
    auto h = std::make_unique<THybridData>();
    h->Name = CutName(name);
    h->ID = GetNextPosId();
    // A refused registration is only reported: the hybrid is still added to the list and will be
    // saved.
    if (!positions_.Register(h->Name, h->ID))
        messages_.Information(kPositionMaximum);
    Data.push_back(std::move(h));
    // A new hybrid is kept even before it has components.
    Modified = true;
    return *Data.back();
}

void THybrids::AddPos(std::string_view name, const posformat::TPosDataRec& pos, double weight) {
    const THybridData* h = FindData(name);
    // For an unknown hybrid the index is irrelevant, since InsertPos tells the user to select one
    // and adds nothing.
    InsertPos(h ? h->Positions.size() : 0, name, pos, weight);
}

void THybrids::InsertPos(std::size_t index, std::string_view name,
                         const posformat::TPosDataRec& pos, double weight) {
    // InsertPosOk is how a caller learns the outcome: it stays false when the hybrid is unknown or
    // the user declines a duplicate title.
    InsertPosOk = false;
    Modified = true;
    THybridData* h = FindData(name);
    if (!h) {
        messages_.Information(kSelectHybridFirst);
        return;
    }
    const std::string title = pos.name.Get();
    const bool present =
        std::any_of(h->Positions.begin(), h->Positions.end(),
                    [&](const TPositionObj& p) { return SameNoCase(p.Title, title); });
    if (present && !messages_.Confirm(kTitleInHybrid))
        return;
    InsertPosOk = true;
    // An index past the end appends, which also keeps the iterator below in range.
    index = std::min(index, h->Positions.size());
    h->Positions.insert(h->Positions.begin() + static_cast<std::ptrdiff_t>(index),
                        TPositionObj(positions_, title, weight, pos.dot));
}

void THybrids::ModifyPos(std::size_t index, std::string_view name,
                         const posformat::TPosDataRec& pos) {
    THybridData* h = FindData(name);
    if (!h || index >= h->Positions.size()) {
        // With no component at that index there is nothing to replace, so the position is appended
        // with weight 0; an unknown hybrid gets InsertPos's message.
        InsertPos(index, name, pos, 0);
        return;
    }
    // The old component stays when the user declines the duplicate: it is replaced only by
    // the component that was accepted.
    InsertPosOk = false;
    Modified = true;
    const std::string title = pos.name.Get();
    for (std::size_t i = 0; i < h->Positions.size(); ++i)
        if (i != index && SameNoCase(h->Positions[i].Title, title)) {
            if (!messages_.Confirm(kTitleInHybrid))
                return;
            break;
        }
    InsertPosOk = true;
    // The new component takes over the weight of the old one, which keeps the hybrid's weight
    // total unchanged.
    h->Positions[index] = TPositionObj(positions_, title, h->Positions[index].Weight, pos.dot);
}

void THybrids::RemovePos(std::string_view name, std::size_t index) {
    if (THybridData* h = FindData(name)) {
        h->RemovePos(index);
        Modified = true;
    }
}

void THybrids::DeleteSelecedHybrid() {
    const int i = Find(SelectedName);
    if (i >= 0) {
        THybridData& h = *Data[static_cast<std::size_t>(i)];
        h.Clear();
        // Unregistering needs the name, which belongs to the hybrid, so it comes before the erase
        // that destroys it and leaves h dangling.
        positions_.Unregister(h.Name);
        Data.erase(Data.begin() + i);
    }
    // Cleared in any case, so Hybrid() does not go on looking for a name that has left the list.
    SelectedName.clear();
    Modified = true;
}

std::vector<std::string> THybrids::FillList() const {
    std::vector<std::string> names;
    for (const auto& h : Data)
        names.push_back(h->Name);
    return names;
}

double THybrids::WeightTotal(std::string_view name) const {
    const THybridData* h = FindData(name);
    return h ? h->WeightTotal() : 0;
}

bool THybrids::WeightOK(double weightTotal) {
    // The tolerance absorbs floating-point sums of weights: 0.9995 passes, 0.99 does not.
    return std::fabs(1 - weightTotal) < 0.001;
}

TWeightLabel THybrids::WeightLabel(std::string_view name) const {
    const double total = WeightTotal(name);
    // A total of 0.985 gives "Weighting Total: 98.5 %" in red. An unknown hybrid has a total of 0
    // and is red too.
    return {fmt::format("Weighting Total: {:.1f} %", total * 100), !WeightOK(total)};
}

void THybrids::SetDefaultWeights(std::string_view name) {
    if (THybridData* h = FindData(name))
        h->SetDefaultWeights();
    Modified = true;
}

int THybrids::XAxis(std::string_view name) const {
    const THybridData* h = FindData(name);
    if (!h)
        throw EHybridError(kHybridXAxisError);
    return h->XAxis();
}

TAllPosDataRec THybrids::AllPosDataRec(std::string_view name) const {
    const THybridData* h = FindData(name);
    if (!h)
        throw EHybridError(kHybridRecordError);
    return h->AllPosDataRec();
}

void THybrids::IncentiveAndTotal(std::string_view name, float Param, float Size, double& Incentive,
                                 double& Total) {
    THybridData* h = FindData(name);
    if (!h)
        throw EHybridError(kHybridSalaryError);
    // The engine keeps treating the figure as the hybrid's: its position is the combined
    // record again afterwards, on failure too.
    struct TBack {
        TCalcSalary& e;
        TAllPosDataRec rec;
        TCityDataRec area;
        // Runs after the components have pointed the engine at their own records. The record and
        // the area were captured before that. Exceptions are swallowed because one leaving a
        // destructor would end the program, and the destructor may already be running for another
        // error.
        ~TBack() {
            try {
                e.InitAreaAndDate(rec, area, e.Profile.planDate, false);
            } catch (...) {
            }
        }
    } back{engine_, h->AllPosDataRec(), engine_.CurrentArea()};
    h->IncentiveAndTotal(engine_, Param, Size, Incentive, Total);
}

void THybrids::Ask(const THybridData& hybrid, const std::string& text) {
    if (messages_.Confirm(text + "\r\r" + kViewHybridTabNow)) {
        // Stored before the hook is called, so the request can be read from within it and remains
        // when no hook is set.
        RequestedHybridName = hybrid.Name;
        if (Hooks.showHybridTab)
            Hooks.showHybridTab(hybrid.Name);
    }
}

bool THybrids::HybridOkInArea(std::string_view name) {
    // The profile's area is asked for on each call, so a change of profile takes effect at once;
    // without the hook the engine's current area stands in.
    return HybridOkInArea2(Hooks.profileArea ? Hooks.profileArea() : engine_.CurrentArea(), name);
}

bool THybrids::HybridOkInArea2(const TCityDataRec& city, std::string_view name) {
    // An empty name means the selected hybrid, checked silently. Only a hybrid given by name can
    // lead to a question.
    const bool messages = !name.empty();
    const THybridData* h = messages ? FindData(name) : Hybrid();
    // A name that is not in the list is no hybrid, so there is nothing to object to.
    if (!h)
        return true;
    const bool ok = h->OkInArea(engine_, city);
    // The question is left out when suppressed or when the Hybrid Jobs view is already showing.
    // The result is the same either way.
    if (!ok && messages && !SuppressHybridOkInAreaMes &&
        !(Hooks.hybridViewShown && Hooks.hybridViewShown()))
        Ask(*h, h->Error() ? kHybridHasError : kHybridNotInArea);
    return ok;
}

bool THybrids::CheckWeightingTotal(std::string_view name) {
    const THybridData* h = FindData(name);
    // An unknown hybrid passes without a question. For a known one that is off, the user is asked
    // and the result is false whatever the answer.
    if (!h || std::fabs(h->WeightTotal() - 1) <= 0.001)
        return true;
    Ask(*h, kHybridWeightWarning);
    return false;
}

void THybrids::TrendPct(std::string_view name, double& Pct, double& Annualized, bool& modified) {
    Pct = Annualized = 0;
    TCalcProfile& p = engine_.Profile;
    // The fraction, the time of day, is dropped so that the data date counts as a whole day, both
    // for the months and as the planning date below.
    const double dataDay = std::trunc(p.dataDate);
    const int m = std::abs(MonthsBetween(p.planDate, dataDay));
    THybridData* h = FindData(name);
    // Without a month between the dates there is no yearly rate, and m is a divisor below. Both
    // figures are then 0 and modified keeps the caller's value.
    if (m == 0 || !h)
        return;
    const auto x = static_cast<float>(h->XAxis());
    engine_.SetPercentileCalc(pcMiddle);
    // The engine takes the size in millions (the profile's Size(false) is in currency units).
    const auto size = static_cast<float>(p.sizeMillions);
    double i = 0, t1 = 0, t2 = 0;
    IncentiveAndTotal(name, x, size, i, t1);
    {
        struct TPlanDateBack {
            TCalcProfile& p;
            double was;
            ~TPlanDateBack() { p.planDate = was; }
        } back{p, p.planDate};
        // The same hybrid is priced a second time as of the data date, so t1 and t2 differ only by
        // the planning date. The guard restores that date even if pricing throws.
        p.planDate = dataDay;
        IncentiveAndTotal(name, x, size, i, t2);
    }
    // A total of 0 at the data date gives 0 % instead of a division by zero.
    double pct = t2 != 0 ? (t1 - t2) / t2 : 0;
    const double g = pct < 0 ? 1 / (1 + pct) : 1 + pct;
    // Compounds the change to twelve months. Totals of 106 and 100 that lie 6 months apart give
    // Pct 6 and a yearly rate of 1.06 squared less 1, 12.36 %.
    Annualized = (std::pow(g, 12.0 / m) - 1) * 100;
    Pct = pct * 100;
    modified = h->TrendPctModified;
}

double THybrids::Salary(const THybridData& hybrid, std::size_t component, bool roundV) const {
    const TPositionObj* p = hybrid.PositionObj(component);
    if (!p)
        return 0;
    const TCityDataRec area = Hooks.profileArea ? Hooks.profileArea() : engine_.CurrentArea();
    // The x-axis comes from the whole hybrid, so all components are priced at the same point. The
    // size is converted from millions to currency units, 25 becoming 25000000.
    const double v =
        p->AnnualSal(engine_, area, hybrid.XAxis(), engine_.Profile.sizeMillions * 1e6) * p->Weight;
    return roundV ? std::round(v) : v;
}

double THybrids::Salary(const THybridData& hybrid, bool roundV) const {
    double sum = 0;
    // Each component is rounded before it is added, so salaries of 100.4 and 200.4 sum to 300
    // rounded and to 300.8 unrounded.
    for (std::size_t i = 0; i < hybrid.Positions.size(); ++i)
        sum += Salary(hybrid, i, roundV);
    return sum;
}

std::vector<double> THybrids::WeightedSalaries(const THybridData& hybrid) const {
    std::vector<double> out;
    // Taken unrounded, because the correction needs the exact values to find what rounding loses.
    for (std::size_t i = 0; i < hybrid.Positions.size(); ++i)
        out.push_back(Salary(hybrid, i, false));
    return RoundingCorrected(std::move(out));
}

std::vector<double> THybrids::RoundingCorrected(std::vector<double> weighted) {
    double exact = 0, rounded = 0;
    for (double v : weighted) {
        exact += v;
        rounded += std::round(v);
    }
    // For 100.4 and 200.4 the sums are 300.8 and 300, so the first value becomes 101.2. Shown
    // rounded, the rows are 101 and 200 and add up to 301, the rounded total. An empty list is
    // returned as it is.
    if (!weighted.empty())
        weighted[0] += exact - rounded;
    return weighted;
}

} // namespace movra::engine
