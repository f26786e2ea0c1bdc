// Layout of small templates into the page description, with a fixed-pitch measurer: at
// 300 dpi and the default 10-point font a character is 20.83 px wide and the first line's
// baseline lies 42 px below the top margin.

#include "base/MyExceptions.h"
#include "reports/TFixedPitchMeasurer.h"
#include "reports/TReportProcessor.h"

#include <gtest/gtest.h>
#include <map>

using namespace movra::reports;

namespace {

// A drawn text reduced to what most layout checks compare. The font is left out; tests that care
// about it look at the page's operations instead.
struct TText {
    int page;
    int x;
    int y;
    std::string text;
    bool operator==(const TText&) const = default;
};

// Lets a failed comparison print page, position and text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TText& t) {
    return os << "{p" << t.page << " " << t.x << "," << t.y << " \"" << t.text << "\"}";
}

// Keeps the pages and fonts as the sink received them, next to a flat list of the texts in drawing
// order.
struct TResult {
    std::vector<TPage> pages;
    std::vector<TFontSpec> fonts;
    std::vector<TText> texts;
    // Joins the texts in drawing order, so one comparison covers both their content and their
    // sequence.
    std::string Joined() const {
        std::string s;
        for (const auto& t : texts)
            s += (s.empty() ? "" : "|") + t.text;
        return s;
    }
};

// Runs the template through a processor the caller has set up, so handlers and limits can be given
// before and diagnostics read afterwards. The name "test.prt" is the one diagnostics quote. An
// exception from Run passes through to the test.
TResult Lay(TReportProcessor& proc, const std::string& text, TDeviceInfo device = {}) {
    proc.SetTemplateText(text, "test.prt");
    TFixedPitchMeasurer measurer(device.dpiY);
    TPageCollector sink;
    proc.Run(device, measurer, sink);
    TResult r{sink.pages, sink.fonts, {}};
    for (const auto& page : sink.pages)
        for (const auto& op : page.ops)
            if (const auto* t = std::get_if<TTextOp>(&op))
                r.texts.push_back({page.number, t->x, t->y, t->text});
    return r;
}

// Answers variables from a map, by name or, for a nameless one, by its number as text. A variable
// that is not in the map leaves the answer untouched.
TResult Lay(const std::string& text, std::map<std::string, std::string> values = {}) {
    TReportProcessor proc;
    proc.OnVariable = [values](const TVariable& v, TVariableAnswer& a) {
        const auto key = v.name.empty() ? std::to_string(v.id) : v.name;
        if (const auto it = values.find(key); it != values.end())
            a.text = it->second;
    };
    return Lay(proc, text);
}

constexpr int kTop = 342; // 300 + 42

struct TLayoutCase {
    const char* name;
    std::string tmpl;
    std::vector<TText> expected;
};

