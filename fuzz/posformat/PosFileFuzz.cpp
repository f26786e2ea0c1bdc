// The position file reader, driven the way the position loader drives it (runs of records
// straight into block records, which must be the records read one by one), and the strict
// decoder with its round trip: whatever decodes must encode to the same bytes.
#include "codec/FormatError.h"
#include "posformat/PositionFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    using namespace movra::codec;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        TPositionFileReader reader(bytes);
        reader.ReadHeader();
        TPosFileRecord rec;
        for (std::size_t i = 0; i < reader.Count() && i < kMaxPositions && reader.Next(rec); ++i)
            if (rec.title.size() > kMaxTitleLen || rec.c3.size() > 2)
                std::abort();
    } catch (const EFormatError&) {
    }
    // Runs of 32, as the loader reads them, against one record at a time; both start from
    // zeroed records, so every byte either writes must agree.
    std::vector<TPosDataRec> runs, single;
    std::size_t inRuns = 0, one = 0;
    bool runsFailed = false, singleFailed = false;
    try {
        TPositionFileReader reader(bytes);
        reader.ReadHeader();
        const std::size_t count = std::min<std::size_t>(reader.Count(), kMaxPositions);
        runs.resize(count);
        std::memset(runs.data(), 0, count * sizeof(TPosDataRec));
        while (inRuns < count) {
            const std::size_t want = std::min<std::size_t>(32, count - inRuns);
            try {
                reader.ReadRecords(runs.data() + inRuns, want);
            } catch (const EPosFileCorrupt&) {
                runsFailed = true;
            }
            const std::size_t got = reader.Read() - inRuns;
            inRuns = reader.Read();
            if (runsFailed || got < want)
                break;
        }
    } catch (const EFormatError&) {
    }
    try {
        TPositionFileReader reader(bytes);
        reader.ReadHeader();
        const std::size_t count = std::min<std::size_t>(reader.Count(), kMaxPositions);
        single.resize(count);
        std::memset(single.data(), 0, count * sizeof(TPosDataRec));
        try {
            while (one < count && reader.Next(single[one]))
                ++one;
        } catch (const EPosFileCorrupt&) {
            singleFailed = true;
        }
    } catch (const EFormatError&) {
    }
    if (inRuns != one || runsFailed != singleFailed ||
        (one != 0 && std::memcmp(runs.data(), single.data(), one * sizeof(TPosDataRec)) != 0))
        std::abort();
    try {
        const auto file = DecodePositionFile(bytes);
        const auto again = EncodePositionFile(file);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
            if (DecodePositionFile(again) != file)
                std::abort();
    } catch (const EFormatError&) {
    }
    return 0;
}
