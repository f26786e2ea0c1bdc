#include "views/experience/TableExport.h"

#include "base/TextEncoding.h"
#include "views/base/ViewExport.h"

namespace movra::views::experience {

namespace {

std::string U(const std::string& cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

} // namespace

TExportTable ExportTable(TIndivProfileView& v) {
    TExportTable t;
    t.profileLines =
        base::ProfileExportLines(v, v.PositionTitle(), v.PeltLabel() + "; " + v.SocLabel(),
                                 v.CalcTypeName() + ", " + v.PayPeriodCaption(), true);
    for (std::size_t c = 0; c < 4; ++c)
        t.header[c] = U(v.Table().header[c]);
    t.decimals = v.SalaryDecimalsNow();
    for (int r = 1; r <= v.Table().DataRows(); ++r)
        t.rows.push_back({v.DisplayX(v.GridValue(0, r)), v.GridValue(1, r), v.GridValue(2, r),
                          v.GridValue(3, r)});
    return t;
}

base::TSheet ExportSheet(const TExportTable& t) {
    using base::TSheetCell;
    base::TSheet sheet;
    for (const auto& [caption, value] : t.profileLines)
        sheet.rows.push_back({TSheetCell::Text(caption), TSheetCell::Text(value)});
    sheet.rows.emplace_back();
    base::TSheetRow& header = sheet.rows.emplace_back();
    for (const std::string& h : t.header)
        header.push_back(TSheetCell::Text(h));
    for (const auto& row : t.rows) {
        base::TSheetRow& cells = sheet.rows.emplace_back();
        cells.push_back(TSheetCell::Number(row[0], 0));
        for (std::size_t c = 1; c < 4; ++c)
            cells.push_back(TSheetCell::Number(row[c], t.decimals));
    }
    return sheet;
}

std::string ExportCsv(const TExportTable& t) {
    return base::SheetCsv(ExportSheet(t));
}

std::string ExportXlsx(const TExportTable& t) {
    return base::SheetXlsx(ExportSheet(t), kXlsxSheetName);
}

} // namespace movra::views::experience
