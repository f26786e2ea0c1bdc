// Block 2 of the profile file, the Benchmark List: any bytes read to at most 9999 rows within
// the bytes given, damage or the end mark stopping the read; the rows read write back to a
// block that reads to the same rows.
#include "views/benchmark/TBenchmarkList.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace bm = movra::views::benchmark;
    const bm::TBenchmarkRead r = bm::DecodeBenchmarkBlock(std::span(data, size));
    if (r.rows.size() > bm::kBenchmarkCapacity || r.bytesRead > size)
        std::abort();
    if (r.terminated != r.error.empty())
        std::abort();
    for (const bm::TTableDataRec& row : r.rows) {
        const float sal = row.sal, act = row.act, mi = row.mi;
        if (row.data.name.len > 70 || !std::isfinite(sal) || !std::isfinite(act) ||
            !std::isfinite(mi))
            std::abort();
    }
    const auto again = bm::DecodeBenchmarkBlock(bm::EncodeBenchmarkBlock(r.rows));
    if (!again.terminated || again.rows.size() > r.rows.size())
        std::abort();
    for (std::size_t i = 0; i < again.rows.size(); ++i)
        if (std::memcmp(&again.rows[i], &r.rows[i], sizeof(bm::TTableDataRec)) != 0)
            std::abort();
    return 0;
}
