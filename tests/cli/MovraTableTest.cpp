// `movra table --view experience`, run as a process over the sample release: the rows the view
// shows, its profile lines and their annualization basis, in every format, and its own row
// agreeing with `movra price` for the same profile.
#include "MovraRun.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

using test::RunMovra;

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string f;
    for (std::stringstream in(s); std::getline(in, f, sep);)
        out.push_back(f.ends_with('\r') ? f.substr(0, f.size() - 1) : f);
    return out;
}

TEST(MovraTable, CsvRowsAndProfileLinesAgreeWithPrice) {
    struct TCase {
        const char* measure;
        const char* priceColumn; // the first of low, middle, high in price's CSV
        const char* period;
        bool basis;
    } cases[] = {
        {"base", "base_low", "annual", false},
        {"total", "total_low", "monthly", true},
        {"incentive", "incentive_low", "hourly", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.measure, c.period));
        const std::vector<std::string> profile{
            "--position", "ACCOUNTANT", "--plan-date", "2018-03-01", "--pay-period",
            c.period,     "--low-pct",  "25",          "--format",   "csv"};
        std::vector<std::string> table{"table", "--view", "experience", "--measure", c.measure};
        table.insert(table.end(), profile.begin(), profile.end());
        std::vector<std::string> price{"price"};
        price.insert(price.end(), profile.begin(), profile.end());
        const test::TRun t = RunMovra(table), p = RunMovra(price);
        ASSERT_EQ(t.status, 0) << t.err;
        ASSERT_EQ(p.status, 0) << p.err;

        const auto lines = Split(t.out, '\n');
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[0], "Position,ACCOUNTANT");
        EXPECT_EQ(t.out.find("Pay Period Basis,") != std::string::npos, c.basis);
        std::size_t header = 0;
        while (header < lines.size() && !lines[header].empty())
            ++header;
        ++header; // the empty line
        ASSERT_LT(header + 3, lines.size());
        EXPECT_EQ(Split(lines[header], ',')[1], "25th Percentile");
        // Three rows; the second is the position's own experience.
        const auto own = Split(lines[header + 2], ',');
        ASSERT_EQ(own.size(), 4u);

        const auto priceLines = Split(p.out, '\n');
        const auto names = Split(priceLines[0], ',');
        const auto figures = Split(priceLines[1], ',');
        std::size_t at = 0;
        while (at < names.size() && names[at] != c.priceColumn)
            ++at;
        ASSERT_LT(at + 2, figures.size());
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(own[k + 1], figures[at + k]) << names[at + k];
    }
}

TEST(MovraTable, TableAndJsonFormats) {
    const test::TRun t = RunMovra(
        {"table", "--view", "experience", "--position", "ACCOUNTANT", "--plan-date", "2018-03-01"});
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find("Figures: Survey Mean, Annual Base Salaries"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("Years Of Experience"), std::string::npos);
    EXPECT_EQ(t.out.find("Pay Period Basis"), std::string::npos);

    const test::TRun j = RunMovra({"table", "--view", "experience", "--position", "ACCOUNTANT",
                                   "--plan-date", "2018-03-01", "--format", "json"});
    ASSERT_EQ(j.status, 0) << j.err;
    EXPECT_NE(j.out.find("\"header\": [\"Years Of Experience\""), std::string::npos) << j.out;
    EXPECT_NE(j.out.find("\"rows\": [\n    ["), std::string::npos);
}

TEST(MovraTable, UsageAndPricingErrors) {
    struct TCase {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"table", "--position", "ACCOUNTANT"}, 2, "No view given (use --view experience)"},
        {{"table", "--view", "benchmark", "--position", "ACCOUNTANT"},
         2,
         "--view must be experience: got \"benchmark\""},
        {{"table", "--view", "experience"}, 2, "Give one position"},
        {{"table", "--view", "experience", "--id", "1", "--position", "ACCOUNTANT"},
         2,
         "Give one position"},
        {{"table", "--view", "experience", "--id", "1", "--measure", "bonus"},
         2,
         "--measure must be base, total or incentive: got \"bonus\""},
        {{"table", "--view", "experience", "--position", "NO SUCH JOB"},
         1,
         "Unknown position: \"NO SUCH JOB\""},
    };
    for (const auto& c : cases) {
        const test::TRun r = RunMovra(c.args);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

} // namespace
} // namespace movra::cli
