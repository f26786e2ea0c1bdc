// RTF bytes through the reader: a document or ERtfError, never a crash or runaway. The
// document's texts must be valid UTF-8 whatever the input held.

#include "rtf/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace movra::rtf;

namespace {

// Walks one sequence at a time: the lead byte gives the length, then the bytes after it must be
// continuations. Empty text passes.
bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits choose the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte such as 0x80 gets 0.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // Must precede the loop below, which reads up to s[i + n - 1]; a length of 0 would also
        // leave i standing still.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

void Check(const TParagraph& p) {
    // A trap, unlike an exception, cannot end up in the caller's ERtfError handler.
    for (const auto& r : p.runs)
        if (!ValidUtf8(r.text) || !ValidUtf8(r.format.font))
            __builtin_trap();
    if (!ValidUtf8(p.listText))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const TDocument doc = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
        for (const auto& block : doc.blocks) {
            if (const auto* p = std::get_if<TParagraph>(&block)) {
                Check(*p);
                continue;
            }
            // Whatever is not a paragraph must be a table here, since std::get throws otherwise.
            for (const auto& row : std::get<TTable>(block).rows)
                for (const auto& cell : row.cells)
                    for (const auto& p : cell.paragraphs)
                        Check(p);
        }
    } catch (const ERtfError&) {
    }
    return 0;
}
