/*
 * Shows one hybrid job at a time in a nine-row grid and passes the user's edits to the engine's
 * hybrid list. The selection travels through hybrids_.SelectedName, while names_ holds the sorted
 * list that the indexes refer to. Recalc turns the selected hybrid into figures_, states_ and
 * hybridSalary_, which the grid, the salary label, the clipboard and the report then read. Start
 * has to run before the view is used, because it fills the names and picks the hybrid. After a
 * change the figures must be recalculated before anything is drawn, which is the order
 * UpdateScreen keeps.
 */
#include "views/hybrid/THybridView.h"

#include "codec/CountryIds.h"
#include "engine/SalaryMath.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace movra::views::hybrid {

using base::ViewNumber;

namespace {

constexpr int kScreenId = 2;

// Writes a number independently of the locale: 1234.5 with 2 decimals gives "1234.50". to_chars
// adds no terminating null, so the string is built from the end pointer it returns.
std::string Plain(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

// An empty title is refused without a lookup. `id`, when given, is written even on failure, so
// callers must go by the result; it is 0 when the lookup was skipped.
bool ExactPositionTitle(const std::string& title, std::uint16_t* id = nullptr) {
    TPosnarString buffer;
    posnar::ToPosnarString(title, buffer);
    std::uint16_t found = 0;
    const bool ok = !title.empty() && ::FindPosition(buffer, &found, true, true);
    if (id)
        *id = found;
    return ok;
}

// A typed percentage: blanks and "," removed, at most one "."; nullopt when it does not read
// as a number.
std::optional<double> ReadPercentage(const std::string& text) {
    std::string s;
    for (const char c : text)
        if (c != ' ' && c != ',')
            s += c;
    // Text made only of blanks and commas ends up empty here and counts as unreadable, not as 0.
    if (s.empty() || std::count(s.begin(), s.end(), '.') > 1)
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed: "12.5" reads as 12.5, but "50%" stops at the percent sign
    // and is refused. from_chars also accepts "inf" and "nan", hence the test for a finite value.
    // A negative number passes; the range is the caller's check.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::string DeleteHybridQuestion(const std::string& name) {
    return "Do you want to delete the selected hybrid position: " + name + "?";
}

THybridView::THybridView(session::TRunContext& run, base::TViewRunState& state,
                         platform::TMessages& messages, base::TViewSeams seams,
                         table::TTableRunState& tableState, table::TTableSeams tableSeams,
                         THybridViewState& hybridState, THybridViewSeams hybridSeams)
    : TBaseTableFormObj(run, state, messages, std::move(seams), tableState, std::move(tableSeams),
                        kHybridCapacity, 1, kScreenId, "Hybrid Jobs"),
      hybrids_(*run.Hybrids()), hstate_(hybridState), hseams_(std::move(hybridSeams)) {
    // The switch is on for as long as the view lives and is set to false by the destructor, not
    // back to an earlier value. Recalc and NewPosEntered set it again after their engine work.
    run_.Engine().SetAllowAnyCountry(true);
}

THybridView::~THybridView() {
    run_.Engine().SetAllowAnyCountry(false);
}

void THybridView::FillNames() {
    names_ = hybrids_.FillList();
    // Upper and lower case ASCII letters sort alike. The indexes used by SelectIndex,
    // SelectedIndex and hstate_.lastIndex are places in this order, so they are valid only until
    // the list is filled again.
    std::sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
        return platform::AsciiUpperCopy(a) < platform::AsciiUpperCopy(b);
    });
}

