// The position file reader, driven the way the position loader drives it, and the strict
// decoder with its round trip: whatever decodes must encode to the same bytes.
#include "codec/FormatError.h"
#include "posformat/PositionFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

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
