#pragma once
// A view's value table as it leaves the program: the profile lines that say what the figures
// are, the column headers and the rows the grid shows, as numbers. The CSV file, the XLSX
// workbook and `movra table` all print it. Texts are UTF-8. Each view fills one from its own
// view-model (views/experience, views/levels); the renderings are shared.

#include "views/base/TSheet.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace movra::views::base {

struct TExportTable {
    std::vector<std::pair<std::string, std::string>> profileLines; // caption, value
    std::array<std::string, 4> header;
    // Rows as the grid shows them: the x-value as the user reads it, then low, middle, high.
    std::vector<std::array<double, 4>> rows;
    // When not empty (one a row), column 0 is this text instead of the x-value: the row
    // labels of a view whose rows are not x-values ("Level 1 Base Salaries").
    std::vector<std::string> rowLabels;
    int decimals = 0; // of the salaries (2 for Hourly)
};

// The rows of both files: the profile lines as caption and value, an empty row, the header, the
// rows (column 0 the row label, or the x-value without decimals; the salaries with theirs).
TSheet TableSheet(const TExportTable& table);

// CSV of TableSheet: plain numbers (no grouping; the salaries with their decimals), lines
// ending with CR LF.
std::string TableCsv(const TExportTable& table);

// The bytes of an XLSX workbook of the same rows on a worksheet named `sheetName`, the figures
// as numbers (std::runtime_error when it cannot be made).
std::string TableXlsx(const TExportTable& table, const std::string& sheetName);

} // namespace movra::views::base