// Runs the table below, one test for each template.
class LayoutTable : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(LayoutTable, TextLandsWhereTheTemplateSays) {
    const auto& c = GetParam();
    // All cases share these values: "f" makes an IF skip its text, while an empty value lets it
    // execute.
    EXPECT_EQ(Lay(c.tmpl, {{"NAME", "Ada"}, {"F", "f"}, {"E", ""}}).texts, c.expected);
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
// Default line spacing is 50 px, which makes the second line kTop + 50. Only the opening brace is
// undoubled: "{{x}}" prints "{x}}". An unknown command loses its closing brace, while an unclosed
// one is printed in full.
INSTANTIATE_TEST_SUITE_P(
    Templates, LayoutTable,
    ::testing::Values(
        TLayoutCase{"words_join_into_one_run", "Hello world", {{1, 300, kTop, "Hello world"}}},
        TLayoutCase{"line_ends_move_down_one_spacing",
                    "A\r\nB\r\n\r\nC",
                    {{1, 300, kTop, "A"}, {1, 300, kTop + 50, "B"}, {1, 300, kTop + 150, "C"}}},
        TLayoutCase{"lf_only_line_ends", "A\nB", {{1, 300, kTop, "A"}, {1, 300, kTop + 50, "B"}}},
        TLayoutCase{"doubled_brace_and_angle", "{{x}} <<y", {{1, 300, kTop, "{x}} <y"}}},
        TLayoutCase{"unknown_command_printed", "{FOO(1)}", {{1, 300, kTop, "{FOO(1)"}}},
        TLayoutCase{"join_lines", "A{|}\r\nB", {{1, 300, kTop, "AB"}}},
        TLayoutCase{"join_after_a_value", "<NAME>{|}\r\nB", {{1, 300, kTop, "AdaB"}}},
        TLayoutCase{"center_and_right",
                    "{ALIGN(C)}AB\r\n{ALIGN(R)}AB",
                    // 2550 wide, margins 300: centre of 300..2250 minus half of 41.67
                    {{1, 1254, kTop, "AB"}, {1, 2208, kTop + 50, "AB"}}},
        TLayoutCase{"margins_and_lnsp",
                    "{MARGINS(600,600,600,600)}{LNSP(100)}{|}\r\nA\r\nB",
                    {{1, 600, 642, "A"}, {1, 600, 742, "B"}}},
        TLayoutCase{"xpos_ypos_in_line", "{XPOS(1000)}{YPOS(+30)}A", {{1, 1000, kTop + 30, "A"}}},
        TLayoutCase{"variable_value", "Hi <NAME>!", {{1, 300, kTop, "Hi Ada!"}}},
        TLayoutCase{"if_f_skips", "{IF(F)}yes{ELSEIF}no{ENDIF}", {{1, 300, kTop, "no"}}},
        TLayoutCase{"if_empty_executes", "{IF(E)}yes{ELSEIF}no{ENDIF}", {{1, 300, kTop, "yes"}}},
        TLayoutCase{"nested_if_inside_skip",
                    "{IF(F)}a{IF(E)}b{ENDIF}c{ELSEIF}d{ENDIF}",
                    {{1, 300, kTop, "d"}}},
        TLayoutCase{"pagenum_and_ascii", "p{PAGENUM}{ASCII(65)}", {{1, 300, kTop, "p1A"}}},
        TLayoutCase{"totpages_without_counting", "{TOTPAGES}", {{1, 300, kTop, "0"}}},
        TLayoutCase{"yadjust_uses_vertical_units", "{YADJUST(300)}A", {{1, 300, kTop + 300, "A"}}},
        TLayoutCase{"unclosed_brace_is_text", "A {FONT(12", {{1, 300, kTop, "A {FONT(12"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReportLayout, TabStopRightAlignsAndCutsToFieldWidth) {
    // R1500:600 right-aligns at 300 + 1500 = 1800 px and cuts the text to 600 px.
    const auto shortText = Lay("{TABS(R1500:600)}\tAB").texts;
    ASSERT_EQ(shortText.size(), 1u);
    // Two characters take 41.67 px, and 1800 - 41.67 = 1758.33.
    EXPECT_EQ(shortText[0], (TText{1, 1758, kTop, "AB"}));

    const std::string longText(34, 'W'); // 708 px
    const auto cut = Lay("{TABS(R1500:600)}\t" + longText).texts;
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].text, std::string(28, 'W')); // 28 x 20.83 = 583 <= 600 < 29 chars
    // A cut text starts at the left edge of its field, 1800 - 600 = 1200. Aligning the remaining
    // 583 px to the right would have given 1217.
    EXPECT_EQ(cut[0].x, 1200);
}

TEST(ReportLayout, TabStopKinds) {
    // Stops are taken in order, one for each tab. Left and centre positions count from the left
    // margin, while "+50" counts from where the text before it ended.
    const auto t = Lay("{TABS(100,C1000,+50)}a\tb\tcc\td").texts;
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].x, 300);
    EXPECT_EQ(t[1].x, 400);                 // left stop: left margin + 100
    EXPECT_EQ(t[2].x, 1300 - 21);           // centre stop: 1300 minus half of 41.67
    EXPECT_EQ(t[3].x, 1300 - 21 + 42 + 50); // relative stop: end of text + 50
}

TEST(ReportLayout, RightColumnEndsAtTheRightMargin) {
    // (2550 - 300 - 301 - 100) / 2 = 924.5 rounds to 924: the right column still ends at
    // 2550 - 301.
    const auto t = Lay("{MARGINS(300,300,301,300)}{COLUMNS(2,100)}{NEWPAGE}\r\n{ALIGN(R)}B").texts;
    // With columns open, NEWPAGE moves to the right column, so the text is still on page 1.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].page, 1);
    // Adding up the rounded widths, 300 + 924 + 100 + 924, gives 2248, one pixel short of the
    // margin. The single character is 21 px wide.
    EXPECT_EQ(t[0].x + 21, 2550 - 301);
}

TEST(ReportLayout, ColumnsFlowThenBreakThePage) {
    const auto t = Lay("{COLUMNS(2,100)}A{NEWPAGE}B{NEWPAGE}C").texts;
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], (TText{1, 300, 300, "A"})); // columns start at the y they were opened at
    EXPECT_EQ(t[1].page, 1);
    // A column is (1950 - 100) / 2 = 925 px wide, so the second starts at 1325.
    EXPECT_EQ(t[1].x, 300 + 925 + 100);
    // The second NEWPAGE finds no further column and starts a page, back in the left one.
    EXPECT_EQ(t[2].page, 2);
    EXPECT_EQ(t[2].x, 300);
}

