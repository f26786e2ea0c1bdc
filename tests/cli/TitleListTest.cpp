/*
 * Checks how a list of titles is read, from the text of one row up to whole inputs of arbitrary
 * bytes. FirstCsvField is tried alone on single rows; ReadTitleRows then gets streams and must
 * give back number, title and error for each row it reports. Numbers count the lines of the input,
 * skipped ones included. A row that cannot be used comes back with an error and an empty title,
 * and reading goes on behind it except after a NUL byte.
 */
#include "cli/TitleList.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

TEST(TitleList, FirstFieldOfARow) {
    // Blanks around an unquoted title are cut, a doubled quote inside quotes stands for one, and a
    // quote that is never closed takes the rest of the row, commas included.
    const struct {
        const char* row;
        const char* title;
    } cases[] = {
        {"ACCOUNTANT", "ACCOUNTANT"},
        {"ACCOUNTANT,ignored,also", "ACCOUNTANT"},
        {"  ACCOUNTANT I \t,x", "ACCOUNTANT I"},
        {"ACCOUNTANT\r", "ACCOUNTANT"},
        {"\"ZOOLOGIST, SOFTWARE\",x", "ZOOLOGIST, SOFTWARE"},
        {"\"SAY \"\"HI\"\"\"", "SAY \"HI\""},
        {"\"UNTERMINATED, QUOTE", "UNTERMINATED, QUOTE"},
        {"\"\"", ""},
        {",second", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstCsvField(c.row), c.title) << c.row;
}

TEST(TitleList, RowsKeepTheirLineNumbersAndSkipEmptyOnes) {
    std::istringstream in("title\r\n\r\n\"A, B\"\r\n ,x\nC");
    const auto rows = ReadTitleRows(in);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].row, 1);
    EXPECT_EQ(rows[0].title, "title");
    EXPECT_EQ(rows[1].row, 3);
    EXPECT_EQ(rows[1].title, "A, B");
    EXPECT_EQ(rows[2].row, 5);
    EXPECT_EQ(rows[2].title, "C");
}

TEST(TitleList, RowsOfAnyBytesComeOutAsBoundedUtf8) {
    // The limit leaves out the line end: this row with CR LF behind it still fits.
    const std::string longest(kMaxRowBytes, 'L');
    // The NUL case gives its length, 20 bytes, because a string made from the bare literal would
    // end at the NUL. A byte order mark is dropped only at the start of the input.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<TTitleRow> rows;
    } cases[] = {
        {"the longest row, with CR LF", longest + "\r\nNEXT", {{1, longest, ""}, {2, "NEXT", ""}}},
        {"one byte too many",
         longest + "L\nNEXT\n",
         {{1, "", "The row is longer than 65536 bytes and is skipped"}, {2, "NEXT", ""}}},
        {"a row of megabytes without an end",
         "FIRST\n" + std::string(3 * kMaxRowBytes, 'x'),
         {{1, "FIRST", ""}, {2, "", "The row is longer than 65536 bytes and is skipped"}}},
        {"a NUL byte",
         std::string("FIRST\nSEC\0OND\nTHIRD\n", 20),
         {{1, "FIRST", ""},
          {2, "",
           "The row holds a NUL byte: this is no text file of titles, and the rest of it is "
           "not read"}}},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "A\n\xEF\xBB\xBF"
         "B",
         {{1, "A", ""},
          {2,
           "\xEF\xBB\xBF"
           "B",
           ""}}},
        {"Windows-1252 rows beside UTF-8 ones",
         "SHERIFF\x92S,x\n\"CAF\xC9, BAR\"\nCAF\xC3\x89",
         {{1, "SHERIFF\xE2\x80\x99S", ""}, {2, "CAF\xC3\x89, BAR", ""}, {3, "CAF\xC3\x89", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        const auto rows = ReadTitleRows(in);
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].row, c.rows[i].row) << i;
            EXPECT_EQ(rows[i].title, c.rows[i].title) << i;
            EXPECT_EQ(rows[i].error, c.rows[i].error) << i;
        }
    }
}

} // namespace
} // namespace movra::cli
