#pragma once
// The "Hybrid Jobs" table as it leaves the program (File > Save as CSV or XLSX): the lines that
// say what the figures are (the hybrid's name, the figures, the area, its currency, the planning
// date and the years of experience the components are priced at), the header and one line a
// component (its row, title, weight in percent, salary and weighted salary in the pay period),
// then the weighting total and the hybrid salary. A component in error or not offered in the
// area carries the grid's text instead of a salary; a hybrid that is not valid carries "Error
// In Hybrid" instead of its salary. Texts are UTF-8.

#include "views/base/TSheet.h"
#include "views/hybrid/THybridView.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace movra::views::hybrid {

struct THybridExportRow {
    int row = 0;
    std::string title;
    double weightPct = 0;
    // The salary in the pay period (0: none), or the grid's text when it shows no salary.
    double salary = 0;
    std::string salaryText;
    double weighted = 0;
};

struct THybridExport {
    std::vector<std::pair<std::string, std::string>> profileLines; // caption, value
    std::array<std::string, 5> header;
    std::vector<THybridExportRow> rows;
    double weightTotalPct = 0;
    std::optional<double> hybridSalary; // nullopt: the hybrid is not valid
    int decimals = 0;                   // of the salaries (2 for Hourly)
};

// The selected hybrid of the view as it stands (after Start or UpdateScreen); no rows without
// a selected hybrid.
THybridExport ExportHybrid(THybridView& view);

base::TSheet HybridSheet(const THybridExport& table);
std::string HybridCsv(const THybridExport& table);
std::string HybridXlsx(const THybridExport& table);

inline constexpr const char* kHybridSheetName = "Hybrid Jobs";

} // namespace movra::views::hybrid
