// The RTF reader against documents written by the description builders and by a word
// processor, and against broken and hostile input.

#include "rtf/RtfReader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace movra::rtf;

namespace {

// Uses EXPECT because a fatal assertion can't stand in a function that returns a value. A missing
// file therefore yields an empty string, which ReadRtf then refuses. Binary mode matters as RTF
// can carry raw bytes.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(MOVRA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

// Collects only top-level paragraphs; those inside table cells are left out. The pointers lead
// into doc, so it has to outlive them and must not change meanwhile.
std::vector<const TParagraph*> Paragraphs(const TDocument& doc) {
    std::vector<const TParagraph*> out;
    for (const auto& b : doc.blocks)
        if (const auto* p = std::get_if<TParagraph>(&b))
            out.push_back(p);
    return out;
}

// Returns the first paragraph in document order that contains the text, or null. A short ASCII
// fragment such as "Caf" is enough to find a paragraph whose accented letters are the thing under
// test.
const TParagraph* Find(const TDocument& doc, std::string_view text) {
    for (const auto* p : Paragraphs(doc))
        if (p->Text().find(text) != std::string::npos)
            return p;
    return nullptr;
}

// The text must lie within a single run. Null therefore also means that a format change splits it,
// even if the paragraph as a whole contains it.
const TRun* FindRun(const TParagraph& p, std::string_view text) {
    for (const auto& r : p.runs)
        if (r.text.find(text) != std::string::npos)
            return &r;
    return nullptr;
}

} // namespace

TEST(RtfReader, BuilderDescription) {
    const TDocument doc = ReadRtf(Fixture("builder-description.rtf"));
    const auto paras = Paragraphs(doc);
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(paras[0]->Text(), "Compensation Analyst");
    EXPECT_EQ(paras[0]->align, TAlign::Center);
    ASSERT_EQ(paras[0]->runs.size(), 1u);
    EXPECT_TRUE(paras[0]->runs[0].format.bold);
    // RTF gives font sizes in half points, so 28 is 14 pt.
    EXPECT_EQ(paras[0]->runs[0].format.halfPoints, 28);
    EXPECT_EQ(paras[0]->runs[0].format.font, "Arial");

    // Indents are in twips, 1440 to the inch: 360 is a quarter of an inch.
    EXPECT_EQ(paras[1]->leftIndent, 360);
    EXPECT_EQ(paras[1]->align, TAlign::Left);
    const TRun* code = FindRun(*paras[1], "SOC Code:");
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->format.italic);
    EXPECT_EQ(code->format.color, (TColor{0, 0, 128}));
    EXPECT_EQ(paras[1]->runs.back().text, " 13-1141"); // the first blank ends "\i0"
    // The colour is optional, and an empty one means that none applies. The dark blue of "SOC
    // Code:" must not carry over into the text that follows it.
    EXPECT_FALSE(paras[1]->runs.back().format.color);

    EXPECT_EQ(paras[2]->Text(), "Analyzes salary data\u2019s trends and prepares r\u00e9sum\u00e9s "
                                "for the caf\u00e9 \u20ac budget.");
    // A negative first indent makes a hanging paragraph: its first line starts at 720 - 360 = 360
    // twips, the others at 720.
    EXPECT_EQ(paras[2]->firstIndent, -360);
    EXPECT_EQ(paras[2]->leftIndent, 720);
    EXPECT_EQ(paras[3]->runs[0].format.font, "Courier New");
}

TEST(RtfReader, WordProcessorFormats) {
    const TDocument doc = ReadRtf(Fixture("lo-formats.rtf"));
    const TParagraph* title = Find(doc, "Compensation Analyst");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->align, TAlign::Center);
    EXPECT_TRUE(FindRun(*title, "Compensation")->format.bold);

    const TParagraph* styles = Find(doc, "underlined");
    ASSERT_TRUE(styles);
    // Text() joins the runs, so this shows that no blank or punctuation mark is lost or doubled
    // where the format changes.
    EXPECT_EQ(styles->Text(), "Plain, bold, italic and underlined words.");
    EXPECT_FALSE(FindRun(*styles, "Plain")->format.bold);
    EXPECT_TRUE(FindRun(*styles, "bold")->format.bold);
    EXPECT_TRUE(FindRun(*styles, "italic")->format.italic);
    EXPECT_TRUE(FindRun(*styles, "underlined")->format.underline);

    const TParagraph* red = Find(doc, "Red text");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->align, TAlign::Right);
    EXPECT_EQ(FindRun(*red, "Red text")->format.color, (TColor{255, 0, 0}));

    const TParagraph* indented = Find(doc, "Indented");
    ASSERT_TRUE(indented);
    EXPECT_EQ(indented->leftIndent, 1440);

    const TParagraph* chars = Find(doc, "Caf");
    ASSERT_TRUE(chars);
    // Mixes Latin, typographic and Cyrillic characters in one paragraph, so it passes only if each
    // of them ends up as the right UTF-8, however the word processor wrote it.
    EXPECT_EQ(chars->Text(), "Caf\u00e9 costs 5\u20ac \u201ctoday\u201d \u2014 "
                             "\u041f\u0440\u0438\u0432\u0435\u0442.");
    // Fonts come from the font table, never its alternates or the style sheet.
    for (const auto* p : Paragraphs(doc))
        for (const auto& r : p->runs)
            EXPECT_EQ(r.text.find("Normal"), std::string::npos);
}

