/*
 * Ties the row logic of TTableBase to the view base of a run. A full refresh runs the base view,
 * then the rows, then the headers; the mean/median switch changes the run's profile and takes the
 * same path. The clipboard copy reads the header lines that a refresh left in ClipboardHeader and
 * takes the cells from GetGridData in display form.
 */
#include "views/table/TBaseTableFormObj.h"

#include "engine/TCalcSettings.h"

#include <algorithm>

namespace movra::views::table {

TBaseTableFormObj::TBaseTableFormObj(session::TRunContext& run, base::TViewRunState& state,
                                     platform::TMessages& messages, base::TViewSeams seams,
                                     TTableRunState& tableState, TTableSeams tableSeams,
                                     int capacity, int sortId, int screenId, std::string screenName,
                                     bool firstTab)
    : TBaseView(run, state, messages, std::move(seams), screenId, firstTab, std::move(screenName)),
      TTableBase(capacity, messages, tableState, sortId, std::move(tableSeams)) {
    // Characters of the "For &Text Files" copy: the row number, the title, the figures.
    ClipboardColWidths.fill(25);
    ClipboardColWidths[0] = 5;
    ClipboardColWidths[1] = 35;
    for (std::size_t c = 2; c <= 6; ++c)
        ClipboardColWidths[c] = 18;
}

TBaseTableFormObj::~TBaseTableFormObj() = default;

void TBaseTableFormObj::UpdateScreen() {
    TBaseView::UpdateScreen();
    CalcAllRows();
    RefreshHeaders();
}

void TBaseTableFormObj::UpdateRow() {
    TBaseView::UpdateScreen();
    RefreshHeaders();
}

void TBaseTableFormObj::ToggleMeanMedian() {
    auto calc = run_.Profile().CalcValues();
    // Type 1 becomes 0 and everything else becomes 1. The change is made on a copy, so
    // SetCalcValues has to put it back before the refresh reads it.
    calc.SalCalcType = calc.SalCalcType == 1 ? 0 : 1;
    run_.Profile().SetCalcValues(calc);
    UpdateScreen();
}

std::string TBaseTableFormObj::PayPeriodSalary() const {
    return engine::PayPeriodName(PayPeriod()) + " Salary";
}

int TBaseTableFormObj::RestoreGridRows() {
    // The grid has the header and the capacity's rows.
    const base::TGridPosition p = RestoreGridPosition(Capacity() + 1);
    // Row 0 is the header, so both answers are held within 1 to Capacity().
    TopRow = std::clamp(p.topRow, 1, Capacity());
    return std::clamp(p.currentRow, 1, Capacity());
}

void TBaseTableFormObj::StoreGridRows() {
    StoreGridPosition({TopRow, CurrentRow()});
}

std::string TBaseTableFormObj::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    // Rows 0 to 2 are the header lines; row 3 ends the header before an array is indexed with it.
    done = row > 2;
    newRow = col >= TableColumns() - 1;
    if (done)
        return {};
    // A copy can be asked for before a refresh has filled the lines.
    if (static_cast<int>(ClipboardHeader.size()) < TableColumns())
        RefreshHeaders();
    // The value table's own caption of the first two columns, where it has one, stands alone.
    if (col <= 1 && !table_.header[std::size_t(col)].empty())
        return row == 0 ? table_.header[std::size_t(col)] : std::string();
    return ClipboardHeader[std::size_t(col)][std::size_t(row)];
}

std::string TBaseTableFormObj::ClipboardGetStr(int col, int row) {
    return col == 0 ? std::to_string(row) : GetGridData(col, row, true);
}

int TBaseTableFormObj::LastRowWithData() const {
    return TTableBase::LastRowWithData();
}

std::string TBaseTableFormObj::ReportVariable(const base::TReportQuery& q) {
    // With data down to row 5, variable 11 is T at loop index 5 and F at 6, while 14 is T at 4 and
    // F at 5, because it asks whether another row follows.
    if (q.number == 11)
        return LastRowWithData() >= q.loopIdx ? "T" : "F";
    if (q.number == 14)
        return q.loopIdx < LastRowWithData() ? "T" : "F";
    return TBaseView::ReportVariable(q);
}

} // namespace movra::views::table
