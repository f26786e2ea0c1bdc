// Feeds arbitrary bytes to the version-note reader as if they were a program file.

#include "base/FileVersion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    movra::base::TFixedFileInfo info;
    movra::base::ReadVersionNote(
        [&](std::uint64_t offset, void* buffer, std::size_t count) {
            if (offset > size || count > size - offset)
                return false;
            std::memcpy(buffer, data + offset, count);
            return true;
        },
        size, info);
    return 0;
}
