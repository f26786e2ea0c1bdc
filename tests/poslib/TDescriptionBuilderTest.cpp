/*
 * Checks the RTF position descriptions by parsing them back and comparing what a reader would see.
 * Tests on the fixture write a small release with Load, build one position's document through
 * Read, and reduce it with Outline to one string per paragraph, so that expected results hold no
 * RTF markup. Others fill a TDescriptionContent by hand and pass it to WriteFullDescription, which
 * leaves the data files out of the test. The last tests cover the text helpers beneath: British
 * spelling, long dates and the recognition of "May" paragraphs.
 */
#include "poslib/TDescriptionBuilder.h"

#include "DescriptionTestSupport.h"
#include "base/TMyFileStream.h"
#include "rtf/RtfReader.h"

#include <cmath>
#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using Lines = std::vector<std::string>;
using test::Stretch;

// One line per paragraph as a reader sees it: its text, "*" in front when it starts bold.
Lines Outline(const std::string& rtfText) {
    Lines out;
    for (const auto& block : rtf::ReadRtf(rtfText).blocks) {
        const auto* p = std::get_if<rtf::TParagraph>(&block);
        // Blocks of other kinds are passed over, so an outline alone can't show that a document
        // holds nothing but paragraphs.
        if (p == nullptr)
            continue;
        std::string line = p->Text();
        // The test for empty text comes first because an empty paragraph may have no run for
        // front() to return. Just the first run decides about the star.
        if (!line.empty() && p->runs.front().format.bold)
            line.insert(0, "*");
        out.push_back(line);
    }
    return out;
}

TDesOptions AllFalse() {
    return TDesOptions{};
}
// Switches on the listed options alone, so a case depends on no defaults.
TDesOptions With(std::initializer_list<TDesOption> on) {
    TDesOptions o{};
    for (auto which : on)
        o.flags[which] = 1;
    return o;
}

// Nine digits printed as three groups: 160167054 appears as 160.167-054.
constexpr std::int32_t kAuditorPelt = 160167054;
// No paragraph carries the "#" mark, so the first alone forms the overview; the third starts with
// "May" and brings the empty heading with it.
const auto kThreeParagraphs = Stretch({"Plans work", "Directs staff", "May train staff"});

class TDescriptionTest : public test::TDescriptionFixture {
protected:
    // Ids follow the order of the rows given to Load, so the first row is position 1.
    std::string Read(std::uint16_t id, const TDesOptions& options, bool shortDoc = false,
                     bool levels = false) {
        return ReadLongDescription(db, id, options, shortDoc, levels);
    }
};

TEST_F(TDescriptionTest, FullDocumentHasEveryPartInOrder) {
    // Both rows share one Pelt code, which is what makes EXAMINER an alternate title of AUDITOR.
    // The stretches have no final periods; the document adds them.
    Load({{"AUDITOR", kAuditorPelt, 123, 1, kThreeParagraphs},
          {"EXAMINER", kAuditorPelt, 0, 1, Stretch({"Examines"})}});
    const Lines expected = {
        "Pelt Code: 160.167-054  AUDITOR",
        "",
        "*Alternate Titles",
        "EXAMINER",
        "",
        "*Overview",
        "Plans work.",
        "",
        "",
        "*Typical Functions",
        "Directs staff.",
        "",
        "",
        "", // the empty heading before the first "May" paragraph
        "May train staff.",
        "",
        // (loaded quietly: no note on the SCO tab)
        "",
        "*Date Last Updated: January 1, 2018",
    };
    EXPECT_EQ(Outline(Read(1, DefaultDesOptions())), expected);
}