void THybridView::Start() {
    FillNames();
    if (!names_.empty()) {
        int index = 0;
        // Ignores ASCII case, unlike SelectedIndex, because the names sought here come from
        // outside the list.
        auto find = [this](const std::string& name) {
            for (std::size_t i = 0; i < names_.size(); ++i)
                if (platform::AsciiUpperCopy(names_[i]) == platform::AsciiUpperCopy(name))
                    return int(i);
            return -1;
        };
        const TAllPosDataRec indiv =
            hseams_.individualPosition ? hseams_.individualPosition() : TAllPosDataRec{};
        // The choice goes by priority: a requested name, then the remembered index if the main
        // window is re-creating the view, then the individual position if it is a hybrid (dotCode
        // -1), else the first entry. A name that is not found gives -1, which max turns into entry
        // 0.
        if (!hybrids_.RequestedHybridName.empty())
            index = std::max(find(hybrids_.RequestedHybridName), 0);
        else if (hseams_.recreating && hseams_.recreating() && hstate_.lastIndex >= 0 &&
                 hstate_.lastIndex < int(names_.size()))
            index = hstate_.lastIndex;
        else if (indiv.dotCode == -1 && indiv.name.len > 0)
            index = std::max(find(indiv.name.Get()), 0);
        hybrids_.SelectedName = names_[std::size_t(index)];
    } else {
        hybrids_.SelectedName.clear();
    }
    // A request counts for one start only; left in place, it would override the remembered index
    // the next time.
    hybrids_.RequestedHybridName.clear();
    // The grid's place is the one the Benchmark List and this view share.
    const int row = RestoreGridRows();
    // The row is set first because FillTable works on the current row. CheckRowChange comes last
    // because it needs the component states that UpdateScreen has just computed.
    SelectCell(1, row, false);
    UpdateScreen();
    CheckRowChange(row, true);
}

void THybridView::Close() {
    if (closed_)
        return;
    // Set before the save, so a second call does nothing even if the first save failed.
    closed_ = true;
    try {
        hybrids_.SaveToFile();
    } catch (const std::exception& e) {
        // A failed save is reported but does not stop the closing: the list index and the grid's
        // place are still stored.
        tableMessages_.Error(e.what());
    }
    hstate_.lastIndex = SelectedIndex();
    StoreGridRows();
}

int THybridView::SelectedIndex() const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == hybrids_.SelectedName)
            return int(i);
    // Without a match the index is -1. Close may store that value, and Start then passes over it
    // through its lastIndex >= 0 test.
    return -1;
}

void THybridView::SelectIndex(int index) {
    if (index < 0 || index >= int(names_.size()))
        return;
    hybrids_.SelectedName = names_[std::size_t(index)];
    UpdateScreen();
    // The check is forced because the row number stays the same while the component behind it
    // belongs to another hybrid.
    CheckRowChange(CurrentRow(), true);
}

int THybridView::ComponentCount() const {
    const engine::THybridData* h = Selected();
    // The count is capped at the grid's capacity, which is also the size of figures_ and states_;
    // row loops can therefore index both without a further check.
    return h ? int(std::min<std::size_t>(h->Positions.size(), kHybridCapacity)) : 0;
}

const engine::TPositionObj* THybridView::Component(int row) const {
    const engine::THybridData* h = Selected();
    // Rows count from 1 and positions from 0. Row 0 has to be refused before the subtraction, as
    // -1 would become a huge size_t.
    return h && row >= 1 ? h->PositionObj(std::size_t(row - 1)) : nullptr;
}

// ---- figures -----------------------------------------------------------------------------------

