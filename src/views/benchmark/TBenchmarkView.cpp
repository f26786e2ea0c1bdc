/*
 * Runs the benchmark table on screen: editing, pricing, sorting, searching, importing and
 * reporting rows that belong to a TBenchmarkList and not to the view. A known position enters
 * through EnterNewPos, which fills the row and lets CalcRow price it; CalcMI then sets the actual
 * salary against the survey salary. Rows with `user` set are frozen and skipped by the pricing.
 * EngineForProfile has to run before rows are priced, so UpdateScreen, NewPosEntered and the bulk
 * operations call it first. A snapshot of the rows, taken at the end of Start, lets Close see
 * whether the profile was changed.
 */
#include "views/benchmark/TBenchmarkView.h"

#include "base/AskDialogs.h"
#include "engine/SalaryMath.h"
#include "engine/TCalcSettings.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/profile/OrgFile.h"
#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/TCsvImport.h"
#include "views/benchmark/TTitleIndex.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <set>

namespace movra::views::benchmark {

namespace rd = movra::refdata;
using base::ViewNumber;

namespace {

constexpr int kScreenId = 2;

// A figure without grouping, as the sort and the report compare it.
std::string Plain(double v, int decimals) {
    // Examples with no decimals: 2.5 gives "2", 3.5 gives "4" and -0.4 gives "-0". The limit of
    // 9e15 keeps the cast to long long in range.
    char buf[64];
    // Whole numbers, the salaries of most pay periods, through the integer writer: rounded
    // half to even as the fixed writer rounds, with the sign of a negative that rounds to 0.
    if (decimals == 0 && std::fabs(v) < 9e15) {
        const double whole = std::nearbyint(v);
        char* at = buf;
        if (std::signbit(whole) && whole == 0)
            *at++ = '-';
        const auto r = std::to_chars(at, buf + sizeof buf, static_cast<long long>(whole));
        return std::string(buf, r.ptr);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// Compares bytes, not values: 0 and -0 in a figure count as different. The size test comes first
// so that memcmp cannot read past the shorter vector.
bool SameRows(const std::vector<TTableDataRec>& a, const std::vector<TTableDataRec>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(TTableDataRec)) == 0;
}

void EmptyRow(TTableDataRec& r) {
    r = TTableDataRec{};
}

} // namespace

TBenchmarkView::TBenchmarkView(session::TRunContext& run, base::TViewRunState& state,
                               platform::TMessages& messages, base::TViewSeams seams,
                               table::TTableRunState& tableState, table::TTableSeams tableSeams,
                               TBenchmarkList& list, TBenchmarkSeams benchmarkSeams)
    : TBaseTableFormObj(run, state, messages, std::move(seams), tableState, std::move(tableSeams),
                        kBenchmarkCapacity, 1, kScreenId, "Benchmark List"),
      list_(list), bseams_(std::move(benchmarkSeams)) {
    SortItem2 = 2;
    // The remembered index is forced into 0..3, so SortItems must have at least four entries.
    SortItem = SortItems()[std::size_t(std::clamp(RememberedSort().itemIndex, 0, 3))].column;
    // Remembered so that UpdateScreen rebuilds the titles only when the industry differs from the
    // one seen here.
    lastSic_ = rd::industry::FieldText(run_.Profile().Data.SicData.sic);
    RefreshSnapshot();
}

TBenchmarkView::~TBenchmarkView() = default;

void TBenchmarkView::Start() {
    const int row = RestoreGridRows();
    // ThePosition is set from the restored row before UpdateScreen, which tests it against the
    // country and may clear it. An empty or frozen row has no position to show.
    const TTableDataRec& r = Row(row);
    ThePosition = Titled(r) && !r.user ? r.data : TAllPosDataRec{};
    started_ = true;
    SelectCell(1, row, false);
    UpdateScreen();
    // Forced, because the row may be the one already remembered while its figures have just been
    // computed.
    CheckRowChange(row, true);
    // Taken last, so that what opening the view did to the rows does not count as a change by the
    // user.
    RefreshSnapshot();
}

void TBenchmarkView::Close() {
    // The flag is only ever raised here; a view without changes leaves an earlier modified mark in
    // place.
    if (Changed())
        run_.Profile().SetModified(true);
    const TTableDataRec& r = Row(CurrentRow());
    if (Titled(r) && !r.user && bseams_.setIndividualPosition)
        bseams_.setIndividualPosition(r.data);
    StoreGridRows();
}

bool TBenchmarkView::Changed() const {
    // Compares the whole table with the snapshot, so an edit that is later undone by hand to the
    // same bytes is no change.
    return !SameRows(list_.rows, snapshot_);
}

void TBenchmarkView::RefreshSnapshot() {
    snapshot_ = list_.rows;
}

// ---- rows -------------------------------------------------------------------------------------

bool TBenchmarkView::CalcRow(int row) {
    // Returns true only when the row got a salary from the engine. Empty and frozen rows are left
    // alone; a row for which the engine gives no salary is emptied, title included.
    TTableDataRec& r = Row(row);
    if (!Titled(r) || r.user)
        return false;
    // Hybrid jobs are not offered by this run: a hybrid row is kept as it stands.
    if (r.data.dotCode == -1) {
        r.user = 1;
        return false;
    }
    std::optional<float> sal;
    // A record priced before in this pass (the same bytes under the same id) is not priced
    // again; the bytes are kept from before Init, as the record was when it was priced.
    TPricedRecord* memo = nullptr;
    // The memo exists only while PriceAllRows runs. It holds the first record met for each id; a
    // later record with the same id but other bytes is priced by itself and not remembered.
    bool known = false;
    if (priceMemo_) {
        const std::uint16_t id = r.data.id; // packed field: copied
        const auto [it, fresh] = priceMemo_->try_emplace(id);
        if (fresh) {
            std::memcpy(&it->second.rec, &r.data, sizeof r.data);
            memo = &it->second;
        } else if (std::memcmp(&it->second.rec, &r.data, sizeof r.data) == 0) {
            sal = it->second.sal;
            known = true;
        }
    }
    if (!known) {
        engine::TCalcSalary& e = run_.Engine();
        // The engine gets a copy of the area, so the profile's own record cannot be altered by
        // Init.
        rd::areas::TCityDataRec area = run_.Profile().Data.City;
        if (e.Init(r.data, area, false))
            sal = e.BaseSalaryAdjDefault(true);
        // A failed pricing is remembered too, as an empty optional, so equal records fail without
        // asking the engine again.
        if (memo)
            memo->sal = sal;
    }
    if (!sal) {
        EmptyRow(r);
        return false;
    }
    r.sal = *sal;
    // The computed salary goes into the snapshot as well, so that this field does not make Changed
    // report an edit.
    if (std::size_t(row - 1) < snapshot_.size())
        snapshot_[std::size_t(row - 1)].sal = r.sal;
    CalcMI(row);
    return true;
}

void TBenchmarkView::CalcMI(int row) {
    TTableDataRec& r = Row(row);
    // An actual salary of 55,000 against a survey salary of 50,000 gives 110. Without a survey
    // salary the old index stays, so a caller that sets the salary to 0 has to reset the index
    // itself.
    if (Titled(r) && r.sal != 0)
        r.mi = r.act / r.sal * 100.0f;
}

void TBenchmarkView::InsertRow(int row) {
    if (row < 1 || row > kBenchmarkCapacity)
        return;
    auto& v = list_.rows;
    // The ranges overlap and shift down the list, hence the backward move. Inserting at row 3
    // moves rows 3..9998 to 4..9999; what stood in row 9999 is lost.
    std::move_backward(v.begin() + row - 1, v.end() - 1, v.end());
    EmptyRow(v[std::size_t(row - 1)]);
}

void TBenchmarkView::DeleteRow(int row) {
    if (row < 1 || row > kBenchmarkCapacity)
        return;
    auto& v = list_.rows;
    // Deleting row 3 moves rows 4..9999 to 3..9998. The last row would then be there twice, so it
    // is emptied.
    std::move(v.begin() + row, v.end(), v.begin() + row - 1);
    EmptyRow(v.back());
}

void TBenchmarkView::ClearTable() {
    list_.Clear();
}

std::string TBenchmarkView::GetGridData(int col, int row, bool formatted) const {
    if (row < 1 || row > kBenchmarkCapacity)
        return {};
    // The row number is given for empty rows too, which is why this comes before the title test.
    if (col == 0)
        return std::to_string(row);
    const TTableDataRec& r = Row(row);
    if (!Titled(r))
        return {};
    const int dec = SalaryDecimalsNow();
    // Salaries are stored as annual figures and converted to the pay period only for output. A 0
    // means no figure and shows as a blank.
    auto money = [&](float annual) -> std::string {
        if (annual == 0)
            return {};
        const double v = run_.Engine().SalPerPeriod(annual);
        return formatted ? ViewNumber(v, dec) : Plain(v, dec);
    };
    switch (col) {
    case 1:
        return r.data.name.Get();
    case 2:
        return money(r.sal);
    case 3:
        return money(r.act);
    case 4:
        return r.mi == 0 ? std::string() : formatted ? ViewNumber(r.mi, 1) : Plain(r.mi, 1);
    case 5:
        // Frozen rows and typed titles have no job code to show.
        return r.user || r.data.id == 0 ? std::string()
                                        : posnar::JobCodeStr(0, r.data.id, true, true);
    default:
        return {};
    }
}

bool TBenchmarkView::GetUserMod(int row) const {
    const TTableDataRec& r = Row(row);
    // A hybrid row counts as frozen even before CalcRow has marked it.
    return r.user || r.data.dotCode == -1;
}

int TBenchmarkView::GetPosId(int row) const {
    const TTableDataRec& r = Row(row);
    // 0 stands for no position: an empty row, a frozen one or a typed title.
    return !Titled(r) || r.user ? 0 : r.data.id;
}

void TBenchmarkView::AssignSortedTable(const std::vector<int>& order) {
    // Built by appending: the 9999 records are copied once, never cleared first.
    std::vector<TTableDataRec> sorted;
    sorted.reserve(list_.rows.size());
    // `order` holds row numbers from 1 and has to name each of the rows 1..order.size() once, or
    // records would be lost or doubled. The rows behind them keep their places.
    for (const int o : order)
        sorted.push_back(list_.rows[std::size_t(o - 1)]);
    for (std::size_t i = sorted.size(); i < list_.rows.size(); ++i)
        sorted.push_back(list_.rows[i]);
    list_.rows = std::move(sorted);
}

int TBenchmarkView::FindText(const std::string& txt, int startIdx) {
    // An empty text repeats the last search. The start row is itself searched, so a caller who
    // wants the next hit starts one row below the last one; there is no wrap to the top.
    if (!txt.empty())
        CurrentFindText = txt;
    const std::string t = platform::AsciiUpperCopy(platform::TrimSpaces(CurrentFindText));
    if (t.empty())
        return -1;
    for (int row = std::max(startIdx, 1); row <= kBenchmarkCapacity; ++row) {
        const TTableDataRec& r = Row(row);
        if (!Titled(r))
            continue;
        if (platform::AsciiUpperCopy(r.data.name.View()).find(t) != std::string::npos ||
            ViewNumber(r.sal, 0).find(t) != std::string::npos ||
            ViewNumber(r.act, 0).find(t) != std::string::npos ||
            ViewNumber(r.mi, 1).find(t) != std::string::npos)
            return row;
    }
    return -1;
}

std::array<std::string, 3> TBenchmarkView::HeaderLines(int col) const {
    switch (col) {
    case 0:
        return {"#", "", ""};
    case 1:
        // The currency note takes the first line here and pushes the caption down to the second.
        if (InternationalArea())
            return {"(All values in " + CurrencyName() + ")", "Position", ""};
        return {"Position", "", ""};
    case 2:
        return {"Tolvane", CalcTypeName(), PayPeriodSalary()};
    case 3:
        return {"Actual / Present", PayPeriodSalary(), ""};
    case 4:
        return {"Tolvane", "Market Index", ""};
    case 5:
        return {"Pelt #", "", ""};
    default:
        return {};
    }
}

table::TCellLook TBenchmarkView::CellLook(int col, int row) const {
    table::TCellLook look = TTableBase::CellLook(col, row);
    if (col == 2 && Titled(Row(row)) && Row(row).userSal)
        look.leftMark = "\xBB"; // "»" in Windows-1252
    return look;
}

void TBenchmarkView::CheckRowChange(int row, bool forceCheck) {
    if (row >= 1 && row <= kBenchmarkCapacity) {
        const TTableDataRec& r = Row(row);
        // Unforced, the position is taken over only when both the row and the title differ from
        // the current ones. Callers that replace a row's content in place have to force it.
        if (forceCheck || (row != LastRow && r.data.name.View() != ThePosition.name.View())) {
            if (!Titled(r) || r.user) {
                // An empty or frozen row clears the position and the graph, so that nothing of the
                // previous row stays on display.
                ThePosition = {};
                graph_ = {};
            } else {
                ThePosition = r.data;
                if (seams_.showDescription)
                    seams_.showDescription(ThePosition.id);
                posnar::SetCurrentPos(ThePosition.id);
                if (bseams_.setIndividualPosition)
                    bseams_.setIndividualPosition(ThePosition);
                FillTable(true);
            }
            UpdateOrgDataPanel();
        }
    }
    TTableBase::CheckRowChange(row, forceCheck);
}

void TBenchmarkView::AssignEditVal(int col, int row) {
    // Leaving a cell without changing its text must not freeze the row.
    if (PostEditVal == PreEditVal)
        return;
    TTableBase::AssignEditVal(col, row);
    TTableDataRec& r = Row(row);
    float value = 0;
    if (col == 2 || col == 3) {
        // Spaces and commas are dropped, so "45,000" reads as 45000, and an empty cell means 0.
        // The whole remaining text must be a finite number: "45x" stops the parser before the end
        // and is refused, as is "inf".
        std::string t;
        for (const char c : PostEditVal)
            if (c != ' ' && c != ',')
                t += c;
        char* end = nullptr;
        const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
        const bool number = t.empty() || (end == t.c_str() + t.size() && std::isfinite(v) &&
                                          std::count(t.begin(), t.end(), '.') <= 1);
        if (!number) {
            tableMessages_.Information(kExpectingNumber);
            return;
        }
        // The user types a figure of the pay period; the row stores the annual one.
        value = run_.Engine().SalAnnualPeriod(static_cast<float>(v));
    }
    // A typed title or survey salary freezes the row, so that CalcRow does not replace it. An
    // actual salary is only input to the index and leaves the row computed.
    if (col != 3)
        r.user = 1;
    if (col == 1) {
        const std::string title(platform::TrimSpaces(PostEditVal));
        TPosnarString buffer;
        posnar::ToPosnarString(title, buffer);
        std::uint16_t id = 0;
        if (!title.empty() && ::FindPosition(buffer, &id, true, true)) {
            // EnterPosition leads to NewPosEntered, which fills the current row, so the edited row
            // has to be the current one first.
            SelectCell(1, row, false);
            if (EnterPosition(id, run_.Profile().CountryCode())) {
                Row(row).userPos = 0;
                return;
            }
        }
        // Clearing the title removes the whole row with its salaries, since a row without a title
        // counts as empty.
        if (title.empty()) {
            EmptyRow(r);
            return;
        }
        r.data.name.Set(title);
        // Reached for a title that is not known or that EnterPosition did not accept. Id 0 marks
        // it as typed, and the country checks pass over such rows.
        r.data.id = 0;
        r.userPos = 1;
        return;
    }
    if (col == 2) {
        r.sal = value;
        r.userSal = 1;
    } else if (col == 3) {
        r.act = value;
        if (seams_.postActivity) {
            seams_.postActivity("JobTitle", r.data.name.Get(), false);
            seams_.postActivity("JobId", std::to_string(r.data.tolvaneRef), false);
            seams_.postActivity("BenchmarkActualSalary", Plain(value, 0), true);
        }
    }
    // A salary typed into a row without a title is discarded, as such a row would not count as
    // data.
    if (!Titled(r)) {
        EmptyRow(r);
        return;
    }
    // CalcMI leaves the index alone when the salary is 0, so a stale index has to be cleared here.
    if (r.sal != 0)
        CalcMI(row);
    else
        r.mi = 0; // a typed title has no survey salary: the row and its actual salary stay
}

void TBenchmarkView::LetterTyped(char letter) {
    GetPos(letter);
}

// ---- the view base's --------------------------------------------------------------------------

bool TBenchmarkView::OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids) {
    if (!TBaseTableFormObj::OkToEnterNewPos(pos, ignoreHybrids))
        return false;
    for (int row = 1; row <= kBenchmarkCapacity; ++row) {
        // The current row is skipped because the new position will overwrite it. The comparison is
        // by title, and the question is asked for the first match only.
        if (row == CurrentRow() || Row(row).data.name.View() != pos.name.View() ||
            !Titled(Row(row)))
            continue;
        return tableMessages_.Confirm("This position has already been entered at row " +
                                      std::to_string(row) + ".  Enter another copy?");
    }
    return true;
}

void TBenchmarkView::NewPosEntered() {
    TBaseTableFormObj::NewPosEntered();
    // The engine is set up before EnterNewPos, which prices the row at once.
    run_.EngineForProfile();
    const int row = CurrentRow();
    EnterNewPos(row, ThePosition, true);
    // Moving on only to an empty row lets several positions be entered one below the other without
    // overwriting a filled row.
    if (row < kBenchmarkCapacity && !Titled(Row(row + 1)))
        SelectCell(FirstCol, row + 1, false);
}

void TBenchmarkView::EnterNewPos(int row, const TAllPosDataRec& rec, bool clearActualSalary) {
    TTableDataRec& r = Row(row);
    r.data = rec;
    // The marks are cleared before CalcRow, which would skip a frozen row.
    r.user = r.userSal = r.userPos = 0;
    // The actual salary survives when the caller asks for it or when only an alternate title was
    // entered.
    if (clearActualSalary && !AlternateTitleEntered)
        r.act = 0;
    // Zeroed first, so that a row CalcRow freezes without a price does not keep the figures of its
    // previous position.
    r.sal = 0;
    r.mi = 0;
    CalcRow(row);
}

void TBenchmarkView::UpdateScreen() {
    rd::profile::TOrgData& org = run_.Profile();
    const std::uint8_t country = org.CountryCode();
    const std::string sic = rd::industry::FieldText(org.Data.SicData.sic);
    // Compared before lastSic_ is overwritten; the titles below are rebuilt only on a real change.
    const bool industryChanged = sic != lastSic_;
    lastSic_ = sic;
    for (TTableDataRec& r : list_.rows) {
        // A typed title (no position id) has no country to be offered in.
        if (!Titled(r) || r.data.id == 0)
            continue;
        // Both marks are set anew from the country on each call: a row frozen under one country is
        // computed again once its position is offered.
        if (!run_.Positions().InCountry(r.data.id, country)) {
            r.user = r.userPos = 1;
            continue;
        }
        r.user = r.userPos = 0;
        if (industryChanged) {
            TAllPosDataRec rec{};
            // Only the title is taken from the rebuilt record; the other data of the row stay as
            // they are.
            if (run_.BuildPosRec(r.data.id, rec) == engine::TBuildResult::Built)
                r.data.name = rec.name;
        }
    }
    // Done before the base updates its part of the screen, so that it does not work with a
    // position the country lacks.
    if (!NoData() && !run_.Positions().InCountry(ThePosition.id, country))
        ThePosition = {};
    TBaseView::UpdateScreen();
    // The order matters: the engine follows the profile first, then the rows are priced with it,
    // and the headers are redrawn last.
    run_.EngineForProfile();
    CalcAllRows();
    RefreshHeaders();
}

bool TBenchmarkView::IndustryListEnabled() const {
    return !InternationalArea() &&
           rd::industry::FieldText(run_.Profile().Data.SicData.sic) != "0000";
}

std::string TBenchmarkView::IndustryListQuestion() const {
    std::string des = run_.Profile().Data.SicData.des.Get();
    std::string doubled;
    for (const char c : des)
        doubled += c == '&' ? std::string("&&") : std::string(1, c);
    // An ampersand in the industry's name is doubled, "R&D" becoming "R&&D", as single ones are
    // commonly read as shortcut marks in dialog text.
    return "Create a benchmark listing of positions within the industry \"" + doubled + "\"?" +
           "\r\r" +
           "This sample listing will contain only some of the positions that will be found in "
           "this industry. " +
           "The Quintrel contains many more position titles that may be added to this listing "
           "and saved. " +
           "Increase the Size Dimension or use the Browse function to identify/add these "
           "additional positions." +
           "\r\r" + "Warning: Positions currently in table will be erased.";
}

bool TBenchmarkView::PositionsWithinIndustry() {
    if (!IndustryListEnabled())
        return false;
    // Any answer but Yes returns before the table is touched.
    if (movra::base::AskWithButtons(tableMessages_, kIndustryListTitle, IndustryListQuestion(),
                                    platform::TMsgDlgType::mtConfirmation, 0, platform::mrYes,
                                    platform::mbYes | platform::mbNo) != platform::mrYes)
        return false;
    rd::profile::TOrgData& org = run_.Profile();
    list_.Clear();
    // The size is scaled by type and divided by 300,000 to get the measure for the tests below. A
    // size of 30,000,000 with type 'E' gives 22,500,000 / 300,000 = 75, which admits the codes 1,
    // 4, 5 and 6 but not 2 (above 200) or 3 (above 500).
    double r = org.Size(false);
    const char typ = org.Data.SicData.typ;
    if (typ == 'A')
        r *= 0.68;
    else if (typ == 'E')
        r *= 0.75;
    r /= 300000.0;
    const std::uint16_t n = run_.Positions().Count();
    std::vector<std::uint16_t> taken;
    // The test for 0 ends the loop when n is 65535: the 16-bit id would wrap to 0 and never exceed
    // n.
    for (std::uint16_t id = 1; id <= n && id != 0; ++id) {
        const unsigned c = run_.Positions().Record(id).sic;
        if (c == 1 || (c == 2 && r > 200) || (c == 3 && r > 500) || (c == 4 && r > 20) ||
            (c == 5 && r > 50) || (c == 6 && r > 5))
            taken.push_back(id);
    }
    std::set<unsigned> industry;
    // Read by value: the record is packed.
    for (std::size_t i = 0; i < refdata::industry::kTolvaneNums; ++i) {
        // The first 0 ends the list of industry numbers.
        const std::uint16_t c = org.Data.SicData.tolvaneNums[i];
        if (c == 0)
            break;
        industry.insert(c);
    }
    // A second pass, so that positions tied to the industry come after those taken by code 1 to 6.
    // That order decides the row numbers and which of two positions with the same `dot` is kept.
    for (std::uint16_t id = 1; id <= n && id != 0; ++id) {
        const unsigned c = run_.Positions().Record(id).sic;
        if (c > 6 && industry.count(c))
            taken.push_back(id);
    }
    const std::uint8_t country = org.CountryCode();
    std::set<std::int32_t> dots;
    int row = 1;
    run_.EngineForProfile();
    for (const std::uint16_t id : taken) {
        if (row > kBenchmarkCapacity)
            break;
        if (!run_.Positions().InCountry(id, country))
            continue;
        const std::int32_t dot = run_.Positions().Record(id).dot;
        // Only the first position with a given `dot` enters the list.
        if (!dots.insert(dot).second)
            continue;
        TAllPosDataRec rec{};
        if (run_.BuildPosRec(id, rec) != engine::TBuildResult::Built)
            continue;
        EnterNewPos(row++, rec, true);
    }
    SelectCell(1, 1, false);
    CheckRowChange(1, true);
    RefreshHeaders();
    return true;
}

// Tests an area without changing the table or the profile. Typed titles fit every country.
bool TBenchmarkView::AreaOkWithTable(const rd::areas::TCityDataRec& area) const {
    const std::uint8_t country = run_.ProfileAreas().CountryId(area);
    for (const TTableDataRec& r : list_.rows)
        if (Titled(r) && r.data.id != 0 && !run_.Positions().InCountry(r.data.id, country))
            return false;
    return true;
}

void TBenchmarkView::DeleteAreasNotInCountry() {
    const std::uint8_t country = run_.Profile().CountryCode();
    std::vector<TTableDataRec> kept;
    // Typed titles are kept, since they belong to no country. The kept rows close up at the top in
    // their old order, so row numbers can change.
    for (const TTableDataRec& r : list_.rows)
        if (Titled(r) && (r.data.id == 0 || run_.Positions().InCountry(r.data.id, country)))
            kept.push_back(r);
    list_.Clear();
    std::copy(kept.begin(), kept.end(), list_.rows.begin());
}

// ---- import -----------------------------------------------------------------------------------

TImportResult TBenchmarkView::ImportCsv(const std::string& fileName, std::string_view bytes,
                                        TImportStart start) {
    TImportResult result;
    // With an empty table there is nothing to ask: the import starts at row 1 as an overwrite.
    const int last = list_.LastRowWithData();
    bool overwrite = true;
    if (last > 0) {
        if (start == TImportStart::Ask) {
            const platform::TModalResult a = movra::base::AskWithCaptions(
                tableMessages_, kImportOverwriteTitle, kImportOverwriteQuestion,
                platform::TMsgDlgType::mtConfirmation, {"Overwrite", "Append"}, platform::mrYes,
                platform::mbYes | platform::mbNo | platform::mbCancel);
            // Leaving the question returns an empty result with the table unchanged.
            if (a == platform::mrCancel || a == platform::mrNone)
                return result;
            overwrite = a == platform::mrYes;
        } else {
            overwrite = start == TImportStart::Overwrite;
        }
        if (!overwrite && last >= kBenchmarkCapacity) {
            tableMessages_.Information(kImportLastRowUsed);
            return result;
        }
    }

    // Declared outside the call because the text view may refer to it for as long as the import
    // runs.
    std::string converted;
    // Built at the first import and kept for later ones.
    if (!titleIndex_)
        titleIndex_ = std::make_unique<TTitleIndex>();
    TCsvImport import(run_, CsvTextView(bytes, converted), *titleIndex_);
    if (import.Header().titleCol < 0) {
        tableMessages_.Information(kImportNoHeader);
        return result;
    }

    // The rows are built apart and replace the table only when at least one was recognized.
    std::vector<TTableDataRec>& rows = importRows_;
    // The buffer may still hold rows of an earlier import, and resize does not clear them; the
    // tail is zeroed after the fill.
    if (overwrite)
        rows.resize(kBenchmarkCapacity);
    else
        rows = list_.rows;
    // Appending starts below the last titled row, so gaps higher up are not filled.
    const int first = overwrite ? 1 : last + 1;
    TImportFill fill;
    // The fill is repeated from the same first row until CompleteRecords accepts the outcome.
    do
        fill = import.Fill(rows, first);
    while (!import.CompleteRecords(rows, first, fill));
    // Clears what the fill did not reach. If three rows were filled from row 1, next is 4 and 9999
    // - 4 + 1 = 9996 records are zeroed from index 3 on.
    if (overwrite && fill.next <= kBenchmarkCapacity)
        std::memset(static_cast<void*>(&rows[std::size_t(fill.next - 1)]), 0,
                    sizeof(TTableDataRec) * std::size_t(kBenchmarkCapacity - fill.next + 1));
    result.imported = fill.imported;
    result.capacityReached = fill.capacityReached;
    result.notFound = std::move(fill.notFound);
    if (fill.capacityReached)
        result.notFound.push_back(TCsvImport::CapacityLine(rows, first, fill));
    if (result.capacityReached)
        tableMessages_.Information(kImportCapacity);
    // Only the buffer has been written so far, so the table is still as it was.
    if (result.imported == 0) {
        tableMessages_.Information(kImportNoneFound);
        return result;
    }
    list_.rows.swap(rows); // the table's old rows are the next import's buffer
    run_.Profile().SetModified(true);
    PriceAllRows();
    // Forced, because the current row keeps its number while its content may be new.
    CheckRowChange(CurrentRow(), true);
    RefreshHeaders();
    if (!result.notFound.empty() && tableMessages_.Confirm(kImportSomeNotFound) &&
        bseams_.showNotFound)
        bseams_.showNotFound(fileName, result.notFound);
    return result;
}

void TBenchmarkView::PriceAllRows() {
    run_.EngineForProfile();
    std::unordered_map<std::uint16_t, TPricedRecord> prices;
    prices.reserve(std::size_t(list_.LastRowWithData()) + 1);
    // The memo lives only as long as this pass, since its prices hold for the engine's present
    // settings. TEnd resets the pointer on every way out, an exception included, so that CalcRow
    // never follows it to a destroyed map.
    priceMemo_ = &prices;
    struct TEnd {
        std::unordered_map<std::uint16_t, TPricedRecord>*& memo;
        ~TEnd() { memo = nullptr; }
    } end{priceMemo_};
    CalcAllRows();
}

bool TBenchmarkView::CheckCanPrint() {
    if (list_.LastRowWithData() > 0)
        return true;
    tableMessages_.Information(kSelectPositionFirst);
    return false;
}

// ---- report -------------------------------------------------------------------------------------

std::string TBenchmarkView::ReportVariable(const base::TReportQuery& q) {
    // One template uses the view as an individual profile, and all others as the list; some
    // variable numbers answer only one of the two.
    const bool listTemplate = platform::AsciiUpperCopy(q.templateName) != "ZUINDIVPROF.PRT";
    const int row = q.loopIdx;
    const bool rowOk = row >= 1 && row <= kBenchmarkCapacity;
    const int dec = SalaryDecimalsNow();
    engine::TCalcSalary& e = run_.Engine();
    auto money = [&](float annual) {
        return annual == 0 ? std::string() : ViewNumber(e.SalPerPeriod(annual), dec);
    };
    switch (q.number) {
    case 2:
        return "Estimated " + CalcTypeName() + " " + engine::PayPeriodName(PayPeriod()) +
               " Base Salaries" + (InternationalArea() ? " (" + CurrencyName() + ")" : "");
    case 10:
        if (!listTemplate)
            break;
        // The first row starts a new listing, so a footnote left over from an earlier one is
        // dropped.
        if (row == 1)
            footnote = false;
        if (!rowOk)
            return {};
        switch (static_cast<int>(q.argument)) {
        case 1: {
            const std::string t = Row(row).data.name.Get();
            if (ReportWidth(t) <= 445)
                return t;
            std::size_t cut = t.size();
            while (cut > 0 && ReportWidth(t.substr(0, cut)) > 445)
                --cut;
            std::string rest = t.substr(cut);
            if (ReportWidth(rest) > 445) {
                while (!rest.empty() && ReportWidth(rest + "...") > 445)
                    rest.pop_back();
                rest += "...";
            }
            return t.substr(0, cut) + rest;
        }
        case 2:
            return money(Row(row).sal);
        case 3:
            return money(Row(row).act);
        case 4:
            return Row(row).mi == 0 ? std::string() : ViewNumber(Row(row).mi, 1);
        default:
            return {};
        }
    case 11:
    case 14:
        // For the individual profile this is the loop condition: "T" as long as the graph table
        // has further rows.
        if (!listTemplate)
            return q.loopIdx < Table().RowCount() ? "T" : "F";
        break;
    case 50:
        // Depends on the footnote flag that variable 52 or 514 has set, so the order in which the
        // template asks matters.
        return rowOk && Row(row).userPos && footnote ? "*" : "";
    case 51: {
        // Reading the flag also clears it, so a second query gives "F" until another mark is set.
        const bool f = footnote;
        footnote = false;
        return f ? "T" : "F";
    }
    case 52:
        // Marks a row with a typed salary or title and remembers that the footnote has to be
        // printed.
        if (rowOk && Titled(Row(row)) && (Row(row).userSal || Row(row).userPos)) {
            footnote = true;
            return "*";
        }
        return {};
    case 504:
        return engine::PayPeriodName(PayPeriod()) + " Base Salaries Graph";
    case 505:
        return e.LoPctStr();
    case 506:
        return e.HiPctStr();
    case 507: {
        if (NoData())
            return {};
        // Pricing other rows leaves the engine on their data, so it is set up for the current
        // position again before the salary is read.
        InitCalcSalary();
        const float v = e.SalPerPeriod(e.BaseSalaryAdjDefault(true));
        const std::string symbol = InternationalArea() ? CurrencyName() + " " : "$";
        return std::string("All Incumbent ") +
               (run_.Profile().CalcValues().SalCalcType == 1 ? "Median" : "Average") + ": " +
               symbol + ViewNumber(v, dec == 2 ? 2 : 0) + " ";
    }
    case 511:
        return "Individual Position Profile";
    case 512:
        return "F";
    case 513:
        return "2900";
    case 514: {
        const engine::TSalInflatRates rates = rd::profile::Rates(run_.Profile().Data);
        bool differs = false;
        // One rate of the five that differs from its default is enough for the footnote; the flag
        // is not lowered when all are equal.
        for (std::size_t i = 0; i < 5; ++i)
            differs = differs || rates[i] != engine::kDefaultInflatRates[i];
        if (differs)
            footnote = true;
        return differs ? "T" : "F";
    }
    default:
        break;
    }
    // Numbers not answered above, and those that broke out for the other template, go to the base.
    return TBaseTableFormObj::ReportVariable(q);
}

} // namespace movra::views::benchmark
