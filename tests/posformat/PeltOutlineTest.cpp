// The Pelt code browser's outline files: the codec's round trip, the damage the reader
// refuses, and the sample release's outline covering the Pelt groups its positions carry.
#include "posformat/PeltOutline.h"

#include "Release.h"
#include "SampleReleaseData.h"
#include "codec/FormatError.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace movra::posformat {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Fills up with blanks to the full size the reader demands, so a case needs to give only the
// entries it is about. The entries must not be longer than that size, since they are copied over
// bytes the vector already has.
std::vector<std::uint8_t> Index(std::string_view entries) {
    std::vector<std::uint8_t> out(kDotIndexSize, ' ');
    std::copy(entries.begin(), entries.end(), out.begin());
    return out;
}

TEST(PeltOutline, RoundTripAndBlankEntriesAfterTheNodes) {
    const std::vector<TDotNode> nodes = {
        {0, "Management", "???"}, {1, "200 Chief Executives", "200"}, {0, "Executives", "189"}};
    const auto index = EncodeDotIndex(nodes);
    ASSERT_EQ(index.size(), 1965u);
    // Three nodes of three digits each fill bytes 0 to 8, so byte 9 is the first blank one.
    EXPECT_EQ(index[9], ' ');
    EXPECT_EQ(DecodeDotFiles(EncodeDotOutline(nodes), index), nodes);
    // The writer refuses digits that are not three characters long and, in the next check, a first
    // node below level 0.
    EXPECT_THROW(EncodeDotOutline({{0, "A", "12"}}), std::invalid_argument);
    EXPECT_THROW(EncodeDotOutline({{1, "A", "123"}}), std::invalid_argument);
}

TEST(PeltOutline, DamagedFilesNameTheFileAndLine) {
    struct Case {
        std::string outline;
        std::vector<std::uint8_t> index;
        std::string message;
    };
    std::string tooMany;
    // The loop runs one past the entries: 1965 / 3 = 655 entries against 656 nodes.
    for (std::size_t i = 0; i <= kDotIndexEntries; ++i)
        tooMany += "n\r\n";
    const Case cases[] = {
        {"A\r\n", Bytes("123"), "MOVRADOT.IDX: 3 bytes where 1965 are expected"},
        {"\tA\r\n", Index("123"),
         "MOVRADOT.OUT, line 1: the first node is not at the top of the outline"},
        {"A\r\n\r\n\t\tB\r\n", Index("123456"),
         "MOVRADOT.OUT, line 3: the node lies more than one level below the node above it"},
        {"A\r\nB\r\n", Index("1234x6"),
         "MOVRADOT.IDX, entry 2: \"4x6\" is not three of the digits 0 to 9 and ?"},
        {"A\r\nB\r\n", Index("123"),
         "MOVRADOT.IDX, entry 2: \"   \" is not three of the digits 0 to 9 and ?"},
        {tooMany, Index(std::string(kDotIndexSize, '1')),
         "MOVRADOT.OUT, line 656: the outline has more nodes than the 655 entries of "
         "MOVRADOT.IDX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            DecodeDotFiles(Bytes(c.outline), c.index);
            ADD_FAILURE() << "no error";
        } catch (const codec::EFormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PeltOutline, SampleOutlineHasANodeForEveryPositionsGroup) {
    const auto& release = test::SampleReleaseData();
    std::set<std::string> groups;
    for (const auto& n : release.peltOutline)
        if (n.digits != "???")
            groups.insert(n.digits);
    for (const auto& p : release.positions.records) {
        if (p.dot > 0) {
            // Padding to nine digits keeps leading zeros in the group: 12345678 becomes 012345678
            // and belongs to 012, not 123.
            EXPECT_TRUE(groups.contains(fmt::format("{:09}", p.dot).substr(0, 3))) << p.dot;
        }
    }
    // The kit's dump reads its own files back.
    for (const char* name : {kDotOutlineFileName, kDotIndexFileName}) {
        const auto* kind = datakit::FindFileKind(name);
        ASSERT_NE(kind, nullptr);
        std::ostringstream out;
        kind->dump(kind->write(release), out);
        // This compares pointers, not text. It works because name was copied from one of the two
        // constants.
        EXPECT_NE(out.str().find(name == kDotIndexFileName ? "3,200" : "0,0,189 Executives"),
                  std::string::npos)
            << out.str().substr(0, 200);
    }
}

} // namespace
} // namespace movra::posformat