TEST(RtfReader, WordProcessorLists) {
    const TDocument doc = ReadRtf(Fixture("lo-lists.rtf"));
    struct TCase {
        const char* text;
        bool listItem;
        bool numbered;
    };
    // Plain paragraphs stand before and after the lists to show that list membership neither
    // starts early nor leaks into the text that follows.
    for (const auto& c : std::vector<TCase>{{"Duties:", false, false},
                                            {"Analyzes salaries", true, false},
                                            {"Prepares reports", true, false},
                                            {"First step", true, true},
                                            {"Second step", true, true},
                                            {"After the lists.", false, false}}) {
        SCOPED_TRACE(c.text);
        const TParagraph* p = Find(doc, c.text);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Text(), c.text); // the list mark is not part of the text
        EXPECT_EQ(p->listItem, c.listItem);
        // The mark is kept apart in listText. Its first character tells the kinds apart: a digit
        // for a numbered item, anything else for a bullet. The cast to unsigned char is required,
        // since a bullet's UTF-8 bytes can be negative as char, which isdigit does not allow.
        if (c.listItem) {
            ASSERT_FALSE(p->listText.empty());
            EXPECT_EQ(std::isdigit(static_cast<unsigned char>(p->listText[0])) != 0, c.numbered)
                << p->listText;
        }
    }
}

TEST(RtfReader, WordProcessorTable) {
    const TDocument doc = ReadRtf(Fixture("lo-table.rtf"));
    // Exactly three blocks are expected: paragraph, table, paragraph. Rows split into several
    // tables, or an empty paragraph around the table, would change the count.
    ASSERT_EQ(doc.blocks.size(), 3u) << doc.PlainText();
    ASSERT_TRUE(std::holds_alternative<TParagraph>(doc.blocks[0]));
    EXPECT_EQ(std::get<TParagraph>(doc.blocks[0]).Text(), "Before the table.");
    ASSERT_TRUE(std::holds_alternative<TTable>(doc.blocks[1]));
    const auto& table = std::get<TTable>(doc.blocks[1]);
    ASSERT_EQ(table.rows.size(), 3u);
    const char* cells[3][2] = {{"Level", "Salary"}, {"Entry", "45,000"}, {"Senior", "88,500"}};
    for (std::size_t r = 0; r < 3; ++r) {
        ASSERT_EQ(table.rows[r].cells.size(), 2u);
        EXPECT_EQ(table.rows[r].cellRightEdges.size(), 2u);
        for (std::size_t c = 0; c < 2; ++c) {
            // The mark that ends a cell also ends its paragraph, so it must not leave an extra
            // empty one behind.
            ASSERT_EQ(table.rows[r].cells[c].paragraphs.size(), 1u);
            EXPECT_EQ(table.rows[r].cells[c].paragraphs[0].Text(), cells[r][c]);
        }
    }
    // std::get throws if this block is not a paragraph, which fails the test without a separate
    // check.
    EXPECT_EQ(std::get<TParagraph>(doc.blocks[2]).Text(), "After the table.");
}

TEST(RtfReader, WordProcessorPlainText) {
    const TDocument doc = ReadRtf(Fixture("lo-plain.rtf"));
    EXPECT_EQ(doc.PlainText(), "First line of text.\nSecond line with \u00dcmlaut.\n");
}

