/*
 * Builds RTF with the writer, reads it back with the project's own reader and compares text and
 * formats, so a mistake shows up as a difference after the round trip. One sample document serves
 * both this comparison and an optional conversion by LibreOffice. Brace balance is checked
 * separately, directly on the raw output. The remaining tests cover groups left open, refused
 * arguments and output cut to a size limit.
 */
#include "rtf/RtfWriter.h"

#include "rtf/RtfReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace movra::rtf {
namespace {

// Returns the net brace depth, so 0 means balanced, or -1 when a closing brace ever comes before
// its opening one. "}{" sums to 0, but least reaches -1, so it is still reported.
int Balance(const std::string& rtf) {
    int depth = 0, least = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i; // an escaped brace or backslash
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        least = std::min(least, depth);
    }
    return least < 0 ? -1 : depth;
}

const rtf::TParagraph& Para(const rtf::TDocument& doc, std::size_t i) {
    return std::get<rtf::TParagraph>(doc.blocks.at(i));
}

// A small description-like document: header, heading, escaped text, bullets.
rtf::TRtfWriter Sample() {
    // The order fixes the font numbers: 0 is Arial, 1 is Times New Roman, which Font(1) selects
    // below.
    rtf::TRtfWriter w(std::vector<rtf::TRtfFont>{{"Arial"}, {"Times New Roman", "froman"}});
    // Set outside any group, so it still holds inside the heading's group, where 12 points read
    // back as 24 half-points.
    w.FontSize(12);
    w.BeginGroup();
    w.Bold();
    w.Text("Overview");
    w.EndGroup();
    w.EndParagraph();
    w.BeginGroup();
    w.Font(1);
    w.FontSize(10);
    w.Italic();
    // Text takes single-byte characters: E9 must read back as é and 80 as the euro sign, as in
    // Windows-1252. The braces and the backslash are RTF syntax and survive only if escaped.
    w.Text("Caf\xE9 {a\\b} \x80");
    w.EndGroup();
    w.Text(" plain ");
    w.BeginGroup();
    w.Underline();
    // The UTF-8 path gets a two-byte letter, an emoji beyond 16 bits, a three-byte euro sign and
    // the invalid byte FF, which reads back as U+FFFD.
    w.TextUtf8("\xCE\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC \xFF");
    w.EndGroup();
    w.EndParagraph();
    w.Bullet("Directs staff.");
    w.Bullet("May train staff.");
    return w;
}

TEST(RtfWriter, ReadsBackWithFormatsEscapesAndBullets) {
    const auto rtf = Sample().Finish();
    EXPECT_EQ(Balance(rtf), 0) << rtf;
    const auto doc = rtf::ReadRtf(rtf);
    ASSERT_EQ(doc.blocks.size(), 4u) << rtf;
    EXPECT_EQ(doc.PlainText(), "Overview\n"
                               "Caf\xC3\xA9 {a\\b} \xE2\x82\xAC plain \xCE\xA9 \xF0\x9F\x98\x80 "
                               "\xE2\x82\xAC \xEF\xBF\xBD\n"
                               "\xE2\x80\xA2 Directs staff.\n"
                               "\xE2\x80\xA2 May train staff.\n")
        << rtf;
    const auto& heading = Para(doc, 0).runs.at(0).format;
    EXPECT_TRUE(heading.bold);
    EXPECT_EQ(heading.halfPoints, 24);
    const auto& body = Para(doc, 1).runs;
    // The last piece of text may be split into several runs, so only a minimum is required and the
    // underline is checked on the last run.
    ASSERT_GE(body.size(), 3u);
    EXPECT_TRUE(body[0].format.italic);
    EXPECT_EQ(body[0].format.font, "Times New Roman");
    EXPECT_EQ(body[0].format.halfPoints, 20);
    EXPECT_FALSE(body[1].format.italic); // the group's formats ended with it
    EXPECT_EQ(body[1].format.font, "Arial");
    EXPECT_TRUE(body.back().format.underline);
    EXPECT_EQ(Para(doc, 2).leftIndent, 200);
    // A hanging indent: the bullet starts at 200 - 110 = 90 and wrapped lines at 200.
    EXPECT_EQ(Para(doc, 2).firstIndent, -110);
}

