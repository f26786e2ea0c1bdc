#include "views/experience/TableExport.h"

#include "base/TextEncoding.h"

#include <fmt/format.h>

namespace movra::views::experience {

namespace {

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos)
        return s;
    std::string out = "\"";
    for (char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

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

std::string ExportCsv(const TExportTable& t) {
    std::string out;
    for (const auto& [caption, value] : t.profileLines)
        out += CsvField(caption) + "," + CsvField(value) + "\r\n";
    out += "\r\n";
    for (std::size_t c = 0; c < 4; ++c)
        out += (c ? "," : "") + CsvField(t.header[c]);
    out += "\r\n";
    for (const auto& row : t.rows) {
        out += fmt::format("{:.0f}", row[0]);
        for (std::size_t c = 1; c < 4; ++c)
            out += fmt::format(",{:.{}f}", row[c], t.decimals);
        out += "\r\n";
    }
    return out;
}

} // namespace movra::views::experience
