#include "cli/TerminalText.h"

#include <gtest/gtest.h>
#include <string>

namespace movra::cli {
namespace {

TEST(TerminalText, LinesAndControlsForATerminal) {
    const struct {
        std::string text, terminal, echo;
    } cases[] = {
        {"plain caf\xC3\xA9\ttext", "plain caf\xC3\xA9\ttext", "plain caf\xC3\xA9\\x09text"},
        // A box's paragraphs: CR and CR LF are line breaks, never a return to the line's start.
        {"one.\r\rtwo\r\nthree\n", "one.\n\ntwo\nthree\n", "one.\\x0d\\x0dtwo\\x0d\\x0athree\\x0a"},
        {"\x1B]0;title\x07\x1B[2J", "\\x1b]0;title\\x07\\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
        {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7f", "nul\\x00del\\x7f"},
        // C1 controls (the one-byte CSI) and bytes that are no UTF-8.
        {"\xC2\x9B"
         "31m \xFF\xC3",
         "\\u009b31m \\xff\\xc3", "\\u009b31m \\xff\\xc3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalText(c.text), c.terminal) << c.text;
        EXPECT_EQ(EchoText(c.text), c.echo) << c.text;
    }
}

TEST(TerminalText, EchoIsCutOnACharacterBoundary) {
    std::string accents;
    for (int i = 0; i < 150; ++i)
        accents += "\xC3\xA9"; // 300 bytes
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "\xC3\xA9";
    EXPECT_EQ(EchoText(accents), expected + "...");
    EXPECT_EQ(EchoText("a" + accents, 4), "a\xC3\xA9...");
    EXPECT_EQ(EchoText(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(EchoText(std::string(50'000'000, 'x')), std::string(200, 'x') + "...");
}

TEST(TerminalText, TextThatIsNoUtf8IsReadAsWindows1252) {
    EXPECT_EQ(AsUtf8("SHERIFF\x92S CAF\xC9"), "SHERIFF\xE2\x80\x99S CAF\xC3\x89");
    EXPECT_EQ(AsUtf8("SHERIFF\xE2\x80\x99S"), "SHERIFF\xE2\x80\x99S");
    EXPECT_FALSE(IsUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_TRUE(IsUtf8(""));
}

} // namespace
} // namespace movra::cli