TEST(ReportLayout, WrapJoinsLinesAndBreaksAtTheRightMargin) {
    // 1950 px of line hold 93 characters: twelve 9-character words (with blanks) fill 119.
    std::string para;
    for (int k = 0; k < 12; ++k)
        para += "abcdefgh ";
    const auto t = Lay("{WRAP(ON)}" + para + "\r\nend\r\n\r\nnext").texts;
    ASSERT_EQ(t.size(), 3u);
    // Ten words need 89 characters without the last blank; an eleventh would need 98, more than
    // the 93 that fit.
    EXPECT_EQ(t[0].text, "abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh abcdefgh "
                         "abcdefgh abcdefgh abcdefgh");
    // The line end inside the paragraph counts as a blank, so "end" follows the two words left
    // over.
    EXPECT_EQ(t[1], (TText{1, 300, kTop + 50, "abcdefgh abcdefgh end"}));
    // The empty line ends the paragraph without adding height: this is one spacing below the line
    // before, not two.
    EXPECT_EQ(t[2], (TText{1, 300, kTop + 100, "next"}));
}

TEST(ReportLayout, CommandLineInsideAParagraphDoesNotEndIt) {
    const auto t = Lay("{WRAP(ON)}one\r\n{LNSP(60)}\r\ntwo\r\n\r\nthree").texts;
    ASSERT_EQ(t.size(), 2u);
    // The line holding just a command adds neither a break nor a second blank between the words.
    EXPECT_EQ(t[0].text, "one two");
    // The spacing set in the middle of the paragraph already applies to the move below its line.
    EXPECT_EQ(t[1].y, kTop + 60);
}

TEST(ReportLayout, EopEndsTheParagraphInWrapMode) {
    const auto t = Lay("{WRAP(ON)}one{EOP}\r\ntwo\r\nthree").texts;
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "one");
    // The line end right after EOP does not move down again, or this text would stand at kTop +
    // 100. Wrapping goes on for the new paragraph.
    EXPECT_EQ(t[1], (TText{1, 300, kTop + 50, "two three"}));
}

TEST(ReportLayout, JustifiedLinesReachTheRightMargin) {
    std::string para;
    for (int k = 0; k < 12; ++k)
        para += "abcdefgh ";
    // No WRAP command is given: justifying breaks the lines by itself.
    const auto t = Lay("{JUSTIFY(ON)}" + para + "\r\n\r\n").texts;
    // the first line is drawn word by word, its last word ending at the right margin
    int last = 0;
    // Words are drawn from left to right, so the last match is the line's last word. Its 8
    // characters add about 167 px to its x.
    for (const auto& x : t)
        if (x.y == kTop)
            last = x.x;
    EXPECT_NEAR(last + 8 * 20.83, 2250, 2);
    // The two words left over form the second line, which shows that the paragraph took two lines.
    EXPECT_EQ(t.back().y, kTop + 50);
}

