// The print-setup dialogs as a model: the boxes each dialog shows and how they start, the rule
// of "Print Modified Position Description" in the individual profile's dialog (the user's own
// last state once touched, else the description window's) and in the list dialogs (the
// description window's alone), and what closing stores.
#include "views/base/TPrintSetup.h"

#include <gtest/gtest.h>

namespace movra::views::base {
namespace {

using B = TPrintBox;

TEST(PrintSetup, BoxesAndTheirFirstValues) {
    TPrintRunOptions o;
    const TPrintSetup plain = TPrintSetup::Plain();
    EXPECT_EQ(plain.Caption(), "Print Report");
    EXPECT_TRUE(plain.Boxes().empty());

    const TPrintSetup indiv = TPrintSetup::IndivProfile(o, {});
    EXPECT_EQ(indiv.Caption(), "Print Report");
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& b : indiv.Boxes())
        shown.emplace_back(PrintBoxCaption(b.box), b.checked);
    const std::vector<std::pair<std::string, bool>> indivBoxes = {
        {"Print Position Description", true}, {"Print Modified Position Description", false},
        {"Print Individual Profile", true},   {"Print Profile Without Graph", false},
        {"Print Screen Snapshot", false},     {"Print Methodology", false}};
    EXPECT_EQ(shown, indivBoxes);

    const TPrintSetup level = TPrintSetup::SalsByLevel(o, {});
    EXPECT_EQ(level.Caption(), "Salaries By Level Printer Setup");
    shown.clear();
    for (const auto& b : level.Boxes())
        shown.emplace_back(PrintBoxCaption(b.box), b.checked);
    const std::vector<std::pair<std::string, bool>> levelBoxes = {
        {"Print Salaries by Level/Experience", true},
        {"Print Position Description", true},
        {"Print Modified Position Description", false},
        {"Print Screen Snapshot", false},
        {"Print Methodology", false}};
    EXPECT_EQ(shown, levelBoxes);
    // Without a modified description the box is disabled and cannot be checked.
    TPrintSetup s = TPrintSetup::SalsByLevel(o, {false, true});
    EXPECT_FALSE(s.Enabled(B::ModifiedDescription));
    EXPECT_FALSE(s.Checked(B::ModifiedDescription));
    s.SetChecked(B::ModifiedDescription, true);
    EXPECT_FALSE(s.Checked(B::ModifiedDescription));
    EXPECT_FALSE(s.Has(B::IndividualProfile));
}

TEST(PrintSetup, IndividualProfileFollowsTheWindowUntilTheUserClicks) {
    TPrintRunOptions o;
    // Step by step: (window shows modified, the user's click or none) -> the box on opening.
    struct TStep {
        bool windowShowsModified;
        int click; // -1 none, 0 uncheck, 1 check
        bool checkedOnOpening;
    } steps[] = {
        // Never touched: follows the window, and closing stores the check mark it showed.
        {true, -1, true},
        {false, -1, true},
        // The user unchecks it: touched from now on, its own last state counts.
        {true, 0, true},
        {true, -1, false},
        {false, 1, false},
        {false, -1, true},
    };
    for (const auto& st : steps) {
        TPrintSetup s = TPrintSetup::IndivProfile(o, {true, st.windowShowsModified});
        EXPECT_EQ(s.Checked(B::ModifiedDescription), st.checkedOnOpening)
            << "window " << st.windowShowsModified << " click " << st.click;
        if (st.click >= 0)
            s.SetChecked(B::ModifiedDescription, st.click == 1);
        s.Store();
    }
    EXPECT_TRUE(o.indiv.touched);
    EXPECT_FALSE(o.list.touched);
}

TEST(PrintSetup, ListDialogFollowsTheWindowAloneAndClosingStores) {
    TPrintRunOptions o;
    {
        TPrintSetup s = TPrintSetup::SalsByLevel(o, {true, false});
        s.SetChecked(B::ModifiedDescription, true);
        s.SetChecked(B::SalsByLevel, false);
        s.SetChecked(B::ScreenSnapshot, true);
        s.Store();
    }
    EXPECT_TRUE(o.list.modifiedDescription);
    EXPECT_TRUE(o.list.touched);
    EXPECT_FALSE(o.salsByLevel);
    EXPECT_TRUE(o.list.screenSnapshot);
    // Remembered on, but the window shows the standard description: unchecked.
    TPrintSetup again = TPrintSetup::SalsByLevel(o, {true, false});
    EXPECT_FALSE(again.Checked(B::ModifiedDescription));
    EXPECT_FALSE(again.Checked(B::SalsByLevel));
    EXPECT_TRUE(again.Checked(B::ScreenSnapshot));
    EXPECT_TRUE(TPrintSetup::SalsByLevel(o, {true, true}).Checked(B::ModifiedDescription));

    // A disabled box is not stored: the remembered value stays.
    TPrintSetup disabled = TPrintSetup::IndivProfile(o, {false, false});
    o.indiv.modifiedDescription = true;
    disabled.SetChecked(B::PositionDescription, false);
    disabled.Store();
    EXPECT_TRUE(o.indiv.modifiedDescription);
    EXPECT_FALSE(o.indiv.positionDescription);
    // The two sets are apart.
    EXPECT_TRUE(o.list.positionDescription);
}

// The Geographic List's dialog: its two boxes of its own, the list set it shares with the
// levels' dialog, and a "Print Individual Profile" apart from the individual profile's.
TEST(PrintSetup, AreasDialogKeepsItsOwnProfileBoxAndSharesTheListSet) {
    TPrintRunOptions o;
    TPrintSetup s = TPrintSetup::Areas(o, {});
    EXPECT_EQ(s.Caption(), "Areas Printer Setup");
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& b : s.Boxes())
        shown.emplace_back(PrintBoxCaption(b.box), b.checked);
    const std::vector<std::pair<std::string, bool>> boxes = {
        {"Print Geographic List", true},      {"Print Individual Profile", false},
        {"Print Position Description", true}, {"Print Modified Position Description", false},
        {"Print Screen Snapshot", false},     {"Print Methodology", false}};
    EXPECT_EQ(shown, boxes);
    EXPECT_FALSE(s.Has(B::SalsByLevel));