TEST_F(TDescriptionTest, OptionsQuietModeAndShortShapeTheDocument) {
    Load({{"AUDITOR", kAuditorPelt, 123, 1,
           Stretch({"#Reviews records", "Plans audits", "May testify"})}});
    struct Case {
        const char* name;
        TDesOptions options;
        bool shortDoc;
        Lines expected;
    };
    // The short case also switches on the date, yet expects none: a short document ends after the
    // overview, and its code line gives the survey code 123 in place of the Pelt code.
    const std::vector<Case> cases = {
        {"all false",
         AllFalse(),
         false,
         {"AUDITOR", "", "*Overview", "Reviews records.", "", "", "*Typical Functions",
          "Plans audits.", "", "", "", "May testify.", ""}},
        {"short: survey code, overview only",
         With({doCodeLine, doDateUpdated}),
         true,
         {"Tolvane Survey Code: 123  AUDITOR", "", "*Overview", "Reviews records.", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Outline(Read(1, c.options, c.shortDoc)), c.expected);
    }
}

TEST_F(TDescriptionTest, ShortWithLevelsAddsTheDefinitionOfLevels) {
    Load({{"AUDITOR", kAuditorPelt, 123, 1, Stretch({"#Reviews records", "Plans audits"}), "R2"},
          {"CLERK", 209562010, 0, 1, Stretch({"#Files", "Types"}), "??"}});
    const Lines got = Outline(Read(1, AllFalse(), true, true));
    // Stops the test here on a wrong size, since the lines below index up to element 8.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(
        Lines(got.begin(), got.begin() + 7),
        (Lines{"AUDITOR", "", "*Overview", "Reviews records.", "", "", "*Definition of Levels"}));
    EXPECT_EQ(got[7], "");
    const std::string& text = got[8];
    EXPECT_TRUE(text.starts_with("The Salaries by Level tab reports salaries/wages for the "
                                 "selected position based on \"level\" rather than"))
        << text;
    // All levels stand in one paragraph with line breaks inside it, so the blank lines show up as
    // "\n\n" in a single outline entry. The bytes E2 80 93 are a UTF-8 en dash.
    EXPECT_NE(text.find("\n\nLevel 1 \xE2\x80\x93 Beginning Level.  " +
                        std::string(kLevelTexts[0]) + " " + std::string(JobClassText("R2")) +
                        "\n\nLevel 2"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("<Lev"), std::string::npos);
    // An unknown class code takes the last class text.
    EXPECT_NE(Outline(Read(2, AllFalse(), true, true))[8].find(JobClassText("Z1")),
              std::string::npos);
    EXPECT_EQ(JobClassText("??"), JobClassText("Z1"));
}

TEST_F(TDescriptionTest, MayHeadingComesOnceBeforeTheFirstMayFromTheThirdParagraph) {
    struct Case {
        std::vector<std::string> paragraphs;
        int headed; // paragraph preceded by the empty heading, -1 none
    };
    // The test takes the first four characters, trims them and compares with "May", minding
    // capitals. " May train" gives " May" and passes; "  May train" gives "  Ma" and fails, so the
    // heading moves on to "May lead". A first paragraph belongs to the overview and is not tested.
    const std::vector<Case> cases = {
        {{"Plans", "May direct", "May train"}, 2}, // right after Typical Functions: not tested
        {{"Plans", "Directs", "Maybe later", "May train", "May lead"}, 3},
        {{"Plans", "Directs", " May train"}, 2},
        {{"Plans", "Directs", "  May train", "May lead"}, 3}, // four characters, then trimmed
        {{"Plans", "Directs", "may train", "MAY train"}, -1},
        {{"May plan", "Directs"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraphs.back());
        TDescriptionContent content;
        content.rec.name.Set("AUDITOR");
        // The content goes straight to the writer, so the periods are put on here.
        for (const auto& p : c.paragraphs)
            content.paragraphs.push_back({p + ".", false});
        const Lines got = Outline(WriteFullDescription(content, AllFalse(), false, false).Finish());
        int headed = -1;
        for (std::size_t i = 0; i < c.paragraphs.size(); ++i) {
            // Finds the first equal line, so the paragraphs of one case must differ from each
            // other.
            const auto at = std::find(got.begin(), got.end(), c.paragraphs[i] + ".");
            ASSERT_NE(at, got.end());
            // A paragraph normally follows one empty line; the empty heading adds two more.
            if (at - got.begin() >= 3 && at[-1].empty() && at[-2].empty() && at[-3].empty())
                headed = static_cast<int>(i);
        }
        EXPECT_EQ(headed, c.headed);
    }
}

TEST_F(TDescriptionTest, CompactDescriptionListsLaterParagraphsAsBullets) {
    Load({{"AUDITOR", kAuditorPelt, 123, 1, kThreeParagraphs}});
    // The code line and date options are on to show that the compact form prints neither.
    const std::string rtfText = Read(1, With({doCompressed, doCodeLine, doDateUpdated}));
    EXPECT_EQ(Outline(rtfText),
              (Lines{"Alternate Titles: (none)", "Plans work.", "\xE2\x80\xA2 Directs staff.",
                     "\xE2\x80\xA2 May train staff."}));
    const auto doc = rtf::ReadRtf(rtfText);
    for (const auto& item : doc.blocks) {
        // std::get throws on another kind of block, so this loop also proves that the document
        // consists of paragraphs only.
        const auto& p = std::get<rtf::TParagraph>(item);
        for (const auto& run : p.runs) {
            EXPECT_EQ(run.format.halfPoints, 16);
            EXPECT_EQ(run.format.font, "Arial");
        }
        const bool bullet = p.Text().starts_with("\xE2\x80\xA2");
        // A hanging indent: the bullet's first line starts at 200 - 110 = 90, its further lines at
        // 200.
        EXPECT_EQ(p.leftIndent, bullet ? 200 : 0);
        EXPECT_EQ(p.firstIndent, bullet ? -110 : 0);
    }
}

TEST_F(TDescriptionTest, CompactShortStopsAfterTheOverview) {
    // The first paragraph is overview even without a mark, and "#Leads" joins it through its mark.
    // "Trains" has none and is left out of the short form.
    Load({{"AUDITOR", kAuditorPelt, 123, 1, Stretch({"Plans", "#Leads", "Trains"})}});
    EXPECT_EQ(Outline(Read(1, With({doCompressed}), true)),
              (Lines{"Alternate Titles: (none)", "Plans.", "\xE2\x80\xA2 Leads."}));
}

TEST_F(TDescriptionTest, HybridJobUsesItsFixedTextAndNoOptions) {
    Load({{"AUDITOR", kAuditorPelt, 123, 1, kThreeParagraphs}});
    // The hybrid job is added after loading and has no stretch of its own; its text comes from
    // kHybridDescription.
    db.AddToPositionsData("BLEND", 900);
    const Lines expected = {"BLEND (hybrid position)", "", "*Overview",
                            std::string(kHybridDescription) + ".", ""};
    EXPECT_EQ(Outline(Read(900, DefaultDesOptions())), expected);
    EXPECT_EQ(Outline(Read(900, With({doCompressed}))), expected);
}

TEST_F(TDescriptionTest, EmptyStretchGivesHeaderAndHeadingsOnly) {
    // With no other position under this Pelt code, the alternate titles read "(none)". Without
    // paragraphs, Typical Functions gets no heading at all.
    Load({{"AUDITOR", kAuditorPelt, 123, 1, {}}});
    EXPECT_EQ(Outline(Read(1, With({doAltTitles}))),
              (Lines{"AUDITOR", "", "*Alternate Titles", "(none)", "", "*Overview"}));
}

TEST_F(TDescriptionTest, StretchPastTheEndOfTheFileIsAReadError) {
    Load({{"AUDITOR", kAuditorPelt, 123, 1, kThreeParagraphs}});
    // The file is cut after loading, so the record still points at the full stretch and the read
    // fails in Read, not in Load. A removed file gives the open error instead.
    std::filesystem::resize_file(data.Path() / "MovraWin.DES", 10);
    EXPECT_THROW(Read(1, DefaultDesOptions()), base::EReadError);
    std::filesystem::remove(data.Path() / "MovraWin.DES");
    EXPECT_THROW(Read(1, DefaultDesOptions()), base::EFOpenError);
}

TEST_F(TDescriptionTest, LongDocumentIsCutAsAWholeDocumentWithinTheLimit) {
    // Bytes past 127 take four bytes each in RTF: 4,900 of them cannot fit in 10,000.
    std::vector<std::string> paragraphs;
    // Each paragraph holds 85 bytes of E9, and 49 of them make 4,165, or 16,660 characters once
    // each is written as a four-character escape.
    for (int i = 0; i < 49; ++i)
        paragraphs.push_back("Paragraph " + std::to_string(i) + " " + std::string(85, '\xE9'));
    std::vector<std::uint8_t> stretch;
    for (const auto& p : paragraphs) {
        stretch.insert(stretch.end(), p.begin(), p.end());
        // The value 255 closes a paragraph in the stored stretch.
        stretch.push_back(255);
    }
    Load({{"AUDITOR", kAuditorPelt, 123, 1, stretch}});
    const std::string got = Read(1, DefaultDesOptions());
    EXPECT_LE(got.size(), kLongDescriptionMax);
    // A complete document: the reader accepts it.
    const std::string text = rtf::ReadRtf(got).PlainText();
    // An early paragraph has to survive and the last one has to be gone, which shows that the cut
    // takes text from the end.
    EXPECT_NE(text.find("Paragraph 10 "), std::string::npos);
    EXPECT_EQ(text.find("Paragraph 48 "), std::string::npos);
    EXPECT_EQ(got.back(), '}');
}

TEST(DescriptionText, BritishSpellingKeepsCapitalsAndSkipsUnknownWords) {
    // Each entry is the American word, a comma and its replacement; what follows a second comma is
    // ignored, so "extra" never appears.
    const std::vector<std::string> words = {"COLOR,colour", "LABOR,Labour,extra",
                                            "ORGANIZATION,organisation", "PAR,pear"};
    const TBritishSpelling british(words);
    struct Case {
        const char* in;
        const char* out;
    };
    // Whole words are compared without case, so "colorful" and "colors" stay. A capital first
    // letter is carried over, but not full capitals: "ORGANIZATION" becomes "Organisation".
    const Case cases[] = {
        {"Organization", "Organisation"},
        {"organization", "organisation"},
        {"ORGANIZATION", "Organisation"},
        {"labor", "Labour"}, // the replacement's own capital stays
        {"color-coded, colorful colors", "colour-coded, colorful colors"},
        {"Par for the course", "Pear for the course"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(british.Apply(c.in), c.out) << c.in;
}

TEST(DescriptionText, BritishPassStartsAtOverviewAndNeverTouchesControlWords) {
    // Words that are also RTF control words used by the builder.
    const std::vector<std::string> words = {"B,bee",    "COLOR,colour", "FS,ef",      "LINE,lyne",
                                            "PAR,pear", "PARD,pard",    "PLAIN,plane"};
    TDescriptionContent content;
    content.rec.name.Set("COLOR MATCHER");
    content.altTitles = "COLOR TESTER";
    content.paragraphs = {{"Plain color par line.", false}};
    content.british.emplace(words);
    // COLOR stays in the title and the alternate title, as both come before the overview; the same
    // word in the overview changes.
    const Lines got =
        Outline(WriteFullDescription(content, With({doAltTitles}), false, false).Finish());
    EXPECT_EQ(got, (Lines{"COLOR MATCHER", "", "*Alternate Titles", "COLOR TESTER", "", "*Overview",
                          "Plane colour pear lyne.", "", "",
                          "(For Selected Characteristics of Occupations or Skills & Competencies, "
                          "see the SCO tab.)",
                          ""}));
}

TEST(DescriptionText, LongDatesAndMayParagraphs) {
    // Dates count days from December 30, 1899, and the fraction is the time of day, so 36585.75 is
    // still February 29, 2000. A value too large or not a number falls back to day zero.
    EXPECT_EQ(FormatLongDate(43101), "January 1, 2018");
    EXPECT_EQ(FormatLongDate(45657), "December 31, 2024");
    EXPECT_EQ(FormatLongDate(36585.75), "February 29, 2000");
    EXPECT_EQ(FormatLongDate(1e300), "December 30, 1899");
    EXPECT_EQ(FormatLongDate(std::nan("")), "December 30, 1899");
    EXPECT_TRUE(IsMayParagraph("May train staff."));
    EXPECT_TRUE(IsMayParagraph(" May"));
    EXPECT_FALSE(IsMayParagraph("Maybe"));
    // The fourth character counts: "May." trims to itself and is not equal to "May".
    EXPECT_FALSE(IsMayParagraph("May."));
    EXPECT_FALSE(IsMayParagraph("Ma"));
}

} // namespace
} // namespace movra::poslib
