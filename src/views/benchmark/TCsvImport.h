#pragma once
// The Benchmark List's CSV import without its questions and boxes, in two steps:
// - Fill: the file's lines matched to positions and the rows filled (title, id and actual
//   salary), in one pass over the text with the titles hashed once; nothing is read from the
//   salary file;
// - CompleteRecords: each filled row's salary record read (once per position) in place of its
//   title and id, as the row must have it before it is priced.
// A position whose salary file has no survey data is not taken and its line is listed:
// CompleteRecords names such positions, and Fill run again passes over their lines, so that
// the following lines take their rows (the rows and lines are those of reading each record
// while matching). TBenchmarkView::ImportCsv asks its questions, runs the steps, prices the rows
// and shows what was not taken.

#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/TBenchmarkList.h"
#include "views/benchmark/TTitleIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace movra::session {
class TRunContext;
}

namespace movra::views::benchmark {

// What one Fill did.
struct TImportFill {
    int imported = 0;
    int next = 0; // the row after the last one filled (1-based)
    // The lines not taken, in the order of the file; the capacity's line comes last.
    std::vector<std::string> notFound;
    bool capacityReached = false;
    int capacityLine = 0; // the lines read when the capacity was reached
};

class TCsvImport {
public:
    // `run` gives the positions, their countries and the salary records; `text` (Windows-1252,
    // see CsvTextView) must outlive the import, and so must `titles`, the index the caller
    // keeps between imports (brought up to date with the block by the first Fill).
    TCsvImport(session::TRunContext& run, std::string_view text, TTitleIndex& titles);

    // The header: the first record that is not blank; titleCol < 0 when it names no title
    // column.
    const TCsvHeader& Header() const { return header_; }

    // Reads the lines after the header into rows first, first + 1, ... (1-based) of `rows`
    // while rows remain; rows before `first` and after the last filled are not touched.
    TImportFill Fill(std::vector<TTableDataRec>& rows, int first);
    // Reads the salary records of the rows [first, fill.next) of `rows` (after Fill). False
    // when some position has no survey data: it is remembered, and Fill must run again. The
    // salary file's errors pass to the caller (see engine::BuildAllPosDataRec).
    bool CompleteRecords(std::vector<TTableDataRec>& rows, int first, const TImportFill& fill);
    // The line that tells where the capacity stopped the import, once the records are read.
    static std::string CapacityLine(const std::vector<TTableDataRec>& rows, int first,
                                    const TImportFill& fill);

private:
    session::TRunContext& run_;
    TCsvRecordScanner body_{{}}; // positioned after the header
    TCsvHeader header_;
    TTitleIndex& titles_;
    bool indexed_ = false;
    // Per place of the block: 0 not asked yet, 1 offered in the profile's country, 2 not.
    std::vector<std::uint8_t> offered_;
    std::unordered_set<std::uint16_t> noData_;
    std::unordered_map<std::uint16_t, engine::TAllPosDataRec> built_;
    // The records read ahead of the one being taken, so that the index's memory reads
    // overlap (each with the buffer its title may be unquoted into), in a ring.
    struct TAhead {
        TCsvRecordView record;
        std::string_view line;
        TTitleIndex::TProbe probe;
        bool lookUp = false;
        std::string titleBuffer;
    };
    static constexpr std::size_t kScanAhead = 24, kEntryAhead = 12, kRecordAhead = 4;
    static constexpr std::size_t kAhead = 32; // more than kScanAhead
    std::vector<TAhead> ahead_ = std::vector<TAhead>(kAhead);
    std::string salaryBuffer_;
};

} // namespace movra::views::benchmark
