/*
 * Checks PassesFilter, which decides whether a position record passes a set of filter settings,
 * and the helpers that build patterns and function groups for those settings. Three fixed records
 * run through a table of cases; each case changes a default TPosFilterSettings and lists the
 * answer expected for each record. The two mode flags of PassesFilter are tested separately with
 * default settings.
 */
#include "poslib/TPosFilter.h"

#include <gtest/gtest.h>
#include <string>

namespace movra::poslib {
namespace {

TPosDataRec Rec(const char* title, std::int32_t dot, std::int32_t soc, std::uint8_t func,
                std::int32_t tolvane, std::uint8_t levels) {
    TPosDataRec r{};
    r.name.Set(title);
    r.dot = dot;
    r.soc = soc;
    r.funcNum = func;
    r.tolvane = tolvane;
    r.SBLScreenVer = levels;
    return r;
}

const TPosDataRec kNurse = Rec("Registered Nurse", 75364010, 291141, 50, 410, 2);
const TPosDataRec kChief = Rec("Chief Executive", 189117010, 111011, 90, 1, 0);
// The one record with a negative dot and a zero soc; the "hybrids only" case expects just this
// one. Its tolvane of 0 is what unreadable Tolvane text matches below.
const TPosDataRec kHybrid = Rec("Nurse Teller", -1, 0, 50, 0, 1);

TEST(PassesFilter, EachCriterion) {
    struct Case {
        const char* what;
        void (*set)(TPosFilterSettings&);
        bool nurse, chief, hybrid;
    };
    const Case cases[] = {
        {"nothing set", [](TPosFilterSettings&) {}, true, true, true},
        {"title text",
         [](TPosFilterSettings& s) {
             // The match ignores case and may fall anywhere in the title: NURSE is found at the
             // end of "Registered Nurse" and at the start of "Nurse Teller".
             s.UseTitleText = true;
             s.TitleText = "NURSE";
         },
         true, false, true},
        {"empty title text never matches", [](TPosFilterSettings& s) { s.UseTitleText = true; },
         false, false, false},
        {"survey group 50",
         [](TPosFilterSettings& s) {
             s.UseGroup = true;
             s.GroupFunctions = GroupFunctionsOf(5);
         },
         true, false, true},
        {"SOC pattern",
         [](TPosFilterSettings& s) {
             s.UseSoc = true;
             s.SocPattern = "29????";
         },
         true, false, false},
        {"Pelt pattern 189 filled with ?",
         [](TPosFilterSettings& s) {
             s.UsePelt = true;
             s.PeltPattern = FillPattern("189", 9);
         },
         false, true, false},
        {"Pelt with leading zero",
         [](TPosFilterSettings& s) {
             // The dot is compared as nine digits, so 75364010 reads as 075364010 and the pattern
             // has to carry the leading zero.
             s.UsePelt = true;
             s.PeltPattern = "0753?????";
         },
         true, false, false},
        {"exec only", [](TPosFilterSettings& s) { s.ExecOnly = true; }, false, true, false},
        {"hybrids only overrides title",
         [](TPosFilterSettings& s) {
             // With kind 2 the title text is not applied: the hybrid passes although its title
             // lacks CHIEF, and the chief fails although his has it.
             s.DescriptionKind = 2;
             s.UseTitleText = true;
             s.TitleText = "CHIEF";
         },
         false, false, true},
        {"modified descriptions only", [](TPosFilterSettings& s) { s.DescriptionKind = 0; }, true,
         false, false},
        {"original descriptions only", [](TPosFilterSettings& s) { s.DescriptionKind = 1; }, false,
         true, true},
        {"salaries by level", [](TPosFilterSettings& s) { s.LevelsKind = 0; }, true, false, true},
        {"level layout not 1", [](TPosFilterSettings& s) { s.LevelsKind = 1; }, true, true, false},
        {"Tolvane code",
         [](TPosFilterSettings& s) {
             s.UseTolvane = true;
             s.TolvaneText = " 410";
         },
         true, false, false},
        {"Tolvane text not a number reads 0",
         [](TPosFilterSettings& s) {
             // "4x" is not cut to 4; the whole text reads as 0, which equals only the hybrid's
             // tolvane.
             s.UseTolvane = true;
             s.TolvaneText = "4x";
         },
         false, false, true},
        {"industry", [](TPosFilterSettings& s) { s.UseIndustry = true; }, true, false, false},
    };
    // Both predicates single out the nurse, so the cases that depend on them expect true for her
    // alone.
    const TFilterContext context{[](const TPosDataRec& r) { return r.soc == 291141; },
                                 [](const TPosDataRec& r) { return r.dot == 75364010; }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh settings for each case keep one criterion from leaking into the next.
        TPosFilterSettings s;
        c.set(s);
        EXPECT_EQ(PassesFilter(kNurse, s, false, false, context), c.nurse);
        EXPECT_EQ(PassesFilter(kChief, s, false, false, context), c.chief);
        EXPECT_EQ(PassesFilter(kHybrid, s, false, false, context), c.hybrid);
    }
}

TEST(PassesFilter, ModesActLikeTheirSettings) {
    const TPosFilterSettings none;
    // The context is empty here, so the modes must decide without its predicates.
    EXPECT_FALSE(PassesFilter(kNurse, none, true, false, {}));
    EXPECT_TRUE(PassesFilter(kChief, none, true, false, {}));
    EXPECT_FALSE(PassesFilter(kChief, none, false, true, {}));
    EXPECT_TRUE(PassesFilter(kNurse, none, false, true, {}));
}

TEST(FilterPatterns, FillAndGroups) {
    EXPECT_EQ(FillPattern("123", 9), "123??????");
    // A blank inside the text becomes ? just as the missing tail does, while text longer than the
    // width is cut.
    EXPECT_EQ(FillPattern("1 3", 6), "1?3???");
    EXPECT_EQ(FillPattern("1234567890", 9), "123456789");
    EXPECT_TRUE(GroupFunctionsOf(7).test(20) && GroupFunctionsOf(7).test(10));
    EXPECT_EQ(GroupFunctionsOf(7).count(), 2u);
    EXPECT_TRUE(GroupFunctionsOf(8).none());
}

} // namespace
} // namespace movra::poslib
