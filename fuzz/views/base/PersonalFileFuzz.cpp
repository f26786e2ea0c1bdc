// The personal report file: any bytes decode to nothing or to eleven fields of at most 60
// bytes that encode back to a file decoding the same.
#include "views/base/TPersonalFile.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace vb = movra::views::base;
    const auto d = vb::DecodePersonalFile(std::span<const std::uint8_t>(data, size));
    if (!d)
        return 0;
    for (const auto& f : d->fields)
        if (f.size() > vb::kPersonalFieldCapacity)
            std::abort();
    const auto again = vb::DecodePersonalFile(vb::EncodePersonalFile(*d));
    if (!again || again->fields != d->fields)
        std::abort();
    return 0;
}
