// Instance socket frames and copy-data texts from another process.
#include "platform/LocalMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

using namespace movra::platform;

namespace {

// The frames a connection delivers when its bytes arrive in pieces, the size of each piece
// taken from the bytes themselves (1..16).
std::vector<TFrame> ReadInPieces(std::span<const std::uint8_t> bytes) {
    TFrameReader reader;
    std::vector<TFrame> frames;
    while (!bytes.empty() && !reader.Ended()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1 + bytes[0] % 16);
        const auto got = reader.Add(bytes.first(piece));
        frames.insert(frames.end(), got.begin(), got.end());
        bytes = bytes.subspan(piece);
    }
    return frames;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    // Walk the input as a stream of frames, as the server does with one connection.
    std::vector<TFrame> walked;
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
        walked.push_back(r.frame);
        bytes = bytes.subspan(r.used);
    }
    // However the bytes are cut, a connection yields the same frames (within its byte limit).
    if (size <= kMaxConnectionBytes && ReadInPieces(std::span(data, size)) != walked)
        std::abort();
    const auto tab = KvrTabIndex(std::span(data, size));
    if (tab && (*tab < 0 || *tab > 2))
        std::abort();
    return 0;
}