void THybridView::Recalc() {
    // Both vectors get all nine entries each time, also without a hybrid. Unused rows thus read as
    // 0 and Ok, and do not make SalaryLabel report an error.
    figures_.assign(kHybridCapacity, {});
    states_.assign(kHybridCapacity, TCompState::Ok);
    hybridSalary_ = 0;
    const engine::THybridData* h = Selected();
    if (!h)
        return;
    engine::TCalcSalary& e = run_.EngineForProfile();
    e.SetAllowAnyCountry(true);
    const refdata::areas::TCityDataRec area = run_.Profile().Data.City;
    // The weighted salaries are fetched for the whole hybrid at once, since the rounding
    // correction in row 1 depends on the other rows.
    const std::vector<double> weighted = hybrids_.WeightedSalaries(*h);
    for (int row = 1; row <= ComponentCount(); ++row) {
        const engine::TPositionObj& p = h->Positions[std::size_t(row - 1)];
        TRowFigures& f = figures_[std::size_t(row - 1)];
        // A component in error is not looked up in the area or priced, so its annual salary stays
        // 0. Its weighted figure is still taken from the engine's list below.
        if (p.Error()) {
            states_[std::size_t(row - 1)] = TCompState::Error;
        } else {
            engine::TIntlPosRec entries{};
            if (e.FindInternationalEntry(p.AllData, area, entries) == -1)
                states_[std::size_t(row - 1)] = TCompState::NotInArea;
            // The size is kept in millions and passed in full: 2.5 becomes 2,500,000. The salary
            // is computed for a component not in the area too; the state decides what the grid
            // shows.
            f.annual = p.AnnualSal(e, area, h->XAxis(), e.Profile.sizeMillions * 1e6);
        }
        f.weighted = weighted[std::size_t(row - 1)];
    }
    hybridSalary_ = hybrids_.Salary(*h, false);
    e.SetAllowAnyCountry(true);
}

bool THybridView::ComponentValid(int row) const {
    // The component is tested as well as the state, because State answers Ok for empty rows and
    // for rows out of range.
    return Component(row) && !Component(row)->Error() && State(row) == TCompState::Ok;
}

std::string THybridView::MethodologyFile() const {
    const std::uint8_t country = run_.Profile().CountryCode();
    return country == codec::kCountryUS || country == codec::kCountryCanada
               ? kMethodologyNorthAmerica
               : kMethodologyInternational;
}

THybridView::TCompState THybridView::State(int row) const {
    return row >= 1 && std::size_t(row) <= states_.size() ? states_[std::size_t(row - 1)]
                                                          : TCompState::Ok;
}

double THybridView::AnnualSalary(int row) const {
    // The size of figures_ is checked too, as it is empty until the first Recalc; the salary is
    // then 0. WeightedSalary follows the same rule.
    return row >= 1 && row <= ComponentCount() && std::size_t(row) <= figures_.size()
               ? figures_[std::size_t(row - 1)].annual
               : 0;
}

double THybridView::WeightedSalary(int row) const {
    return row >= 1 && row <= ComponentCount() && std::size_t(row) <= figures_.size()
               ? figures_[std::size_t(row - 1)].weighted
               : 0;
}

engine::TWeightLabel THybridView::WeightLabel() const {
    return hybrids_.WeightLabel(hybrids_.SelectedName);
}

THybridSalaryLabel THybridView::SalaryLabel() const {
    // Valid: every component found and offered in the profile's area (true without any).
    const bool valid = std::all_of(states_.begin(), states_.end(),
                                   [](TCompState s) { return s == TCompState::Ok; });
    // One bad component is enough to replace the amount, since a sum over the remaining ones would
    // pass for the full hybrid salary.
    if (!valid)
        return {kErrorInHybrid, true};
    const double v = Selected() ? run_.Engine().SalPerPeriod(float(hybridSalary_)) : 0;
    return {"Hybrid Salary: " + ViewNumber(v, SalaryDecimalsNow()), false};
}

std::string THybridView::Money(double annual, int decimals, bool formatted) const {
    // Zero means no salary and gives an empty text, formatted or not.
    if (annual == 0)
        return {};
    const double v = run_.Engine().SalPerPeriod(static_cast<float>(annual));
    return formatted ? ViewNumber(v, decimals) : Plain(v, decimals);
}

// ---- rows ------------------------------------------------------------------------------------

