#pragma once
// One `movra price` run once its options are read: the positions asked for, taken one at a
// time (the --position and --id options in their order, then each --csv file row by row),
// priced and printed as they come, so a batch of any length runs in the same memory. The
// output is a table, CSV or JSON; every error goes to standard error as it happens and, in
// JSON, into the answer's "errors" too, so the answer is one JSON document whatever failed.

#include "cli/PricingSession.h"
#include "cli/TitleList.h"

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace movra::cli {

struct TPriceRequest {
    std::variant<std::string, std::uint16_t> what; // title or id
    std::string where;                             // "row 3 of FILE" for batch rows
    std::string error;                             // a batch row that could not be read
};

class TPositionQueue {
public:
    // Opens every file at once; `Unopened` names the first one that cannot be opened.
    TPositionQueue(std::vector<TPriceRequest> given, const std::vector<std::string>& files);
    ~TPositionQueue();
    const std::optional<std::string>& Unopened() const { return unopened_; }

    // Whether nothing is to be priced (reads the files up to their first row).
    bool Empty();
    std::optional<TPriceRequest> Next();

private:
    struct TFile {
        std::string name;
        std::ifstream stream;
        std::unique_ptr<TTitleReader> reader;
    };
    std::vector<TPriceRequest> given_;
    std::size_t nextGiven_ = 0;
    std::vector<std::unique_ptr<TFile>> files_;
    std::size_t file_ = 0;
    std::optional<TPriceRequest> peeked_;
    std::optional<std::string> unopened_;
};

enum class TOutputFormat { Table, Csv, Json };

// Prices what the queue gives for the profile of `options`, the figures to `out` and the
// errors to `err`; the exit status (0 when every position was priced, 1 otherwise).
int PricePositions(const TPricingOptions& options, TPositionQueue& queue, TOutputFormat format,
                   std::ostream& out, std::ostream& err);

} // namespace movra::cli
