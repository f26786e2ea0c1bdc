#include "views/experience/TableExport.h"

#include "base/TextEncoding.h"

namespace movra::views::experience {

namespace {

std::string U(const std::string& cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

} // namespace

TExportTable ExportTable(TIndivProfileView& v) {
    TExportTable t;
    const base::TOrgDataPanel& p = v.Panel();
    auto line = [&](const char* caption, const std::string& value) {
        t.profileLines.emplace_back(caption, U(value));
    };
    line("Position", v.PositionTitle());
    line("Codes", v.PeltLabel() + "; " + v.SocLabel());
    line("Figures", v.CalcTypeName() + ", " + v.PayPeriodCaption());
    line("Area", v.AreaFullName());
    line("Currency", v.CurrencyName());
    line("Industry", p.industry + (p.codes.empty() ? "" : " (" + p.codes + ")"));
    line("Size", p.sizeValue);
    line("Planning Date", p.planningDate);
    if (const std::string basis = v.AnnualizationBasis(); !basis.empty())
        line("Pay Period Basis", basis);
    for (std::size_t c = 0; c < 4; ++c)
        t.header[c] = U(v.Table().header[c]);
    t.decimals = v.SalaryDecimalsNow();
    for (int r = 1; r <= v.Table().DataRows(); ++r)
        t.rows.push_back({v.DisplayX(v.GridValue(0, r)), v.GridValue(1, r), v.GridValue(2, r),
                          v.GridValue(3, r)});
    return t;
}

} // namespace movra::views::experience
