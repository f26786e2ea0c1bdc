/*
 * Checks the figures and wordings shown for survey statistics by calling the functions directly
 * with plain values, without files or state shared between tests. The bounds that PopulationRange
 * finds reappear as text in the RTF template that FillPopulationTemplate fills. The reliability
 * window's rows and notices depend on the country and on whether a list or a view asks, and the
 * last test covers area names and the order of surveys.
 */
#include "refdata/survey/SurveyStatistics.h"

#include <gtest/gtest.h>

namespace movra::refdata::survey {
namespace {

TEST(SurveyStatistics, PopulationRanges) {
    struct TCase {
        std::int64_t p;
        std::optional<TPopulationRange> range;
    };
    // Both ends are given as they are displayed. The first two ranges share 20, and 20 itself
    // belongs to the second. The last range stops at 9999, so from 10000 on there is no range.
    const std::vector<TCase> cases = {
        {1, TPopulationRange{0, 20}},
        {19, TPopulationRange{0, 20}},
        {20, TPopulationRange{20, 34}},
        {34, TPopulationRange{20, 34}},
        {35, TPopulationRange{35, 59}},
        {94, TPopulationRange{60, 94}},
        {250, TPopulationRange{195, 259}},
        {9999, TPopulationRange{9695, 9999}},
        {10000, std::nullopt},
        {12000, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto r = PopulationRange(c.p);
        // Stops before the bounds are read if just one side has a range; after it, a found range
        // means an expected one.
        ASSERT_EQ(r.has_value(), c.range.has_value()) << c.p;
        if (r) {
            EXPECT_EQ(r->lo, c.range->lo) << c.p;
            EXPECT_EQ(r->hi, c.range->hi) << c.p;
        }
    }
}

TEST(SurveyStatistics, PopulationTextFillsTheTemplateOnce) {
    // The text marker stands here twice to show that its first occurrence alone is replaced.
    const std::string tpl = "{\\rtf1 P=**position** A=**area** C=**contiguous** "
                            "D=**contiguous2** T=**text** again **text**}";
    const auto low = FillPopulationTemplate(tpl, 1, "NURSE {RN}", "Akron, Oh");
    // Braces in a position title are escaped, since in RTF they would open and close a group.
    EXPECT_NE(low.find("P=NURSE \\{RN\\}"), std::string::npos) << low;
    EXPECT_NE(low.find("A=Akron, Oh"), std::string::npos);
    EXPECT_NE(low.find("C=\\par *\\plain\\f0\\fs20\\cf16\\ul Contiguous Area"), std::string::npos);
    EXPECT_NE(low.find("D=If the \"Employee Survey Population\" drops"), std::string::npos);
    EXPECT_NE(low.find("T=Between 0 and 20* surveyed employees (*see note on Contiguous Area) "
                       "again **text**"),
              std::string::npos);

    const auto mid = FillPopulationTemplate(tpl, 20, "X", "Y");
    // From 20 on the contiguous-area markers are replaced by nothing and the asterisk goes from
    // the text.
    EXPECT_NE(mid.find("C= D= T=Between 20 and 34 surveyed employees"), std::string::npos) << mid;
    EXPECT_NE(FillPopulationTemplate(tpl, 5000, "X", "Y").find("Between 4,820 and 5,134"),
              std::string::npos);
    EXPECT_NE(FillPopulationTemplate(tpl, 12000, "X", "Y").find("T=> 10,000 surveyed employees"),
              std::string::npos);
    // Only the first 10,000 bytes of the template are taken.
    EXPECT_EQ(FillPopulationTemplate(std::string(12000, 'x'), 50, "X", "Y").size(), 10000u);
}

TEST(SurveyStatistics, StandardErrorsAndReliabilityRows) {
    // The number counts hundredths of a percent, so 1234 reads 12.34%. Zero is shown as 33.30%
    // instead of 0.00%.
    EXPECT_EQ(StandardErrorText(0), "33.30%    (As reported)");
    EXPECT_EQ(StandardErrorText(1234), "12.34%    (As reported)");
    EXPECT_EQ(StandardErrorText(1), "0.01%    (As reported)");

    // The first member is the number of observations, shown as 12,345; the zero after it brings up
    // the 33.30% in row 5.
    TReliability r{12345, 0, 250, "Akron, Oh"};
    const auto us = ReliabilityWindowText("NURSE", r, "$61,000", "Akron, Ohio", 193, false);
    ASSERT_EQ(us.rows.size(), 7u);
    EXPECT_EQ(us.rows[0].value, "$61,000   (Total compensation: base salary + bonus)");
    EXPECT_EQ(us.rows[3].value, "U.S./Canada Wage & Salary Survey");
    EXPECT_EQ(us.rows[4].value, "12,345");
    EXPECT_EQ(us.rows[5].value, "33.30%    (As reported)");
    EXPECT_TRUE(us.usLink);
    EXPECT_TRUE(us.sourceNotice.empty());
    r.observations = 0;
    const auto ca = ReliabilityWindowText("NURSE", r, "$1", "Ottawa", 30, false);
    EXPECT_EQ(ca.rows[3].value, "Statistics Canada");
    EXPECT_EQ(ca.rows[4].value, "n/a");
    EXPECT_FALSE(ca.usLink);
    // The same values are passed twice, so the last argument alone accounts for the different
    // source notice.
    const auto ukView = ReliabilityWindowText("N", r, "1", "London", 192, false);
    const auto ukList = ReliabilityWindowText("N", r, "1", "London", 192, true);
    EXPECT_EQ(ukView.rows[3].value, "Annual Report Source Documents");
    EXPECT_NE(ukView.sourceNotice.find("Open Government Licence"), std::string::npos);
    EXPECT_NE(ukList.sourceNotice.find("New Earnings Survey"), std::string::npos);
}

TEST(SurveyStatistics, DisplayNamesAndSurveyOrder) {
    // The area-type word is removed but the blank before it stays, hence one trailing blank here
    // and two in the next case.
    EXPECT_EQ(SurveyAreaDisplayName("AKRON, OH MSA"), "Akron, Oh ");
    EXPECT_EQ(SurveyAreaDisplayName("NASSAU PMSA MSA"), "Nassau  ");
    EXPECT_EQ(SurveyAreaDisplayName("CANADA AVERAGE"), "Canada Average");

    // One source goes before the rest, its rows ordered by title: y, z. The others follow by
    // source with case ignored, then by title, giving c, a, b, d. Row d shows that a source with a
    // similar beginning is not put first.
    std::vector<TSvaEntry> rows = {{"b", "northfield", ""},       {"a", "Northfield", ""},
                                   {"z", "Tolvane Research", ""}, {"c", "Acme", ""},
                                   {"y", "Tolvane Research", ""}, {"d", "Tolvanes", ""}};
    SortSurveys(rows);
    std::string order;
    for (const auto& r : rows)
        order += r.title;
    EXPECT_EQ(order, "yzcabd");
}

} // namespace
} // namespace movra::refdata::survey
