// The table base's grid logic over a small table of texts: sorting (empty rows, shorter
// numbers first, the secondary column), the edited-number rule, editing, Enter, go-to, find
// with its restart, insert/delete/clear, the debounced keyboard row change, the header hot
// spots and the three-line header.
#include "TextTable.h"
#include "platform/TMessages.h"
#include "views/table/TTableBase.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace movra::views::table {
namespace {

using platform::mrNo;
using platform::mrYes;

using test::TTextTable;

// Googletest builds a new fixture object for each test, so no queued answer, recorded message or
// remembered sort carries over from one test to the next.
struct TFixture : ::testing::Test {
    platform::TScriptedMessages boxes;
    // Handed to the table constructor; two tables built on the same object within one test share
    // their remembered sort.
    TTableRunState sorts;
};

using TableBaseTest = TFixture;

TEST_F(TableBaseTest, SortKeepsEmptyRowsLastAndShorterNumbersFirst) {
    // Rows 2 and 5 are never set. They are the empty rows that must stay at the bottom in both
    // directions.
    TTextTable t(6, boxes, sorts);
    t.Set(1, "beta", "1000", "5");
    t.Set(3, "Alpha", "900", "5");
    t.Set(4, "alpha", "900", "4");
    t.Set(6, "gamma", "50", "6");
    // Rows 3 and 4 tie on the title, ignoring case, and on the number 900, so only column 3 (5
    // against 4) decides between them. Descending turns that tie-break round as well.
    t.SortItem2 = 3;
    struct TCase {
        int item;
        bool descending;
        std::vector<std::string> titles; // rows 1..6
    } cases[] = {
        // By title, case-insensitive; equal titles by the secondary column.
        {0, false, {"alpha", "Alpha", "beta", "gamma", "", ""}},
        {0, true, {"gamma", "beta", "Alpha", "alpha", "", ""}},
        // 50 < 900 < 1000: the shorter text first, then the secondary column (4 before 5).
        {1, false, {"gamma", "alpha", "Alpha", "beta", "", ""}},
        {1, true, {"beta", "Alpha", "alpha", "gamma", "", ""}},
    };
    // The cases sort the same table one after another, each starting from the order the last one
    // left. No two filled rows tie on both keys, so that starting order can't show in the result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item * 10 + c.descending);
        t.SortTheTable(c.item, c.descending);
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(t.Title(r), c.titles[std::size_t(r - 1)]) << "row " << r;
        EXPECT_EQ(t.RememberedSort().itemIndex, c.item);
        EXPECT_EQ(t.RememberedSort().descending, c.descending);
    }
    // The setting is the run's: another table of the same SortId finds it.
    TTextTable other(2, boxes, sorts);
    // This is the last case in the list, item 1 descending. A case added after it changes what
    // must be expected here.
    EXPECT_EQ(other.RememberedSort().itemIndex, 1);
    EXPECT_TRUE(other.RememberedSort().descending);
}

