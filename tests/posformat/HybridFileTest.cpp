// The hybrid-jobs file: the written bytes of the documented example, and how the lenient reader
// takes damaged and unusual lines.
#include "posformat/HybridFile.h"

#include <gtest/gtest.h>

namespace movra::posformat {
namespace {

using C = THybridFileComponent;

// A job takes two lines, its name and then its components, with a tab after every field including
// the last. A job without components still gets an empty second line, which keeps name and
// component lines alternating for the reader.
TEST(HybridFile, WritesTheDocumentedLinesAndReadsThemBack) {
    const std::vector<THybridFileJob> jobs{
        {"MY HYBRID", {{"ACCOUNTANT", 160162010, 0.5}, {"AUDITOR", 160167010, 0.5}}},
        {"EMPTY ONE", {}}};
    const std::string bytes = EncodeHybridFile(jobs);
    EXPECT_EQ(bytes, "MY HYBRID\r\nACCOUNTANT\t160162010\t0.500\tAUDITOR\t160167010\t0.500\t\r\n"
                     "EMPTY ONE\r\n\r\n");
    EXPECT_EQ(DecodeHybridFile(bytes), jobs);
}

TEST(HybridFile, DamagedAndUnusualLines) {
    struct TCase {
        const char* what;
        std::string bytes;
        std::vector<THybridFileJob> want;
    };
    // Characters that are no part of a number are passed over, so x7y gives 7, and 0,25% gives 25
    // as if it read 025. An empty weight drops its component, whereas an unreadable one keeps it
    // with weight 0.
    const std::vector<TCase> cases{
        {"the last weight missing: the components before it only",
         "H\r\nA\t1\t0.600\tB\t2\t\r\n",
         {{"H", {{"A", 1, 0.6}}}}},
        {"a weight that is not a number counts as 0, a code is rounded",
         "H\r\nA\t12.6\tabc\tB\tx7y\t0,25%\t\r\n",
         {{"H", {{"A", 13, 0}, {"B", 7, 25}}}}},
        {"a weight of two points is not a number",
         "H\r\nA\t1\t0.5.1\t\r\n",
         {{"H", {{"A", 1, 0}}}}},
        {"a tab inside double quotes does not separate",
         "H\r\n\"A\tB\"\t3\t1.000\t\r\n",
         {{"H", {{"\"A\tB\"", 3, 1}}}}},
        {"blanks around fields are trimmed, line ends of any kind",
         "H\n  A  \t 4 \t 0.250 \t\rJ\r\n",
         {{"H", {{"A", 4, 0.25}}}, {"J", {}}}},
        {"a file that ends after a name",
         "H\r\nA\t1\t1\t\r\nLAST",
         {{"H", {{"A", 1, 1}}}, {"LAST", {}}}},
        {"an empty file", "", {}},
        {"a code beyond 32 bits counts as 0",
         "H\r\nA\t99999999999\t1\t\r\n",
         {{"H", {{"A", 0, 1}}}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeHybridFile(c.bytes), c.want);
    }
}

TEST(HybridFile, WritesNoLineOrFieldBreakFromANameOrTitle) {
    // CR and LF each become a blank, hence the two blanks in the name, and so does the tab. The
    // double quote becomes a single one, because an open quote would make the reader take the tabs
    // after it as text.
    const std::vector<THybridFileJob> jobs{{"TWO\r\nLINES", {{"SAY \"HI\tTHERE", 5, 1.0}}}};
    const std::vector<THybridFileJob> back = DecodeHybridFile(EncodeHybridFile(jobs));
    // A line break let through would shift the alternation of name and component lines and give
    // more than one job.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "TWO  LINES");
    ASSERT_EQ(back[0].components.size(), 1u);
    EXPECT_EQ(back[0].components[0], (C{"SAY 'HI THERE", 5, 1.0}));
}

} // namespace
} // namespace movra::posformat
