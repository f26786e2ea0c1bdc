#pragma once
// The arguments of `movra price` and `movra areas`: the options as the help text gives them,
// read into what the command runs with. Wrong usage (an unknown option, a missing or malformed
// value) raises TUsageError with the text shown to the user; nothing is read from disk here.

#include "cli/PricingSession.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace movra::cli {

struct TUsageError {
    std::string text;
};

// One position asked for: by title or by id; `where` names the batch row it came from
// ("row 3 of FILE"), empty for one given on the command line.
struct TRequest {
    std::variant<std::string, std::uint16_t> what;
    std::string where;
};

struct TPriceArguments {
    TPricingOptions options;        // dataFolder: the default unless --data
    std::vector<TRequest> requests; // --position and --id, in the order given
    std::vector<std::string> csvFiles;
    std::string format = "table"; // table, csv or json
};

// `args` follow the command word; `dataFolder` is the folder used without --data.
TPriceArguments ParsePriceArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder);

struct TAreasArguments {
    std::filesystem::path dataFolder;
    std::string text; // empty: every area
};

TAreasArguments ParseAreasArguments(const std::vector<std::string>& args,
                                    const std::filesystem::path& dataFolder);

} // namespace movra::cli
