/*
 * Turns the Geographic List into something that can leave the program. ExportAreaTable reads the
 * view once into a plain table of texts and numbers, ExportAreaSheet lays that table out as a
 * sheet, and the CSV and XLSX functions both print that same sheet, so the two formats carry the
 * same cells. The view must have calculated its rows beforehand, as nothing is calculated here.
 */
#include "views/geographic/AreaListExport.h"

#include "engine/TCalcSettings.h"
#include "posnar/Posnar.h"

#include <fmt/format.h>

namespace movra::views::geographic {

namespace {

// Skips empty lines so that no stray blanks appear: "Tolvane Renter's", "Cost of Living" and ""
// give "Tolvane Renter's Cost of Living".
std::string Joined(const std::array<std::string, 3>& lines) {
    std::string out;
    for (const std::string& l : lines)
        if (!l.empty())
            out += (out.empty() ? "" : " ") + l;
    return out;
}

} // namespace

TAreaExportTable ExportAreaTable(TAreaTableView& v) {
    TAreaExportTable t;
    t.profileLines = base::ProfileExportLines(
        v, v.PositionName(),
        v.ThePosition.name.len == 0
            ? std::string()
            : "Pelt: " + posnar::JobCodeStr(0, v.ThePosition.id, true, true) +
                  "; SOC: " + posnar::JobCodeStr(1, v.ThePosition.id, false, true),
        v.CalcTypeName() + ", " + engine::PayPeriodName(v.PayPeriod()) + " Salaries", false);
    t.header = {"#",
                "Geographic Area",
                "Currency",
                Joined(v.HeaderLines(acSal)),
                Joined(v.HeaderLines(acAct)),
                Joined(v.HeaderLines(acCol))};
    t.decimals = v.SalaryDecimalsNow();
    const int last = v.LastRowWithData();
    for (int r = 1; r <= last; ++r) {
        const TAreaTableRec& rec = v.Table().Row(r);
        if (!RowHasName(rec))
            continue;
        TAreaExportRow row;
        // The table's own row number is kept, so names in rows 1 and 3 alone are exported as 1 and
        // 3.
        row.row = r;
        row.area = v.CellText(acArea, r);
        row.currency = v.CurrencySymbol(r);
        // A row with a typed name fails Available, yet its cell does not read as not available;
        // the second test lets its typed amounts through.
        row.available = v.Available(r) || v.CellText(acSal, r) != kNotAvailableText;
        row.typedArea = rec.UserArea != 0;
        row.typedSal = rec.UserSal != 0;
        row.typedCol = rec.UserCol != 0;
        if (row.available) {
            row.sal = v.Amount(acSal, r);
            row.act = v.Amount(acAct, r);
            row.col = v.Amount(acCol, r);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

base::TSheet ExportAreaSheet(const TAreaExportTable& t) {
    using base::TSheetCell;
    base::TSheet sheet = base::SheetHead(t.profileLines, t.header);
    for (const TAreaExportRow& r : t.rows) {
        base::TSheetRow& cells = sheet.rows.emplace_back();
        cells.push_back(TSheetCell::Number(r.row, 0));
        cells.push_back(TSheetCell::Text(r.area));
        cells.push_back(TSheetCell::Text(r.currency));
        if (!r.available) {
            cells.push_back(TSheetCell::Text(kNotAvailableText));
            // The actual salary stays blank in such a row, as it does in the grid.
            cells.push_back(TSheetCell::Text(""));
            cells.push_back(TSheetCell::Text(kNotAvailableText));
            continue;
        }
        for (double v : {r.sal, r.act, r.col})
            cells.push_back(base::FigureCell(v, t.decimals));
    }
    return sheet;
}

std::string ExportAreaCsv(const TAreaExportTable& t) {
    return base::SheetCsv(ExportAreaSheet(t));
}

std::string ExportAreaXlsx(const TAreaExportTable& t) {
    return base::SheetXlsx(ExportAreaSheet(t), kAreaXlsxSheetName);
}

} // namespace movra::views::geographic
