/*
 * Runs the salary planning grid on top of the department tree: it fills the list of shown rows,
 * formats and stores cells, prices records, and answers sorting, searching and printing. An edit
 * flows from CommitEdit into the record, then through CalcDeptSals and the pricer to the figures,
 * the flag and the two totals rows. Shown rows and the selection are raw pointers into the tree,
 * so whatever destroys records must drop those first. UpdateTable rebuilds the list in tree order,
 * so a sort lasts only until the next refill.
 */
#include "views/planning/TSalPlanSheet.h"

#include "base/NumberFormat.h"
#include "base/TShortDate.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace movra::views::planning {

namespace {

constexpr const char* kCapacityMessage = "Maximum number of data rows, 9,999, has been exceeded.";

std::string Upper(std::string_view s) {
    return platform::AsciiUpperCopy(s);
}

std::string Trim(std::string_view s) {
    return movra::base::TrimBlanks(s);
}

std::int32_t Number(std::string_view text) {
    return GradeNumber(text);
}

std::string Cut(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// Grouped whole number; empty for 0.
std::string Blank0(double v, int decimals = 0) {
    return v == 0 ? std::string() : PlanNumber(v, decimals);
}

// A zero base gives 0 instead of an infinity or NaN in the totals strip.
double Ratio(double a, double b) {
    return b == 0 ? 0 : 100.0 * a / b;
}

} // namespace

std::string PlanNumber(double v, int decimals) {
    return movra::base::FormatNumber(v, 0, decimals, true);
}

std::string PlanDateText(double day) {
    // Day 0 stands for no date, and a value that is not finite or lies far outside the calendar
    // gives an empty text instead of reaching the conversion. Day 2 gives "01/01/1900", as day 0
    // is 1899-12-30.
    if (day == 0 || !std::isfinite(day) || day < -600000 || day > 3000000)
        return {};
    const auto d = movra::base::DayNumberToDate(day);
    return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(d.month()),
                       static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
}

std::optional<double> ParsePlanDate(const std::string& text) {
    // Month first, to match PlanDateText, whose text the editor offers when a date is edited.
    const auto d = movra::base::ParseShortDate(text, movra::base::TDateOrder::MonthDayYear);
    if (!d)
        return std::nullopt;
    return movra::base::DateToDayNumber(*d);
}

// ---- TSalPlanData -----------------------------------------------------------------------

TSalPlanData::TSalPlanData() {
    EnsureDepartment();
}

void TSalPlanData::EnsureDepartment() {
    // A department must exist before the list is taken, since front() below needs at least one
    // entry.
    if (root.Data.empty())
        root.Append(DefaultDeptName(root));
    const auto all = root.DisplayOrder();
    // `selected` is only compared here and not followed, so it may come in null or outdated; it
    // then gives way to the first department.
    if (std::find(all.begin(), all.end(), selected) == all.end())
        selected = all.front();
}

int TSalPlanData::SelectedIndex() {
    const auto all = root.DisplayOrder();
    const auto it = std::find(all.begin(), all.end(), selected);
    return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

void TSalPlanData::SelectIndex(int index) {
    const auto all = root.DisplayOrder();
    // An index out of range falls back to the first department. The list must not be empty, which
    // EnsureDepartment sees to.
    selected = index >= 0 && index < static_cast<int>(all.size()) ? all[index] : all.front();
}

// ---- the sheet --------------------------------------------------------------------------

TSalPlanSheet::TSalPlanSheet(TSalPlanData& data, TPlanPricer& pricer,
                             refdata::profile::TOrgData& org, platform::TMessages& messages,
                             TSalPlanSeams seams)
    : data_(data), pricer_(pricer), org_(org), messages_(messages), seams_(std::move(seams)) {
    data_.EnsureDepartment();
    UpdateTable();
}

double TSalPlanSheet::PlanDate() const {
    return org_.PlanDate;
}

void TSalPlanSheet::Modified() {
    org_.SetModified(true);
}

int TSalPlanSheet::CountAll() const {
    return data_.root.TotalEmps();
}

void TSalPlanSheet::Post(const std::string& key, const std::string& value) {
    if (seams_.postActivity)
        seams_.postActivity(key, value);
}

void TSalPlanSheet::UpdateTable() {
    data_.EnsureDepartment();
    data_.table.Fill(*data_.selected, data_.includeSubs);
    // The filter works out the flag from the record and the grades as they are now, not from the
    // stored `Flagged`. It takes rows off the list only; the records stay in the tree and in the
    // second totals row.
    if (data_.flaggedOnly) {
        auto& rows = data_.table.DataRows;
        rows.erase(std::remove_if(
                       rows.begin(), rows.end(),
                       [this](const TTableRow& r) { return !IsFlagged(*r.DataRow, data_.grades); }),
                   rows.end());
    }
    // The first totals row sums what is shown, so it is out of date after a refill.
    UpdateTotals();
}

std::string TSalPlanSheet::Heading(int col) const {
    switch (col) {
    case pcRowNumber:
        return "#";
    case pcDepartment:
        return "Department";
    case pcEmpName:
        return "Employee Name";
    case pcTitle:
        return "Position Title";
    case pcEstimate:
        return std::string(org_.CalcValues().SalCalcType == 1 ? "Survey Median" : "Survey Mean") +
               " Estimate";
    case pcPayGrade:
        return "Pay Grade (F2-Help)";
    case pcMidpoint:
        return "Midpoint";
    case pcPresentSal:
        return "Present Salary";
    case pcRatio:
        return data_.showCompaRatio ? "Compa Ratio" : "Market Index";
    case pcPlannedAction:
        return "Planned Action";
    case pcDateOfAction:
        return "Date of Planned Increase";
    case pcNewSal:
        return "New Salary";
    case pcPctInc:
        return "Percent Increase";
    default:
        return {};
    }
}

bool TSalPlanSheet::Selectable(int col) {
    return col == 2 || col == 3 || col == 5 || col == 7 || col == 9 || col == 10 || col == 11;
}

// Returns a copy, so that the blank entry row, which has no record, can be asked like any other;
// its cells then show the plan date and an estimate of "N/A".
TSPDeptRec TSalPlanSheet::RowRec(int row) const {
    if (const TTableRow* r = data_.table.TableRow(row))
        return *r->DataRow;
    return BlankSPDeptRec(PlanDate());
}

std::string TSalPlanSheet::DeptName(int row) const {
    if (const TTableRow* r = data_.table.TableRow(row))
        return r->Dept->Name;
    return data_.selected->Name;
}

TPlanCell TSalPlanSheet::Cell(int row, int col) const {
    const TSPDeptRec r = RowRec(row);
    switch (col) {
    case pcRowNumber:
        return {std::to_string(row)};
    case pcDepartment:
        return {DeptName(row), r.TolvaneTitle.empty()};
    case pcEmpName:
        return {r.EmpName};
    case pcTitle:
        return {r.TolvaneTitle};
    case pcEstimate:
        // 0 means that no estimate is available, hence a text here where the other amounts go
        // blank.
        return {r.ZuSal == 0 ? "N/A" : PlanNumber(r.ZuSal)};
    case pcPayGrade:
        return {r.PayGrade};
    case pcMidpoint:
        return {Blank0(r.Midpoint)};
    case pcPresentSal:
        return {Blank0(r.PresentSal)};
    case pcRatio:
        return {Blank0(r.CompaRatio, 1)};
    case pcPlannedAction:
        return {Blank0(r.PlannedAction)};
    case pcDateOfAction:
        return {PlanDateText(r.DateOfAction)};
    case pcNewSal:
        return {Blank0(r.NewSal)};
    case pcPctInc:
        return {r.PctInc == 0 ? std::string() : PlanNumber(r.PctInc, 1) + " %"};
    default:
        return {};
    }
}

std::string TSalPlanSheet::EditorText(int row, int col) const {
    const TSPDeptRec r = RowRec(row);
    // Digits without separators, unlike Cell: 52000 is edited as "52000" and shown as "52,000".
    // CommitEdit compares the typed text with this form to tell whether anything changed.
    auto num = [](std::int32_t v) { return v == 0 ? std::string() : std::to_string(v); };
    switch (col) {
    case pcEmpName:
        return r.EmpName;
    case pcTitle:
        return r.TolvaneTitle;
    case pcPayGrade:
        return r.PayGrade;
    case pcMidpoint:
        return num(r.Midpoint);
    case pcPresentSal:
        return num(r.PresentSal);
    case pcPlannedAction:
        return num(r.PlannedAction);
    case pcNewSal:
        return num(r.NewSal);
    case pcDateOfAction:
        return PlanDateText(r.DateOfAction);
    default:
        return {};
    }
}

std::optional<std::uint16_t> TSalPlanSheet::RowPosition(int row) {
    const TTableRow* r = data_.table.TableRow(row);
    // The blank entry row and a row without a title have no position, and the pricer is not asked.
    if (!r || r->DataRow->TolvaneTitle.empty())
        return std::nullopt;
    return pricer_.ExactId(r->DataRow->TolvaneTitle);
}

std::string TSalPlanSheet::CheckBoxCaption() const {
    return "Include employees of all sub-departments of \"" + data_.selected->Name + "\"";
}

// ---- the flag ---------------------------------------------------------------------------

namespace {

// The grade of a record's grade text: its two characters read as GradeNumber does, the common
// forms without a parse.
int GradeOf(const std::string& text) {
    // Both "7" and "07" give 7, and "12" gives 12; a text with a blank or a letter goes on to
    // GradeNumber.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        return text[0] - '0';
    if (text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9')
        return 10 * (text[0] - '0') + (text[1] - '0');
    return text.empty() ? 0 : GradeNumber(text);
}

// A limit of 0 means that there is none. `graded` is false for a grade outside 1 to kGradeCount,
// and the salary checks then skip the range.
struct TRange {
    bool graded = false;
    int grade = 0;
    std::int32_t lo = 0, hi = 0;
};

TRange RangeOf(const TSPDeptRec& rec, const TPayGrades& grades) {
    TRange r;
    r.grade = GradeOf(rec.PayGrade);
    // Not clamped, unlike the midpoint: a grade number above kGradeCount has the last grade's
    // midpoint but no range.
    r.graded = r.grade >= 1 && r.grade <= kGradeCount;
    if (r.graded) {
        r.lo = grades.Current().Value(r.grade, gvMinimum);
        r.hi = grades.Current().Value(r.grade, gvMaximum);
    }
    return r;
}

// Both ends belong to the range: with 30,000 to 50,000, salaries of 29,999 and 50,001 are out
// while 30,000 and 50,000 are in. A salary of 0 or less counts as not entered and is never out.
bool OutOfRange(std::int32_t sal, const TRange& r, std::int32_t marketLow) {
    if (sal <= 0)
        return false;
    return (r.graded && r.lo > 0 && sal < r.lo) || (r.graded && r.hi > 0 && sal > r.hi) ||
           (marketLow > 0 && sal < marketLow);
}

// A record's salaries against its grade's range alone, and against the low figure alone.
bool OutOfGrade(const TSPDeptRec& rec, const TRange& r) {
    // The 0 switches the market test off. The new salary is tested only when it differs, for the
    // same amount would give the same answer.
    return OutOfRange(rec.PresentSal, r, 0) ||
           (rec.NewSal != rec.PresentSal && OutOfRange(rec.NewSal, r, 0));
}
// Asking for a positive low figure rules out both 0, which is no figure, and kLowNotPriced, which
// is -1.
bool BelowLow(const TSPDeptRec& rec) {
    auto below = [&rec](std::int32_t sal) { return sal > 0 && sal < rec.MarketLow; };
    return rec.MarketLow > 0 &&
           (below(rec.PresentSal) || (rec.NewSal != rec.PresentSal && below(rec.NewSal)));
}
bool HasSalary(const TSPDeptRec& rec) {
    return rec.PresentSal > 0 || rec.NewSal > 0;
}

} // namespace

// The rule for a flagged row. CalcSal puts the same result together from the same parts to save a
// second look at the range, so a change here has to be made there too. HasSalary only spares the
// lookup for rows without pay, since both tests ignore amounts of 0 or less anyway.
bool TSalPlanSheet::IsFlagged(const TSPDeptRec& rec, const TPayGrades& grades) {
    return HasSalary(rec) && (OutOfGrade(rec, RangeOf(rec, grades)) || BelowLow(rec));
}

std::string TSalPlanSheet::FlagHintOf(const TSPDeptRec& rec, const TPayGrades& grades) {
    if (!IsFlagged(rec, grades))
        return {};
    std::vector<std::string> why;
    const TRange r = RangeOf(rec, grades);
    // One salary can give two sentences, one for its grade and one for the market: 25,000 against
    // a minimum of 30,000 and a low figure of 28,000 gives both. Below and above the range exclude
    // each other, so the grade adds one at most.
    auto check = [&](const char* what, std::int32_t sal) {
        if (sal <= 0)
            return;
        if (r.graded && r.lo > 0 && sal < r.lo)
            why.push_back(fmt::format("{} {} is below the minimum {} of grade {}.", what,
                                      PlanNumber(sal), PlanNumber(r.lo), r.grade));
        else if (r.graded && r.hi > 0 && sal > r.hi)
            why.push_back(fmt::format("{} {} is above the maximum {} of grade {}.", what,
                                      PlanNumber(sal), PlanNumber(r.hi), r.grade));
        if (rec.MarketLow > 0 && sal < rec.MarketLow)
            why.push_back(fmt::format("{} {} is below the market's low figure {}.", what,
                                      PlanNumber(sal), PlanNumber(rec.MarketLow)));
    };
    check("Present salary", rec.PresentSal);
    if (rec.NewSal != rec.PresentSal)
        check("New salary", rec.NewSal);
    std::string out;
    for (const auto& w : why)
        out += (out.empty() ? "" : "  ") + w;
    return out;
}

// True when the grade's range leaves a row with pay unflagged, so that only the market's low
// figure can still flag it.
bool TSalPlanSheet::LowDecides(const TSPDeptRec& rec, const TPayGrades& grades) {
    return HasSalary(rec) && !OutOfGrade(rec, RangeOf(rec, grades));
}

std::string TSalPlanSheet::RecordFlagHint(TSPDeptRec& rec) const {
    // A record flagged by its grade is left without a low figure, as that could not change the
    // flag, but the hint can name it too. So it is priced on first demand and kept in the record.
    // A failure stores 0 in place of the marker, so the pricer is not asked again until CalcSal
    // resets it. The flag stays as it is either way.
    if (rec.MarketLow == kLowNotPriced && IsFlagged(rec, data_.grades)) {
        const TPlanEstimate e = pricer_.Estimate(rec.TolvaneTitle, rec.PriceSlot, true);
        rec.MarketLow = e.lookup == TTitleLookup::Priced && e.lowKnown ? e.marketLow : 0;
    }
    return FlagHintOf(rec, data_.grades);
}

std::string TSalPlanSheet::FlagHint(int row) const {
    const TTableRow* r = data_.table.TableRow(row);
    return r ? RecordFlagHint(*r->DataRow) : std::string();
}

void TSalPlanSheet::SetFlaggedOnly(bool on) {
    data_.flaggedOnly = on;
    UpdateTable();
}

// ---- totals -----------------------------------------------------------------------------

namespace {

// One pass over a level and its sub-levels: plain loops over the figures and the flag kept with
// each record, for the strip is recomputed after every edit.
struct TSums {
    // 64 bits, since 9,999 rows of 250,000 make 2,499,750,000, more than a signed 32-bit integer
    // holds.
    std::int64_t zu = 0, mid = 0, present = 0, action = 0, newSal = 0;
    int flagged = 0;
};

// Sums in locals: the records' fields and the totals never alias, so they stay in registers.
void AddLevel(const TSPDepartments& level, TSums& s) {
    for (const auto& d : level.Data) {
        TSums local;
        for (const auto& r : d->Data) {
            local.zu += r->ZuSal;
            local.mid += r->Midpoint;
            local.present += r->PresentSal;
            local.action += r->PlannedAction;
            local.newSal += r->NewSal;
            local.flagged += r->Flagged ? 1 : 0;
        }
        s.zu += local.zu;
        s.mid += local.mid;
        s.present += local.present;
        s.action += local.action;
        s.newSal += local.newSal;
        s.flagged += local.flagged;
        if (d->Subs)
            AddLevel(*d->Subs, s);
    }
}

} // namespace

// Sums stored figures and flags and prices nothing, so the records must be up to date before the
// call. Row 0 covers the shown rows and row 1 the whole tree. The entry at index 3 stays 0;
// TotalsText reads the others by these positions.
void TSalPlanSheet::UpdateTotals() {
    TSums shown;
    for (const auto& row : data_.table.DataRows) {
        const TSPDeptRec& r = *row.DataRow;
        shown.zu += r.ZuSal;
        shown.mid += r.Midpoint;
        shown.present += r.PresentSal;
        shown.action += r.PlannedAction;
        shown.newSal += r.NewSal;
        shown.flagged += r.Flagged ? 1 : 0;
    }
    totals_[0].v = {shown.zu, shown.mid, shown.present, 0, shown.action, shown.newSal};
    flagged_[0] = shown.flagged;
    TSums all;
    AddLevel(data_.root, all);
    totals_[1].v = {all.zu, all.mid, all.present, 0, all.action, all.newSal};
    flagged_[1] = all.flagged;
}

std::string TSalPlanSheet::TotalsText(int row, int col) const {
    const auto& t = Totals(row).v;
    switch (col) {
    case pcEmpName:
        return row == 0 ? "Totals" : "Totals, All Departments";
    case pcEstimate:
        return PlanNumber(static_cast<double>(t[0]));
    case pcMidpoint:
        return PlanNumber(static_cast<double>(t[1]));
    case pcPresentSal:
        return PlanNumber(static_cast<double>(t[2]));
    case pcRatio:
        // Taken from the sums and not as the mean of the rows' ratios: two salaries of 50,000 on
        // midpoints of 40,000 and 60,000 give 100,000 / 100,000 = 100.0, while the rows' 125.0 and
        // 83.3 would average 104.2.
        return PlanNumber(Ratio(static_cast<double>(t[2]),
                                static_cast<double>(data_.showCompaRatio ? t[1] : t[0])),
                          1);
    case pcPlannedAction:
        return PlanNumber(static_cast<double>(t[4]));
    case pcNewSal:
        return PlanNumber(static_cast<double>(t[5]));
    case pcPctInc:
        return PlanNumber(Ratio(static_cast<double>(t[4]), static_cast<double>(t[2])), 1) + " %";
    // Dates have no total, so this cell of the strip carries the number of flagged rows and stays
    // empty when there are none.
    case pcDateOfAction: {
        const int n = FlaggedCount(row);
        return n == 0 ? std::string() : fmt::format("{} flagged", PlanNumber(n));
    }
    default:
        return {};
    }
}

// ---- figures ----------------------------------------------------------------------------

void TSalPlanSheet::CalcSal(TSPDeptRec& rec) {
    // The low figure costs an engine call of its own: it is priced only where it can decide
    // the flag (a salary that its grade's range does not flag already).
    // The salaries and grade decide first; one look at the grade's range serves both.
    const bool hasSalary = HasSalary(rec);
    // Grade, midpoint and salaries are read as they stand. CalcSal does not derive the midpoint
    // from the grade, so whoever changes a grade sets the midpoint first.
    const bool outOfGrade = hasSalary && OutOfGrade(rec, RangeOf(rec, data_.grades));
    const TPlanEstimate e =
        pricer_.Estimate(rec.TolvaneTitle, rec.PriceSlot, hasSalary && !outOfGrade);
    // A result other than Priced and NotOffered leaves the estimate and the low figure as they
    // were, and the ratio and the flag go on with the last ones stored.
    if (e.lookup == TTitleLookup::Priced) {
        rec.ZuSal = e.estimate;
        rec.MarketLow = e.lowKnown ? e.marketLow : kLowNotPriced;
    } else if (e.lookup == TTitleLookup::NotOffered) {
        rec.ZuSal = 0;
        rec.MarketLow = 0;
    }
    // A planned action of 2,500 on a present salary of 50,000 is 5.0 percent. The factor 100.0
    // makes the product a double, so a large amount cannot overflow; a zero divisor gives 0, which
    // the cells show as blank.
    rec.PctInc = rec.PresentSal == 0 ? 0 : 100.0 * rec.PlannedAction / rec.PresentSal;
    // A salary of 50,000 gives 125.0 against a midpoint of 40,000 and 100.0 against an estimate of
    // 50,000. The display switch picks the divisor, so SetShowCompaRatio has to recompute the
    // stored ratios.
    const std::int32_t divisor = data_.showCompaRatio ? rec.Midpoint : rec.ZuSal;
    rec.CompaRatio = divisor == 0 ? 0 : 100.0 * rec.PresentSal / divisor;
    // Comes last because BelowLow reads the low figure set above.
    rec.Flagged = hasSalary && (outOfGrade || BelowLow(rec)); // IsFlagged
}

void TSalPlanSheet::CalcLevelSals(TSPDepartments& level) {
    for (auto& d : level.Data) {
        // The records lie apart on the heap: while a row is priced, the record eight rows on
        // is asked for, and the title and price entry of the record four rows on (by then
        // in the cache).
        const std::size_t n = d->Data.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The bound is there for the vector index. The prefetch itself is only a hint and does
            // not fault on a null or useless address.
            if (i + 8 < n)
                __builtin_prefetch(d->Data[i + 8].get());
            if (i + 4 < n) {
                const TSPDeptRec& next = *d->Data[i + 4];
                __builtin_prefetch(next.TolvaneTitle.data());
                __builtin_prefetch(next.PriceSlot.entry);
            }
            CalcSal(*d->Data[i]);
        }
        if (d->Subs)
            CalcLevelSals(*d->Subs);
    }
}

void TSalPlanSheet::CalcAllSals() {
    // One pricing pass spans the whole tree; CalcLevelSals opens none of its own while it goes
    // down the levels.
    pricer_.BeginPass();
    CalcLevelSals(data_.root);
    UpdateTotals();
}

// Covers the department and those below it but leaves the totals alone, so the caller has to run
// UpdateTotals, as CommitEdit does.
void TSalPlanSheet::CalcDeptSals(TSPDept& dept) {
    pricer_.BeginPass();
    for (auto& r : dept.Data)
        CalcSal(*r);
    if (dept.Subs)
        CalcLevelSals(*dept.Subs);
}

void TSalPlanSheet::SetShowCompaRatio(bool on) {
    // Switched first, since CalcSal reads it to choose the divisor; the stored ratios belong to
    // the old one until CalcAllSals has run.
    data_.showCompaRatio = on;
    UpdateTable();
    CalcAllSals();
}

// ---- editing ----------------------------------------------------------------------------

bool TSalPlanSheet::EmpnameExistsOk(const std::string& name, const TSPDeptRec* self) {
    const std::string wanted = Upper(name);
    TSPDept* inDept = nullptr;
    // ForEachRecord cannot stop early, so the test on `inDept` keeps the first match. `self` is
    // left out, or a record would clash with its own name when only the case of a letter is
    // changed.
    data_.root.ForEachRecord([&](TSPDept& d, TSPDeptRec& r) {
        if (!inDept && &r != self && Upper(r.EmpName) == wanted)
            inDept = &d;
    });
    if (!inDept)
        return true;
    const int row = data_.table.RowOfEmployee(name);
    // When the first shown match is the edited record itself, the question names the department
    // instead of a row.
    int shown = row;
    // The row being edited carries the old name; another shown row with the name is wanted.
    if (row > 0 && data_.table.TableRow(row)->DataRow == self)
        shown = -1;
    const std::string text =
        shown > 0 ? fmt::format("Employee {} already exists at row {}.  Add anyway?", name, shown)
                  : fmt::format("Employee {} already exists in department {}.  Add anyway?", name,
                                inDept->Name);
    return messages_.Confirm(text);
}

// Stores one typed cell in stages: compare with the old text, create a record if the row has none,
// report the activity, set the field and those that depend on it, then recompute. `row` may be at
// most one past the shown rows, because a new record is appended there and looked up again under
// that number.
TEditResult TSalPlanSheet::CommitEdit(int row, int col, const std::string& rawText) {
    const std::string text = Trim(rawText);
    const TTableRow* shown = data_.table.TableRow(row);
    const std::string prior = Trim(EditorText(row, col));
    if (text == prior)
        return TEditResult::Unchanged;
    // Clearing a cell of an existing row goes on to be stored as well, but looks up no position
    // and reports no activity.
    const bool changed = !text.empty();
    if (!shown) {
        if (text.empty())
            return TEditResult::Unchanged;
        if (!InsertBlankRecord(row))
            return TEditResult::Full;
        // The insertion may move the row list in memory, so the row is looked up afresh. `rec` and
        // `dept` below are objects of their own on the heap and do not move with the list.
        shown = data_.table.TableRow(row);
    }
    TSPDeptRec& rec = *shown->DataRow;
    TSPDept& dept = *shown->Dept;
    std::optional<std::uint16_t> id;
    if (changed) {
        // For the title column the typed text decides, as the record still holds the old title at
        // this point.
        id = pricer_.ExactId(col == pcTitle ? text : rec.TolvaneTitle);
        if (id && seams_.showDescription)
            seams_.showDescription(*id);
    }
    if (changed && id && (col == 5 || col == 7 || col == 9 || col == 10)) {
        Post("JobId", std::to_string(*id));
        Post("JobTitle", col == pcTitle ? text : rec.TolvaneTitle);
    }
    if (changed && (col == 3 || col == 5 || col == 7 || col == 9 || col == 10))
        Post("Department", data_.selected->Name);
    switch (col) {
    case pcEmpName:
        // Asked before the field is set, so a refusal leaves the record's name as it was.
        if (!EmpnameExistsOk(text, &rec))
            return TEditResult::Refused;
        rec.EmpName = Cut(text, 50);
        break;
    case pcTitle:
        rec.TolvaneTitle = Cut(text, 70);
        if (changed && id) {
            Post("JobId", std::to_string(*id));
            Post("JobTitle", rec.TolvaneTitle);
        }
        break;
    case pcPayGrade: {
        rec.PayGrade = Cut(text, 2);
        // Read from the cut text, so that the midpoint belongs to the grade that is stored: "125"
        // becomes "12" and takes the midpoint of grade 12, or the last grade's if there are fewer.
        const int g = Number(rec.PayGrade);
        rec.Midpoint = g >= 1 ? data_.grades.Midpoint(std::min(g, kGradeCount)) : 0;
        if (changed)
            Post("PayGrade", rec.PayGrade);
        break;
    }
    case pcPresentSal:
        rec.PresentSal = Number(text);
        // Keeps new salary = present salary + planned action: 50,000 and 2,500 give 52,500. The
        // sum is formed in 64 bits and clamped, so an extreme entry stops at the 32-bit limit
        // instead of overflowing.
        rec.NewSal = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{rec.PresentSal} + rec.PlannedAction, INT32_MIN, INT32_MAX));
        if (changed)
            Post("PresentSalary", text);
        break;
    case pcPlannedAction:
        rec.PlannedAction = Number(text);
        rec.NewSal = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{rec.PresentSal} + rec.PlannedAction, INT32_MIN, INT32_MAX));
        if (changed)
            Post("PlannedAction", text);
        break;
    case pcDateOfAction: {
        const auto d = ParsePlanDate(text);
        // A text that gives no date leaves the record's date as it was.
        if (!d) {
            messages_.Information(text + " is an invalid date.");
            return TEditResult::Refused;
        }
        rec.DateOfAction = *d;
        if (changed)
            Post("DateOfAction", PlanDateText(*d));
        break;
    }
    case pcNewSal:
        rec.NewSal = Number(text);
        // The same rule turned round: a new salary of 52,500 on a present one of 50,000 sets the
        // planned action to 2,500 and leaves the present salary alone.
        rec.PlannedAction = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            std::int64_t{rec.NewSal} - rec.PresentSal, INT32_MIN, INT32_MAX));
        break;
    default:
        return TEditResult::Unchanged;
    }
    // Recomputes the row's whole department and those below it. The row list is not refilled, so
    // the edited row keeps its place under a sort and stays visible under the flagged-only filter
    // even if its flag has gone.
    CalcDeptSals(dept);
    Modified();
    UpdateTotals();
    return TEditResult::Stored;
}

