#pragma once
// The value table of "Salaries By Experience/Size" as it leaves the program: the profile lines
// that say what the figures are (position, measure, area, industry, size, planning date, the
// annualization basis of non-annual figures), the column headers and the rows the grid shows,
// as numbers. The CSV file, the XLSX workbook and `movra table` all print it. Texts are UTF-8.

#include "views/base/TSheet.h"
#include "views/experience/TIndivProfileView.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace movra::views::experience {

struct TExportTable {
    std::vector<std::pair<std::string, std::string>> profileLines; // caption, value
    std::array<std::string, 4> header;
    // Rows as the grid shows them: the x-value as the user reads it, then low, middle, high.
    std::vector<std::array<double, 4>> rows;
    int decimals = 0; // of the salaries (2 for Hourly)
};

// The table of the view as it stands (fill it first: Start or UpdateScreen).
TExportTable ExportTable(TIndivProfileView& view);

// The rows of both files: the profile lines as caption and value, an empty row, the header, the
// rows as numbers (the x-value without decimals, the salaries with theirs).
base::TSheet ExportSheet(const TExportTable& table);

// CSV: the profile lines as "caption,value", an empty line, the header, the rows with plain
// numbers (no grouping; the salaries with their decimals). Lines end with CR LF.
std::string ExportCsv(const TExportTable& table);

// The bytes of an XLSX workbook of the same rows, the figures as numbers (std::runtime_error
// when it cannot be made).
std::string ExportXlsx(const TExportTable& table);

// The name of the workbook's worksheet.
inline constexpr const char* kXlsxSheetName = "Salaries By Experience";

} // namespace movra::views::experience
