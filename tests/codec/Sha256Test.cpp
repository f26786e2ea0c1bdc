// SHA-256 against the published test vectors (FIPS 180-4 examples and the million "a"s), fed
// whole, in pieces and from files.
#include "codec/Sha256.h"

#include "MovraTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace movra::codec {
namespace {

// The span borrows the string's bytes. With a temporary, as in the calls below, it holds only
// until the end of the full expression, so it must not be stored.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct TVector {
    std::string message;
    const char* digest;
};

std::vector<TVector> Vectors() {
    // The 56-byte message matters for padding: 56 bytes, the marker byte and the 8-byte length
    // make 65, one more than a 64-byte block, so a second block is needed.
    return {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

TEST(Sha256, PublishedVectorsWholeInPiecesAndFromFiles) {
    test::TTempDir dir;
    for (const auto& v : Vectors()) {
        SCOPED_TRACE(v.message.size());
        EXPECT_EQ(Sha256Hex(Sha256(Bytes(v.message))), v.digest);

        TSha256Hasher pieces;
        // Since 7 does not divide 64, pieces straddle the block boundaries and the hasher must
        // carry bytes over. The empty message skips the loop, which tests Finish() with nothing
        // added.
        for (std::size_t at = 0; at < v.message.size(); at += 7)
            pieces.Add(Bytes(v.message.substr(at, 7)));
        EXPECT_EQ(Sha256Hex(pieces.Finish()), v.digest);

        dir.Write("message", v.message);
        const auto file = Sha256OfFile(dir.Path() / "message");
        ASSERT_TRUE(file);
        EXPECT_EQ(Sha256Hex(file->sum), v.digest);
        EXPECT_EQ(file->size, v.message.size());
    }
    EXPECT_FALSE(Sha256OfFile(dir.Path() / "missing"));
    EXPECT_FALSE(Sha256OfFile(dir.Path()));
}

TEST(Sha256, HexReadsBackAndRefusesAnythingElse) {
    const TSha256 sum = Sha256(Bytes("abc"));
    EXPECT_EQ(ParseSha256Hex(Sha256Hex(sum)), sum);
    const std::string good = Sha256Hex(sum);
    // The digest of "abc" begins with "ba", so "BA" changes only the case. The last three strings
    // keep the length of 64 and must fail on their characters.
    for (const std::string& bad : {std::string(), good.substr(1), good + "0", "BA" + good.substr(2),
                                   "g" + good.substr(1), " " + good.substr(1)})
        EXPECT_FALSE(ParseSha256Hex(bad)) << bad;
}

TEST(Sha256, OneDigestAHasher) {
    TSha256Hasher h;
    // Finishing without data is allowed; it is the use after it, adding or finishing again, that
    // raises.
    h.Finish();
    EXPECT_THROW(h.Add(Bytes("a")), std::logic_error);
    EXPECT_THROW(h.Finish(), std::logic_error);
}

} // namespace
} // namespace movra::codec