// Short keys (numbers, mostly) are sorted as packed integers, longer ones as texts: both give
// the order of the text rule. Random keys from an alphabet with the troublesome bytes (a
// prefix of another key, "-" below the digits, letters in both cases, a byte above 127), each
// set with and without a key too long to pack, against that rule written out.
TEST(SortOrderTest, ShortAndLongKeysFollowTheTextRule) {
    // The fixed seed and the plain remainders below give the same keys on every run. An added or
    // removed draw shifts all the keys after it.
    std::mt19937 rng(11);
    const std::string alphabet = "-.019aAzZ\xE9";
    // The length runs from 0 to maxLen inclusive, so empty keys turn up too.
    auto randomKey = [&](std::size_t maxLen) {
        std::string k(rng() % (maxLen + 1), ' ');
        for (char& c : k)
            c = alphabet[rng() % alphabet.size()];
        return k;
    };
    // Folds ASCII letters only, whatever the locale, so the byte above 127 stays as it is.
    auto fold = [](std::string k) {
        for (char& c : k)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return k;
    };
    // Returns -1, 0 or 1. With byLength "9" comes before "10", the shorter being first; without it
    // "10" comes first, by its first character. std::string compares bytes as unsigned, which puts
    // the byte above 127 after the letters.
    auto compare = [&](const std::string& a, const std::string& b, bool byLength) {
        const std::string fa = fold(a), fb = fold(b);
        if (byLength && fa.size() != fb.size())
            return fa.size() < fb.size() ? -1 : 1;
        return fa < fb ? -1 : fb < fa ? 1 : 0;
    };
    for (const bool tooLong : {false, true})
        for (const bool byLength : {false, true})
            for (const bool descending : {false, true})
                for (const bool second : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << tooLong << byLength << descending << second);
                    std::vector<std::string> keys, keys2;
                    std::vector<bool> empty;
                    for (int i = 0; i < 300; ++i) {
                        // At most three characters from an alphabet of ten, with about a quarter
                        // of the keys empty, gives many duplicates among 300 rows, so the
                        // secondary key and the tie order are really put to use.
                        keys.push_back(randomKey(3));
                        keys2.push_back(randomKey(7));
                        // The flag is drawn apart from the key: a flagged row may have text in its
                        // key, and a row with an empty key may be unflagged and is then sorted
                        // among the others.
                        empty.push_back(rng() % 10 == 0);
                    }
                    // Eight characters, one more than the longest random key, placed once in each
                    // key column.
                    if (tooLong)
                        keys2[5] = keys[7] = "12345678";
                    std::vector<int> expected, sinking;
                    // Flagged rows are set aside in index order and appended after the sort, so
                    // neither the direction nor their keys move them.
                    for (int i = 0; i < 300; ++i)
                        (empty[std::size_t(i)] ? sinking : expected).push_back(i);
                    // Full ties keep their index order in both directions, because descending
                    // tests for c > 0 instead of reversing a finished ascending list.
                    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                        int c = compare(keys[std::size_t(a)], keys[std::size_t(b)], byLength);
                        // The secondary key takes the opposite length rule, so a mix-up of the two
                        // flags would show.
                        if (c == 0 && second)
                            c = compare(keys2[std::size_t(a)], keys2[std::size_t(b)], !byLength);
                        return descending ? c > 0 : c < 0;
                    });
                    expected.insert(expected.end(), sinking.begin(), sinking.end());
                    // The result is a list of zero-based row indexes, compared whole. Here the
                    // secondary keys go in as a pointer to a vector, null for none.
                    EXPECT_EQ(SortOrder(keys, empty, byLength, descending,
                                        second ? &keys2 : nullptr, !byLength),
                              expected);
                    // The same order is expected when the secondary key comes from a callback; a
                    // function left empty means there is no secondary key.
                    std::function<std::string(int)> key2;
                    if (second)
                        key2 = [&keys2](int i) { return keys2[std::size_t(i)]; };
                    EXPECT_EQ(SortOrder(keys, empty, byLength, descending, key2, !byLength),
                              expected);
                }
}

TEST(EditedNumberTest, ReadsDigitsSignAndPointRoundedHalfToEven) {
    struct TCase {
        const char* text;
        int col;
        double value;
    } cases[] = {
        {"1,234.6", 2, 1235},
        {"$ 60,000", 3, 60000},
        {"-5", 2, -5},
        {"abc", 2, 0},
        {"", 2, 0},
        {"1-2", 2, 0},
        {"2.5", 2, 2},
        {"3.5", 2, 4},
        {"1.2.3", 3, 0},
        // Columns 2 and up read the first 12 characters only.
        {"1234567890123", 2, 123456789012},
        {"1234567890123", 1, 1234567890123},
    };
    // Exact comparison of doubles is fine here: the expected values are whole numbers far below
    // 2^53.
    for (const auto& c : cases)
        EXPECT_EQ(EditedNumber(c.text, c.col), c.value) << c.text;
}

TEST_F(TableBaseTest, EditingRefusesNegativeNumbersAndTrimsTheText) {
    TTextTable t(3, boxes, sorts);
    t.Set(1, "clerk", "100");
    // SelectCell takes the column first, then the row.
    t.SelectCell(2, 1, false);
    ASSERT_EQ(t.BeginEdit(), "100");
    t.SetEditText("-5");
    // A refused edit shows one message, assigns nothing and is closed, which is why BeginEdit is
    // called again below.
    EXPECT_FALSE(t.EndEdit());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNegativeNotAllowed});
    EXPECT_TRUE(t.assigned.empty());
    EXPECT_FALSE(t.Editing());

    t.BeginEdit();
    t.SetEditText("1,234.6   ");
    EXPECT_TRUE(t.EndEdit());
    ASSERT_EQ(t.assigned.size(), 1u);
    // Only the blanks at the end go. The text keeps its comma and its decimal, and is not replaced
    // by the rounded 1235.
    EXPECT_EQ(t.assigned[0], std::make_pair(2, std::string("1,234.6")));

    // A title may hold a "-": column 1 is text, not a number.
    t.SelectCell(1, 1, false);
    t.BeginEdit();
    t.SetEditText("A-5 TECHNICIAN");
    EXPECT_TRUE(t.EndEdit());
    // Still the one message from the refused "-5" above.
    EXPECT_EQ(boxes.Texts().size(), 1u);

    // Leaving the cell ends the edit.
    t.SelectCell(3, 1, false);
    t.BeginEdit();
    t.SetEditText("7");
    // The move to row 2 commits the pending "7" without a call to EndEdit.
    t.SelectCell(3, 2, false);
    EXPECT_FALSE(t.Editing());
    EXPECT_EQ(t.assigned.back(), std::make_pair(3, std::string("7")));
}

