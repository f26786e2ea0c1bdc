// A sheet as CSV text and as an XLSX workbook read back from its zip: the same lines, texts as
// texts (with the characters XML and CSV must escape), figures as numbers of the value the CSV
// prints.
#include "MovraTestSupport.h"
#include "XlsxTestSupport.h"
#include "views/base/TSheet.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace movra::views::base {
namespace {

using C = TSheetCell;

// Each sheet goes through both writers. SheetCsv is held against the literal text, and the
// workbook from SheetXlsx is read back and held against that CSV, or cell by cell where a line
// break inside a field rules that out.
TEST(Sheet, CsvAndWorkbookCarryTheSameCells) {
    struct TCase {
        const char* name;
        TSheet sheet;
        const char* csv;
        // Counted from 0, the row where figures begin: one header row gives 1, while three rows of
        // text and a blank one give 4.
        std::size_t firstNumberLine;
    } cases[] = {
        {"texts that need escaping, then figures",
         {{{C::Text("Figures"), C::Text("Survey Mean, Annual <Base> & \"Bonus\"")},
           {C::Text("Area"), C::Text("Montr\xC3\xA9"
                                     "al")},
           {},
           {C::Text("Years"), C::Text("Low"), C::Text("Line\nbreak")},
           {C::Number(5, 0), C::Number(41234.5678, 2), C::Number(-12.005, 2)},
           {C::Number(0.4, 0), C::Number(1234567.0, 0), C::Number(0.1, 2)}}},
         "Figures,\"Survey Mean, Annual <Base> & \"\"Bonus\"\"\"\r\n"
         "Area,Montr\xC3\xA9"
         "al\r\n"
         "\r\n"
         "Years,Low,\"Line\nbreak\"\r\n"
         "5,41234.57,-12.01\r\n"
         "0,1234567,0.10\r\n",
         4},
        {"an empty text is an empty field and no cell",
         {{{C::Text("Size"), C::Text("")}, {C::Number(7.25, 1)}}},
         "Size,\r\n7.2\r\n",
         1},
        {"no rows", {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected figures are rounded to their decimals: 41234.5678 with two gives 41234.57,
        // 0.4 with none gives 0, and 7.25 with one, an exact half in binary, gives 7.2.
        const std::string csv = SheetCsv(c.sheet);
        EXPECT_EQ(csv, c.csv);
        const std::string xlsx = SheetXlsx(c.sheet, "Salaries By Experience");
        // A zip begins with the letters PK; if they are missing, there is nothing to read back and
        // the test stops here.
        ASSERT_EQ(xlsx.substr(0, 2), "PK");
        // (The reader splits lines at LF only; the embedded break is inside a quoted field.)
        if (std::string(c.csv).find("\nbreak") == std::string::npos) {
            test::ExpectWorkbookHoldsCsv(xlsx, csv, c.firstNumberLine);
        } else {
            // Cells are keyed by row and column from 0, so {4, 1} is the second figure of the
            // fifth row.
            const test::TXlsxCells cells = test::ReadXlsxCells(xlsx);
            EXPECT_EQ(cells.at({0, 1}).text, "Survey Mean, Annual <Base> & \"Bonus\"");
            EXPECT_EQ(cells.at({1, 1}).text, "Montr\xC3\xA9"
                                             "al");
            EXPECT_EQ(cells.count({2, 0}), 0u);
            EXPECT_EQ(cells.at({3, 2}).text, "Line\nbreak");
            EXPECT_TRUE(cells.at({4, 1}).isNumber);
            // Exact equality is meant: the workbook holds the rounded 41234.57, not the 41234.5678
            // the cell was made from.
            EXPECT_EQ(cells.at({4, 1}).number, 41234.57);
            EXPECT_EQ(cells.at({4, 2}).number, -12.01);
            EXPECT_EQ(cells.at({5, 0}).number, 0);
            EXPECT_EQ(cells.at({5, 1}).number, 1234567);
            EXPECT_EQ(cells.at({5, 2}).number, 0.1);
            // Two, two, none, three, three and three cells by row: 13, so the blank row adds none.
            EXPECT_EQ(cells.size(), 13u);
        }
    }
}

TEST(Sheet, WorkbookShowsEachFigureWithItsDecimals) {
    const TSheet sheet{{{C::Number(3, 0), C::Number(2.5, 2), C::Number(1.25, 2)}}};
    // The decimals are a matter of style: 2.5 is the same number as 2.50, and only a format code
    // in the styles part makes the second zero show.
    const std::string styles = test::ZipMember(SheetXlsx(sheet, "S"), "xl/styles.xml").value();
    EXPECT_NE(styles.find("formatCode=\"0.00\""), std::string::npos) << styles;
}

// The GUI takes its locale from the environment; one with a decimal comma must not reach the
// workbook's numbers.
TEST(Sheet, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    test::TTempDir dir;
    // The compiled locale goes into a directory named like the locale, because setlocale looks for
    // that name below LOCPATH.
    const std::string make = "localedef -i de_DE -f UTF-8 " +
                             (dir.Path() / "de_DE.UTF-8").string() + " > /dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "no de_DE locale could be made (localedef and the locales package)";
    ::setenv("LOCPATH", dir.Path().c_str(), 1);
    // The result is kept and asserted only further down: a failing ASSERT returns at once and
    // would leave the comma locale on for the tests that follow.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    char probe[16];
    // The probe shows that the C library really prints 1.5 as "1,50"; without it the test could
    // pass with no comma in force.
    std::snprintf(probe, sizeof probe, "%.2f", 1.5);
    const TSheet sheet{{{C::Number(41234.567, 2), C::Number(7, 0)}}};
    const std::string xlsx = SheetXlsx(sheet, "S");
    // The locale belongs to the whole process, so it goes back to "C" before the workbook is read
    // and its numbers are parsed.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    ASSERT_TRUE(comma);
    ASSERT_EQ(std::string(probe), "1,50"); // the locale was in force
    const test::TXlsxCells cells = test::ReadXlsxCells(xlsx);
    EXPECT_EQ(cells.at({0, 0}).number, 41234.57);
    EXPECT_EQ(cells.at({0, 1}).number, 7);
}

// The first name has 27 characters and fails for its slash alone; the second has 39, over the
// format's limit of 31.
TEST(Sheet, ABadWorksheetNameIsReported) {
    for (const char* name :
         {"Salaries By Experience/Size", "a name far longer than a sheet may hold"}) {
        SCOPED_TRACE(name);
        try {
            SheetXlsx({{{C::Text("x")}}}, name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            // The message must speak of the worksheet name, so a runtime_error with another cause
            // does not pass.
            EXPECT_NE(std::string(e.what()).find("worksheet name"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace movra::views::base
