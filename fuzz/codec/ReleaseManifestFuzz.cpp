// The release manifest reader: any bytes give a format error or entries that are all valid
// paths, unique without regard to case, and that the writer turns back into the same text.
#include "codec/FormatError.h"
#include "codec/ReleaseManifest.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::codec;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TManifestEntry> entries;
    try {
        entries = ParseReleaseManifest(text);
    } catch (const EFormatError&) {
        return 0;
    }
    for (const auto& e : entries)
        if (!IsManifestPath(e.path))
            std::abort();
    // Throws (and so fails) for a path or a repeat the reader should not have let through.
    if (FormatReleaseManifest(entries) != text)
        std::abort();
    return 0;
}