std::string THybridView::GetGridData(int col, int row, bool formatted) const {
    if (row < 1 || row > kHybridCapacity)
        return {};
    // The row number comes before the component lookup, so all nine rows are numbered even when
    // they are empty.
    if (col == 0)
        return std::to_string(row);
    const engine::TPositionObj* p = Component(row);
    if (!p)
        return {};
    const int dec = SalaryDecimalsNow();
    switch (col) {
    case 1:
        return p->Title;
    case 2:
        // Weights are stored as fractions: 0.25 shows as "25.0 %", or as "25.0" when unformatted.
        return formatted ? fmt::format("{:.1f} %", p->Weight * 100) : Plain(p->Weight * 100, 1);
    case 3:
        // The two texts stand in for the salary only in formatted output. Unformatted, a component
        // in error gives an empty text, because its annual salary is 0.
        if (formatted && State(row) == TCompState::Error)
            return kDoesNotExist;
        if (formatted && State(row) == TCompState::NotInArea)
            return kNotInArea;
        return Money(AnnualSalary(row), dec, formatted);
    case 4:
        return Money(WeightedSalary(row), dec, formatted);
    default:
        return {};
    }
}

table::TCellLook THybridView::CellLook(int col, int row) const {
    table::TCellLook look = TTableBase::CellLook(col, row);
    if (col == 3 && State(row) != TCompState::Ok && Component(row))
        look.tint = table::TCellTint::Red;
    return look;
}

int THybridView::GetPosId(int row) const {
    const engine::TPositionObj* p = Component(row);
    return p ? p->AllData.id : 0;
}

int THybridView::FindText(const std::string& txt, int startIdx) {
    // An empty search text repeats the last one, so a caller can continue from a later row by
    // passing only startIdx.
    if (!txt.empty())
        CurrentFindText = txt;
    const std::string t = platform::AsciiUpperCopy(platform::TrimSpaces(CurrentFindText));
    if (t.empty())
        return -1;
    // Finds the text anywhere in the title, ignoring ASCII case. The search does not wrap: after
    // the last component the result is -1.
    for (int row = std::max(startIdx, 1); row <= ComponentCount(); ++row)
        if (platform::AsciiUpperCopy(Component(row)->Title).find(t) != std::string::npos)
            return row;
    return -1;
}

std::array<std::string, 3> THybridView::HeaderLines(int col) const {
    switch (col) {
    case 0:
        return {"#", "", ""};
    case 1:
        if (InternationalArea())
            return {"(All values in " + CurrencyName() + ")", "Position", ""};
        return {"", "Position", ""};
    case 2:
        return {"", "Weighting %", ""};
    case 3: {
        const engine::THybridData* h = Selected();
        // Without a hybrid the value 99 fails the test below, so the third header line stays
        // blank. An x-axis of 5 gives "5 years exp.".
        const int x = h ? h->XAxis() : 99;
        return {CalcTypeName(), PayPeriodSalary(),
                x < 46 ? std::to_string(x) + " years exp." : std::string()};
    }
    case 4:
        return {"", "Weighted Salary", ""};
    default:
        return {};
    }
}

bool THybridView::MouseOverMeanMedian(int x, int y, const table::TColumnGeometry& g) const {
    // The header is divided into three bands, one for each line of HeaderLines. With a height of
    // 60, y from 0 to 19 is this switch and 20 to 39 the pay period.
    return y >= 0 && y < g.headerHeight / 3 && g.InColumn(x, 3);
}

bool THybridView::MouseOverPayPeriod(int x, int y, const table::TColumnGeometry& g) const {
    return y >= g.headerHeight / 3 && y < 2 * g.headerHeight / 3 && g.InColumn(x, 3);
}

void THybridView::DeleteRow(int row) {
    engine::THybridData* h = Selected();
    if (!h || row < 1 || row > ComponentCount())
        return;
    hybrids_.RemovePos(h->Name, std::size_t(row - 1));
    hybrids_.Modified = true;
    // Figures and states are kept by row number, so they have to be rebuilt once the rows below
    // have moved up.
    Recalc();
}

void THybridView::ClearTable() {
    engine::THybridData* h = Selected();
    if (!h)
        return;
    h->Clear();
    hybrids_.Modified = true;
    Recalc();
}

