/*
 * Tests the stretches of paragraphs that make up the description file. The writer appends a
 * stretch and returns its seek and length; DesStretchBytes cuts that range out of the file again,
 * and DecodeDesStretch splits it at the separators, 0xFE after an overview and 0xFF after another
 * paragraph. Further tests cover the reader's limits and the input that is refused. The last one
 * follows the seek and length in the sample release's salary records into its description bytes.
 */
#include "posformat/DescriptionFile.h"

#include "Release.h"
#include "SampleModel.h"
#include "SampleReleaseData.h"
#include "TestFolder.h"
#include "codec/FormatError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace movra::posformat {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(DescriptionFile, WriterPlacesStretchesThatReadBack) {
    const TDesStretch a{{"Plans work", true}, {"Directs staff", false}, {"May train staff", false}};
    const TDesStretch b{{"Caf\xE9 cook", true}}; // Windows-1252 byte kept as it is
    TDescriptionFileWriter w;
    // Each paragraph takes its text plus one separator byte: 10+1, 13+1 and 15+1 make 41, so the
    // second stretch starts at byte 41, and its 9+1 bytes put the empty one at 51.
    const auto la = w.Add(a);
    const auto lb = w.Add(b);
    const auto lc = w.Add({}); // a position without description
    EXPECT_EQ(la, (TDesLocation{0, 41}));
    EXPECT_EQ(lb, (TDesLocation{41, 10}));
    EXPECT_EQ(lc, (TDesLocation{51, 0}));
    const auto file = w.Take();
    EXPECT_EQ(file[10], kDesOverviewEnd);
    EXPECT_EQ(file[40], kDesParagraphEnd);
    EXPECT_EQ(DecodeDesStretch(DesStretchBytes(file, la)), a);
    EXPECT_EQ(DecodeDesStretch(DesStretchBytes(file, lb)), b);
    EXPECT_TRUE(DecodeDesStretch(DesStretchBytes(file, lc)).empty());
}

TEST(DescriptionFile, DecodeCases) {
    // The separators stay strings of their own because a hex escape takes in all hex digits that
    // follow it; a C written straight after the FE would become part of the escape.
    const std::string sep = "\xFF", ov = "\xFE";
    struct Case {
        const char* name;
        std::string bytes;
        TDesStretch want;
    };
    // Two bare separators give two empty paragraphs, whereas blanks alone after the last separator
    // give none.
    const std::vector<Case> cases = {
        {"blanks after a separator dropped, inner blanks kept",
         "A b" + ov + "   C  d " + sep,
         {{"A b", true}, {"C  d ", false}}},
        {"leading blanks of the first paragraph kept", "  A" + sep, {{"  A", false}}},
        {"missing final separator still ends the paragraph",
         "A" + sep + "tail",
         {{"A", false}, {"tail", false}}},
        {"empty paragraphs between separators", sep + sep, {{"", false}, {"", false}}},
        {"blanks after the last separator are no paragraph", "A" + sep + "   ", {{"A", false}}},
        {"empty stretch", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeDesStretch(Bytes(c.bytes)), c.want) << c.name;
}

TEST(DescriptionFile, OnlyTheUsedPartOfLongStretchesCounts) {
    // A paragraph past 2047 characters is cut; byte 4999 and later are not read, so an
    // overview separator there is lost along with what follows.
    for (const std::size_t ys : {std::size_t{1997}, std::size_t{1998}}) {
        // The first separator is byte 3000, so the y run starts at 3001. With 1997 of them the
        // 0xFE is byte 4998 and is still read; with 1998 it is byte 4999, and the paragraph ends
        // as a plain one. Cutting the x run to 2047 characters does not move these positions.
        const auto bytes =
            Bytes(std::string(3000, 'x') + "\xFF" + std::string(ys, 'y') + "\xFE" + "LOST\xFF");
        const auto got = DecodeDesStretch(bytes);
        ASSERT_EQ(got.size(), 2u) << ys;
        EXPECT_EQ(got[0].text, std::string(kDesMaxParagraph, 'x'));
        EXPECT_EQ(got[1].text, std::string(ys, 'y'));
        EXPECT_EQ(got[1].endsOverview, ys == 1997) << ys;
    }
}

TEST(DescriptionFile, StretchOutsideTheFileIsReported) {
    const auto file = Bytes("abcdef");
    EXPECT_EQ(DesStretchBytes(file, {6, 0}).size(), 0u);
    EXPECT_EQ(DesStretchBytes(file, {2, 4}).size(), 4u);
    // A stretch may end exactly at the end of the 6 bytes, as {6, 0} and {2, 4} do. Refused are a
    // negative seek, an end at 3 + 4 = 7, and a start at 7 even with no length.
    for (TDesLocation bad : {TDesLocation{-1, 1}, TDesLocation{3, 4}, TDesLocation{7, 0}}) {
        try {
            DesStretchBytes(file, bad);
            ADD_FAILURE() << "no error for seek " << bad.seek;
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("MovraWin.DES"), std::string::npos) << e.what();
        }
    }
}

