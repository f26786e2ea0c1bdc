// Instance socket frames and copy-data texts from another process.
#include "platform/LocalMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

using namespace movra::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    // Walk the input as a stream of frames, as the server does with one connection.
    while (!bytes.empty()) {
        const TFrameParse r = ParseFrame(bytes);
        if (r.status != TFrameParse::TStatus::Complete)
            break;
        const auto encoded = EncodeFrame(r.frame);
        if (r.used != encoded.size() || !std::equal(encoded.begin(), encoded.end(), bytes.begin()))
            std::abort();
        if (r.frame.kind == TFrameKind::CopyData) {
            const auto tab = KvrTabIndex(r.frame.data);
            if (tab && (*tab < 0 || *tab > 2))
                std::abort();
        }
        bytes = bytes.subspan(r.used);
    }
    const auto tab = KvrTabIndex(std::span(data, size));
    if (tab && (*tab < 0 || *tab > 2))
        std::abort();
    return 0;
}