TEST(ReportLayout, PageBreaksAtTheBottomMarginAndNotWithoutOne) {
    std::string lines;
    for (int k = 0; k < 60; ++k)
        lines += "L" + std::to_string(k) + "\r\n";
    // 3300 - 300 = 3000: lines at 342, 392, ... the one moving y past 3000 breaks the page
    const auto broken = Lay(lines);
    EXPECT_EQ(broken.pages.size(), 2u);
    EXPECT_EQ(broken.texts[53].y, 2992);
    EXPECT_EQ(broken.texts[54].page, 2);
    EXPECT_EQ(broken.texts[54].y, kTop);

    // A bottom margin of 0 turns the automatic break off: the last line end moves y to 3342,
    // beyond the page height of 3300, and no second page starts.
    const auto noBottom = Lay("{MARGINS(300,300,300,0)}" + lines);
    EXPECT_EQ(noBottom.pages.size(), 1u);
}

TEST(ReportLayout, FormFeedStartsAPageOneSpacingBelowTheFirstLine) {
    const auto t = Lay("A\fB").texts;
    ASSERT_EQ(t.size(), 2u);
    // After an automatic page break the text starts at kTop; a form feed leaves it one spacing
    // lower.
    EXPECT_EQ(t[1], (TText{2, 300, kTop + 50, "B"}));
}

TEST(ReportLayout, HeaderAndFooterRepeatOnEveryPage) {
    // Header and footer are recorded and replayed, so PAGENUM is worked out anew for each page.
    // The join after them keeps their line end from pushing the body down.
    const auto r = Lay("{HEADER}Head {PAGENUM}{ENDHEADER}{FOOTER}{YPOS(3100)}Foot{ENDFOOTER}"
                       "{|}\r\nOne{NEWPAGE}Two");
    ASSERT_EQ(r.pages.size(), 2u);
    // The footer is drawn when its page ends, after the body and before the next page's header.
    EXPECT_EQ(r.Joined(), "Head 1|One|Foot|Head 2|Two|Foot");
    // The footer may stand below the bottom limit of 3000 without causing a page break.
    EXPECT_EQ(r.texts[2].y, 3100);
}

TEST(ReportLayout, TotalPagesWithTheCountingPass) {
    TReportProcessor proc;
    // Set before the run, because the total is needed when the first header is drawn. Without the
    // counting pass TOTPAGES prints 0, as the table above shows.
    proc.CalcTotalPages = true;
    const auto r = Lay(proc, "{HEADER}{PAGENUM} of {TOTPAGES}{ENDHEADER}{|}\r\na\fb\fc");
    // The pages of the counting pass do not reach the sink, or there would be six.
    EXPECT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.texts.front().text, "1 of 3");
    EXPECT_EQ(proc.TotalPages(), 3);
}

TEST(ReportLayout, LoopReadsItsBodyOncePerTrue) {
    TReportProcessor proc;
    std::vector<int> seen;
    proc.OnVariable = [&](const TVariable& v, TVariableAnswer& a) {
        // The loop asks this variable before each pass, with an index that starts at 1: true for
        // 1, 2 and 3, and false for 4 ends it.
        if (v.name == "ROWS")
            a.text = v.loopIdx[0] <= 3 ? "T" : "F";
        else if (v.name == "NONE")
            a.text = "F";
        else {
            // Recording the index shows that the body is not read for the false answer that ends
            // the loop.
            seen.push_back(v.loopIdx[0]);
            a.text = "r" + std::to_string(v.loopIdx[0]);
        }
    };
    const auto r = Lay(proc, "{LOOP(ROWS)}<ROW>\r\n{ENDLOOP}{|}\r\n{LOOP(NONE)}never{ENDLOOP}");
    EXPECT_EQ(r.Joined(), "r1|r2|r3");
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ReportLayout, LoopClosedFromInsideNestedValues) {
    // the loop body's ENDLOOP comes from a value read inside another value
    TReportProcessor proc;
    proc.OnVariable = [](const TVariable& v, TVariableAnswer& a) {
        if (v.name == "ROWS") {
            a.text = v.loopIdx[0] <= 2 ? "T" : "F";
        } else if (v.name == "OUTER") {
            // The join inside the value removes the line end that follows the variable in the
            // template, so both passes print into one run.
            a.text = "r{|}";
            a.templateText = true;
        } else {
            // Marked as template text, so the command is executed rather than printed, and the
            // loop started in the template is closed from inside a value.
            a.text = "{ENDLOOP}";
            a.templateText = true;
        }
    };
    const auto r = Lay(proc, "{LOOP(ROWS)}<OUTER>\r\n<END>after");
    EXPECT_EQ(r.Joined(), "rrafter");
}

