// The engine's release files: the first byte picks the reader (even: movrawin.geo, odd:
// MovraWin.int); the rest is the file. Whatever decodes writes back to the same bytes, and
// every record is found again by its key.
#include "engine/GeoDiffFile.h"
#include "engine/IntlPosFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::engine;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            const auto recs = DecodeGeoDiffFile(file);
            const auto bytes = EncodeGeoDiffFile(recs);
            if (!std::equal(bytes.begin(), bytes.end(), file.begin(), file.end()))
                std::abort();
            for (const auto& r : recs)
                if (FindGeoDiff(recs, r.cityCode, r.socGroup) != &r)
                    std::abort();
        } else {
            const auto recs = DecodeIntlPosFile(file);
            const auto bytes = EncodeIntlPosFile(recs);
            if (!std::equal(bytes.begin(), bytes.end(), file.begin(), file.end()))
                std::abort();
            for (const auto& r : recs) {
                if (FindIntlPosRec(recs, r.key) != &r)
                    std::abort();
                for (const auto& e : r.entries)
                    if (e.country != 0 && IntlEntryIndex(r, e.country) < 1)
                        std::abort();
            }
        }
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
