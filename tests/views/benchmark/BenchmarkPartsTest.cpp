// The Benchmark List's parts without a release: block 2 of the profile file (its layout, its
// terminator, the damage it reports), the CSV text rules of the import (records, fields,
// header, salary, the file's character set) and the CSV export's formula guard.
#include "views/base/TSheet.h"
#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/TBenchmarkList.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace movra::views::benchmark {
namespace {

// The braces zero every field not set here, which the byte comparisons rely on. mi is a fixed
// figure, not computed: 110 agrees only with an act of 55000 (55000 / 50000 * 100).
TTableDataRec Rec(const char* title, float act = 0) {
    TTableDataRec r{};
    r.data.name.Set(title);
    r.data.id = 7;
    r.act = act;
    r.sal = 50000;
    r.mi = 110;
    return r;
}

TEST(BenchmarkBlockTest, WritesRowsUpToTheLastTitledOneThenTheTerminator) {
    std::vector<TTableDataRec> rows(kBenchmarkCapacity);
    rows[0] = Rec("ACCOUNTANT", 55000);
    rows[1] = Rec("CLERK");
    rows[4] = Rec("NURSE");
    const auto bytes = EncodeBenchmarkBlock(rows);
    // Rows 2 and 3 are untitled but lie before the last titled row, so they are written as well:
    // five rows and the terminator, whatever the table's capacity.
    ASSERT_EQ(bytes.size(), 6 * kBenchmarkRecSize);
    // The terminator: length byte 18, the mark, every other byte 0.
    const std::uint8_t* end = bytes.data() + 5 * kBenchmarkRecSize;
    EXPECT_EQ(end[0], 18);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(end + 1), 18), kEndBenchmark);
    for (std::size_t i = 19; i < kBenchmarkRecSize; ++i)
        ASSERT_EQ(end[i], 0) << i;
    // Row 1's actual salary at offset 178.
    float act = 0;
    // The figure lies at an unaligned offset in a byte buffer, so it is copied out and not read
    // through a float pointer.
    std::memcpy(&act, bytes.data() + 178, 4);
    EXPECT_EQ(act, 55000);

    const TBenchmarkRead back = DecodeBenchmarkBlock(bytes);
    EXPECT_TRUE(back.terminated);
    EXPECT_TRUE(back.error.empty());
    // The terminator counts as read: 6 records of 189 bytes, 1134 in all. A caller can thus tell
    // where the next data in the file begins.
    EXPECT_EQ(back.bytesRead, bytes.size());
    ASSERT_EQ(back.rows.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::memcmp(&back.rows[i], &rows[i], kBenchmarkRecSize), 0) << i;

    // An empty list is the terminator alone.
    EXPECT_EQ(EncodeBenchmarkBlock(std::vector<TTableDataRec>(3)).size(), kBenchmarkRecSize);
}