TEST_F(TableBaseTest, EnterMovesAcrossTheRowThenDownButNotPastTheLastRow) {
    TTextTable t(2, boxes, sorts);
    t.SelectCell(1, 1, false);
    // Column and row expected after each Enter: from column 3 of row 1 it wraps to column 1 of row
    // 2, and in the last cell it stays put.
    const std::pair<int, int> steps[] = {{2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 2}};
    for (const auto& [col, row] : steps) {
        t.EnterPressed();
        EXPECT_EQ(t.CurrentCol(), col);
        EXPECT_EQ(t.CurrentRow(), row);
    }
}

TEST_F(TableBaseTest, GoToRowChecksTheRangeAndLastRowFollowsTheData) {
    std::string answer;
    TTableSeams seams;
    std::string prompt;
    // Stands in for the input dialog. It captures answer by reference, so each new value set below
    // is what the next GoToRowClick reads.
    seams.inputQuery = [&](const std::string& title, const std::string& p, const std::string&) {
        EXPECT_EQ(title, kGoToRowTitle);
        prompt = p;
        return std::optional<std::string>(answer);
    };
    TTextTable t(10, boxes, sorts, seams);
    // With ten rows, 0 and 11 lie just outside the range.
    for (const char* bad : {"0", "11", "x", "-1"}) {
        answer = bad;
        boxes.shown.clear();
        EXPECT_FALSE(t.GoToRowClick()) << bad;
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kInvalidRowNumber}) << bad;
    }
    EXPECT_EQ(prompt, kGoToRowPrompt);
    answer = "10";
    ASSERT_TRUE(t.GoToRowClick());
    EXPECT_EQ(t.CurrentRow(), 10);

    t.Set(4, "x");
    t.GoToFirstRow();
    // The first call stops at row 4, the last one with data. Called again from there, it goes on
    // to row 10, the end of the table, so the order of these two lines matters.
    EXPECT_EQ(t.GoToLastRow().row, 4);
    EXPECT_EQ(t.GoToLastRow().row, 10); // already at the last row with data
    EXPECT_EQ(t.CurrentCol(), 1);
}

TEST_F(TableBaseTest, FindRestartsFromTheTopAndAsksAgainWhenStillNotFound) {
    TTextTable t(5, boxes, sorts);
    t.Set(2, "PAYROLL CLERK");
    // Starting below the match in row 2 makes the first pass fail, so the restart question has to
    // come up.
    t.SelectCell(1, 3, false);
    boxes.Answer(mrYes);
    EXPECT_EQ(t.Find("CLERK"), 2);
    EXPECT_TRUE(t.FindNextEnabled());
    const std::string q = "The text \"CLERK\" was not found.  Restart from the beginning?";
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{q});

    boxes.shown.clear();
    // Answers are queued before the call that asks. Yes restarts the search, the second failure
    // asks again, and No ends it.
    boxes.Answer(mrYes);
    boxes.Answer(mrNo);
    EXPECT_EQ(t.Find("NURSE"), std::nullopt);
    const std::string q2 = "The text \"NURSE\" was not found.  Restart from the beginning?";
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{q2, q2}));
    // Giving up clears the search text, and with it Find Next is disabled and finds nothing.
    EXPECT_TRUE(t.CurrentFindText.empty());
    EXPECT_FALSE(t.FindNextEnabled());
    EXPECT_EQ(t.FindNextClick(), std::nullopt);
}

TEST_F(TableBaseTest, InsertDeleteAndClear) {
    TTextTable t(3, boxes, sorts);
    t.Set(1, "a");
    t.Set(2, "b");
    t.Set(3, "c");
    t.SelectCell(1, 3, false);
    EXPECT_FALSE(t.InsertRowClick()); // the capacity's last row: nothing
    EXPECT_EQ(t.Title(3), "c");
    t.SelectCell(1, 2, false);
    EXPECT_TRUE(t.InsertRowClick());
    // The insert moves "b" down to row 3 and pushes "c" off the end, as the table can't grow past
    // its three rows.
    EXPECT_EQ((std::vector<std::string>{t.Title(1), t.Title(2), t.Title(3)}),
              (std::vector<std::string>{"a", "", "b"}));
    // Drops the reports made by the selections above, so that only the one from the delete is left
    // to check.
    t.reported.clear();
    EXPECT_TRUE(t.DeleteRowClick());
    EXPECT_EQ(t.Title(2), "b");
    // The current row number is still 2, but its content is now "b", so the row is reported again.
    EXPECT_EQ(t.reported, std::vector<int>{2});
    EXPECT_EQ(t.LastRowWithData(), 2);

    boxes.Answer(mrNo);
    EXPECT_FALSE(t.ClearTableClick());
    EXPECT_EQ(t.LastRowWithData(), 2);
    boxes.Answer(mrYes);
    EXPECT_TRUE(t.ClearTableClick());
    EXPECT_EQ(t.LastRowWithData(), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kClearTableQuestion, kClearTableQuestion}));
}

