#pragma once
// The Geographic List as it leaves the program: the profile lines (without an area: every row
// has its own), the column headers and the rows the grid shows, with each row's currency and
// its amounts as numbers in the pay period. The CSV file, the XLSX workbook and `movra geo`
// print it. Texts are UTF-8.

#include "views/base/TSheet.h"
#include "views/base/ViewExport.h"
#include "views/geographic/TAreaTableView.h"

#include <array>
#include <string>
#include <vector>

namespace movra::views::geographic {

struct TAreaExportRow {
    int row = 0;
    std::string area;       // as the grid shows it (typed names as typed)
    std::string currency;   // the symbol ("$", "C$", "£", "€")
    bool available = true;  // false: "(not available)"; the amounts are then 0
    bool typedArea = false; // the name was typed, or the area is an average missing members
    bool typedSal = false, typedCol = false;
    double sal = 0, act = 0, col = 0;
};

struct TAreaExportTable {
    base::TExportLines profileLines;
    // "#", "Geographic Area", "Currency", then the three amount columns' headers.
    std::array<std::string, 6> header;
    std::vector<TAreaExportRow> rows; // the rows with a name, in table order
    int decimals = 0;                 // of the amounts (2 for Hourly)
};

TAreaExportTable ExportAreaTable(TAreaTableView& view);
// The profile lines as caption and value, an empty row, the header, the rows (amounts as
// numbers; "(not available)" as text where the position is not offered).
base::TSheet ExportAreaSheet(const TAreaExportTable& table);
std::string ExportAreaCsv(const TAreaExportTable& table);
std::string ExportAreaXlsx(const TAreaExportTable& table);

inline constexpr const char* kAreaXlsxSheetName = "Geographic List";

} // namespace movra::views::geographic
