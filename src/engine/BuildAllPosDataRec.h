#pragma once
// BuildAllPosDataRec: one position's salary record (TAllPosDataRec), the salary engine's input,
// assembled from the position record the position library holds and the position's record in
// the salary file "MovraWin.PDT" of the data folder.

#include "posformat/PosRecords.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace movra::platform {
class TMessages;
}
namespace movra::base {
class TMyFileStream;
}
namespace movra::posformat {
struct TSalaryRecord;
}

namespace movra::engine {

using posformat::TAllPosDataRec;
using posformat::TPosDataRec;

inline constexpr const char* kSalaryDataError = "Error reading salary data.";
inline constexpr const char* kSolveErrorPrefix = "Error solving equations for ";
inline constexpr const char* kNoDataMessage =
    "Data is not presented by Tolvane for this position/job family. It is included because "
    "the U.S. Department of Labor includes this job or job family in the Occupational "
    "Employment Survey for which Tolvane publishes a consensus hardcopy summary in the U.S. "
    "National Occupational Employment Salary Survey Reference.";

// The salary file of a run whose release does not change under it (the run context checks the
// release once at start): found and opened on first use and kept open, so that a list of
// positions costs one seek and read a record instead of a folder search and an open each.
// A failed open is not kept: the next record tries again and raises the same error.
class TSalaryFileReader {
public:
    explicit TSalaryFileReader(std::filesystem::path folder);
    ~TSalaryFileReader();
    TSalaryFileReader(const TSalaryFileReader&) = delete;
    TSalaryFileReader& operator=(const TSalaryFileReader&) = delete;
    // The record of position `id`; the stream errors of base::TMyFileStream as for a fresh open.
    posformat::TSalaryRecord Read(std::uint16_t id);

private:
    std::filesystem::path folder_;
    std::unique_ptr<base::TMyFileStream> stream_;
    static constexpr std::size_t kBlockRecords = 512;
    std::vector<std::vector<std::uint8_t>> blocks_; // the blocks read so far, as first read
    std::mutex mutex_;
};

// Where the builder finds its inputs. The main program wires these to the position library
// (PosRecFromPosId) and the hybrid jobs; tests and batch callers wire their own.
struct TPosDataSources {
    // The position record of an id.
    std::function<TPosDataRec(std::uint16_t id)> positionOfId;
    // The salary record of a hybrid job by its name (Windows-1252); false when there is none.
    std::function<bool(std::string_view name, TAllPosDataRec& rec)> hybridOfName;
    // Folder of "MovraWin.PDT" (found without regard to case).
    std::filesystem::path dataFolder;
    // The salary file kept open for the run; empty: the file is found and opened for each
    // record (callers whose folder may change between records).
    std::shared_ptr<TSalaryFileReader> salaryFile;
};

enum class TBuildResult {
    Built,
    NoData, // the salary file carries no survey data for the position (Salaries[2] is 0)
};

// Builds the record of position `id` into `rec`; the result tells whether the position has
// survey data, and nothing is shown. Failures raise:
//  - EMyException "Error reading salary data." when the salary record's Pelt code differs from
//    the position's, the id is 0, or a hybrid job has no record;
//  - the stream errors of base::TMyFileStream when the salary file cannot be opened or is
//    too short for the record;
//  - EMyException "Error solving equations for <name>" when the equation cannot be fitted.
// `rec` is only written when the result is Built.
TBuildResult BuildAllPosDataRec(const TPosDataSources& sources, std::uint16_t id,
                                TAllPosDataRec& rec);
// The same for a caller that tells the user: a position without survey data shows the
// information box kNoDataMessage through `messages`.
TBuildResult BuildAllPosDataRec(const TPosDataSources& sources, std::uint16_t id,
                                TAllPosDataRec& rec, platform::TMessages& messages);

// The position's equation y = coef1 x^2 + coef2 x + cnst through (x_k, log10(Salaries[k] /
// 1000)), k = 1..3, with x = 1, xAxis, 2 xAxis for an xAxis below 91 (1, 2, 3 when xAxis is 1)
// and 1, 2, 3 otherwise; Gaussian elimination with row exchange, a pivot of magnitude 1e-15 or
// less counting as zero. False when the points do not determine a quadratic (equal x values,
// a salary of 0 or below).
struct TPosEquation {
    double coef1 = 0, coef2 = 0, cnst = 0;
};
bool FitPosEquation(std::int8_t xAxis, const std::int32_t (&salaries)[5], TPosEquation& eq);

} // namespace movra::engine
