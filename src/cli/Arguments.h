#pragma once
// The arguments of movra's commands: the options as the help text gives them, read into what
// each command runs with. Wrong usage (an unknown option, a missing or malformed value) raises
// TUsageError with the text shown to the user; nothing is read from disk here.

#include "cli/PriceRun.h"
#include "cli/PricingSession.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace movra::cli {

struct TUsageError {
    std::string text;
};

// The value of `option` as a number, or as a whole number that fits an int (a fraction, an
// infinity, NaN or a number far out of range is wrong usage, never a value cut down).
double NumberArg(const std::string& option, const std::string& text);
int WholeNumberArg(const std::string& option, const std::string& text);

// Reads the profile option at args[i] (with its value, moving i past it) into `options`:
// --profile, --averages, --hybrids, --area, --industry, --naics/--nace/--ntee, --size, --plan-date,
// --median, --mean, --pay-period, --low-pct, --high-pct, --data. False when args[i] is none
// of them.
bool ReadProfileOption(const std::vector<std::string>& args, std::size_t& i,
                       TPricingOptions& options);

// The output options of the commands that print a tab's rows: --format table|csv|json|xlsx and
// --out FILE. True when args[i] is one of them (i is then on its value).
bool ReadOutputOption(const std::vector<std::string>& args, std::size_t& i, std::string& format,
                      std::optional<std::string>& outFile);
// Usage errors shared by the pricing commands once their options are read: the industry given
// more than once; an XLSX workbook meant for a terminal.
void CheckIndustryGivenOnce(const TPricingOptions& options);
void CheckWorkbookTarget(const std::string& format, bool outFileGiven);

struct TPriceArguments {
    TPricingOptions options;             // dataFolder: the default unless --data
    std::vector<TPriceRequest> requests; // --position and --id, in the order given
    std::vector<std::string> csvFiles;
    std::string format = "table"; // table, csv or json
};

// `args` follow the command word; `dataFolder` is the folder used without --data.
TPriceArguments ParsePriceArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder);

struct TAreasArguments {
    std::filesystem::path dataFolder;
    std::string text;                  // empty: every area
    std::optional<std::string> zip;    // --zip CODE
    std::optional<std::string> near;   // --near AREA
    std::optional<double> radiusMiles; // --radius, in miles
};

TAreasArguments ParseAreasArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder);

// `movra plan`: the salary planning sheet of a profile file.
struct TPlanArguments {
    TPricingOptions options;      // --profile is required
    std::string format = "table"; // table, csv, json or xlsx
    std::optional<std::string> outFile;
    std::optional<std::filesystem::path> gradesFolder; // --grades DIR: its ZuPayGrades.dat
    std::optional<std::string> gradeTable;             // --grade-table TITLE: the current table
    bool marketIndex = false;                          // --market-index
    bool flaggedOnly = false;                          // --flagged
};

TPlanArguments ParsePlanArguments(const std::vector<std::string>& args,
                                  const std::filesystem::path& dataFolder);

// `movra grades`: the pay grade tables, or an import into them.
struct TGradesArguments {
    std::optional<std::filesystem::path> gradesFolder; // --grades DIR (default: the user's)
    std::optional<std::string> table;                  // --table TITLE: only this one
    std::optional<std::filesystem::path> importFile;   // --import FILE
    std::string format = "table";                      // table, csv or json
};

TGradesArguments ParseGradesArguments(const std::vector<std::string>& args);

} // namespace movra::cli
