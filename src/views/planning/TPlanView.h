#pragma once
// TPlanView: the view base (views/base/TBaseView.h) of the "Salary Planning" tab. It holds the
// position of the sheet's current row, for the "Data That Affect Salaries" panel and the
// "Base Salary Graph" under the grid, and answers the clipboard copy from the sheet's shown
// rows: the heading lines "Salary Planning Sheet", an empty line and the 13 headings, then one
// line per shown row, in the base view's layout (screen id 6; for text files the columns are
// 5, 35, 35, 35, 22, 14, 14, 14, 14, 16, 27, 14 and 20 characters wide).

#include "views/base/TBaseView.h"
#include "views/planning/TSalPlanSheet.h"

#include <string>

namespace movra::views::planning {

class TPlanView : public base::TBaseView {
public:
    // `sheet` must outlive the view.
    TPlanView(session::TRunContext& run, base::TViewRunState& state, platform::TMessages& messages,
              base::TViewSeams seams, TSalPlanSheet& sheet);

    // The position of shown row `row` becomes the view's (panel and graph); a row without a
    // title, a title the position database does not hold, or the blank entry row clears it.
    // True when a position is shown.
    bool ShowRowPosition(int row);

    std::string ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) override;
    std::string ClipboardGetStr(int col, int row) override;
    int LastRowWithData() const override { return sheet_.ShownRows(); }
    int GridColumns() const override { return kPlanColumns; }

private:
    TSalPlanSheet& sheet_;
};

} // namespace movra::views::planning