TEST(ReportLayout, EndlessLoopIsCapped) {
    TReportProcessor proc;
    proc.MaxLoopIterations = 20;
    // The answer never turns false, so the iteration limit is what ends the loop.
    proc.OnVariable = [](const TVariable&, TVariableAnswer& a) { a.text = "T"; };
    const auto r = Lay(proc, "{LOOP(X)}x{ENDLOOP}");
    EXPECT_EQ(r.texts.size(), 1u);
    // Twenty passes print one character each. The run then ends normally and leaves a diagnostic
    // naming the template and line.
    EXPECT_EQ(r.texts[0].text, std::string(20, 'x'));
    ASSERT_FALSE(proc.Diagnostics().empty());
    EXPECT_NE(proc.Diagnostics()[0].find("test.prt: line 1"), std::string::npos);
}

TEST(ReportLayout, WorkIsBoundedWhenHeadersReplayHugeText) {
    // every page replays a header of 2,000 words: the word budget ends the run
    TReportProcessor proc;
    // At 2,000 header words a page, 50,000 words last for about 25 pages, while the template asks
    // for more than a thousand.
    proc.MaxWords = 50000;
    std::string tmpl = "{HEADER}";
    for (int k = 0; k < 2000; ++k)
        tmpl += "w ";
    tmpl += "{ENDHEADER}";
    for (int k = 0; k < 1000; ++k)
        tmpl += "p\f";
    const auto r = Lay(proc, tmpl);
    EXPECT_LT(r.pages.size(), 30u);
    ASSERT_FALSE(proc.Diagnostics().empty());
    EXPECT_NE(proc.Diagnostics().back().find("50000 words"), std::string::npos);
}

TEST(ReportLayout, CallerValuesAreTextUnlessMarkedTemplate) {
    TReportProcessor proc;
    proc.OnVariable = [](const TVariable& v, TVariableAnswer& a) {
        // Both variables get the same text, so the differences below come from the template mark
        // alone.
        a.text = "{FONT(+B)}x<1>\f";
        a.templateText = v.id == 2;
    };
    const auto r = Lay(proc, "<1>|<2>");
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.texts[0].text, "{FONT(+B)}x<1> |"); // plain: printed as written, FF a blank
    EXPECT_EQ(r.texts[1].text, "x<1>");             // template text: bold, "<" literal
    // Index 1 is the second text on the page: the font change ended the first run.
    const auto& bold = std::get<TTextOp>(r.pages[0].ops.at(1));
    EXPECT_EQ(r.fonts.at(static_cast<std::size_t>(bold.font)).style, fsBold);
    EXPECT_EQ(r.pages.size(), 2u); // the template value's form feed starts a page
}

TEST(ReportLayout, ValuesInParametersStayValuesInRecordedHeaders) {
    TReportProcessor proc;
    std::vector<std::string> asked;
    proc.OnVariable = [&](const TVariable& v, TVariableAnswer& a) {
        asked.push_back(v.name);
        // The value itself looks like a variable. Scanning it again when the header is replayed
        // would ask for a second name.
        a.text = "<EVIL>";
    };
    const auto r = Lay(proc, "{HEADER}{BOX1(300,300,900,600,0,<T>)}{ENDHEADER}{|}\r\nx");
    ASSERT_GE(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text, "<EVIL>");
    // One question in all: the parameter's value is fixed once and is not read again as template
    // text.
    EXPECT_EQ(asked, std::vector<std::string>{"T"});
}

