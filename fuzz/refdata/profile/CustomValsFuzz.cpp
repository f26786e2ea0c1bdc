// Block 1 of the profile file, the custom table values: whatever decodes comes back byte for
// byte through the writer once its lists are cleaned, and every list ends at its first 0.
#include "codec/ByteCursor.h"
#include "codec/FormatError.h"
#include "refdata/profile/TCustomVals.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata::profile;
    try {
        movra::codec::TByteReader in(std::span(data, size), "fuzz.zul");
        const TCustomValsBlock b = DecodeCustomValsBlock(in);
        if (in.Offset() != kCustomValsBlockSize)
            std::abort();
        for (const TValsArray* list : {&b.assets, &b.revs, &b.emps, &b.years}) {
            bool ended = false;
            for (double v : *list) {
                if (ended && v != 0)
                    std::abort();
                if (v == 0)
                    ended = true;
                else if (!(std::isfinite(v) && v > 0))
                    std::abort();
            }
        }
        movra::codec::TByteWriter out;
        EncodeCustomValsBlock(b, out);
        movra::codec::TByteReader again(out.Data(), "again.zul");
        if (!(DecodeCustomValsBlock(again) == b) || !again.AtEnd())
            std::abort();
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
