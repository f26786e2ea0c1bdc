#pragma once
// The Benchmark List as it leaves the program: the profile lines that say what the figures are,
// the header and one line a titled row (title, survey salary, actual salary, market index, Pelt
// code), figures as numbers in the pay period. The CSV file, the XLSX workbook and `movra
// benchmark` print it. Texts are UTF-8.

#include "views/base/TSheet.h"
#include "views/benchmark/TBenchmarkView.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace movra::views::benchmark {

struct TBenchmarkExportRow {
    int row = 0; // the row's number in the list
    std::string title;
    double sal = 0, act = 0, mi = 0; // salaries in the pay period; 0 for none
    std::string pelt;
    bool userSal = false, userPos = false;
};

struct TBenchmarkExport {
    std::vector<std::pair<std::string, std::string>> profileLines; // caption, value
    std::array<std::string, 6> header;
    std::vector<TBenchmarkExportRow> rows;
    int decimals = 0; // of the salaries (2 for Hourly)
};

// The list of the view as it stands (after Start or UpdateScreen).
TBenchmarkExport ExportBenchmark(TBenchmarkView& view);

// The rows of both files: the profile lines, an empty row, the header, the rows.
base::TSheet BenchmarkSheet(const TBenchmarkExport& table);
std::string BenchmarkCsv(const TBenchmarkExport& table);
std::string BenchmarkXlsx(const TBenchmarkExport& table);

inline constexpr const char* kBenchmarkSheetName = "Benchmark List";

} // namespace movra::views::benchmark