TEST(BenchmarkBlockTest, DamageIsReportedAndTheRowsBeforeItKept) {
    std::vector<TTableDataRec> rows{Rec("A"), Rec("B"), Rec("C")};
    const auto good = EncodeBenchmarkBlock(rows);
    struct TCase {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::size_t kept;
        const char* error;
    };
    std::vector<TCase> cases;
    // Two whole records and 50 bytes of the third: the partial row is dropped and does not count
    // in the message.
    cases.push_back({"cut inside row 3",
                     {good.begin(), good.begin() + 2 * 189 + 50},
                     2,
                     "the list ends after 2 rows without its end mark"});
    cases.push_back({"no terminator",
                     {good.begin(), good.end() - 189},
                     3,
                     "the list ends after 3 rows without its end mark"});
    auto longTitle = good;
    // Byte 189 is the first of the second record, its title's length byte. A length of 71 is
    // refused, so only row 1 is kept.
    longTitle[189] = 71;
    cases.push_back({"title too long", longTitle, 1, "row 2 has a title of 71 characters"});
    auto nan = good;
    const float n = std::nanf("");
    // 2 * 189 + 178 = 556 is the actual salary of row 3, so rows 1 and 2 survive.
    std::memcpy(nan.data() + 2 * 189 + 178, &n, 4);
    cases.push_back({"not a number", nan, 2, "row 3 holds a figure that is not a number"});
    cases.push_back({"empty", {}, 0, "the list ends after 0 rows without its end mark"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TBenchmarkRead r = DecodeBenchmarkBlock(c.bytes);
        EXPECT_EQ(r.rows.size(), c.kept);
        EXPECT_EQ(r.error, c.error);
        // This holds even where the end mark is still in the bytes, as with the long title:
        // reading stops at the bad row and never gets to it.
        EXPECT_FALSE(r.terminated);
    }

    // 10,000 records without an end mark: the first 9999 kept, the read stops.
    std::vector<std::uint8_t> many(10001 * 189);
    for (std::size_t i = 0; i < 10001; ++i)
        many[i * 189] = 0; // empty rows
    const TBenchmarkRead r = DecodeBenchmarkBlock(many);
    EXPECT_EQ(r.rows.size(), 9999u);
    EXPECT_EQ(r.bytesRead, 10000u * 189);
    EXPECT_EQ(r.error, "the list holds more than 9999 rows");
}

TEST(BenchmarkCsvTest, HeaderColumns) {
    struct TCase {
        std::vector<std::string> fields;
        // Column indexes count from 0, and -1 means that no heading matched.
        int title, salary;
    } cases[] = {
        {{"Job Title", "Annual Salary"}, 0, 1},
        {{"Title", "Job", "Position Name", "Position Code"}, 3, -1}, // the last POSITION
        {{"title", "job"}, 1, -1},                                   // JOB before TITLE
        {{"Name", "Title"}, 1, -1},
        {{"Job", "Income", "Other Income"}, 0, 1},          // the first INCOME
        {{"Job", "Salary", "Income", "Base Salary"}, 0, 3}, // the last SALARY
        {{"Name", "Pay"}, -1, -1},
        {{}, -1, -1},
    };
    for (const auto& c : cases) {
        // The keyword decides before the place does: POSITION beats JOB, JOB beats TITLE, and
        // SALARY beats INCOME, in upper or lower case.
        const TCsvHeader h = DetectCsvHeader(c.fields);
        EXPECT_EQ(h.titleCol, c.title) << ::testing::PrintToString(c.fields);
        EXPECT_EQ(h.salaryCol, c.salary) << ::testing::PrintToString(c.fields);
    }
}

TEST(BenchmarkCsvTest, RecordsFieldsAndTheCharacterSet) {
    const auto recs = SplitCsvRecords("Job,Salary\r\n\"NURSE,\r\nRN\",1\rCLERK,2\n\nLAST");
    ASSERT_EQ(recs.size(), 5u);
    EXPECT_EQ(recs[1].text, "\"NURSE,\r\nRN\",1");
    EXPECT_EQ(recs[1].line, 2);
    EXPECT_EQ(recs[2].text, "CLERK,2");
    EXPECT_EQ(recs[2].line, 4);
    EXPECT_EQ(recs[3].text, "");
    EXPECT_EQ(recs[4].line, 6);

    // Blanks outside the quotes are trimmed, a doubled quote becomes one, and the comma at the end
    // opens a third, empty field.
    EXPECT_EQ(SplitCsvFields(" \"A \"\"B\"\", C\" ,  d ,"),
              (std::vector<std::string>{"A \"B\", C", "d", ""}));
    // A quote that is never closed takes in the rest of the text, comma included.
    EXPECT_EQ(SplitCsvFields("\"open, quote"), std::vector<std::string>{"open, quote"});

    // The literal is split because C, A and F are hex digits and would otherwise be read as part
    // of the \xBF escape.
    EXPECT_EQ(CsvTextAsCp1252("\xEF\xBB\xBF"
                              "CAF\xC3\x89"),
              "CAF\xC9");                                         // UTF-8 with a mark
    // A lone C9 followed by a space is not valid UTF-8, so the whole text is taken as Windows-1252
    // and left unchanged.
    EXPECT_EQ(CsvTextAsCp1252("CAF\xC9 CLERK"), "CAF\xC9 CLERK"); // Windows-1252
    EXPECT_EQ(CsvTextAsCp1252("\xE2\x82\xAC 5"), "\x80 5");       // the euro sign
    EXPECT_EQ(CsvTextAsCp1252("\xE6\x97\xA5"), "?");              // no such byte
    EXPECT_EQ(CsvTextAsCp1252("\xC0\xAF"), "\xC0\xAF");           // overlong: not UTF-8
}

// The import reads records and fields in place; they must be the ones the splitting functions
// give, for every shape of quoting and line break, wherever the shape lies in the text (the
// scanner takes the text in blocks of 64 bytes: a CR LF or a quote may straddle two blocks).
TEST(BenchmarkCsvTest, ScannerReadsTheRecordsAndFieldsOfTheSplitters) {
    // The text with NUL bytes is built with an explicit length, since a plain literal would end at
    // the first NUL.
    std::vector<std::string> texts = {
        "Job,Salary\r\n\"NURSE,\r\nRN\",1\rCLERK,2\n\nLAST",
        " \"A \"\"B\"\", C\" ,  d ,\r\n\"open, quote\n",
        "\"ACCOUNTANT\",\"$40,000\"\r\n  \"  CLERK  \"  ,5\r\n\"\"\"Q\"\"\",x\r\n",
        "A\"B\"C,\"x\"y\"z\",\t\"\"\t\n\"\"\n,,,\n\n\r\r\n",
        "1,2,3,4,5,6,7,8,9,10,\"11,\"\"x\"\"\",12\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8,9",
        std::string("NUL\0HERE,\"q\0\"\r\nB,\0", 18),
        "\"runs to the end\r\nof, the text",
        "",
        "\n",
        "one line without a break",
        "\xC9T\xC9,\x93quoted\x94,\"\x80 5\"",
    };
    // The count is taken before the loop, which appends to the same vector and would otherwise pad
    // its own results.
    const std::size_t shapes = texts.size();
    // With a pad of 59, the doubled quote at offsets 4 and 5 of the second shape falls on bytes 63
    // and 64, the last of one block and the first of the next.
    for (std::size_t k = 0; k < shapes; ++k)
        for (const std::size_t pad : {50, 57, 58, 59, 60, 61, 62, 63, 64, 65, 121, 126, 127, 128})
            texts.push_back(std::string(pad, 'x') + texts[k]);
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const auto want = SplitCsvRecords(text);
        TCsvRecordScanner scan(text);
        TCsvRecordView rec;
        std::string buffer;
        for (const TCsvRecord& w : want) {
            ASSERT_TRUE(scan.Next(rec));
            EXPECT_EQ(rec.text, w.text);
            EXPECT_EQ(rec.line, w.line);
            EXPECT_EQ(rec.nul, w.text.find('\0') != std::string::npos);
            const auto fields = SplitCsvFields(w.text);
            // The loop runs two columns past the last field, to see that both readers report a
            // missing column as no value and not as an empty field.
            for (std::size_t col = 0; col <= fields.size() + 1; ++col) {
                const auto got = rec.Field(col, buffer);
                // Both calls share the buffer, so this one may overwrite the text behind got.
                // Below, only the presence of got and alone is checked, and the texts come from
                // fresh calls.
                const auto alone = CsvFieldAt(w.text, col, buffer);
                if (col < fields.size()) {
                    ASSERT_TRUE(got.has_value()) << col;
                    EXPECT_EQ(*rec.Field(col, buffer), fields[col]) << col;
                    EXPECT_EQ(*CsvFieldAt(w.text, col, buffer), fields[col]) << col;
                } else {
                    EXPECT_FALSE(got.has_value()) << col;
                    EXPECT_FALSE(alone.has_value()) << col;
                }
            }
        }
        EXPECT_FALSE(scan.Next(rec));
    }
    // Plain ASCII is viewed where it lies; anything else is converted as CsvTextAsCp1252 does.
    std::string storage;
    const std::string ascii = "\xEF\xBB\xBFJob\r\nCLERK";
    // Comparing pointers shows that nothing was copied: the view starts just after the three bytes
    // of the UTF-8 mark.
    EXPECT_EQ(CsvTextView(ascii, storage).data(), ascii.data() + 3);
    EXPECT_EQ(CsvTextView(ascii, storage), "Job\r\nCLERK");
    const std::string others[] = {"CAF\xC3\x89 CLERK", "CAF\xC9", "\xEF\xBB\xBF\xE2\x82\xAC"};
    // Each view is compared before the next call can reuse storage.
    for (const std::string& bytes : others)
        EXPECT_EQ(CsvTextView(bytes, storage), CsvTextAsCp1252(bytes));
}