bool TSalPlanSheet::InsertBlankRecord(int row) {
    // The capacity counts the whole tree and not just the shown rows, so a file written from it is
    // read back without skipped records.
    if (CountAll() >= kMaxPlanRecords) {
        messages_.Information(kCapacityMessage);
        return false;
    }
    auto& rows = data_.table.DataRows;
    if (const TTableRow* r = data_.table.TableRow(row)) {
        // Copied because the insertion below can reallocate the list that `r` points into. The new
        // record goes to the department of the row at hand, which may be a sub-department of the
        // selected one.
        TTableRow copy = *r;
        TSPDeptRec* rec = copy.Dept->InsertBlankRecord(copy.DataRow, PlanDate());
        rows.insert(rows.begin() + (row - 1), TTableRow{rec, copy.Dept});
    } else {
        // Null matches no record, so the blank goes to the end of the selected department and of
        // the list. With sub-departments shown, the next refill moves it up to the department's
        // own records.
        TSPDeptRec* rec = data_.selected->InsertBlankRecord(nullptr, PlanDate());
        rows.push_back({rec, data_.selected});
    }
    Modified();
    UpdateTotals();
    return true;
}

bool TSalPlanSheet::DeleteRow(int row) {
    const TTableRow* r = data_.table.TableRow(row);
    if (!r || !messages_.Confirm("Delete current row?"))
        return false;
    // Copied before the list entry goes. The row is erased first and the record after it, so that
    // the list at no time holds a pointer to a destroyed record.
    const TTableRow copy = *r;
    data_.table.DataRows.erase(data_.table.DataRows.begin() + (row - 1));
    copy.Dept->DeleteRecord(copy.DataRow);
    UpdateTotals();
    Modified();
    return true;
}