void THybridView::CheckRowChange(int row, bool forceCheck) {
    if (const engine::TPositionObj* p = Component(row)) {
        ThePosition = p->AllData;
        // A component in error still becomes ThePosition, but the description and the current
        // position stay with the last component that was found.
        if (!p->Error()) {
            if (seams_.showDescription)
                seams_.showDescription(p->AllData.id);
            posnar::SetCurrentPos(p->AllData.id);
        }
    } else {
        ThePosition = {};
    }
    FillTable(true);
    TBaseTableFormObj::CheckRowChange(row, forceCheck);
}

void THybridView::AssignEditVal(int col, int row) {
    const engine::TPositionObj* p = Component(row);
    // Unchanged text is no edit, so merely leaving a cell does not mark the list as modified.
    if (!p || PostEditVal == PreEditVal)
        return;
    if (col == 1) {
        std::uint16_t id = 0;
        const std::string title(platform::TrimSpaces(PostEditVal));
        // A title is taken only if it matches a position exactly. Otherwise nothing is stored, and
        // the refresh shows the component's own title again.
        if (ExactPositionTitle(title, &id))
            EnterPosition(id, 0);
        UpdateScreen();
        return;
    }
    if (col != 2)
        return;
    const std::optional<double> v = ReadPercentage(PostEditVal);
    if (!v) {
        tableMessages_.Error(kExpectingPercentage);
        // A refused weight leaves the stored one untouched; the flag sends the user back to the
        // cell.
        ReselectCell = true;
    } else if (*v < 0 || *v > 100) {
        tableMessages_.Error(kExpectingRange);
        ReselectCell = true;
    } else {
        // Typed percent becomes a fraction: 25 is stored as 0.25. Selected() cannot be null here,
        // because the component found above came from it.
        Selected()->Positions[std::size_t(row - 1)].Weight = *v / 100;
        hybrids_.Modified = true;
    }
    UpdateScreen();
}

void THybridView::LetterTyped(char letter) {
    // The weight column is edited in place, so letters typed there must not open the finder.
    if (CurrentCol() != 2)
        OpenFinder(letter);
}

void THybridView::OpenFinder(char letter) {
    try {
        hybrids_.SaveToFile();
    } catch (const std::exception& e) {
        // A failed save is only reported; the finder opens all the same.
        tableMessages_.Error(e.what());
    }
    GetPos(letter);
}

// ---- the view base's ---------------------------------------------------------------------------

void THybridView::UpdateScreen() {
    // The components' states first: the graph is drawn only for a valid one.
    Recalc();
    TBaseView::UpdateScreen();
    RefreshHeaders();
}

void THybridView::FillTable(bool callDrawGraph) {
    if (NoData() || !ComponentValid(CurrentRow())) {
        // Rows and graph are both emptied, or those of the previously highlighted component would
        // stay on the screen.
        table_.rows.clear();
        graph_ = {};
        return;
    }
    TBaseTableFormObj::FillTable(callDrawGraph);
}

bool THybridView::OkToEnterNewPos(const TAllPosDataRec& pos, bool ignoreHybrids) {
    const engine::THybridData* h = Selected();
    if (!h) {
        tableMessages_.Information(kCreateHybridFirst);
        return false;
    }
    if (pos.dotCode == -1) {
        tableMessages_.Information(kNoNestedHybrids);
        return false;
    }
    // The first component settles the kind of the hybrid, as an empty one accepts either. After
    // that both must lie on the same side of 44: a position at 10 is refused by a hybrid at 60.
    if (!h->Positions.empty() && (h->XAxis() > 44) != (pos.xAxis > 44)) {
        tableMessages_.Information(kNoMixedAxes);
        return false;
    }
    return TBaseTableFormObj::OkToEnterNewPos(pos, ignoreHybrids);
}