TEST(BenchmarkCsvTest, SalaryTexts) {
    struct TCase {
        const char* text;
        // There are three outcomes: no digits at all gives no salary, digits that form no usable
        // amount give one marked invalid with value 0, and the rest give the amount. A minus sign
        // makes it invalid, and 100000000 is the highest amount accepted.
        bool present, valid;
        double value;
    } cases[] = {
        {"$55,000", true, true, 55000},
        {"55000.50", true, true, 55000.5},
        {"EUR 1.234", true, true, 1.234},
        {"", false, true, 0},
        {"n/a", false, true, 0},
        {"-5", true, false, 0},
        {"1-2", true, false, 0},
        {"1.2.3", true, false, 0},
        {"999999999", true, false, 0},
        {"100000000", true, true, 1e8},
        {"100000001", true, false, 0},
        {"000042", true, true, 42},
        {"12345678901234567", true, false, 0},
        {"0.0000000000000000000000000000001234", true, true, 1.234e-31},
    };
    for (const auto& c : cases) {
        const auto s = ParseCsvSalary(c.text);
        ASSERT_EQ(s.has_value(), c.present) << c.text;
        if (!s)
            continue;
        EXPECT_EQ(s->valid, c.valid) << c.text;
        EXPECT_EQ(s->value, c.value) << c.text;
    }
}

TEST(SheetCsvTest, FormulaLikeTextsAreWrittenAsText) {
    base::TSheet sheet;
    // The last cell is a number, so its minus sign must come through without the apostrophe that
    // the text "-2" gets.
    sheet.rows.push_back({base::TSheetCell::Text("=HYPERLINK(\"x\")"), base::TSheetCell::Text("+1"),
                          base::TSheetCell::Text("-2"), base::TSheetCell::Text("@SUM(A1)"),
                          base::TSheetCell::Text("CLERK"), base::TSheetCell::Number(-3, 0)});
    // The apostrophe goes in before the CSV quoting, so in the first cell it stands inside the
    // outer quotes, and the cell's own quotes are doubled.
    EXPECT_EQ(base::SheetCsv(sheet), "\"'=HYPERLINK(\"\"x\"\")\",'+1,'-2,'@SUM(A1),CLERK,-3\r\n");
}

} // namespace
} // namespace movra::views::benchmark