void TSalPlanSheet::SetPayGrade(int row, int grade) {
    const TTableRow* r = data_.table.TableRow(row);
    if (!r)
        return;
    r->DataRow->PayGrade = std::to_string(std::clamp(grade, 1, kGradeCount));
    // Midpoints first, since CalcAllSals may divide by them; the changed row's ratio would
    // otherwise come from its old grade.
    data_.root.UpdatePayGradeMidpoints(data_.grades);
    CalcAllSals();
    Modified();
}

// ---- sort -------------------------------------------------------------------------------

void TSalPlanSheet::SortRows(int col) {
    if (col < 1 || col > 12)
        return;
    // One switch serves all columns: it turns at each sort, so an ascending sort is followed by a
    // descending one even under a different heading.
    data_.sortFlag = data_.sortFlag == 0 ? 1 : 0;
    const bool asc = data_.sortFlag == 1;
    auto key = [col](const TTableRow& r) -> double {
        const TSPDeptRec& x = *r.DataRow;
        switch (col) {
        case pcEstimate:
            return x.ZuSal;
        case pcPayGrade:
            return Number(x.PayGrade);
        case pcMidpoint:
            return x.Midpoint;
        case pcPresentSal:
            return x.PresentSal;
        case pcRatio:
            return x.CompaRatio;
        case pcPlannedAction:
            return x.PlannedAction;
        case pcDateOfAction:
            return x.DateOfAction;
        case pcNewSal:
            return x.NewSal;
        case pcPctInc:
            return x.PctInc;
        default:
            return 0;
        }
    };
    auto text = [col](const TTableRow& r) {
        return Upper(col == pcDepartment ? r.Dept->Name
                     : col == pcEmpName  ? r.DataRow->EmpName
                                         : r.DataRow->TolvaneTitle);
    };
    // Columns up to the title compare as upper-case text and the others as numbers, so a pay grade
    // of "9" comes before "10" when ascending.
    const bool isText = col <= pcTitle;
    // Stable, so rows with equal keys keep their earlier order: sorting by name and then by
    // department lists the names in order within a department. Descending tests c > 0 instead of
    // negating the ascending test, because equal rows must count as not less either way round.
    std::stable_sort(data_.table.DataRows.begin(), data_.table.DataRows.end(),
                     [&](const TTableRow& a, const TTableRow& b) {
                         int c = 0;
                         if (isText) {
                             const auto ta = text(a), tb = text(b);
                             c = ta < tb ? -1 : ta > tb ? 1 : 0;
                         } else {
                             const double ka = key(a), kb = key(b);
                             c = ka < kb ? -1 : ka > kb ? 1 : 0;
                         }
                         return asc ? c < 0 : c > 0;
                     });
}

