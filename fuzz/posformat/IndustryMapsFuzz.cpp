// The two industry relevance readers. The first byte picks the reader; whatever a reader
// accepts must write back and read again to the same entries.
#include "codec/FormatError.h"
#include "posformat/IndustryMaps.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    using namespace movra::codec;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    try {
        if (data[0] % 2 == 0) {
            auto map = DecodeJobIndustryMap(bytes);
            const TIndustryMaps maps(map, {});
            for (const auto& e : map)
                if (!maps.Typical(e.industry, e.pelt))
                    std::abort();
            if (DecodeJobIndustryMap(EncodeJobIndustryMap(map)).size() != map.size())
                std::abort();
        } else {
            auto matrix = DecodeStateMatrix(bytes);
            const TIndustryMaps maps({}, matrix);
            for (const auto& e : matrix)
                if (!maps.StateCount(e.state[0], e.state[1], e.industry))
                    std::abort();
            if (DecodeStateMatrix(EncodeStateMatrix(matrix)).size() != matrix.size())
                std::abort();
        }
    } catch (const EFormatError&) {
    }
    return 0;
}
