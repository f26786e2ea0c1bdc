/*
 * Lays an export table out as one sheet and hands that same sheet to the CSV or the XLSX writer.
 */
#include "views/base/TableExport.h"

namespace movra::views::base {

TSheet TableSheet(const TExportTable& t) {
    TSheet sheet = SheetHead(t.profileLines, t.header);
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const auto& row = t.rows[r];
        // This reference holds for the current pass only, as the next emplace_back may move the
        // rows.
        TSheetRow& cells = sheet.rows.emplace_back();
        // The test is made row by row, so a row beyond the labels falls back to its x-value.
        if (r < t.rowLabels.size())
            cells.push_back(TSheetCell::Text(t.rowLabels[r]));
        else
            cells.push_back(TSheetCell::Number(row[0], 0));
        for (std::size_t c = 1; c < 4; ++c)
            cells.push_back(TSheetCell::Number(row[c], t.decimals));
    }
    return sheet;
}

std::string TableCsv(const TExportTable& t) {
    return SheetCsv(TableSheet(t));
}

std::string TableXlsx(const TExportTable& t, const std::string& sheetName) {
    return SheetXlsx(TableSheet(t), sheetName);
}

} // namespace movra::views::base
