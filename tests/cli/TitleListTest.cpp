/*
 * Checks how a title is cut from the first field of a CSV row, and how a stream of rows becomes
 * titles with line numbers.
 */
#include "cli/TitleList.h"

#include <gtest/gtest.h>
#include <sstream>

namespace movra::cli {
namespace {

TEST(TitleList, FirstFieldOfARow) {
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

} // namespace
} // namespace movra::cli
