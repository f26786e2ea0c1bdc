// The Pelt code browser's outline files: the first 1965 bytes are the index, the rest the
// outline. Whatever decodes survives a round trip through the writer.
#include "codec/FormatError.h"
#include "posformat/PeltOutline.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::posformat;
    const std::size_t split = std::min(size, kDotIndexSize);
    try {
        const auto nodes =
            DecodeDotFiles(std::span(data + split, size - split), std::span(data, split));
        std::vector<TDotNode> plain = nodes;
        // The writer takes what the reader gives, except texts holding a line break.
        for (auto& n : plain)
            if (n.text.find_first_of("\r\n") != std::string::npos)
                return 0;
        if (DecodeDotFiles(EncodeDotOutline(plain), EncodeDotIndex(plain)) != nodes)
            std::abort();
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
