#pragma once
// The value table of "Salaries By Level" as it leaves the program (CSV, XLSX, `movra table
// --view levels`): the profile lines of "Salaries By Experience/Size" (the size line giving
// the organization's size, at which the all-incumbent rows are priced), the headers and the
// rows the grid shows, column 0 the row labels. Texts are UTF-8.

#include "views/base/TableExport.h"
#include "views/levels/TSalByLevelView.h"

#include <string>

namespace movra::views::levels {

// The table of the view as it stands (fill it first: Start or UpdateScreen).
base::TExportTable ExportTable(TSalByLevelView& view);

// The name of the workbook's worksheet.
inline constexpr const char* kLevelsSheetName = "Salaries By Level";

} // namespace movra::views::levels
