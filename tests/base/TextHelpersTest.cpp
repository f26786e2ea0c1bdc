/*
 * Runs the text helpers over tables of input and expected output, one table for each of the larger
 * functions and single checks for the small ones. The tables hold the rules that are easy to
 * break: what counts as a missing field, which letters lose their accents and which characters
 * start a new word.
 */
#include "base/TextHelpers.h"

#include <gtest/gtest.h>

using namespace movra::base;

// Fields count from 1, so 0 is missing just as 3 is in "a,b". An empty field is not missing: field
// 2 of "a,,c" gives "" with the flag false. A separator inside quotes does not split, which makes
// 42 the second field after "Smith, John".
TEST(GetField, FieldsQuotesTrimAndMissing) {
    struct Case {
        const char* text;
        int n;
        char sep;
        bool trim, removeQuotes;
        const char* expected;
        bool missing;
    };
    const Case cases[] = {
        {"a,b,c", 2, ',', true, true, "b", false},
        {"a,b,c", 3, ',', true, true, "c", false},
        {"\"Smith, John\",42", 1, ',', true, true, "Smith, John", false},
        {"\"Smith, John\",42", 2, ',', true, true, "42", false},
        {"\"Smith, John\",42", 1, ',', true, false, "\"Smith, John\"", false},
        {"a,b", 3, ',', true, true, "", true},
        {"a,b", 0, ',', true, true, "", true},
        {"a,,c", 2, ',', true, true, "", false},
        {" a , b ", 2, ',', true, true, "b", false},
        {" a , b ", 2, ',', false, true, " b ", false},
        {"a;b,c", 2, ';', true, true, "b,c", false},
        {"  \"x\"  ", 1, ',', true, true, "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " #" << c.n);
        // Starts as the opposite of the expected value, so the check passes only if GetField sets
        // the flag in both cases.
        bool missing = !c.missing;
        EXPECT_EQ(GetField(c.text, c.n, c.sep, c.trim, c.removeQuotes, &missing), c.expected);
        EXPECT_EQ(missing, c.missing);
    }
}

// Works on whole UTF-8 letters from a fixed list. A lone byte E9 is no valid UTF-8, so it has to
// come out unchanged and not be dropped or turned into "e".
TEST(FoldAccents, ReplacesTheListedLettersOnly) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Montréal", "Montreal"},
        {"São Paulo", "Sao Paulo"},
        {"ÉãéèüöúóáíÎøôæîâÁØÚŠäñëÖšà", "EaeeuouoaiIooaiaAOUSaneOsa"},
        {"Zürich ÇÑ", "Zurich ÇÑ"}, // Ç and Ñ are not folded
        {"plain", "plain"},
        {"\xE9t\xE9", "\xE9t\xE9"}, // bytes that are not UTF-8 pass through
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FoldAccents(c.text), c.expected);
    }
}

// The names switch turns the acronyms off, so "it manager" becomes "It Manager" when it is true.
// Acronyms also depend on what follows: "tv producer" gives "TV", but "item" does not begin with
// "IT". Leading blanks are dropped, and an apostrophe starts no new word.
TEST(ProperCase, WordsAcronymsAndNames) {
    struct Case {
        const char* text;
        bool names;
        const char* expected;
    };
    const Case cases[] = {
        {"SENIOR ACCOUNTANT", false, "Senior Accountant"},
        {"o'neil's shop", false, "O'neil's Shop"},
        {"  chief-of-staff", false, "Chief-Of-Staff"},
        {"3RD SHIFT LEAD", false, "3Rd Shift Lead"},
        {"mc[donald", false, "Mc[donald"}, // "[" sorts after "A": no new word
        {"DIRECTEUR GÉNÉRAL", false, "Directeur Général"},
        {"it manager", false, "IT Manager"},
        {"it manager", true, "It Manager"},
        {"i.t. crt operator", false, "I.T. CRT Operator"},
        {"i.t. director", false, "I.T. Director"},
        {"lan/wan administrator", false, "LAN/WAN Administrator"},
        {"lan administrator", false, "LAN Administrator"},
        {"ob/gyn nurse", false, "OB/GYN Nurse"},
        {"ltype setter", false, "LTYPE Setter"},
        {"item clerk", false, "Item Clerk"}, // "IT" needs a blank after it
        {"pc", false, "Pc"},
        {"tv producer", false, "TV Producer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ProperCase(c.text, c.names), c.expected);
    }
}

// Differs from ProperCase at "[": here the "d" of "mc[donald" becomes a capital. The apostrophe is
// the exception to the non-letter rule, as "O'brien-Smith" shows, and leading tabs and blanks are
// removed.
TEST(TitleCase, CapitalizesAfterNonLetters) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"\t  hello WORLD", "Hello World"},
        {"o'brien-smith", "O'brien-Smith"},
        {"3RD SHIFT", "3Rd Shift"},
        {"ÉCOLE normale", "École Normale"},
        {"mc[donald", "Mc[Donald"}, // any non-letter starts a word here
        {"x", "X"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TitleCase(c.text), c.expected);
    }
}

TEST(TextHelpers, SmallEditingHelpers) {
    EXPECT_EQ(DoubleAmpersands("R&D & Co"), "R&&D && Co");
    EXPECT_EQ(ReplaceAll("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(ReplaceAll("a-b-c", "-", ""), "abc");
    // An empty search text would match at every position, so it must leave the input as it is.
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(PadRight("ab", 4), "ab  ");
    // The width is a minimum: six letters padded to 3 stay six and are not cut.
    EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
    // Tabs count as blanks on the left, while the blank at the end stays.
    EXPECT_EQ(TrimLeftBlanks("  \tx "), "x ");
}
