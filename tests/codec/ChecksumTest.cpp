// The derived files' checksum: the published values of the function it is, and a change of any
// single bit, or of the length, noticed over a range long enough for every path of the code.
#include "codec/Checksum.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace movra::codec {
namespace {

std::uint64_t Of(std::string_view s) {
    return FastChecksum({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

TEST(FastChecksum, PublishedValues) {
    EXPECT_EQ(Of(""), 0xEF46DB3751D8E999ULL);
    EXPECT_EQ(Of("a"), 0xD24EC4F1A98C6E5BULL);
    EXPECT_EQ(Of("abc"), 0x44BC2CF5AD770999ULL);
}

TEST(FastChecksum, EverySingleBitFlipAndLengthChangeIsSeen) {
    // 32-byte stripes, then 8-, 4- and 1-byte tails: 77 bytes use them all.
    std::vector<std::uint8_t> bytes(77);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::uint64_t good = FastChecksum(bytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit) {
            auto bad = bytes;
            bad[i] ^= static_cast<std::uint8_t>(1 << bit);
            EXPECT_NE(FastChecksum(bad), good) << "byte " << i << " bit " << bit;
        }
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_NE(FastChecksum(longer), good);
    EXPECT_NE(FastChecksum(std::span(bytes).first(76)), good);
}

} // namespace
} // namespace movra::codec
