// The small readers of the position data: counter file, international word list and
// industry crosswalk. The first byte picks the reader.
#include "codec/FormatError.h"
#include "posformat/CounterFile.h"
#include "posformat/TextFiles.h"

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
        switch (data[0] % 3) {
        case 0:
            if (auto rec = DecodeCounterFile(bytes);
                rec && DecodeCounterFile(EncodeCounterFile(*rec)) != rec)
                std::abort();
            break;
        case 1:
            ParseInternationalWords(bytes);
            DecodeInternationalWords(bytes);
            break;
        default:
            DecodeIndustriesFile(bytes);
            break;
        }
    } catch (const EFormatError&) {
    }
    return 0;
}