void THybridView::NewPosEntered() {
    TBaseTableFormObj::NewPosEntered();
    engine::THybridData* h = Selected();
    if (!h)
        return;
    // Raised before the list is changed and read afterwards; if it is false by then, the selected
    // cell does not move.
    hybrids_.InsertPosOk = true;
    const posformat::TPosDataRec rec = posnar::PosRecFromPosId(ThePosition.id);
    const int row = CurrentRow();
    // On a row with a component the new position replaces it; on an empty row it is added to the
    // list, however far down the cursor stands.
    if (row >= 1 && row <= ComponentCount())
        hybrids_.ModifyPos(std::size_t(row - 1), h->Name, rec);
    else if (ComponentCount() < kHybridCapacity)
        hybrids_.AddPos(h->Name, rec, 0);
    if (hybrids_.InsertPosOk)
        SelectCell(2, std::min(row, std::max(ComponentCount(), 1)), false);
    run_.Engine().SetAllowAnyCountry(true);
}

// ---- commands ------------------------------------------------------------------------------

bool THybridView::NewHybrid() {
    const auto& ask = TableSeams().inputQuery;
    if (!ask)
        return false;
    std::string initial;
    for (;;) {
        const std::optional<std::string> name = ask(kNewHybridTitle, kNewHybridPrompt, initial);
        if (!name)
            return false;
        // The typed name is offered again at the next prompt, so a refused one can be corrected
        // instead of retyped.
        initial = *name;
        // A blank name asks again without a message; only cancelling ends the loop without a
        // hybrid.
        if (platform::TrimSpaces(*name).empty())
            continue;
        if (hybrids_.Find(*name) >= 0) {
            tableMessages_.Information(kHybridNameExists);
            continue;
        }
        if (ExactPositionTitle(platform::AsciiUpperCopy(*name))) {
            tableMessages_.Information(kPositionNameExists);
            continue;
        }
        hybrids_.New(*name);
        // The name is read back from the entry just added rather than from the typed text, because
        // SelectedIndex compares names exactly.
        hybrids_.SelectedName = hybrids_.Data.back()->Name;
        FillNames();
        SelectCell(1, 1, false);
        UpdateScreen();
        CheckRowChange(1, true);
        return true;
    }
}

bool THybridView::DeleteHybrid() {
    const int index = SelectedIndex();
    if (names_.empty() || index < 0)
        return false;
    if (!tableMessages_.Confirm(DeleteHybridQuestion(names_[std::size_t(index)])))
        return false;
    hybrids_.DeleteSelecedHybrid();
    FillNames();
    // The same index now points at the following hybrid. If the last of three was deleted, index 2
    // is limited to 1, the new last entry; an empty list clears the selection.
    hybrids_.SelectedName = names_.empty()
                                ? std::string()
                                : names_[std::size_t(std::min(index, int(names_.size()) - 1))];
    UpdateScreen();
    CheckRowChange(CurrentRow(), true);
    return true;
}

void THybridView::DefaultWeights() {
    if (!Selected())
        return;
    hybrids_.SetDefaultWeights(hybrids_.SelectedName);
    UpdateScreen();
}