TEST(RtfWriter, OpenGroupsAreClosedAndMisuseIsRefused) {
    rtf::TRtfWriter w;
    w.BeginGroup();
    w.BeginGroup();
    w.Bold();
    w.Text("x");
    EXPECT_EQ(Balance(w.Finish()), 0);
    EXPECT_EQ(rtf::ReadRtf(w.Finish()).PlainText(), "x\n");
    // Finish closed both groups only in the text it returned. They are still open in the writer,
    // so two EndGroup calls succeed and the third throws.
    w.EndGroup();
    w.EndGroup();
    EXPECT_THROW(w.EndGroup(), std::logic_error);
    EXPECT_THROW(w.Font(1), std::out_of_range);
    // A semicolon ends a name in the RTF font table, and a space would end the family's control
    // word, so both are refused.
    EXPECT_THROW(rtf::TRtfWriter(std::vector<rtf::TRtfFont>{{"Bad;Name"}}), std::invalid_argument);
    EXPECT_THROW(rtf::TRtfWriter(std::vector<rtf::TRtfFont>{{"Arial", "f swiss"}}),
                 std::invalid_argument);
}

TEST(RtfWriter, FinishWithinEndsAfterAWholeParagraph) {
    rtf::TRtfWriter w;
    // This group stays open through all fifty paragraphs, so each shortened result has to supply
    // its own closing braces.
    w.BeginGroup();
    w.Bold();
    for (int i = 0; i < 50; ++i) {
        w.Text("Paragraph " + std::to_string(i) + " {with braces}");
        w.EndParagraph();
    }
    const auto full = w.Finish();
    // The limit is inclusive: a limit of exactly the full size cuts nothing.
    EXPECT_EQ(w.FinishWithin(full.size()), full);
    for (std::size_t limit :
         {full.size() - 1, std::size_t{400}, std::size_t{120}, std::size_t{10}}) {
        const auto cut = w.FinishWithin(limit);
        SCOPED_TRACE(limit);
        EXPECT_EQ(Balance(cut), 0) << cut;
        // The prefix comparison below leaves out the last two characters, the place of the closing
        // braces for the bold group and the document.
        const auto text = rtf::ReadRtf(cut).PlainText();
        // Whole paragraphs from the start, and nothing half-written.
        EXPECT_TRUE(full.starts_with(cut.substr(0, cut.size() - 2))) << cut;
        EXPECT_EQ(text.find("Paragraph 49"), std::string::npos);
        if (!text.empty()) {
            EXPECT_TRUE(text.ends_with("{with braces}\n")) << text;
        }
        // At the limit of 10 only balance and whole paragraphs are required, not the size.
        if (limit >= 120) {
            EXPECT_LE(cut.size(), limit);
        }
    }
}

#ifdef MOVRA_SOFFICE
// LibreOffice, an independent reader, converts the document to the expected text.
TEST(RtfWriter, LibreOfficeReadsTheDocument) {
    // The random suffix keeps simultaneous runs apart, and the private profile folder keeps the
    // converter away from the user's own LibreOffice settings.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("rtfwriter-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "profile");
    { std::ofstream(dir / "doc.rtf", std::ios::binary) << Sample().Finish(); }
    const std::string cmd = std::string("\"") + MOVRA_SOFFICE + "\" -env:UserInstallation=file://" +
                            (dir / "profile").string() +
                            " --headless --convert-to \"txt:Text (encoded):UTF8\" --outdir " +
                            dir.string() + " " + (dir / "doc.rtf").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "doc.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto got = text.str();
    // The converted text may start with a UTF-8 byte order mark, which is not part of the
    // document.
    if (got.starts_with("\xEF\xBB\xBF"))
        got.erase(0, 3);
    std::filesystem::remove_all(dir);
    EXPECT_NE(got.find("Overview"), std::string::npos) << got;
    EXPECT_NE(got.find("Caf\xC3\xA9 {a\\b} \xE2\x82\xAC plain \xCE\xA9"), std::string::npos) << got;
    EXPECT_NE(got.find("\xE2\x80\xA2 Directs staff."), std::string::npos) << got;
    EXPECT_NE(got.find("May train staff."), std::string::npos) << got;
}
#endif

} // namespace
} // namespace movra::rtf
