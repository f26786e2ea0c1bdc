// Block 8 of the profile file, the individual position's title: any bytes decode to nothing
// or to a title of at most 70 bytes that encodes back to the same block.
#include "views/experience/TIndividualPosition.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace ex = movra::views::experience;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto title = ex::DecodeIndivBlock(bytes);
    if (!title)
        return 0;
    if (title->size() > 70)
        std::abort();
    const auto again = ex::EncodeIndivBlock(*title);
    if (ex::DecodeIndivBlock(again) != title)
        std::abort();
    return 0;
}
