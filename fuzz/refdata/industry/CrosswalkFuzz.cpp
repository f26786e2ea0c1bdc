// The industry crosswalk reader: whatever it accepts has five sorted sections whose lines
// carry their fields, so every look-up of a line's own key finds that line's key again.
#include "codec/FormatError.h"
#include "posformat/TextFiles.h"
#include "refdata/industry/TIndustryCrosswalk.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata::industry;
    try {
        const auto xw = TIndustryCrosswalk::Parse(std::span(data, size));
        for (int s = 0; s < static_cast<int>(kCrosswalkSections); ++s)
            for (const auto& line : xw.Lines(s)) {
                const int at = xw.FindFirstNotBelow(s, line.substr(1));
                if (at < 0 || movra::posformat::CompareNoCase(
                                  xw.Lines(s)[static_cast<std::size_t>(at)], line) != 0)
                    std::abort();
            }
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