TEST_F(TableBaseTest, KeyboardRowChangesAreReportedWhenTheTimerFires) {
    int started = 0;
    TTableSeams seams;
    // Only counts the starts; no real timer runs, and the test fires it by hand.
    seams.startRowTimer = [&](int ms) {
        EXPECT_EQ(ms, kRowChangeDelayMs);
        ++started;
    };
    int flushed = 0;
    seams.flushActivity = [&] { ++flushed; };
    TTextTable t(9, boxes, sorts, seams);
    t.SelectCell(1, 2, true);
    t.SelectCell(1, 3, true);
    EXPECT_EQ(started, 2);
    EXPECT_TRUE(t.reported.empty());
    t.RowChangeTimerFired();
    // Row 2 was passed over before the timer fired, so only the row where the cursor came to rest
    // is reported.
    EXPECT_EQ(t.reported, std::vector<int>{3});
    t.RowChangeTimerFired(); // nothing pending
    EXPECT_EQ(t.reported.size(), 1u);
    t.SelectCell(1, 7, false); // by mouse: at once
    EXPECT_EQ(t.reported, (std::vector<int>{3, 7}));
    // One for each of the two reports; the timer call with nothing pending adds none.
    EXPECT_EQ(flushed, 2);
    EXPECT_EQ(t.LastRow, 7);
}

TEST_F(TableBaseTest, HeaderHotSpots) {
    TTextTable t(3, boxes, sorts);
    TColumnGeometry g;
    // Indexed by column number, with entry 0 for the 40 wide strip left of column 1. So x = 250
    // falls in column 2, which spans 240 to 339.
    g.left = {0, 40, 240, 340, 440};
    g.width = {40, 200, 100, 100, 100};
    struct TCase {
        int x, y;
        bool meanMedian, payPeriod, posCol;
    } cases[] = {
        {250, 5, true, false, false},                                 // column 2 above the strip
        {250, 30, false, true, false},                                // column 2 in the strip
        {350, 5, false, true, false},                                 // all of column 3's header
        {350, 30, false, true, false},  {50, 60, false, false, true}, // a cell of the title column
        {50, 10, false, false, false},                                // the title's header
        {450, 10, false, false, false},                               // column 4
        {250, 60, false, false, false},                               // a data cell of column 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(t.MouseOverMeanMedian(c.x, c.y, g), c.meanMedian);
        EXPECT_EQ(t.MouseOverPayPeriod(c.x, c.y, g), c.payPeriod);
        EXPECT_EQ(t.MouseOverPosCol(c.x, c.y, g), c.posCol);
    }
}

TEST_F(TableBaseTest, HeaderLinesAreFittedAndKeptForTheClipboard) {
    TTextTable t(3, boxes, sorts);
    // Ten units a character: a width of 62 holds six characters (60) but not seven (70), so
    // "Tolvane" loses its last letter.
    auto width = [](const std::string& s) { return 10.0 * double(s.size()); };
    const auto out = t.WriteHeader3(2, {"Tolvane", "  Median  ", "Annual Salary"}, 62, width);
    EXPECT_EQ(out, (std::array<std::string, 3>{"Tolvan", "Median", "Annual"}));
    // Indexed by column, then line; the clipboard copy keeps the text as given, before trimming
    // and cutting.
    EXPECT_EQ(t.ClipboardHeader[2][1], "  Median  ");

    // The hint: a title wider than its column, once for the row until reset.
    t.Set(1, "A VERY LONG POSITION TITLE");
    t.Set(2, "SHORT");
    // 26 characters measure 260 against a column of 100, while "SHORT" measures 50 and needs no
    // hint.
    EXPECT_EQ(t.HintFor(1, 100, width), "A VERY LONG POSITION TITLE");
    EXPECT_EQ(t.HintFor(1, 100, width), std::nullopt);
    EXPECT_EQ(t.HintFor(2, 100, width), std::nullopt);
    t.ResetHint();
    EXPECT_TRUE(t.HintFor(1, 100, width));
}

} // namespace
} // namespace movra::views::table
