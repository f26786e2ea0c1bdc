/*
 * Takes a snapshot of the selected hybrid and lays it out as a sheet for CSV or XLSX. ExportHybrid
 * reads the view and the engine once into a plain record; HybridSheet works from that record
 * alone, so both formats carry the same rows and totals. Text is turned into UTF-8 while the
 * record is filled, and the sheet functions must not convert it again.
 */
#include "views/hybrid/HybridExport.h"

#include "base/TextEncoding.h"
#include "engine/TCalcSettings.h"

namespace movra::views::hybrid {

namespace {

std::string U(const std::string& cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

} // namespace

THybridExport ExportHybrid(THybridView& v) {
    THybridExport t;
    const engine::THybridData* h = v.Selected();
    auto line = [&](const char* caption, const std::string& value) {
        t.profileLines.emplace_back(caption, U(value));
    };
    line("Hybrid Name", h ? h->Name : std::string());
    line("Figures",
         v.CalcTypeName() + ", " + engine::PayPeriodName(v.PayPeriod()) + " Base Salaries");
    line("Area", v.AreaFullName());
    line("Currency", v.CurrencyName());
    line("Planning Date", v.Panel().planningDate);
    // The line appears only for values below 46: 45 is written, 46 is left out.
    if (h && h->XAxis() < 46)
        line("Years Of Experience", std::to_string(h->XAxis()));
    t.header = {"#", "Position", "Weighting %", v.CalcTypeName() + " " + v.PayPeriodSalary(),
                "Weighted Salary"};
    for (auto& s : t.header)
        s = U(s);
    t.decimals = v.SalaryDecimalsNow();
    // Without a selected hybrid the record keeps its profile lines, header and decimals but gets
    // no component rows.
    if (!h)
        return t;
    engine::TCalcSalary& e = v.Run().Engine();
    // Annual figures become pay-period figures here; zero skips the engine and stays exactly 0.
    auto perPeriod = [&e](double annual) {
        return annual == 0 ? 0.0 : double(e.SalPerPeriod(float(annual)));
    };
    // The view counts components from 1 and Positions from 0, hence the r - 1 below.
    for (int r = 1; r <= v.ComponentCount(); ++r) {
        const engine::TPositionObj& p = h->Positions[std::size_t(r - 1)];
        THybridExportRow row;
        row.row = r;
        row.title = U(p.Title);
        // Weights are stored as fractions, so 0.25 is exported as 25.
        row.weightPct = p.Weight * 100;
        // An invalid component carries the grid's own text instead of a number; HybridSheet picks
        // the text whenever it is not empty.
        if (v.ComponentValid(r))
            row.salary = perPeriod(v.AnnualSalary(r));
        else
            row.salaryText = U(v.GetGridData(3, r, true));
        row.weighted = perPeriod(v.WeightedSalary(r));
        t.rows.push_back(std::move(row));
    }
    t.weightTotalPct = h->WeightTotal() * 100;
    // A red salary label leaves hybridSalary unset, which HybridSheet shows as kErrorInHybrid
    // instead of a figure.
    if (!v.SalaryLabel().red)
        t.hybridSalary = perPeriod(v.HybridSalary());
    return t;
}

base::TSheet HybridSheet(const THybridExport& t) {
    using base::TSheetCell;
    base::TSheet sheet = base::SheetHead(t.profileLines, t.header);
    for (const auto& r : t.rows)
        sheet.rows.push_back({TSheetCell::Number(r.row, 0), TSheetCell::Text(r.title),
                              TSheetCell::Number(r.weightPct, 1),
                              r.salaryText.empty() ? base::FigureCell(r.salary, t.decimals)
                                                   : TSheetCell::Text(r.salaryText),
                              base::FigureCell(r.weighted, t.decimals)});
    // The empty row separates the components from the totals.
    sheet.rows.emplace_back();
    sheet.rows.push_back({TSheetCell::Text(""), TSheetCell::Text("Weighting Total"),
                          TSheetCell::Number(t.weightTotalPct, 1)});
    sheet.rows.push_back({TSheetCell::Text(""), TSheetCell::Text("Hybrid Salary"),
                          TSheetCell::Text(""),
                          t.hybridSalary ? TSheetCell::Number(*t.hybridSalary, t.decimals)
                                         : TSheetCell::Text(kErrorInHybrid)});
    return sheet;
}

std::string HybridCsv(const THybridExport& t) {
    return base::SheetCsv(HybridSheet(t));
}

std::string HybridXlsx(const THybridExport& t) {
    return base::SheetXlsx(HybridSheet(t), kHybridSheetName);
}

} // namespace movra::views::hybrid
