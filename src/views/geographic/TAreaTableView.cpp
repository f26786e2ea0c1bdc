/*
 * Drives the Geographic List: one position, priced in each area of a table that outlives the view.
 * A change to the position or the rows first refreshes the per-row availability flags, then
 * CalcRow puts annual figures into the rows, and the cell, sort, clipboard and report methods
 * convert them to the pay period when asked. The salary engine is shared with the rest of the run,
 * so its industry and country settings are changed for a calculation and put back after a pass.
 * Row texts are Windows-1252, while CellText and the import's messages are UTF-8.
 */
#include "views/geographic/TAreaTableView.h"

#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "engine/SalaryMath.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/industry/TSicFile.h"
#include "views/base/ViewText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <map>

namespace movra::views::geographic {

namespace rd = movra::refdata;
using engine::TCalcSalary;

namespace {

// The width of the area column, in the panel's pixels: names are abbreviated to it.
constexpr double kAreaColumnWidth = 260;
// The width of the printed list's area column, in report units.
constexpr double kReportAreaWidth = 825;

std::string U(std::string_view cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

// Strips spaces only; tabs stay. A text of nothing but spaces becomes empty.
std::string Trimmed(std::string s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Without a comma, find gives npos and the whole name is returned. "Austin, Texas" gives "Austin".
std::string OwnName(std::string_view full) {
    return std::string(full.substr(0, full.find(',')));
}

// A blank, hyphen or slash starts a new word: "VICE PRESIDENT-SALES" becomes "Vice
// President-Sales". Letters outside A to Z are not lowered.
std::string WordsCapitalized(const std::string& s) {
    std::string out = s;
    bool start = true;
    for (char& c : out) {
        c = start ? platform::AsciiUpper(c)
                  : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        start = c == ' ' || c == '-' || c == '/';
    }
    return out;
}

// The edited text as a number: blanks and "," left out, one "." allowed.
std::optional<double> EditedNumber(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != ',')
            kept += c;
    // An emptied cell counts as zero, not as an error.
    if (kept.empty())
        return 0.0;
    char* end = nullptr;
    const double v = std::strtod(kept.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12a" fails the end test. It would
    // accept "1e3", hex and "nan" by itself, hence the letter check. "1,250.50" arrives here as
    // "1250.50" and passes.
    if (end != kept.c_str() + kept.size() || !std::isfinite(v) ||
        std::count(kept.begin(), kept.end(), '.') > 1 ||
        kept.find_first_of("eExXnNiI") != std::string::npos)
        return std::nullopt;
    return v;
}

} // namespace

// The availability flags have one element more than there are rows, so that row numbers, which
// start at 1, index them directly.
TAreaTableView::TAreaTableView(session::TRunContext& run, base::TViewRunState& state,
                               platform::TMessages& messages, base::TViewSeams seams,
                               TAreaTable& table, engine::TAllPosDataRec& individualPosition,
                               table::TTableRunState& sorts, table::TTableSeams tableSeams,
                               bool firstTab)
    : TBaseTableFormObj(run, state, messages, std::move(seams), sorts, std::move(tableSeams),
                        kAreaListCapacity, 2, 3, "GeographicList", firstTab),
      table_(table), indiv_(individualPosition), available_(std::size_t(kAreaListCapacity) + 1, 0) {
    // Close writes the position back to the same place, which is how a position chosen here is
    // handed on.
    ThePosition = indiv_;
    // The secondary sort: the adjusted means/medians.
    SortItem2 = acSal;
    // Must precede any calculation, because ChangedSinceSnapshot compares against the rows as they
    // were when the view opened.
    TakeSnapshot();
    ClipboardColWidths = {5, 35, 18, 18, 18, 18, 18, 25, 25, 25, 25, 25, 25};
}

TAreaTableView::~TAreaTableView() = default;

// The order matters: CalcRow reads the availability flags and zeroes the figures of rows not
// flagged, so the flags have to be set before CalcAllRows.
void TAreaTableView::Start() {
    currentRow_ = RestoreGridRows();
    RecomputeAvailability();
    SelectCell(acArea, currentRow_, false);
    CalcAllRows();
    RefreshHeaders();
}

// ---- rows --------------------------------------------------------------------------------

bool TAreaTableView::RowDataPresent(int row) const {
    // The range test comes first because the table's Row does not check its index. Callers may
    // therefore pass any row number.
    return row >= 1 && row <= kAreaListCapacity && RowHasName(table_.Row(row));
}

// UserArea is also set for a user-defined average with missing members. The userDef test tells the
// two apart, so such an average is shown as marked but is still calculated.
bool TAreaTableView::TypedName(int row) const {
    const TAreaTableRec& r = table_.Row(row);
    return r.UserArea != 0 && r.Data.userDef == 0;
}

// Only whether an entry is found counts; the entries themselves are dropped. Without a position no
// area qualifies.
bool TAreaTableView::PositionIn(const TCityDataRec& area) {
    if (ThePosition.name.len == 0)
        return false;
    engine::TIntlPosRec entries{};
    return run_.Engine().FindInternationalEntry(ThePosition, area, entries) >= 0;
}

void TAreaTableView::RecomputeAvailability() {
    // Typed and unnamed rows are skipped below and so keep this 0, as do the rows after the last
    // name.
    std::fill(available_.begin(), available_.end(), 0);
    // The check depends on the country alone (and on the area for a hybrid job).
    std::map<std::uint8_t, bool> byCountry;
    const bool hybrid = ThePosition.dotCode == -1;
    const int last = table_.LastRowWithData();
    for (int r = 1; r <= last; ++r) {
        if (!RowHasName(table_.Row(r)) || TypedName(r))
            continue;
        const TCityDataRec& area = table_.Row(r).Data;
        if (hybrid) {
            available_[std::size_t(r)] = PositionIn(area);
            continue;
        }
        // One engine lookup serves all rows of a country: 500 rows in two countries need two
        // lookups.
        auto it = byCountry.find(area.cntryIdx);
        if (it == byCountry.end())
            it = byCountry.emplace(area.cntryIdx, PositionIn(area)).first;
        available_[std::size_t(r)] = it->second;
    }
}

bool TAreaTableView::Available(int row) const {
    return row >= 1 && row <= kAreaListCapacity && available_[std::size_t(row)] != 0;
}

// A dotCode of -1 marks a hybrid job, for which every named row counts as modified. CellStyle uses
// the answer for the maroon colour.
bool TAreaTableView::GetUserMod(int row) const {
    if (!RowDataPresent(row))
        return false;
    const TAreaTableRec& r = table_.Row(row);
    return r.User != 0 || r.Data.userDef != 0 || ThePosition.dotCode == -1;
}

void TAreaTableView::ReadIndustryFor(std::uint8_t country) {
    TCalcSalary& e = run_.Engine();
    const auto& own = run_.Profile().Data.SicData;
    // Read once a pass for each country: rows of several countries take turns.
    auto it = industryOf_.find(country);
    if (it == industryOf_.end()) {
        rd::industry::TSicDataRecord rec = own;
        // When the industry is found for the country, the profile's own description still replaces
        // the one read. When it is not, the record is reset to the profile's whole, because the
        // call was given rec to fill.
        if (run_.Industries().ReadSicData(rd::industry::FieldText(own.sic), rd::industry::indSIC,
                                          rec, country))
            rec.des = own.des;
        else
            rec = own;
        it = industryOf_.emplace(country, rec).first;
    }
    // The engine keeps this industry until someone puts the profile's back; CalcAllRows and the
    // methods that calculate a single row do so themselves.
    e.Profile.industry = it->second;
    lastCalcCountry_ = country;
}

// Returns false only when the engine failed, which ends the pass in CalcAllRows. Rows that are
// skipped or not available return true so that the pass goes on.
bool TAreaTableView::CalcRow(int row) {
    if (!RowDataPresent(row))
        return true;
    TAreaTableRec& r = table_.Row(row);
    // A row with any typed figure is left alone entirely: typing one amount sets User, which stops
    // the other from being recalculated too.
    if (r.User || TypedName(row))
        return true;
    // Clears figures left over from an earlier position; the actual salary is kept, since the user
    // entered it.
    if (!Available(row)) {
        r.Sal = 0;
        r.Col = 0;
        return true;
    }
    TCalcSalary& e = run_.Engine();
    const std::uint8_t country = run_.ProfileAreas().CountryId(r.Data);
    if (lastCalcCountry_ != country)
        ReadIndustryFor(country);
    // The engine gets copies, so whatever it does to its arguments cannot reach the view's
    // position or the stored row.
    engine::TAllPosDataRec pos = ThePosition;
    TCityDataRec area = r.Data;
    // Rows may lie in any country, whatever the engine currently allows. The old setting must be
    // restored on each way out, which is why both handlers and the normal path do it.
    const bool allowed = e.AllowAnyCountry();
    e.SetAllowAnyCountry(true);
    try {
        // An EHalt is passed on to the caller, while other standard exceptions only blank this
        // row's figures and end the pass.
        e.InitAreaAndDate(pos, area, run_.Profile().PlanDate, false);
    } catch (const movra::base::EHalt&) {
        e.SetAllowAnyCountry(allowed);
        throw;
    } catch (const std::exception&) {
        // The row keeps its area; its figures are unknown and the computation stops.
        e.SetAllowAnyCountry(allowed);
        r.Sal = 0;
        r.Col = 0;
        return false;
    }
    e.SetAllowAnyCountry(allowed);
    r.Sal = e.BaseSalaryAdjDefault(true);
    // Cost of living: the national salary in U.S. dollars at the planning date is put through
    // the national average's cost-of-living line backwards, and through the area's forwards.
    const double exch = e.CurrentExchRate();
    const double s = e.AdjustByPlanningDate(e.BaseSalaryAdjDefault(false)) / exch;
    // The salary level picks one line out of several, and the same index is used for the nation
    // and the area so that the two lines correspond.
    const engine::TSalLevels k = e.SalStruc(static_cast<float>(s), true);
    const auto& nat = e.CurNatAveRec().colEq[std::size_t(k)];
    const auto& own = r.Data.colEq[std::size_t(k)];
    // Take s = 40,000 with a national intercept of 10,000 and slope of 0.5: x is 60,000. An area
    // with intercept 12,000 and slope 0.6 then gives 48,000, which the exchange rate turns into
    // the local currency. A national slope of zero or less is not divided by; x is then 0 and the
    // area's intercept alone remains.
    const double x = nat.coef > 0 ? (s - nat.intr) / nat.coef : 0.0;
    r.Col = static_cast<float>((x * own.coef + own.intr) * exch);
    return true;
}

// If CalcRow reports a failure the pass stops there, and the rows after it keep the figures they
// had before.
void TAreaTableView::CalcAllRows() {
    TCalcSalary& e = Engine(); // the profile's inputs, once for the pass
    // Forgetting the last country and the cached industries makes the first calculated row read
    // its industry again, in case the profile's industry has changed since the last pass.
    lastCalcCountry_ = -1;
    industryOf_.clear();
    const int last = table_.LastRowWithData();
    try {
        for (int r = 1; r <= last; ++r)
            if (!CalcRow(r))
                break;
    } catch (...) {
        // The engine must get the profile's industry back even when the pass is abandoned, or
        // later calculations would use that of the last row's country.
        e.Profile.industry = run_.Profile().Data.SicData;
        throw;
    }
    e.Profile.industry = run_.Profile().Data.SicData;
    RefreshBase();
}

void TAreaTableView::RefreshBase() {
    // The base clears the position of a view without data; here that means the current row
    // has none, and the view's position stays.
    const engine::TAllPosDataRec keep = ThePosition;
    // The base's version is named explicitly: the override in this class calls CalcAllRows, which
    // ends here again, and the two would call each other without end.
    base::TBaseView::UpdateScreen();
    ThePosition = keep;
}

std::string TAreaTableView::PositionName() const {
    return ThePosition.name.len == 0 ? std::string()
                                     : posnar::PositionName(ThePosition.id, false, false, true);
}

// ---- cells -------------------------------------------------------------------------------

double TAreaTableView::ExchangeRate(int row) const {
    // Falling back to 1 keeps the division in SortGetGridData defined when no positive rate is
    // known.
    const double rate = run_.ProfileAreas().ExchangeRate(table_.Row(row).Data);
    return rate > 0 ? rate : 1.0;
}

// Typed names have no country, so their amounts are shown with the U.S. symbol. An empty or
// out-of-range row gets it as well.
std::string TAreaTableView::CurrencySymbol(int row) const {
    if (!RowDataPresent(row) || TypedName(row))
        return run_.AreaDBase().countries.curSymbol(run_.AreaDBase().countries.USCountryIdx, true);
    return run_.AreaDBase().countries.curSymbol(table_.Row(row).Data.cntryIdx, true);
}

// Rows store annual figures; this is where they become amounts of the current pay period. Changing
// the period therefore needs no change to the stored values.
double TAreaTableView::Amount(int col, int row) const {
    if (!RowDataPresent(row))
        return 0;
    const TAreaTableRec& r = table_.Row(row);
    const float v = col == acSal ? r.Sal : col == acAct ? r.Act : col == acCol ? r.Col : 0.0f;
    // These defaults hold unless the area has a state with a record of its own. AssignEditVal uses
    // the same rule in the other direction, and the two must stay alike or a typed amount would
    // come back as a different one.
    unsigned hpw = 40, mpy = 12;
    if (!TypedName(row) && r.Data.StateIdx > 0)
        if (const auto st = run_.Lookups().StateOf(r.Data)) {
            hpw = st->hpw;
            mpy = st->mpy;
        }
    return engine::SalPerPeriodOf(v, PayPeriod(), hpw, mpy);
}

// With formatted false the result is meant for comparing: the name in full and in capitals, and
// amounts as bare digits without symbol or thousands separators. A zero amount gives an empty text
// in both forms.
std::string TAreaTableView::GetGridData(int col, int row, bool formatted) const {
    if (col == acRow)
        return std::to_string(row);
    if (!RowDataPresent(row))
        return {};
    const TAreaTableRec& r = table_.Row(row);
    if (col == acArea) {
        const std::string name = r.Data.city.Get();
        if (!formatted)
            return platform::AsciiUpperCopy(name);
        if (TypedName(row))
            return name;
        // Without a function to measure text, each character counts as 7 pixels, so 37 characters
        // (259) fit the column's 260 and 38 do not.
        return base::AbrevCity(name, OwnName(name), run_.ProfileAreas().ParentText(r.Data),
                               kAreaColumnWidth, [this](const std::string& s) {
                                   return seams_.panelTextWidth
                                              ? seams_.panelTextWidth(s)
                                              : 7.0 * static_cast<double>(s.size());
                               });
    }
    if (col < acSal || col > acCol)
        return {};
    // Rows with a typed name are let through, since the user may have typed amounts for them
    // although they are not available.
    if (!Available(row) && !TypedName(row))
        return formatted && col != acAct ? kNotAvailableText : "";
    const double v = Amount(col, row);
    if (v == 0)
        return {};
    const int decimals = SalaryDecimalsNow();
    if (!formatted)
        return fmt::format("{:.{}f}", v, decimals);
    return movra::base::Utf8ToCp1252(CurrencySymbol(row)) + " " + base::ViewNumber(v, decimals);
}

// Amounts of available rows are put together in UTF-8 directly, so the currency symbol need not
// pass through Windows-1252 and back. The remaining cells are converted from the grid's text.
std::string TAreaTableView::CellText(int col, int row) const {
    if (col >= acSal && col <= acCol && Available(row)) {
        const double v = Amount(col, row);
        if (v == 0)
            return {};
        return CurrencySymbol(row) + " " + base::ViewNumber(v, SalaryDecimalsNow());
    }
    return U(GetGridData(col, row, true));
}

// The first matching colour wins: grey for amounts that are not available, then red for a marked
// area name, then maroon for modified rows. The typed mark is independent of the colour and can
// accompany any of them.
TAreaCellStyle TAreaTableView::CellStyle(int col, int row) const {
    TAreaCellStyle s;
    s.rightAligned = col >= acSal;
    if (!RowDataPresent(row))
        return s;
    const TAreaTableRec& r = table_.Row(row);
    if (col >= acSal && !Available(row) && !TypedName(row))
        s.color = TAreaCellColor::Grey;
    else if (col == acArea && r.UserArea)
        s.color = TAreaCellColor::Red;
    else if (GetUserMod(row))
        s.color = TAreaCellColor::Maroon;
    s.typedMark = (col == acSal && r.UserSal) || (col == acCol && r.UserCol);
    return s;
}

table::TCellLook TAreaTableView::CellLook(int col, int row) const {
    table::TCellLook look = TBaseTableFormObj::CellLook(col, row);
    if (col == acArea)
        look.indent = 5;
    const TAreaCellStyle s = CellStyle(col, row);
    look.tint = s.color == TAreaCellColor::Grey  ? table::TCellTint::Grey
                : s.color == TAreaCellColor::Red ? table::TCellTint::Red
                                                 : table::TCellTint::None;
    // Maroon is a flag of its own and not a tint, so the tint stays None for such cells.
    look.maroon = s.color == TAreaCellColor::Maroon;
    if (s.typedMark)
        look.leftMark = kTypedMark;
    return look;
}

// The salary columns' texts depend on the calculation type and the pay period, which is why
// UpdateScreen refreshes the headers. AreaListExport joins the same lines into one.
std::array<std::string, 3> TAreaTableView::HeaderLines(int col) const {
    const std::string pps = engine::PayPeriodName(PayPeriod()) + " Salary";
    switch (col) {
    case acRow:
        return {"#", "", ""};
    case acArea:
        return {"Geographic Area", "", ""};
    case acSal:
        return {"Tolvane", CalcTypeName(), pps};
    case acAct:
        return {"Actual / Present", pps, ""};
    case acCol:
        return {"Tolvane Renter's", "Cost of Living", ""};
    default:
        return {};
    }
}

// ---- commands ----------------------------------------------------------------------------

void TAreaTableView::SetCurrentRow(int row) {
    if (row < 1 || row > kAreaListCapacity)
        return;
    SelectCell(CurrentCol(), row, false);
}

void TAreaTableView::CheckRowChange(int row, bool forceCheck) {
    TBaseTableFormObj::CheckRowChange(row, forceCheck);
    // Moving within the same row changes nothing unless forceCheck asks for it.
    if (row < 1 || row > kAreaListCapacity || (row == currentRow_ && !forceCheck))
        return;
    currentRow_ = row;
    RefreshBase();
}

// Rows with typed figures count as having no data, because the engine cannot reproduce what the
// user entered. The presence test also guards the Row call below against a bad index.
bool TAreaTableView::NoData() const {
    if (ThePosition.name.len == 0 || !RowDataPresent(currentRow_))
        return true;
    const TAreaTableRec& r = table_.Row(currentRow_);
    return r.User != 0 || TypedName(currentRow_) || !Available(currentRow_);
}

// Sets the engine up for the current row, or for the profile's area when that row is empty or
// typed. Unlike the passes over the rows, it leaves the row's country industry in the engine, for
// the figures that are asked for next.
void TAreaTableView::InitCalcSalary() {
    TCalcSalary& e = Engine();
    TCityDataRec area = run_.Profile().Data.City;
    if (RowDataPresent(currentRow_) && !table_.Row(currentRow_).User && !TypedName(currentRow_))
        area = table_.Row(currentRow_).Data;
    engine::TAllPosDataRec pos = ThePosition;
    const std::uint8_t country = run_.ProfileAreas().CountryId(area);
    industryOf_.clear();
    ReadIndustryFor(country);
    e.InitAreaAndDate(pos, area, run_.Profile().PlanDate, false);
}

// Tells whether an area may go into the current row. With showMessage false only the position's
// availability counts and duplicates pass silently, which is what the import relies on.
bool TAreaTableView::OkToEnterNewArea(const TCityDataRec& area, bool showMessage) {
    if (!PositionIn(area)) {
        if (showMessage)
            messages_.Information(kPositionNotInAreaText);
        return false;
    }
    // Compared by full name in capitals, the form in which rows hold their names apart from case,
    // so a typed name that reads the same also counts as a duplicate.
    const std::string name = platform::AsciiUpperCopy(table_.AsRowArea(area).city.View());
    const int last = table_.LastRowWithData();
    for (int r = 1; r <= last; ++r) {
        // The current row is about to be replaced, so entering its own area again is no duplicate.
        if (r == currentRow_ || !RowDataPresent(r))
            continue;
        if (platform::AsciiUpperCopy(table_.Row(r).Data.city.View()) == name) {
            if (!showMessage)
                return true;
            // The first duplicate settles the matter: the user is asked once, however many copies
            // exist.
            return messages_.Confirm("This area has already been entered at row " +
                                     std::to_string(r) + ".  Enter another copy?");
        }
    }
    return true;
}

bool TAreaTableView::EnterArea(const TCityDataRec& area) {
    if (!OkToEnterNewArea(area, true))
        return false;
    TAreaTableRec& r = table_.Row(currentRow_);
    // The actual salary belongs to the position and not to the area, so it survives the change of
    // area while typed figures and marks are cleared.
    const float act = r.Act;
    r = EmptyAreaRow();
    r.Data = table_.AsRowArea(area);
    r.Act = act;
    // Set directly, as OkToEnterNewArea has just found the position in this area; the flag must be
    // set before CalcRow, which would otherwise zero the row.
    available_[std::size_t(currentRow_)] = 1;
    lastCalcCountry_ = -1;
    industryOf_.clear();
    Engine();
    CalcRow(currentRow_);
    // CalcRow may have left the industry of the row's country in the engine.
    run_.Engine().Profile.industry = run_.Profile().Data.SicData;
    if (seams_.postActivity) {
        seams_.postActivity("GeographicListArea", U(r.Data.city.View()), false);
        seams_.postActivity("GeographicListAreaId", std::to_string(r.Data.cityCode), false);
        seams_.postActivity("JobTitle", U(ThePosition.name.View()), false);
        seams_.postActivity("JobId", std::to_string(ThePosition.id), false);
        if (r.Act != 0)
            seams_.postActivity("GeographicListActualSalary", fmt::format("{:.0f}", r.Act), false);
    }
    RefreshBase();
    return true;
}

// Appends after the last named row without asking about duplicates or availability; areas that do
// not offer the position are entered and shown as not available. When the table fills up, the
// areas entered so far stay and the result is false.
bool TAreaTableView::EnterAreas(const std::vector<TCityDataRec>& areas) {
    int row = table_.LastRowWithData();
    bool exceeded = false;
    int added = 0;
    for (const TCityDataRec& a : areas) {
        if (row >= kAreaListCapacity) {
            exceeded = true;
            break;
        }
        ++row;
        TAreaTableRec& r = table_.Row(row);
        r = EmptyAreaRow();
        r.Data = table_.AsRowArea(a);
        ++added;
    }
    if (exceeded)
        messages_.Information("A maximum of " + base::ViewNumber(kAreaListCapacity, 0) +
                              " entries has been exceeded.");
    // Done once after all rows are in, so that the lookups by country are shared among them.
    RecomputeAvailability();
    CalcAllRows();
    int current = added > 0 ? row : currentRow_;
    if (current < kAreaListCapacity && !RowDataPresent(current))
        ++current;
    SelectCell(acArea, current, false);
    return !exceeded;
}

// The current row's country comes first. On an empty or typed row the data filter decides: the
// filters for the U.K. and the EU start with the U.K., and 0 stands for no single country.
std::uint8_t TAreaTableView::FinderCountry() const {
    if (RowDataPresent(currentRow_) && !TypedName(currentRow_))
        return run_.ProfileAreas().CountryId(table_.Row(currentRow_).Data);
    switch (run_.AreaDBase().VDataFilter()) {
    case rd::areas::TVDataFilter::vdfUK:
    case rd::areas::TVDataFilter::vdfEU:
    case rd::areas::TVDataFilter::vdfEU_UK:
        return codec::kCountryUK;
    case rd::areas::TVDataFilter::vdfAll:
        return 0;
    default:
        return codec::kCountryUS;
    }
}

platform::TModalResult TAreaTableView::ChoosePosition(char firstLetter) {
    return GetPos_Area(firstLetter, FinderCountry());
}

void TAreaTableView::UpdateScreen() {
    RecomputeAvailability();
    CalcAllRows();
    RefreshHeaders();
}

void TAreaTableView::NewPosEntered() {
    base::TBaseView::NewPosEntered();
    // Actual salaries were entered for the previous position and would be wrong for a new one. An
    // alternate title still means the same position, so they are kept.
    if (!AlternateTitleEntered)
        for (int r = 1; r <= kAreaListCapacity; ++r)
            table_.Row(r).Act = 0;
}

// Sets the position from a record, with the same rule for actual salaries as NewPosEntered, and
// then recalculates the whole list.
void TAreaTableView::NewPosition(const engine::TAllPosDataRec& rec, bool fromAltTitles) {
    ThePosition = rec;
    if (!fromAltTitles)
        for (int r = 1; r <= kAreaListCapacity; ++r)
            table_.Row(r).Act = 0;
    RecomputeAvailability();
    CalcAllRows();
}

// Returns true only when something was stored, so the caller knows whether to refresh. The profile
// is not marked as modified here; Close finds the change by comparing with the snapshot.
bool TAreaTableView::AssignEditVal(int col, int row, const std::string& text) {
    if (row < 1 || row > kAreaListCapacity || col < acArea || col > acCol)
        return false;
    // Compared with the text as shown. An area cell may show an abbreviated name, and leaving it
    // untouched must not turn it into a typed name.
    if (text == GetGridData(col, row, true))
        return false;
    TAreaTableRec& r = table_.Row(row);
    if (col == acArea) {
        const std::string typed = Trimmed(text);
        if (typed.empty())
            return false;
        if (const auto found = table_.FindArea(platform::AsciiUpperCopy(typed))) {
            // An area of the database: entered as a chosen one is (its figures computed, the
            // actual salary kept).
            const float act = r.Act;
            r = EmptyAreaRow();
            r.Data = table_.AsRowArea(*found);
            r.Act = act;
        } else {
            // An unknown name gets a blank area record, so no country, state or equations of the
            // former area remain behind it. Setting User keeps CalcRow away from the row, and its
            // figures stay as they were.
            TCityDataRec blank{};
            blank.city.Set(typed);
            r.Data = blank;
            r.UserArea = 1;
            r.User = 1;
        }
        // Availability comes before the calculation here too. CalcRow does nothing for a typed
        // name, so both branches can share these steps.
        RecomputeAvailability();
        lastCalcCountry_ = -1;
        industryOf_.clear();
        Engine();
        CalcRow(row);
        run_.Engine().Profile.industry = run_.Profile().Data.SicData;
        RefreshBase();
        return true;
    }
    // The amount is in the current pay period. It is rounded to whole units and converted to an
    // annual figure, because that is what the rows hold.
    const auto v = EditedNumber(text);
    if (!v) {
        messages_.Error(kNumberExpectedText);
        return false;
    }
    if (*v < 0) {
        messages_.Error(kNegativeText);
        return false;
    }
    unsigned hpw = 40, mpy = 12;
    if (!TypedName(row) && r.Data.StateIdx > 0)
        if (const auto st = run_.Lookups().StateOf(r.Data)) {
            hpw = st->hpw;
            mpy = st->mpy;
        }
    const float annual =
        engine::SalAnnualPeriodOf(static_cast<float>(std::round(*v)), PayPeriod(), hpw, mpy);
    if (col == acSal) {
        // Setting User along with the figure's own mark is what protects the typed value from the
        // next CalcAllRows.
        r.Sal = annual;
        r.UserSal = 1;
        r.User = 1;
    } else if (col == acAct) {
        // An actual salary does not set User, so the row goes on being calculated.
        r.Act = annual;
        if (seams_.postActivity) {
            seams_.postActivity("GeographicListArea", U(r.Data.city.View()), false);
            seams_.postActivity("GeographicListAreaId", std::to_string(r.Data.cityCode), false);
            seams_.postActivity("JobTitle", U(ThePosition.name.View()), false);
            seams_.postActivity("JobId", std::to_string(ThePosition.id), false);
            if (annual != 0)
                seams_.postActivity("GeographicListActualSalary", fmt::format("{:.0f}", annual),
                                    false);
        }
    } else {
        r.Col = annual;
        r.UserCol = 1;
        r.User = 1;
    }
    return true;
}

// Called by the grid with the text in PostEditVal; the overload above does the storing.
void TAreaTableView::AssignEditVal(int col, int row) {
    if (PostEditVal == PreEditVal)
        return; // left as it was: nothing typed
    TBaseTableFormObj::AssignEditVal(col, row);
    std::string text = PostEditVal;
    // The table base's number rules: the amount as it read it, whole units.
    if (col >= acSal && !text.empty())
        text = fmt::format("{:.0f}", table::EditedNumber(text, col));
    // Refreshes only after a change; a refused entry leaves the screen alone.
    if (AssignEditVal(col, row, text))
        RefreshBase();
}

void TAreaTableView::LetterTyped(char letter) {
    if (onLetterTyped)
        onLetterTyped(letter);
}

void TAreaTableView::InsertRow(int row) {
    // The last row is refused, as there is nothing below it to move.
    if (row < 1 || row >= kAreaListCapacity)
        return;
    table_.InsertRow(row);
    // Availability is kept by row number and does not move with the rows, so it is rebuilt after
    // each shift. The figures travel inside the rows and need no new calculation.
    RecomputeAvailability();
    RefreshBase();
}

void TAreaTableView::DeleteRow(int row) {
    table_.DeleteRow(row);
    RecomputeAvailability();
    RefreshBase();
}

void TAreaTableView::ClearTable() {
    table_.Clear();
    RecomputeAvailability();
    RefreshBase();
}

// Row order[0] becomes row 1, and so on; the availability flags have to follow the new order.
void TAreaTableView::AssignSortedTable(const std::vector<int>& order) {
    table_.AssignOrder(order);
    RecomputeAvailability();
    RefreshBase();
}

std::vector<table::TSortItem> TAreaTableView::SortItems() const {
    std::vector<table::TSortItem> items;
    for (const TAreaSortItem& item : kAreaSortItems)
        items.push_back({item.caption, item.column});
    return items;
}

std::string TAreaTableView::SortGetGridData(int sortItem, int row) const {
    if (sortItem == acArea)
        return GetGridData(acArea, row, false);
    // Amounts in one currency: divided by the row's exchange rate, whole units.
    if (!Available(row) && !TypedName(row))
        return {};
    const double v = Amount(sortItem, row);
    if (v == 0)
        return {};
    // Makes rows of different currencies comparable: 120,000 at a rate of 1.5 sorts as 80000.
    return fmt::format("{:.0f}", std::nearbyint(v / ExchangeRate(row)));
}

// A column that is not among the sort items leaves the table as it is.
void TAreaTableView::SortTable(int column, bool descending) {
    for (std::size_t i = 0; i < std::size(kAreaSortItems); ++i)
        if (kAreaSortItems[i].column == column)
            SortTheTable(int(i), descending);
}

// An empty text repeats the previous search. The search includes startRow itself, so a caller
// looking for the next match passes the row after the last one; -1 means nothing was found.
int TAreaTableView::FindText(const std::string& text, int startRow) {
    if (!text.empty())
        CurrentFindText = text;
    const std::string t = platform::AsciiUpperCopy(Trimmed(CurrentFindText));
    if (t.empty())
        return -1;
    const int last = table_.LastRowWithData();
    for (int r = std::max(startRow, 1); r <= last; ++r) {
        if (!RowDataPresent(r))
            continue;
        // Searches the full stored name, so a match may lie in a part that the grid abbreviates.
        // Amounts are matched as displayed, symbol and separators included.
        if (platform::AsciiUpperCopy(table_.Row(r).Data.city.View()).find(t) != std::string::npos)
            return r;
        for (int c = acSal; c <= acCol; ++c)
            if (platform::AsciiUpperCopy(GetGridData(c, r, true)).find(t) != std::string::npos)
                return r;
    }
    return -1;
}

// ---- import ------------------------------------------------------------------------------

TAreaImportResult
TAreaTableView::ImportCsv(std::string_view csv, bool overwrite,
                          const std::vector<refdata::areas::TZipCodeFileRec>* zipRecords) {
    // Works in two stages: each line is first resolved to an area and collected, and only then is
    // the table written. Until the second stage starts, an early return leaves the list untouched.
    TAreaImportResult result;
    const TParsedAreaCsv parsed = ParseAreaCsv(csv);
    result.headerOk = parsed.headerOk;
    if (!parsed.headerOk) {
        messages_.Error(kImportHeaderText);
        return result;
    }
    // Without overwrite, new rows follow the last named one; gaps further up are not filled.
    int row = overwrite ? 1 : table_.LastRowWithData() + 1;
    if (!overwrite && row > kAreaListCapacity) {
        messages_.Information(kImportLastRowText);
        return result;
    }
    rd::areas::TAreaDBase& db = run_.AreaDBase();
    // "City, State" (an abbreviation expanded) or "City, Country": the full name looked up
    // exactly, then again without the city's full stops.
    auto lookup = [&](const std::string& city,
                      const std::string& parent) -> std::optional<TCityDataRec> {
        // The second pass turns "St. Louis" into "St Louis". It is skipped when the name has no
        // full stops, as the lookup would be the same.
        for (int pass = 0; pass < 2; ++pass) {
            std::string c = city;
            if (pass == 1) {
                std::erase(c, '.');
                if (c == city)
                    break;
            }
            const std::string name = parent.empty() ? c : c + ", " + parent;
            if (auto found = table_.FindArea(platform::AsciiUpperCopy(name)))
                return found;
        }
        return std::nullopt;
    };
    // Tries the text as an abbreviation first and then as a full name. The tables are searched in
    // UTF-8, while names for the lookup are Windows-1252, hence the conversions both ways. An
    // empty result means that no state was recognized.
    auto stateName = [&](const std::string& text) -> std::string {
        if (text.empty())
            return {};
        const std::string utf = U(text);
        if (const int i = db.states.FindAbbrev(utf); i >= 0)
            return movra::base::Utf8ToCp1252(db.states.GetAreaName(i));
        int found = -1;
        if (db.states.Find(utf, true, false, found) && found >= 0)
            return movra::base::Utf8ToCp1252(db.states.GetAreaName(found));
        return {};
    };
    auto countryName = [&](const std::string& text) -> std::string {
        if (text.empty())
            return {};
        int found = -1;
        if (db.countries.Find(U(text), true, false, found) && found >= 0)
            return movra::base::Utf8ToCp1252(db.countries.GetAreaName(found));
        return {};
    };

    std::vector<std::pair<TCityDataRec, std::optional<double>>> found;
    std::string lastCity;
    int linesRead = 0;
    // Counts the first free row itself: starting at row 9990 of 9999 leaves room for 10.
    const int room = kAreaListCapacity - row + 1;
    for (const TImportLine& line : parsed.lines) {
        // Tested before a line is looked at, so a file that fills the table exactly does not count
        // as exceeding it.
        if (static_cast<int>(found.size()) >= room) {
            result.capacityExceeded = true;
            break;
        }
        linesRead = line.lineNumber;
        std::string city = line.city, parent;
        // A comma in the city column means that it carries its own state or country, as in "Paris,
        // France"; the separate columns are then ignored.
        if (const auto comma = city.find(','); comma != std::string::npos) {
            const std::string after = Trimmed(city.substr(comma + 1));
            city = Trimmed(city.substr(0, comma));
            parent = stateName(after);
            if (parent.empty())
                parent = countryName(after);
        } else {
            parent = stateName(line.state);
            if (parent.empty())
                parent = countryName(line.country);
        }
        std::optional<TCityDataRec> area;
        if (!city.empty())
            area = lookup(city, parent);
        // The ZIP code is a fallback for lines whose city was missing or not found; a name that
        // was found wins over it.
        if (!area && zipRecords && !line.zip.empty()) {
            const std::string key = rd::areas::NormalizeZipKey(line.zip);
            const int z = rd::areas::FindZipRecord(*zipRecords, key);
            // Only a code the file holds: a neighbouring code's area is no answer here.
            if (z >= 0 && (*zipRecords)[std::size_t(z)].zip.View() == key) {
                const int idx =
                    db.cities.FindTolvaneNum((*zipRecords)[std::size_t(z)].tolvaneCityCode);
                if (idx >= 0)
                    area = db.cities.GetDataRec(idx);
            }
        }
        if (!area) {
            result.notFound.push_back(U(line.text));
            continue;
        }
        // Only the position's availability is tested, so duplicates are imported. With no position
        // chosen, each area found is refused here.
        if (!OkToEnterNewArea(*area, false)) {
            result.notFound.push_back(U(line.text) + kImportNotAvailableSuffix);
            continue;
        }
        // Names the last line accepted, for the message about what lies beyond the capacity.
        lastCity = line.city.empty() ? line.zip : line.city;
        found.emplace_back(*area, line.salary.empty() ? std::nullopt : ImportSalary(line.salary));
    }
    if (result.capacityExceeded) {
        messages_.Information(kImportCapacityText);
        result.notFound.push_back("All cities beyond " + U(lastCity) + ", row " +
                                  std::to_string(linesRead) + " of the CSV file.");
    }
    if (found.empty()) {
        // Nothing is entered, so nothing of the table is lost, even when it was to be
        // overwritten.
        messages_.Information(kImportNoneFoundText);
        return result;
    }
    if (overwrite)
        table_.Clear();
    result.firstRow = row;
    for (const auto& [area, salary] : found) {
        TAreaTableRec& r = table_.Row(row);
        r = EmptyAreaRow();
        r.Data = table_.AsRowArea(area);
        // Stored without conversion, so the file's salary is treated as an annual amount whatever
        // the pay period.
        if (salary)
            r.Act = static_cast<float>(*salary);
        ++row;
        ++result.imported;
    }
    result.lastRow = row - 1;
    // Marked at once instead of waiting for the comparison in Close.
    run_.Profile().SetModified(true);
    // The new rows still have the availability flags of whatever stood there before, so these come
    // first.
    RecomputeAvailability();
    CalcAllRows();
    return result;
}

// ---- snapshot and closing ----------------------------------------------------------------

void TAreaTableView::TakeSnapshot() {
    // Copies the rows, so that later edits to the table do not reach the snapshot.
    snapshot_.assign(table_.Rows().begin(), table_.Rows().end());
}

bool TAreaTableView::ChangedSinceSnapshot() const {
    const auto rows = table_.Rows();
    // Compares the records byte by byte, calculated figures included: a salary that came out
    // differently counts as a change just as a typed name does.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (std::memcmp(&rows[i], &snapshot_[i], sizeof(TAreaTableRec)) != 0)
            return true;
    return false;
}

// Must run while the table still holds this view's changes; it records the position and the grid's
// rows for the next opening.
void TAreaTableView::Close() {
    if (ChangedSinceSnapshot())
        run_.Profile().SetModified(true);
    indiv_ = ThePosition;
    StoreGridRows();
}

// ---- clipboard ---------------------------------------------------------------------------

std::string TAreaTableView::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    // There are three header lines, rows 0 to 2, to match the three texts that HeaderLines gives
    // for a column.
    done = row > 2;
    newRow = col >= kAreaColumns - 1;
    if (done)
        return {};
    if (row == 0 && col == 0 && ThePosition.name.len != 0)
        return "\r" + std::string("Position Title: ") + PositionName() + "\t" +
               " Pelt:" + posnar::JobCodeStr(0, ThePosition.id, true, true) + "\t" +
               "SOC: " + posnar::JobCodeStr(1, ThePosition.id, true, true) + "\r";
    return TBaseTableFormObj::ClipboardGetHeaderStr(col, row, newRow, done);
}

std::string TAreaTableView::ClipboardGetStr(int col, int row) {
    return GetGridData(col, row, true);
}

// ---- report variables --------------------------------------------------------------------

std::string TAreaTableView::ReportVariable(const TReportQuery& q) {
    // Any template but the individual profile is treated as the list, where loopIdx is a table
    // row. The template decides what variables 10, 11 and 14 mean.
    const bool listTemplate = platform::AsciiUpperCopy(q.templateName) != "ZUINDIVPROF.PRT";
    auto tf = [](bool b) { return std::string(b ? "T" : "F"); };
    const int row = q.loopIdx;
    const bool rowOk = RowDataPresent(row);
    // Null for an empty or out-of-range row, so each use below has to test rowOk first.
    const TAreaTableRec* r = rowOk ? &table_.Row(row) : nullptr;
    switch (q.number) {
    case 1: {
        const std::string title = PositionName();
        return q.argument == 1 ? WordsCapitalized(title) : platform::AsciiUpperCopy(title);
    }
    case 2:
        return "Estimated " + CalcTypeName() + " " + engine::PayPeriodName(PayPeriod()) +
               " Base Salaries" + (InternationalArea() ? " (" + CurrencyName() + ")" : "");
    case 10: {
        if (!listTemplate)
            break;
        if (!rowOk)
            return {};
        const int arg = static_cast<int>(q.argument);
        // Remembered while the rows print, so that variable 54 can tell whether the Canadian
        // footer is needed.
        if (run_.AreaDBase().IsCanadianCity(r->Data) && !TypedName(row))
            canadaFooter_ = true;
        if (arg == 1) {
            const std::string name = r->Data.city.Get();
            if (TypedName(row))
                return name;
            return base::AbrevCity(name, OwnName(name), run_.ProfileAreas().ParentText(r->Data),
                                   kReportAreaWidth,
                                   [this](const std::string& s) { return ReportWidth(s); });
        }
        if (arg >= acSal && arg <= acCol) {
            // The printed list leaves such amounts blank, where the grid shows a text.
            if (!Available(row) && !TypedName(row))
                return {};
            const double v = Amount(arg, row);
            if (v == 0)
                return {};
            return movra::base::Utf8ToCp1252(CurrencySymbol(row)) + " " +
                   base::ViewNumber(v, SalaryDecimalsNow());
        }
        return {};
    }
    case 11:
        // Variable 11 asks whether there is a row at this index, and variable 14 whether more
        // follow. With five rows, index 5 gives T for the first and F for the second.
        if (listTemplate)
            return tf(table_.LastRowWithData() >= q.loopIdx);
        return tf(q.loopIdx < base::TBaseView::Table().RowCount());
    case 14:
        if (listTemplate)
            return tf(q.loopIdx < table_.LastRowWithData());
        return tf(q.loopIdx < base::TBaseView::Table().RowCount());
    case 50:
        if (rowOk && r->UserArea) {
            // Printing a marked row sets the footer flag that variable 51 reports.
            userFooter_ = true;
            return "*";
        }
        return {};
    case 51: {
        const bool f = userFooter_;
        // Reading the flag also clears it, so the next footer reflects only the rows printed
        // since; variable 54 does the same for its own flag.
        userFooter_ = false;
        return tf(f);
    }
    case 52:
        return rowOk && (r->UserSal || r->UserArea) ? "*" : "";
    case 53:
        return rowOk && (r->UserCol || r->UserArea) ? "*" : "";
    case 54: {
        const bool f = canadaFooter_;
        canadaFooter_ = false;
        return tf(f);
    }
    case 504:
        return engine::PayPeriodName(PayPeriod()) + " Base Salaries Graph";
    case 505:
        return run_.Engine().LoPctStr();
    case 506:
        return run_.Engine().HiPctStr();
    case 507: {
        if (NoData())
            return {};
        // The engine may still be set to another row, so it is prepared for the current one before
        // the figure is taken.
        InitCalcSalary();
        TCalcSalary& e = run_.Engine();
        const double v = e.SalPerPeriod(e.BaseSalaryAdjDefault(true));
        const std::string symbol = movra::base::Utf8ToCp1252(
            CurrencySymbol(RowDataPresent(currentRow_) ? currentRow_ : 0));
        return std::string("All Incumbent ") +
               (CalcTypeName().find("Median") != std::string::npos ? "Median" : "Average") + ": " +
               symbol + base::ViewNumber(v, SalaryDecimalsNow()) + " ";
    }
    case 511:
        return "Individual Position Profile";
    case 513:
        return "2900";
    default:
        break;
    }
    // Reached by unknown numbers and by variable 10 in the individual profile, where the base
    // supplies the value.
    return base::TBaseView::ReportVariable(q);
}

} // namespace movra::views::geographic