TEST(DescriptionFile, SeparatorInsideATextIsRefused) {
    EXPECT_THROW(EncodeDesStretch({{"bad\xFF", false}}), std::invalid_argument);
    EXPECT_THROW(EncodeDesStretch({{"bad\xFE", false}}), std::invalid_argument);
    TDescriptionFileWriter w;
    EXPECT_THROW(w.Add({{std::string(70000, 'a'), false}}), std::length_error);
    // A refused stretch must leave no bytes behind, or they would end up in the file with no
    // location pointing to them.
    EXPECT_TRUE(w.Bytes().empty());
}

TEST(DescriptionFile, SampleReleaseDescribesEveryPosition) {
    const auto& release = movra::test::SampleReleaseData();
    const auto& file = release.descriptions;
    std::size_t withMay = 0, paragraphs = 0;
    // Salary and position records pair by index: the first holds where the description lies, the
    // second its title.
    for (std::size_t i = 0; i < release.salaries.records.size(); ++i) {
        const auto& sal = release.salaries.records[i];
        SCOPED_TRACE(release.positions.records[i].title);
        ASSERT_GT(sal.desLen, 0);
        ASSERT_LE(sal.desLen, kDesMaxStretch);
        const auto stretch = DecodeDesStretch(DesStretchBytes(file, {sal.desSeek, sal.desLen}));
        ASSERT_GE(stretch.size(), 3u);
        // The overview first and only there; every later paragraph is a plain one.
        EXPECT_TRUE(stretch[0].endsOverview);
        EXPECT_EQ(std::count_if(stretch.begin(), stretch.end(),
                                [](const auto& p) { return p.endsOverview; }),
                  1);
        // "May ..." paragraphs come last, after the typical functions.
        const auto may = std::find_if(stretch.begin(), stretch.end(),
                                      [](const auto& p) { return p.text.starts_with("May "); });
        EXPECT_TRUE(std::all_of(may, stretch.end(),
                                [](const auto& p) { return p.text.starts_with("May "); }));
        // The overview is index 0, so with two functions before it the first "May" paragraph has
        // at least index 3. Without such a paragraph, may is the end, and the size check above
        // already guarantees the 3.
        if (may - stretch.begin() < 3)
            ADD_FAILURE() << "fewer than two typical functions";
        withMay += may != stretch.end();
        paragraphs += stretch.size();
    }
    // Titles of every rank: some descriptions have "May" paragraphs and some do not.
    EXPECT_GT(withMay, 0u);
    EXPECT_LT(withMay, release.salaries.records.size());

    // The file is written with the release and dumps one row per paragraph.
    test::TTempFolder dir;
    datakit::WriteRelease(release, dir.Path());
    std::ostringstream out;
    datakit::DumpFile(dir.Path() / "movrawin.des", out);
    const auto text = out.str();
    // The extra line is the header. In the first data row 254 is 0xFE, the end of an overview.
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), paragraphs + 1);
    EXPECT_TRUE(text.starts_with("offset,separator,text\n0,254,"));
}

} // namespace
} // namespace movra::posformat
