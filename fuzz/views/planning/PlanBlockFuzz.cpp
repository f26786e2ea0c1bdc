// Block 9 of the profile file: any bytes, in either layout (the first byte picks it), read to a
// tree or to a named error; a tree read is at most 9,999 records and writes back to bytes that
// read to the same tree.
#include "views/planning/TSPDepartments.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace pl = movra::views::planning;
    if (size == 0)
        return 0;
    const std::int32_t version = data[0] & 1 ? pl::kPlanTreeVersion : pl::kPlanTreeVersion - 1;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::size_t consumed = 0;
    try {
        pl::TPlanBlockRead read = pl::ReadPlanBlock(bytes, version, consumed);
        if (consumed > bytes.size() || read.root.TotalEmps() > pl::kMaxPlanRecords)
            std::abort();
        const auto written = pl::WritePlanBlock(read.root);
        std::size_t again = 0;
        pl::TPlanBlockRead back = pl::ReadPlanBlock(written, pl::kPlanTreeVersion, again);
        if (again != written.size() || pl::WritePlanBlock(back.root) != written)
            std::abort();
    } catch (const pl::EPlanBlockError&) {
    }
    return 0;
}
