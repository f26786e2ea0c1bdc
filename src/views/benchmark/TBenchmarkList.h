#pragma once
// The Benchmark List's rows for the whole run: up to 9999 positions with their survey salary,
// the salary the organization pays and the market index. The rows live outside any view, so
// that they survive tab changes, and travel in every organization profile file as block 2.
//
// Block 2 of the profile file: rows 1 .. n (n the highest row with a title), each its 189-byte
// TTableDataRec, then one terminator record of 189 bytes whose title is the 18 characters
// "^^^~~~ENDBENCHMARK" and whose other bytes are 0. Figures are annual, in the area's currency.

#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"
#include "session/TRunContext.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace movra::engine {
class TJobRemap;
}

namespace movra::views::benchmark {

using engine::TAllPosDataRec;

#pragma pack(push, 1)
struct TTableDataRec {
    TAllPosDataRec data;  // the position; its title is the row's title (empty: an empty row)
    float sal;            // survey salary, annual
    float act;            // actual / present salary, annual
    float mi;             // market index
    std::uint8_t user;    // frozen: not recomputed
    std::uint8_t userSal; // the survey salary was typed by the user
    std::uint8_t userPos; // the title was typed and is not a known position
};
#pragma pack(pop)
static_assert(sizeof(TTableDataRec) == 189);
static_assert(offsetof(TTableDataRec, sal) == 174);
static_assert(offsetof(TTableDataRec, act) == 178);
static_assert(offsetof(TTableDataRec, mi) == 182);
static_assert(offsetof(TTableDataRec, user) == 186);
static_assert(offsetof(TTableDataRec, userSal) == 187);
static_assert(offsetof(TTableDataRec, userPos) == 188);

inline constexpr int kBenchmarkCapacity = 9999;
inline constexpr std::size_t kBenchmarkRecSize = sizeof(TTableDataRec);
inline constexpr int kBenchmarkBlockOrder = 2;
inline constexpr const char* kEndBenchmark = "^^^~~~ENDBENCHMARK";
// Files older than this have a row record of another size.
inline constexpr std::int32_t kFirstBenchmarkVersion = 6592647;
inline constexpr const char* kOldBenchmarkSize = "Old Benchmark size <> new benchmark data size";

inline bool Titled(const TTableDataRec& r) {
    return r.data.name.len > 0;
}

// The bytes of block 2 for `rows` (row 1 first; trailing empty rows are not written).
std::vector<std::uint8_t> EncodeBenchmarkBlock(const std::vector<TTableDataRec>& rows);

// What reading block 2 found.
struct TBenchmarkRead {
    std::vector<TTableDataRec> rows; // at most 9999
    bool terminated = false;         // the terminator was read
    std::size_t bytesRead = 0;       // of the block, terminator included
    std::string error;               // empty when the block is sound
};
// Reads block 2 through `read` (which gives up to n bytes and returns how many it gave): 189-
// byte records until the terminator or until 10,000 records were read; the first 9999 kept.
// A record whose title length is above 70 or whose figures are not finite numbers, and a block
// that ends without its terminator, are damaged: `error` says so and names the record; the
// records before it are kept.
TBenchmarkRead
ReadBenchmarkBlock(const std::function<std::size_t(std::uint8_t*, std::size_t)>& read);
TBenchmarkRead DecodeBenchmarkBlock(std::span<const std::uint8_t> bytes);

// The message of a damaged block 2 (the rest of the profile still loads).
std::string DamagedBlockText(const std::string& detail);

class TBenchmarkList {
public:
    TBenchmarkList() : rows(kBenchmarkCapacity) {}
    std::vector<TTableDataRec> rows; // rows 1..9999 at 0..9998
    // The row remembered as current for the screen (grid positions keep it too).
    int LastRowWithData() const;
    void Clear();

    // After a load: every title passed through the remap, then every titled row that is not
    // frozen looked up by exact title: found, its id and full record are reloaded (figures and
    // marks kept); not found, it is frozen.
    void RefindPositions(session::TRunContext& run, const engine::TJobRemap* remap);

    // Registers block 2 with the profile. A damaged block shows DamagedBlockText in `messages`
    // and keeps the rows read before the damage; the rest of the profile loads (when the
    // block ends without its terminator, the blocks after it are read from where it began). A
    // failed load leaves the table empty; converting a file older than 6,592,647 stops with
    // "Old Benchmark size <> new benchmark data size". `saved` is called after every save
    // (the open view refreshes its snapshot); may be empty.
    void AddProfileBlock(session::TRunContext& run, const engine::TJobRemap* remap,
                         platform::TMessages& messages, std::function<void()> saved = {});
};

} // namespace movra::views::benchmark
