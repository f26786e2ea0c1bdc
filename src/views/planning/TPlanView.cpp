/*
 * Shows the survey position behind a row of the planning sheet and supplies the sheet's text for
 * the clipboard. The clipboard side is asked cell by cell: ClipboardGetHeaderStr gives the lines
 * above the data until it reports done, and ClipboardGetStr gives the cells of the rows. Data
 * comes from the sheet; the view keeps the position on display.
 */
#include "views/planning/TPlanView.h"

#include "posnar/Posnar.h"

namespace movra::views::planning {

namespace {

// One width a column, in the order of the sheet's columns 0 to 12.
constexpr std::array<std::uint8_t, 13> kTextWidths{5,  35, 35, 35, 22, 14, 14,
                                                   14, 14, 16, 27, 14, 20};

} // namespace

TPlanView::TPlanView(session::TRunContext& run, base::TViewRunState& state,
                     platform::TMessages& messages, base::TViewSeams seams, TSalPlanSheet& sheet)
    : TBaseView(run, state, messages, std::move(seams), 6, false, "Salary Planning"),
      sheet_(sheet) {
    ClipboardColWidths = kTextWidths;
}

bool TPlanView::ShowRowPosition(int row) {
    // Cleared first, so a row without a position, or one whose record cannot be built, does not
    // leave the previous row's position on the screen.
    ThePosition = {};
    if (const auto id = sheet_.RowPosition(row)) {
        engine::TAllPosDataRec rec{};
        if (run_.BuildPosRec(*id, rec) == engine::TBuildResult::Built) {
            ThePosition = rec;
            posnar::SetCurrentPos(ThePosition.id);
        }
    }
    UpdateScreen();
    return !NoData();
}

// Row 0 is the sheet's name, row 1 is blank, row 2 holds the headings, and row 3 ends the header.
// The first two rows end after a single cell; the heading row runs on to the last column.
std::string TPlanView::ClipboardGetHeaderStr(int col, int row, bool& newRow, bool& done) {
    done = row > 2;
    newRow = row < 2 || col + 1 >= kPlanColumns;
    if (done)
        return {};
    if (row == 0)
        return "Salary Planning Sheet";
    if (row == 1)
        return {};
    // The pay grade heading without its key hint, the blank before it kept.
    return col == pcPayGrade ? "Pay Grade " : sheet_.Heading(col);
}

std::string TPlanView::ClipboardGetStr(int col, int row) {
    // The figures come from the record and not from the grid's cell text, so this switch sets
    // their format: ratio and percentage with one decimal, and a column it does not know gives
    // empty text.
    const TSPDeptRec r = sheet_.RowRec(row);
    switch (col) {
    case pcRowNumber:
        return std::to_string(row);
    case pcDepartment:
        return sheet_.DeptName(row);
    case pcEmpName:
        return r.EmpName;
    case pcTitle:
        return r.TolvaneTitle;
    case pcEstimate:
        return PlanNumber(r.ZuSal);
    case pcPayGrade:
        return r.PayGrade;
    case pcMidpoint:
        return PlanNumber(r.Midpoint);
    case pcPresentSal:
        return PlanNumber(r.PresentSal);
    case pcRatio:
        return PlanNumber(r.CompaRatio, 1);
    case pcPlannedAction:
        return PlanNumber(r.PlannedAction);
    case pcDateOfAction:
        return PlanDateText(r.DateOfAction);
    case pcNewSal:
        return PlanNumber(r.NewSal);
    case pcPctInc:
        return PlanNumber(r.PctInc, 1) + " %";
    default:
        return {};
    }
}

} // namespace movra::views::planning