bool THybridView::OkToExitChild() {
    bool ok = true;
    engine::THybridData* h = Selected();
    if (h) {
        auto ask = [this](const std::string& text) {
            platform::TMessageRequest r;
            r.text = text;
            r.kind = platform::TMsgDlgType::mtWarning;
            r.buttons = platform::mbOK | platform::mbIgnore;
            // Only Ignore lets the user leave; OK, or closing the message in another way, keeps
            // the view open.
            return tableMessages_.Show(r) == platform::mrIgnore;
        };
        // At most one warning appears: the total is checked only from two components on, below
        // that only their number.
        if (h->Positions.size() >= 2 && !engine::THybrids::WeightOK(h->WeightTotal()))
            ok = ask(kWeightsNot100);
        else if (h->Positions.size() < 2)
            ok = ask(kTwoOrMore);
        // The hand-over depends on the components being valid, not on the answer to the warning.
        if (!SalaryLabel().red && hseams_.setIndividualPosition)
            hseams_.setIndividualPosition(hybrids_.AllPosDataRec(h->Name));
    }
    if (hseams_.individualPosition && hseams_.setIndividualPosition) {
        const TAllPosDataRec indiv = hseams_.individualPosition();
        std::uint16_t id = 0;
        if (!ExactPositionTitle(platform::AsciiUpperCopy(indiv.name.Get()), &id)) {
            TPosnarString buffer;
            posnar::ToPosnarString("CA", buffer);
            std::uint16_t ca = 0;
            // This lookup is not asked for an exact match as in ExactPositionTitle, so the title
            // found must be seen to begin with "CA". If it does not, position 1 is used.
            const bool found =
                ::FindPosition(buffer, &ca, false, true) &&
                platform::AsciiUpperCopy(posnar::PositionName(ca, false, false, true))
                        .rfind("CA", 0) == 0;
            TAllPosDataRec rec{};
            // The individual position is replaced only by a record that was built successfully;
            // otherwise it stays as it is.
            if (run_.BuildPosRec(found ? ca : 1, rec) == engine::TBuildResult::Built)
                hseams_.setIndividualPosition(rec);
        }
    }
    return ok;
}

// ---- clipboard and report --------------------------------------------------------------------

std::string THybridView::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    std::string s = TBaseTableFormObj::ClipboardGetHeaderStr(col, row, newRow, done);
    // The hybrid's name goes in front of the very first header cell only, so it appears once, on a
    // line of its own.
    if (col == 0 && row == 0 && !done)
        s = "Hybrid Name: " + hybrids_.SelectedName + "\r\n" + s;
    return s;
}

std::string THybridView::ClipboardGetStr(int col, int row) {
    std::string s = TBaseTableFormObj::ClipboardGetStr(col, row);
    // The totals are attached to the last cell of the last component; the double line break leaves
    // an empty line before them.
    if (col == 4 && row == ComponentCount())
        s += "\r\n\r\n" + WeightLabel().text + "   " + SalaryLabel().text;
    return s;
}

std::string THybridView::ReportVariable(const base::TReportQuery& q) {
    const engine::THybridData* h = Selected();
    const int n = ComponentCount();
    switch (q.number) {
    case 5:
        return CalcTypeName();
    case 6:
        return PayPeriodSalary();
    case 7:
        return std::to_string(h ? h->XAxis() : 99) + " years exp.";
    case 11:
        // Tells the report whether the loop still has a component: with three of them, index 4
        // gives "F".
        return q.loopIdx <= n ? "T" : "F";
    case 12:
        return h ? h->Name : std::string();
    case 13:
        return ViewNumber(h ? h->WeightTotal() * 100 : 0, 1);
    case 14:
        return ViewNumber(h ? run_.Engine().SalPerPeriod(float(hybridSalary_)) : 0,
                          SalaryDecimalsNow());
    default:
        break;
    }
    if (q.number >= 50 && q.number <= 53) {
        // This also protects the use of h below: without a hybrid n is 0, so every index is turned
        // away here.
        if (q.loopIdx < 1 || q.loopIdx > n)
            return {};
        const engine::TPositionObj& p = h->Positions[std::size_t(q.loopIdx - 1)];
        switch (q.number) {
        case 50:
            return p.Title;
        case 51:
            return ViewNumber(p.Weight * 100, 1) + " %";
        case 52:
            // Only a component in error gets a text here; one that is not offered in the area
            // prints its computed salary.
            return p.Error()
                       ? std::string(kNotFound)
                       : ViewNumber(run_.Engine().SalPerPeriod(float(AnnualSalary(q.loopIdx))), 0);
        default:
            return ViewNumber(run_.Engine().SalPerPeriod(float(WeightedSalary(q.loopIdx))), 0);
        }
    }
    // Numbers not handled above belong to the table base.
    return TBaseTableFormObj::ReportVariable(q);
}

} // namespace movra::views::hybrid
