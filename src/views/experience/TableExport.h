#pragma once
// The value table of "Salaries By Experience/Size" as it leaves the program: the profile lines
// that say what the figures are (position, measure, area, industry, size, planning date, the
// annualization basis of non-annual figures), the column headers and the rows the grid shows,
// as numbers. The CSV file, the XLSX workbook and `movra table` all print it. Texts are UTF-8.

#include "views/base/TableExport.h"
#include "views/experience/TIndivProfileView.h"

#include <string>

namespace movra::views::experience {

using base::TExportTable;

// The table of the view as it stands (fill it first: Start or UpdateScreen).
TExportTable ExportTable(TIndivProfileView& view);

// The name of the workbook's worksheet.
inline constexpr const char* kXlsxSheetName = "Salaries By Experience";

// The rows of both files (base::TableSheet).
inline base::TSheet ExportSheet(const TExportTable& table) {
    return base::TableSheet(table);
}

// CSV: the profile lines as "caption,value", an empty line, the header, the rows with plain
// numbers (no grouping; the salaries with their decimals). Lines end with CR LF.
inline std::string ExportCsv(const TExportTable& table) {
    return base::TableCsv(table);
}

// The bytes of an XLSX workbook of the same rows, the figures as numbers (std::runtime_error
// when it cannot be made).
inline std::string ExportXlsx(const TExportTable& table) {
    return base::TableXlsx(table, kXlsxSheetName);
}

} // namespace movra::views::experience
