#pragma once
// A table as it leaves the program as a file: rows of cells, each a text or a number shown with
// a given number of decimals. The CSV text and the XLSX workbook are two renderings of one
// TSheet, so the two files carry the same lines, texts and figures. Texts are UTF-8.

#include <span>
#include <string>
#include <utility>
#include <vector>

namespace movra::views::base {

struct TSheetCell {
    bool isNumber = false;
    std::string text; // a text cell
    double number = 0;
    int decimals = 0; // of a number cell, as the CSV prints it and the workbook shows it

    static TSheetCell Text(std::string s) { return {false, std::move(s), 0, 0}; }
    static TSheetCell Number(double v, int decimals) { return {true, {}, v, decimals}; }
};

using TSheetRow = std::vector<TSheetCell>;

struct TSheet {
    std::vector<TSheetRow> rows; // an empty row is an empty line
};

// The start every tab's table file shares: the profile lines as caption and value, an empty
// row, then the column headers.
TSheet SheetHead(std::span<const std::pair<std::string, std::string>> profileLines,
                 std::span<const std::string> header);

// A salary cell: a number with its decimals, empty when 0 (the grid shows nothing there).
inline TSheetCell FigureCell(double v, int decimals) {
    return v == 0 ? TSheetCell::Text("") : TSheetCell::Number(v, decimals);
}

// A number cell as the CSV prints it: fixed-point with its decimals, no grouping.
std::string SheetNumberText(const TSheetCell& cell);

// CSV: one line a row, the cells separated by commas, texts quoted where they hold a comma, a
// double quote or a line break. A text beginning with "=", "+", "-", "@", a tab or a carriage
// return is written after an apostrophe, so a spreadsheet shows it as text rather than run it
// as a formula. Lines end with CR LF.
std::string SheetCsv(const TSheet& sheet);

// The bytes of an XLSX workbook holding `sheet` on one worksheet named `sheetName` (at most 31
// characters, none of []:*?/\). Number cells are numbers: the value the CSV prints, shown with
// its decimals. Throws std::runtime_error naming what failed when the workbook cannot be made.
std::string SheetXlsx(const TSheet& sheet, const std::string& sheetName);

} // namespace movra::views::base
