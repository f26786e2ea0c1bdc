// The description file reader over arbitrary stretch bytes: splitting never fails, and a
// decoded stretch written again decodes to the same paragraphs. The first four bytes choose a
// location to cut out of the rest, which must be refused cleanly when it lies outside.
#include "codec/FormatError.h"
#include "posformat/DescriptionFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    using namespace movra::codec;
    if (size < 4)
        return 0;
    const std::span<const std::uint8_t> file(data + 4, size - 4);
    TDesLocation at;
    at.seek = static_cast<std::int32_t>(data[0] | (data[1] << 8)) - 8;
    at.len = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
    // A refused location decodes the whole rest instead. The choice is made in one function
    // that returns either span: GCC 12 at -O3 lost the span kept across the catch.
    const auto locate = [&]() -> std::span<const std::uint8_t> {
        try {
            return DesStretchBytes(file, at);
        } catch (const EFormatError&) {
            return file;
        }
    };
    const std::span<const std::uint8_t> stretch = locate();
    const auto decoded = DecodeDesStretch(stretch);
    if (DecodeDesStretch(EncodeDesStretch(decoded)) != decoded)
        std::abort();
    return 0;
}
