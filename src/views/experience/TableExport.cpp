/*
 * Copies the view's value table, with the lines describing it, into a plain structure from which
 * the file formats are written.
 */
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
    // Data rows count from 1 up to and including DataRows(). Column 0 goes through DisplayX to
    // become the figure shown, while the three salaries are taken as they are.
    for (int r = 1; r <= v.Table().DataRows(); ++r)
        t.rows.push_back({v.DisplayX(v.GridValue(0, r)), v.GridValue(1, r), v.GridValue(2, r),
                          v.GridValue(3, r)});
    return t;
}

} // namespace movra::views::experience