// Small documents that each show one rule of the reader.
TEST(RtfReader, EscapesAndDestinations) {
    struct TCase {
        const char* name;
        std::string rtf;
        // PlainText() ends each paragraph with a newline, even if the input stops without \par.
        // Bytes that can't be mapped become U+FFFD, as 0x81 in code page 1252 or the lead byte of
        // page 932. A font's charset overrides the document's page: 0xC0 is Cyrillic U+0410 under
        // charset 204, although the document says 1252.
        std::string text;
    };
    const std::vector<TCase> cases = {
        {"unicode with fallback", R"({\rtf1\uc1 a\u8364?b\u-4064?c\par})", "a\u20acb\uf020c\n"},
        {"fallback of two", R"({\rtf1\uc2 x\u946\'e1\'e2y\par})", "x\u03b2y\n"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?\par})", "\U0001F600\n"},
        {"lone low surrogate", R"({\rtf1 a\u-9000?b\par})", "a\ufffdb\n"},
        {"escaped symbols", R"({\rtf1 \{a\}\\b\~c\_d\-e\par})", "{a}\\b\u00a0c\u2011de\n"},
        {"code page 1251", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\par})", "\u041f\u0440\u0438\n"},
        {"font charset rules", R"({\rtf1\ansicpg1252{\fonttbl{\f1\fcharset204 X;}}\f1\'c0\par})",
         "\u0410\n"},
        {"code page 1252, unused byte", R"({\rtf1\ansicpg1252 \'80\'81\'9f\par})",
         "\u20ac\ufffd\u0178\n"},
        {"code page 1250", R"({\rtf1\ansicpg1250 \'b9\'9c\par})", "\u0105\u015b\n"},
        {"code page 1255", R"({\rtf1\ansicpg1255 \'e0\par})", "\u05d0\n"},
        {"multi-byte page not carried", R"({\rtf1\ansicpg932 \'82\par})", "\ufffd\n"},
        {"unknown words skipped", R"({\rtf1\foo12\barbaz a\zzz-5 b\par})", "ab\n"},
        {"ignorable destination", R"({\rtf1{\*\unknowndest hidden}shown\par})", "shown\n"},
        {"skipped destinations",
         R"({\rtf1{\info{\title T}}{\header H\par}{\pict\wmetafile8 0a0b}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\par})",
         "link\n"},
        {"binary data with braces", "{\\rtf1{\\pict\\bin4 }}{{x}after\\par}", "after\n"},
        {"line and tab", R"({\rtf1 a\line b\tab c\par})", "a\nb\tc\n"},
        {"text without a closing par", R"({\rtf1 tail})", "tail\n"},
        {"missing closing brace", R"({\rtf1 open\par more)", "open\nmore\n"},
        {"text after the document", R"({\rtf1 in\par}out)", "in\n"},
        {"truncated escape", R"({\rtf1 a\'e)", "a\n"},
        {"huge numbers", R"({\rtf1\fs99999999999999999999 \cf99999999999 \u99999999?x\par})",
         "\uffffx\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.text);
    }
}

TEST(RtfReader, FormatsFollowGroups) {
    // A closing brace restores the format that was in force at its opening brace, so "d" is bold
    // but no longer italic and "e" is plain again. \plain resets the format before \fs40 sets 20
    // pt, and the new size splits "f" from "e" into a run of its own.
    const TDocument doc = ReadRtf(R"({\rtf1 a{\b b{\i c}d}e\plain\fs40 f\par})");
    const auto& runs = std::get<TParagraph>(doc.blocks.at(0)).runs;
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_TRUE(runs[1].format.bold);
    EXPECT_TRUE(runs[2].format.bold && runs[2].format.italic);
    EXPECT_EQ(runs[3].text, "d");
    EXPECT_TRUE(runs[3].format.bold && !runs[3].format.italic);
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_FALSE(runs[4].format.bold);
    EXPECT_EQ(runs[5].text, "f");
    EXPECT_EQ(runs[5].format.halfPoints, 40);
}

TEST(RtfReader, NotRtfIsRefusedWithAClearMessage) {
    // The signature has to be complete and come first: a cut-off one and one that follows other
    // text are both refused.
    for (const char* bytes : {"", "plain text", "{\\rt", "<html>{\\rtf1}"}) {
        SCOPED_TRACE(bytes);
        try {
            ReadRtf(bytes);
            // Unlike FAIL, this does not leave the test, so the remaining inputs are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const ERtfError& e) {
            EXPECT_STREQ(e.what(), "The file is not in rich text format.");
        }
    }
    // White space before the signature is tolerated.
    EXPECT_NO_THROW(ReadRtf("  \r\n{\\rtf1 x}"));
}

TEST(RtfReader, DeepNestingAndStrayBracesNeverBreakTheReader) {
    std::string deep = "{\\rtf1 a";
    // The braces balance, so "b" is back at the level of "a". A reader that called itself for each
    // open brace could run out of stack at this depth.
    deep += std::string(100000, '{') + "hidden" + std::string(100000, '}') + "b\\par}";
    const TDocument doc = ReadRtf(deep);
    const std::string text = doc.PlainText();
    // Only the two ends are checked; whether text at such a depth is kept is left open.
    EXPECT_EQ(text.front(), 'a');
    EXPECT_EQ(text.substr(text.size() - 2), "b\n");

    // The first closing brace ends the document, so the surplus braces and the "b" after them are
    // ignored.
    EXPECT_EQ(ReadRtf("{\\rtf1 a}}}}b").PlainText(), "a\n");
    // Cell and row marks without a proper table, followed by a table paragraph that is never
    // closed, must still give a usable document with a single block.
    EXPECT_EQ(ReadRtf("{\\rtf1 \\cell\\row\\cell x\\row\\intbl y}").blocks.size(), 1u);
}