void TSalPlanSheet::SortByHeading(int col) {
    if (col >= 1 && col <= 12)
        data_.sortColumn = col;
    SortRows(col);
}

void TSalPlanSheet::SortByMenu(int col, bool ascending) {
    data_.sortColumn = col;
    data_.ascending = ascending;
    // SortRows flips this switch before it reads it, so the opposite value goes in: 0 for
    // ascending, which becomes 1.
    data_.sortFlag = ascending ? 0 : 1;
    SortRows(col);
}

// ---- find -------------------------------------------------------------------------------

std::string TSalPlanSheet::ColumnTextForFind(const TSPDeptRec& r, int col) const {
    // Amounts are searched as plain digits and dates in the form shown. An empty text never
    // matches in Find, which leaves out the columns not listed here, the department, the estimate
    // and the midpoint among them.
    switch (col) {
    case pcEmpName:
        return Upper(r.EmpName);
    case pcTitle:
        return Upper(r.TolvaneTitle);
    case pcPayGrade:
        return Upper(r.PayGrade);
    case pcPresentSal:
        return std::to_string(r.PresentSal);
    case pcPlannedAction:
        return std::to_string(r.PlannedAction);
    case pcNewSal:
        return std::to_string(r.NewSal);
    case pcDateOfAction:
        return PlanDateText(r.DateOfAction);
    default:
        return {};
    }
}

