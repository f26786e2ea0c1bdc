// The release manifest's text: written and read back, and every way a text can fail, with the
// line it fails on.
#include "codec/ReleaseManifest.h"

#include "codec/FormatError.h"

#include <gtest/gtest.h>

namespace movra::codec {
namespace {

// The three entries sit at the edges of the format: a size of 0, a path with blanks in it, and
// 18446744073709551615, which is 2^64 - 1 and the largest size 64 bits hold.
std::vector<TManifestEntry> Sample() {
    auto sum = [](const char* s) {
        return Sha256(
            {reinterpret_cast<const std::uint8_t*>(s), std::char_traits<char>::length(s)});
    };
    return {{"MOVRA.CNT", 44, sum("counter")},
            {"tq/zipdata.dat", 0, sum("")},
            {"A file with blanks.txt", 18446744073709551615u, sum("big")}};
}

TEST(ReleaseManifest, WrittenTextReadsBack) {
    const auto entries = Sample();
    const std::string text = FormatReleaseManifest(entries);
    // Reading back alone would still pass if writer and reader changed together, so the layout
    // itself is pinned here: header line, digest, size, path, one blank between the fields.
    EXPECT_TRUE(
        text.starts_with("quintrel-manifest 1\n" + Sha256Hex(entries[0].sum) + " 44 MOVRA.CNT\n"))
        << text;
    EXPECT_EQ(ParseReleaseManifest(text), entries);
    // A header with nothing after it is a valid manifest of no entries, not a damaged one.
    EXPECT_TRUE(ParseReleaseManifest("quintrel-manifest 1\n").empty());
}

TEST(ReleaseManifest, WriterRefusesPathsTheReaderWould) {
    for (const std::string& path : std::vector<std::string>{
             "", "/etc/passwd", "../up", "a/../b", "a//b", "./a", "a/", "back\\slash", " lead",
             "trail ", "tab\there", "caf\xc3\xa9", std::string(1025, 'x')}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(IsManifestPath(path));
        // Digest and size are acceptable here, so the path alone causes the refusal.
        EXPECT_THROW(FormatReleaseManifest({{path, 1, {}}}), std::invalid_argument);
    }
    EXPECT_TRUE(IsManifestPath(std::string(1024, 'x')));
    // Each path is valid by itself; they clash because paths that differ only in case count as the
    // same one.
    EXPECT_THROW(FormatReleaseManifest({{"MOVRA.CNT", 1, {}}, {"movra.cnt", 1, {}}}),
                 std::invalid_argument);
}

TEST(ReleaseManifest, DamagedTextNamesTheLine) {
    const std::string header = "quintrel-manifest 1\n";
    const std::string hex = Sha256Hex({});
    struct TCase {
        std::string text;
        std::string message;
    };
    const std::vector<TCase> cases = {
        {"", "line 1: not \"quintrel-manifest 1\""},
        {"quintrel-manifest 2\n", "line 1: not \"quintrel-manifest 1\""},
        {"quintrel-manifest 1", "line 1: the line has no line end"},
        {header + hex + " 1 A\n" + hex + " 2 B", "line 3: the line has no line end"},
        {header + "\n", "line 2: not a digest, a size and a path"},
        {header + hex + " 12\n", "line 2: not a digest, a size and a path"},
        {header + hex.substr(1) + " 1 A\n", "line 2: the digest is not 64 lowercase"},
        {header + "X" + hex.substr(1) + " 1 A\n", "line 2: the digest is not 64 lowercase"},
        {header + hex + "  1 A\n", "line 2: the size is not a whole number of bytes"},
        {header + hex + " 01 A\n", "line 2: the size is not a whole number of bytes"},
        {header + hex + " -1 A\n", "line 2: the size is not a whole number of bytes"},
        {header + hex + " 18446744073709551616 A\n",
         "line 2: the size is not a whole number of bytes"},
        {header + hex + " 1 ../A\n", "line 2: the path is not a path within the release"},
        {header + hex + " 1 A\r\n", "line 2: the path is not a path within the release"},
        {header + hex + " 1 A\n" + hex + " 1 a\n", "line 3: a is listed twice"},
        {header + std::string(kReleaseManifestMostBytes, 'x'), "too large for a manifest"},
    };
    for (const auto& c : cases) {
        // The oversized case would otherwise print its whole text in the trace.
        SCOPED_TRACE(c.text.substr(0, 100));
        try {
            ParseReleaseManifest(c.text);
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EFormatError& e) {
            const std::string what = e.what();
            EXPECT_TRUE(what.starts_with("MANIFEST.sha256: ")) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

} // namespace
} // namespace movra::codec
