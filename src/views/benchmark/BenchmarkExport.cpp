/*
 * Copies what the benchmark view currently shows into a plain table, and renders that table as CSV
 * or XLSX. ExportBenchmark does all the reading from the view and its engine; BenchmarkSheet works
 * from the copy alone, and both file formats are made from its sheet, so they share the same rows,
 * columns and rounding.
 */
#include "views/benchmark/BenchmarkExport.h"

#include "base/TextEncoding.h"
#include "engine/TCalcSettings.h"

namespace movra::views::benchmark {

namespace {

std::string U(const std::string& cp1252) {
    return movra::base::Cp1252ToUtf8(cp1252);
}

} // namespace

TBenchmarkExport ExportBenchmark(TBenchmarkView& v) {
    TBenchmarkExport t;
    const base::TOrgDataPanel& p = v.Panel();
    auto line = [&](const char* caption, const std::string& value) {
        t.profileLines.emplace_back(caption, U(value));
    };
    line("Figures",
         v.CalcTypeName() + ", " + engine::PayPeriodName(v.PayPeriod()) + " Base Salaries");
    line("Area", v.AreaFullName());
    line("Currency", v.CurrencyName());
    line("Industry", v.Run().Profile().Data.SicData.des.Get());
    line("Size", base::ViewNumber(v.Run().Profile().Size(true), 0) + " (" +
                     v.Run().Profile().SizeString() + ")");
    line("Planning Date", p.planningDate);
    // The line appears only when the view reports a basis, so the number of profile lines varies.
    if (const std::string basis = v.AnnualizationBasis(); !basis.empty())
        line("Pay Period Basis", basis);
    t.header = {"#",
                "Position",
                "Tolvane " + v.CalcTypeName() + " " + v.PayPeriodSalary(),
                "Actual / Present " + v.PayPeriodSalary(),
                "Tolvane Market Index",
                "Pelt #"};
    for (auto& h : t.header)
        h = U(h);
    t.decimals = v.SalaryDecimalsNow();
    engine::TCalcSalary& e = v.Run().Engine();
    // Grid rows count from 1 and the last one is included. Rows without a title are skipped but
    // the others keep their grid number, so the first column may run 1, 3, 4.
    for (int r = 1; r <= v.LastRowWithData(); ++r) {
        const TTableDataRec& rec = v.Row(r);
        if (!Titled(rec))
            continue;
        TBenchmarkExportRow row;
        row.row = r;
        row.title = U(rec.data.name.Get());
        // A zero figure stays zero without going through the engine's conversion to the pay
        // period.
        row.sal = rec.sal == 0 ? 0 : e.SalPerPeriod(rec.sal);
        row.act = rec.act == 0 ? 0 : e.SalPerPeriod(rec.act);
        row.mi = rec.mi;
        row.pelt = v.GetGridData(5, r, true);
        row.userSal = rec.userSal;
        row.userPos = rec.userPos;
        t.rows.push_back(std::move(row));
    }
    return t;
}

base::TSheet BenchmarkSheet(const TBenchmarkExport& t) {
    using base::TSheetCell;
    base::TSheet sheet = base::SheetHead(t.profileLines, t.header);
    // The cells must stand in the order of the header set in ExportBenchmark: number, title, the
    // two salaries, index and the last text column. Salaries use the decimals captured with the
    // table, the index one decimal.
    for (const auto& r : t.rows)
        sheet.rows.push_back({TSheetCell::Number(r.row, 0), TSheetCell::Text(r.title),
                              base::FigureCell(r.sal, t.decimals),
                              base::FigureCell(r.act, t.decimals), base::FigureCell(r.mi, 1),
                              TSheetCell::Text(r.pelt)});
    return sheet;
}

std::string BenchmarkCsv(const TBenchmarkExport& t) {
    return base::SheetCsv(BenchmarkSheet(t));
}

std::string BenchmarkXlsx(const TBenchmarkExport& t) {
    return base::SheetXlsx(BenchmarkSheet(t), kBenchmarkSheetName);
}

} // namespace movra::views::benchmark