TEST(ReportLayout, VariableWithoutHandlerAndDescriptionParsing) {
    TReportProcessor proc;
    // Without a handler the variable is printed as its number and indexes, which makes it visible
    // on the page.
    EXPECT_EQ(Lay(proc, "<ROW12:3:4[5]>").texts.at(0).text, "#12 :3  :4");

    // Letters form the name and the signed number after them the id. The first number after a
    // colon goes to i[1]; "x" is no number and gives 0.
    const TVariable v = ParseVariableDescription("ROW-12:3:65535:x[42]");
    EXPECT_EQ(v.name, "ROW");
    EXPECT_EQ(v.id, -12);
    EXPECT_EQ(v.i[1], 3);
    EXPECT_EQ(v.i[2], 65535);
    EXPECT_EQ(v.i[3], 0);
    EXPECT_EQ(v.info, 42);
    EXPECT_EQ(ParseVariableDescription("12345678901").id, 0); // longer than 10 characters
}

TEST(ReportLayout, BoxesLinesAndShadesInDevicePixels) {
    TDeviceInfo device;
    // The device offsets are subtracted from drawing positions: the box's 300 and 400 become 290
    // and 380.
    device.offsetLeft = 10;
    device.offsetTop = 20;
    TReportProcessor proc;
    const auto r = Lay(proc,
                       "{BOX1(300,400,900,600,20,Total)}{LINE(300,700,+100,700,10)}"
                       "{SHADE(0,0,30,30,100)}",
                       device);
    ASSERT_EQ(r.pages.size(), 1u);
    const auto& ops = r.pages[0].ops;
    // BOX1 draws a rectangle and its text, so three commands give four operations.
    ASSERT_EQ(ops.size(), 4u);
    const auto& box = std::get<TRectOp>(ops[0]);
    EXPECT_EQ(box.x1, 290);
    EXPECT_EQ(box.y1, 380);
    EXPECT_EQ(box.penWidth, 5);
    // A shade of 20 percent leaves 80 percent of 255, which is 204 or CC in each colour part; 100
    // percent below gives black.
    EXPECT_EQ(box.brushColor, 0xCCCCCCu);
    const auto& text = std::get<TTextOp>(ops[1]);
    EXPECT_EQ(text.text, "Total"); // case kept
    // The box's centre, 600, less the offset is 590, and half of five characters is 52 px.
    EXPECT_EQ(text.x, 590 - 52);
    const auto& line = std::get<TLineOp>(ops[2]);
    EXPECT_EQ(line.x2, 300 + 100 - 10); // relative to x at the start of the line
    EXPECT_EQ(line.width, 10);
    EXPECT_EQ(std::get<TRectOp>(ops[3]).brushColor, 0u);
}

TEST(ReportLayout, VerticalValuesUseTheVerticalResolution) {
    TDeviceInfo device;
    device.dpiX = 300;
    device.dpiY = 600;
    // At 600 dpi this is the same paper height as 3300 at 300 dpi.
    device.pageHeight = 6600;
    TReportProcessor proc;
    const auto t = Lay(proc, "{XADJUST(300)}{YADJUST(300)}{YPOS(1200)}A", device).texts;
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].x, 300 + 300);
    // Units are 300ths of an inch: 1200 and 300 double vertically to 2400 and 600, while
    // horizontally 300 stays 300. A position set by YPOS is used as it is, without the 42 px of
    // the first baseline.
    EXPECT_EQ(t[0].y, 2400 + 600);
}

TEST(ReportLayout, HeaderCannotBreakPages) {
    std::string header = "{HEADER}";
    // A hundred lines of 50 px run past the page's 3300 px. If a header could break a page, the
    // new page would replay it and break again without end.
    for (int k = 0; k < 100; ++k)
        header += "h\r\n";
    const auto r = Lay(header + "{NEWPAGE}{ENDHEADER}{|}\r\nbody\fbody");
    // The two pages come from the form feed in the body; the header's length and its NEWPAGE add
    // none.
    EXPECT_EQ(r.pages.size(), 2u);
}