TFindResult TSalPlanSheet::FindText(int curRow, int curCol) {
    const auto text =
        seams_.askText ? seams_.askText("Find Text", "Please enter text to find:") : std::nullopt;
    // Cancelling and an empty entry alike keep the earlier search text for FindNext.
    if (!text || text->empty())
        return {};
    data_.lastSearch = *text;
    return Find(*text, curRow, curCol);
}

TFindResult TSalPlanSheet::FindNext(int curRow, int curCol) {
    if (data_.lastSearch.empty())
        return {};
    return Find(data_.lastSearch, curRow, curCol);
}

TFindResult TSalPlanSheet::Find(const std::string& typed, int curRow, int curCol) {
    std::string wanted = Upper(typed);
    // A typed amount loses its separators to match the plain digits it is compared with: "52,000"
    // becomes "52000".
    if (movra::base::ParseNumber(wanted) > 0)
        wanted = movra::base::ReplaceAll(wanted, ",", "");
    auto matches = [&](const TSPDeptRec& r, int col) {
        const std::string t = ColumnTextForFind(r, col);
        // A match anywhere in the text counts, so "200" also finds 52000.
        return !t.empty() && t.find(wanted) != std::string::npos;
    };
    const TTableRow* before = data_.table.TableRow(curRow);
    // The record is remembered and not just its row, because SelectDept below refills the list and
    // changes what a row number means.
    const TSPDeptRec* beforeRec = before ? before->DataRow : nullptr;
    TFindResult out;
    auto done = [&](int row, int col) {
        out = {true, row, col};
        data_.findNextEnabled = true;
        const TTableRow* r = data_.table.TableRow(row);
        // Arriving at the cell the search started from means that it has gone all the way round.
        if (r && r->DataRow == beforeRec && col == curCol)
            messages_.Information("The currently selected text is the only occurrence.");
        return out;
    };
    // 1. The shown rows, from the cell after the current one.
    for (int row = std::max(curRow, 1); row <= ShownRows(); ++row) {
        const TSPDeptRec& r = *data_.table.TableRow(row)->DataRow;
        for (int col = row == curRow ? curCol + 1 : 1; col <= 11; ++col)
            if (matches(r, col))
                return done(row, col);
    }
    // 2. Every department, depth first, from just after the current record; then once more
    // from the beginning.
    std::vector<std::pair<TSPDept*, TSPDeptRec*>> all;
    // Tree order, whatever the sheet's sort. The pointers stay good while SelectDept changes the
    // selection, as that adds and removes no record.
    data_.root.ForEachRecord([&all](TSPDept& d, TSPDeptRec& r) { all.emplace_back(&d, &r); });
    std::size_t start = 0;
    int startCol = 0;
    if (beforeRec) {
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].second == beforeRec) {
                start = i;
                // The first pass takes up the current record just behind the current cell. The
                // second starts at the first record, and so it also reaches the cells before the
                // current one and that cell itself.
                startCol = curCol + 1;
            }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = pass == 0 ? start : 0; i < all.size(); ++i) {
            for (int col = (pass == 0 && i == start) ? startCol : 0; col <= 11; ++col) {
                if (!matches(*all[i].second, col))
                    continue;
                // The match has to be on the sheet before it has a row number. The flagged-only
                // filter may hide its record; RowOfData then gives -1 and the search goes on.
                SelectDept(all[i].first);
                const int row = data_.table.RowOfData(all[i].second);
                if (row > 0)
                    return done(row, col);
            }
        }
        if (!beforeRec)
            break; // the first pass began at the beginning
    }
    data_.findNextEnabled = false;
    messages_.Information("The text \"" + typed + "\" was not found.");
    return out;
}