    s.SetChecked(B::GeographicList, false);
    s.SetChecked(B::IndividualProfile, true);
    s.SetChecked(B::Methodology, true);
    s.Store();
    EXPECT_FALSE(o.areaList);
    EXPECT_TRUE(o.areaIndivProfile);
    EXPECT_TRUE(o.indiv.individualProfile); // the individual profile's own box is untouched
    EXPECT_TRUE(o.salsByLevel);
    EXPECT_TRUE(TPrintSetup::SalsByLevel(o, {}).Checked(B::Methodology));

    const TPrintSetup again = TPrintSetup::Areas(o, {true, true});
    EXPECT_FALSE(again.Checked(B::GeographicList));
    EXPECT_TRUE(again.Checked(B::IndividualProfile));
    EXPECT_TRUE(again.Checked(B::ModifiedDescription));
    // The individual profile's dialog does not see the list's choice.
    TPrintSetup indiv = TPrintSetup::IndivProfile(o, {});
    indiv.SetChecked(B::IndividualProfile, false);
    indiv.Store();
    EXPECT_TRUE(o.areaIndivProfile);
    EXPECT_FALSE(o.indiv.individualProfile);
}

// The hybrid job's dialog remembers nothing: each opening starts with the hybrid alone.
TEST(PrintSetup, HybridDialogStartsTheSameEveryTime) {
    TPrintSetup first = TPrintSetup::HybridPositions();
    EXPECT_EQ(first.Caption(), "Print Report");
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& b : first.Boxes())
        shown.emplace_back(PrintBoxCaption(b.box), b.checked);
    const std::vector<std::pair<std::string, bool>> boxes = {{"Print Hybrid Position", true},
                                                             {"Print Screen Snapshot", false},
                                                             {"Print Methodology", false}};
    EXPECT_EQ(shown, boxes);
    first.SetChecked(B::HybridPosition, false);
    first.SetChecked(B::Methodology, true);
    first.Store();
    const TPrintSetup again = TPrintSetup::HybridPositions();
    EXPECT_TRUE(again.Checked(B::HybridPosition));
    EXPECT_FALSE(again.Checked(B::Methodology));
}

} // namespace
} // namespace movra::views::base
