// The hybrid-jobs file reader: any bytes read, and what is written from them reads back to
// the same written form (a second save changes nothing).
#include "posformat/HybridFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string once = EncodeHybridFile(DecodeHybridFile(bytes));
    if (EncodeHybridFile(DecodeHybridFile(once)) != once)
        std::abort();
    return 0;
}
