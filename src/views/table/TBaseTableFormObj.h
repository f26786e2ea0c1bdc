#pragma once
// TBaseTableFormObj: the base of the list views over the run. It joins the grid logic of
// TTableBase to the view base (views/base/TBaseView.h): the refresh that recomputes every row,
// the clipboard copy of the three-line header and the rows, the report answers of the table
// loops and the header's mean/median switch. Descendants own their rows and supply the
// operations of TTableBase.

#include "views/base/TBaseView.h"
#include "views/table/TTableBase.h"

#include <string>

namespace movra::views::table {

class TBaseTableFormObj : public base::TBaseView, public TTableBase {
public:
    // Every reference must outlive the view. `capacity` rows; `sortId` 1 or 2; `screenId` the
    // grid-position entry; `firstTab` as for the view base.
    TBaseTableFormObj(session::TRunContext& run, base::TViewRunState& state,
                      platform::TMessages& messages, base::TViewSeams seams,
                      TTableRunState& tableState, TTableSeams tableSeams, int capacity, int sortId,
                      int screenId, std::string screenName, bool firstTab = false);
    ~TBaseTableFormObj() override;

    // The base refresh, then every row recomputed and the headers written.
    void UpdateScreen() override;
    // The base refresh and the headers without recomputing the rows (after insert, delete,
    // clear and sort).
    void UpdateRow();
    // The header's mean/median switch: the calculation type toggled, then UpdateScreen.
    void ToggleMeanMedian();
    // The pay-period name + " Salary" (the texts of the salary headers).
    std::string PayPeriodSalary() const;

    // The grid's remembered position for this view's screen. RestoreGridRows sets TopRow to
    // the remembered top row and answers the row to make current: the remembered one when the
    // grid has it, else 1. StoreGridRows keeps TopRow and the current row when the view
    // closes. The widget keeps TopRow up to date as the grid scrolls and shows it on opening.
    int TopRow = 1;
    int RestoreGridRows();
    void StoreGridRows();

    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ClipboardGetStr(int col, int row) override;
    int LastRowWithData() const override;
    int GridColumns() const override { return TableColumns(); }
    std::string ReportVariable(const base::TReportQuery& q) override;
};

} // namespace movra::views::table
