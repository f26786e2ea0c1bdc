#include "platform/AsciiText.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace movra::platform {
namespace {

using namespace std::string_view_literals;

// Only the 26 letters each way change; the neighbours of the letter ranges, Windows-1252
// letters (é = E9, š = 9A) and UTF-8 bytes stay as they are.
TEST(AsciiText, CaseChangesOnlyAsciiLetters) {
    const std::string_view mixed = "@AZ[`az{\xE9\x9A\xC3\xA9 9"sv;
    EXPECT_EQ(AsciiUpperCopy(mixed), "@AZ[`AZ{\xE9\x9A\xC3\xA9 9"sv);
    EXPECT_EQ(AsciiLowerCopy(mixed), "@az[`az{\xE9\x9A\xC3\xA9 9"sv);
    static_assert(AsciiUpper('q') == 'Q' && AsciiLower('Q') == 'q');

    EXPECT_TRUE(EqualsIgnoringAsciiCase("MovraWin.PDT", "movrawin.pdt"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC9", "\xE9")); // É and é are different bytes
    EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{")); // 0x20 apart, but not letters
}

// Case-blind order: unsigned bytes (0xE9 after 'z') with letters raised, a prefix first.
TEST(AsciiText, CompareIgnoringCaseOrdersBytesUnsigned) {
    EXPECT_EQ(CompareIgnoringAsciiCase("abc", "ABC"), 0);
    EXPECT_EQ(CompareIgnoringAsciiCase("ab", "ABC"), -1);
    EXPECT_EQ(CompareIgnoringAsciiCase("ABC", "ab"), 1);
    EXPECT_EQ(CompareIgnoringAsciiCase("z", "\xE9"), -1);
    EXPECT_EQ(CompareIgnoringAsciiCase("_", "a"), 1); // letters are raised: '_' after 'A'
}

// Each trim takes exactly its own set from the ends and nothing from the middle.
TEST(AsciiText, TrimsTakeExactlyTheirSets) {
    struct TCase {
        const char* name;
        std::string_view (*trim)(std::string_view);
        std::string_view in, out;
    };
    const std::string_view all = " \t\n\v\f\r\x01 x \x7F\xA0 \t\n\v\f\r\x01 "sv;
    const std::vector<TCase> cases = {
        {"spaces", TrimSpaces, "  a b\t ", "a b\t"},
        {"right spaces", TrimRightSpaces, "  a b  ", "  a b"},
        {"spaces and tabs", TrimSpacesAndTabs, "\t a\tb \t\n", "a\tb \t\n"},
        {"spaces and controls", TrimSpacesAndControls, all, "x \x7F\xA0"},
        {"left spaces and controls", TrimLeftSpacesAndControls, "\x1F\0 x "sv, "x "},
        {"whitespace", TrimAsciiWhitespace, all, "\x01 x \x7F\xA0 \t\n\v\f\r\x01"},
        {"nothing left", TrimSpacesAndControls, " \t\x1F ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.trim(c.in), c.out);
    }
}

} // namespace
} // namespace movra::platform
