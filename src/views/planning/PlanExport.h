#pragma once
// The salary planning sheet as it leaves the program: every department of the tree in display
// order (its path from the top level, "Sales / East"), its employees with the sheet's columns
// and a totals row per department, then "Totals, All Departments". `movra plan` prints it as a
// table, CSV, JSON or XLSX. Texts are UTF-8 here; the sheet's figures as they stand (compute
// them first: CalcAllSals).

#include "views/base/TSheet.h"
#include "views/planning/TSalPlanSheet.h"

#include <string>
#include <vector>

namespace movra::views::planning {

struct TPlanExportRow {
    std::string department, name, title, grade, date; // date "mm/dd/yyyy"
    double estimate = 0, midpoint = 0, present = 0, ratio = 0, action = 0, newSal = 0, pctInc = 0;
    std::string flag; // empty: in range
};

struct TPlanExportDept {
    std::string path;
    std::vector<TPlanExportRow> rows;
    TTotalsArray totals;
    int flagged = 0;
};

struct TPlanExport {
    std::vector<std::string> header; // the 12 columns after "#", then "Flag"
    std::vector<TPlanExportDept> departments;
    TTotalsArray totals;
    int flagged = 0;
    bool compaRatio = true;
};

TPlanExport ExportPlan(TSalPlanSheet& sheet);

// The rows of the CSV and the workbook. A text cell that a spreadsheet would take for a
// formula (beginning with "=", "+", "-", "@", a tab or a carriage return) gets a leading "'",
// so an imported name can never run as a formula in the user's spreadsheet.
base::TSheet PlanSheet(const TPlanExport& plan);
std::string PlanCsv(const TPlanExport& plan);
std::string PlanXlsx(const TPlanExport& plan);
std::string PlanJson(const TPlanExport& plan);
std::string PlanTableText(const TPlanExport& plan);

inline constexpr const char* kPlanXlsxSheetName = "Salary Planning Sheet";

} // namespace movra::views::planning