TEST(ReportLayout, FontCommandsChangeMeasuringAndDrawing) {
    const auto r = Lay("{FONT(20B,RED)}{FONTNAME(Arial)}AB{FONT(-B)}C");
    ASSERT_EQ(r.texts.size(), 2u);
    // The second text starts where the first ended, measured in its own font: 2 x 41.67 = 83 px.
    EXPECT_EQ(r.texts[1].x, 300 + 83); // two characters of 20 points
    // The first entry is the font of the first drawn text; neither the default font nor the state
    // between the two commands takes a place in the list.
    const auto& f = r.fonts[0];
    EXPECT_EQ(f.face, "Arial");
    EXPECT_EQ(f.size, 20);
    EXPECT_EQ(f.style, fsBold);
    // Red sits in the lowest byte of a colour.
    EXPECT_EQ(f.color, 0x0000FFu);
    EXPECT_EQ(r.fonts[1].style, 0);
}

TEST(ReportLayout, CustomAreasReachTheHandlerAndThePage) {
    TReportProcessor proc;
    std::vector<int> ids;
    // The handler is called during the run with the area already in pixels, and the same area is
    // also recorded on the page.
    proc.OnCustom = [&](int id, const TCustomOp& op) {
        ids.push_back(id);
        EXPECT_EQ(op.x2 - op.x1, 300);
        EXPECT_EQ(op.text, "Graph"); // case kept
    };
    const auto r = Lay(proc, "{CUSTOM(7,300,300,600,600,Graph)}");
    EXPECT_EQ(ids, std::vector<int>{7});
    EXPECT_TRUE(std::holds_alternative<TCustomOp>(r.pages.at(0).ops.at(0)));
}

TEST(ReportLayout, HandlersDrawThroughTheProcessor) {
    TReportProcessor proc;
    proc.SetGlobalXAdjust(100);
    proc.OnCustom = [&](int, const TCustomOp&) {
        EXPECT_EQ(proc.Units2PY(300), 300);
        EXPECT_EQ(proc.RpcBottomPage(), 3300);
        // Called from inside the run, so the text joins the page being built.
        proc.WriteTextAngle("AB", 1000, 2000, 'R', 90); // reads upwards, ending at (1000,2000)
    };
    const auto r = Lay(proc, "A{CUSTOM(1,0,0,10,10,)}");
    // The text drawn by the handler comes at index 1, before the custom area that caused the call.
    ASSERT_EQ(r.pages.at(0).ops.size(), 3u);
    EXPECT_EQ(r.texts.at(0).x, 400); // the global adjust moves every drawing position
    const auto& rotated = std::get<TTextOp>(r.pages[0].ops[1]);
    EXPECT_EQ(rotated.angle, 90);
    EXPECT_EQ(rotated.x, 1100);
    // Reading upwards, the text has to begin its own length, 42 px, below the point where it ends.
    EXPECT_EQ(rotated.y, 2000 + 42);
    // The adjustment belongs to the processor and is still set after the run.
    EXPECT_EQ(proc.GlobalXAdjust(), 100);
}

TEST(ReportLayout, NewLineEventSeesUnitsAndChangesTakeEffect) {
    TReportProcessor proc;
    std::vector<int> ys;
    proc.OnNewLine = [&](TNewLineArgs& a) {
        ys.push_back(a.yPos);
        a.margins[0] = 600;
    };
    const auto t = Lay(proc, "A\r\nB").texts;
    // The handler is called after the move and sees the position of the new line.
    EXPECT_EQ(ys.front(), kTop + 50);
    // The margin changed in the handler already applies to the line just begun.
    EXPECT_EQ(t.at(1).x, 600);
}

TEST(ReportLayout, CancelAbortsTheRun) {
    TReportProcessor proc;
    // The idle handler runs while words are being processed, which gives a caller the chance to
    // cancel.
    proc.OnIdle = [&] { proc.Cancel(); };
    EXPECT_THROW(Lay(proc, "a b c"), movra::base::EAbort);
    // The exception leaves the processor marked as stopped, not as still running.
    EXPECT_FALSE(proc.Running());
}

TEST(ReportLayout, HugeValueFails) {
    TReportProcessor proc;
    // Unlike the loop and word limits, which end the run with a diagnostic, an oversized value
    // raises an exception.
    proc.OnVariable = [](const TVariable&, TVariableAnswer& a) { a.text.assign(17'000'000, 'x'); };
    try {
        Lay(proc, "<1>");
        FAIL();
    } catch (const movra::base::EMyException& e) {
        EXPECT_STREQ(e.what(), "Variable buffer size limit exceeded");
    }
}

} // namespace