std::optional<int> TSalPlanSheet::GoToRow() {
    const auto text =
        seams_.askText
            ? seams_.askText("Go to row", "Please enter the row number you would like to go to:")
            : std::nullopt;
    if (!text)
        return std::nullopt;
    const std::string t = Trim(*text);
    // At most 8 digits, so stoi cannot overflow. A sign, a point or a letter leaves 0, which is
    // refused below; the blank entry row is a valid target.
    const bool digits = !t.empty() && t.size() < 9 && std::all_of(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const int n = digits ? std::stoi(t) : 0;
    if (n < 1 || n > BlankRow()) {
        messages_.Information("Invalid row number");
        return std::nullopt;
    }
    return n;
}

// ---- departments ------------------------------------------------------------------------

void TSalPlanSheet::SelectDept(TSPDept* dept) {
    // A pointer that is not in the tree does not stay selected: UpdateTable replaces it with the
    // first department.
    data_.selected = dept;
    UpdateTable();
}

TSPDept& TSalPlanSheet::AddDept(std::string name, bool child) {
    if (name.empty())
        name = DefaultDeptName(data_.root);
    TSPDept& cur = *data_.selected;
    // A sibling goes to the end of the level that holds the current department; a child goes to
    // the level below, which is made on first use.
    TSPDepartments* level = cur.Parent;
    if (child) {
        if (!cur.Subs)
            cur.Subs = std::make_unique<TSPDepartments>();
        level = cur.Subs.get();
    }
    TSPDept& d = level->Append(std::move(name));
    Modified();
    SelectDept(&d);
    return d;
}

void TSalPlanSheet::RenameDept(TSPDept& dept, const std::string& name) {
    if (name == dept.Name)
        return;
    // Cut to what the length byte in the file can hold.
    dept.Name = Cut(name, 255);
    UpdateTable();
    Modified();
}

bool TSalPlanSheet::DeleteCurDept() {
    TSPDept* d = data_.selected;
    // A sub-level that exists but is empty counts as none, so the shorter question is asked.
    const bool subs = d->Subs && !d->Subs->Data.empty();
    const std::string text =
        subs ? "Are you sure you want to delete the department " + d->Name +
                   " and all of its sub-departments.  (All employee information will be deleted "
                   "in these departments)."
             : "Are you sure you want to delete the department " + d->Name +
                   ". (All employee information will be deleted in this department).";
    platform::TMessageRequest req;
    req.caption = "Delete Department";
    req.text = text;
    req.kind = platform::TMsgDlgType::mtConfirmation;
    req.buttons = platform::mbYes | platform::mbNo;
    req.defaultResult = platform::mrNo;
    if (messages_.Show(req) != platform::mrYes)
        return false;
    TSPDepartments* level = d->Parent;
    auto& list = level->Data;
    const auto it =
        std::find_if(list.begin(), list.end(), [d](const auto& p) { return p.get() == d; });
    // Rows and selection point into what is about to be destroyed, sub-departments included, so
    // both go before the erase.
    data_.table.DataRows.clear();
    data_.selected = nullptr;
    if (it != list.end())
        list.erase(it);
    // Selects the first department of the tree, or creates a default one when the last has just
    // been deleted, since the sheet follows `selected` without a null test.
    data_.EnsureDepartment();
    Modified();
    UpdateTable();
    return true;
}

// ---- the printed sheet -------------------------------------------------------------------

std::string TSalPlanSheet::ReportVariable(int id, int loopIdx, int arg) const {
    // `arg` equal to kPlanColumns means an extra column behind the last one of the grid; it has no
    // heading and holds the asterisk of a flagged row.
    const int col = std::clamp(arg, 0, kPlanColumns);
    switch (id) {
    case 511:
        return "Salary Planning Sheet";
    case 1:
        return data_.selected->Name +
               (data_.includeSubs ? " (with its sub-departments)" : std::string());
    case 2:
        return Heading(pcEstimate) + ", " + Heading(pcRatio) + "; pay grades of \"" +
               data_.grades.CurrentTitle() + "\"";
    case 10:
        if (loopIdx == 0)
            return col == pcPayGrade       ? "Pay Grade"
                   : col == pcDateOfAction ? "Date"
                   : col == pcPctInc       ? "Increase"
                   : col == kPlanColumns   ? ""
                                           : Heading(col);
        if (col == kPlanColumns)
            return FlagHint(loopIdx).empty() ? std::string() : "*";
        if (col == pcDepartment)
            return DeptName(loopIdx);
        return Cell(loopIdx, col).text;
    case 11:
        // Tells the report whether line `loopIdx` still has a row; it turns to "F" one past the
        // last.
        return loopIdx <= ShownRows() ? "T" : "F";
    case 20:
    case 21:
        // 20 gives the totals of the shown rows and 21 those of all departments.
        return TotalsText(id - 20, col);
    case 22: {
        const int shown = FlaggedCount(0), all = FlaggedCount(1);
        // Decided by all departments, so a sheet with no flagged row of its own still prints how
        // many there are elsewhere.
        if (all == 0)
            return "No row is out of its pay grade's range or below the market's low figure.";
        return fmt::format("Rows out of range: {} of the rows shown, {} in all departments.",
                           PlanNumber(shown), PlanNumber(all));
    }
    case 23:
        // Explains the asterisk, and so depends on the shown rows alone.
        return FlaggedCount(0) > 0 ? "* The present or new salary is outside the range of the "
                                     "pay grade, or below the market's low figure."
                                   : std::string();
    default:
        return {};
    }
}

// ---- block 9 ----------------------------------------------------------------------------

void TSalPlanSheet::InstallTree(TSalPlanData& data, TPlanBlockRead read,
                                platform::TMessages& messages) {
    // The old records are destroyed by the assignment to `root`, so rows and selection are let go
    // before it.
    data.table.DataRows.clear();
    data.selected = nullptr;
    data.root = std::move(read.root);
    // The top level moved into the run's root; the sub-levels stay where they were made.
    for (auto& d : data.root.Data)
        d->Parent = &data.root;
    data.EnsureDepartment();
    // The midpoints from the file give way to those of the grades in use. The row list is still
    // empty after this, and the estimates are the file's own until the records are priced.
    data.root.UpdatePayGradeMidpoints(data.grades);
    if (read.skipped > 0)
        messages.Information(kCapacityMessage);
}

void TSalPlanSheet::AddProfileBlock(TSalPlanData& data, refdata::profile::TOrgData& org,
                                    platform::TMessages& messages, std::string gradesFolder,
                                    std::function<std::string(const std::string&)> remapTitle,
                                    std::function<void()> loaded) {
    // Both callbacks keep references to `data` and `messages`, which therefore have to live as
    // long as `org` can call them.
    auto load = [&data, &messages, remapTitle, loaded](movra::base::TMyFileStream& stream, bool,
                                                       bool, std::int32_t version) {
        // The block does not state its length, so the rest of the stream is read and the position
        // then set behind the part the block took: a block of 200 bytes at 1,000 leaves the stream
        // at 1,200.
        const std::int64_t at = stream.Position();
        const std::int64_t left = std::max<std::int64_t>(0, stream.Size() - at);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(left));
        const std::size_t n = stream.Read(bytes.data(), bytes.size());
        // A short read must not leave zero bytes at the end that would be taken for part of the
        // block.
        bytes.resize(n);
        std::size_t consumed = 0;
        // A file written before the sheet had a block ends here: one default department.
        if (bytes.empty()) {
            InstallTree(data, {}, messages);
            if (loaded)
                loaded();
            return;
        }
        // A damaged block raises before anything is replaced: the profile's load fails and
        // puts the tree of the run back.
        TPlanBlockRead read = ReadPlanBlock(bytes, version, consumed, remapTitle);
        stream.Seek(at + static_cast<std::int64_t>(consumed));
        InstallTree(data, std::move(read), messages);
        // Called last, when the new tree, its selection and its midpoints are in place.
        if (loaded)
            loaded();
    };
    auto save = [&data, &messages, gradesFolder](movra::base::TMyFileStream& stream) {
        const auto bytes = WritePlanBlock(data.root);
        stream.WriteBuffer(bytes.data(), bytes.size());
        // The pay grades are not part of the block, so saving the profile writes them to their own
        // folder, unless none was given.
        if (!gradesFolder.empty())
            data.grades.SaveToFile(gradesFolder, messages);
    };
    org.AddLoadSaveProcs(load, save, kPlanBlockOrder);
}

} // namespace movra::views::planning
