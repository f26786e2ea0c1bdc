// "Browse Industries" offscreen over a small release: what the window shows for the browser's
// state and how the user's keys and clicks reach it.
#include "refdata/industry/ui/TIndForm.h"

#include "IndustryCodesFixture.h"
#include "MovraWidgetTestSupport.h"
#include "platform/TMessages.h"
#include "refdata/industry/TSicFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace movra::refdata::industry::ui {
namespace {

using movra::test::Child;
using platform::TMessagesScope;
using platform::TScriptedMessages;

// Every test gets its own folder with a small health release and a TSicFile over it. Message boxes
// go to boxes_ instead of the screen, so a test can compare their texts.
class IndForm : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is built, and the tests build
        // their form right after SetUp.
        movra::test::DialogApp();
        test::WriteHealthRelease(dir_);
        sic_ = std::make_unique<TSicFile>(dir_.Path(), boxes_);
    }
    static QString Text(QWidget* w, const char* name) { return Child<QLineEdit>(w, name)->text(); }
    // Gives the first-column text of the current outline node. With no current node it gives an
    // empty string, so a comparison fails instead of the test crashing.
    static QString Current(TIndForm& f) {
        auto* item = Child<QTreeWidget>(&f, "Outline")->currentItem();
        return item ? item->text(0) : QString();
    }

    // The order matters: members are destroyed from last to first, so sic_ goes before the scope,
    // the boxes and the folder it was given.
    test::TTempFolder dir_;
    TScriptedMessages boxes_;
    TMessagesScope scope_{boxes_};
    std::unique_ptr<TSicFile> sic_;
};

TEST_F(IndForm, SearchFindsTheNextHospitalAndShowsItsCodes) {
    // With all three codes empty the outline starts on its top node, which is also where the first
    // search begins.
    TIndForm f(*sic_, kCountryUS, {"", "", ""});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Browse Industries"));
    EXPECT_EQ(Current(f), QStringLiteral("All Industries"));
    auto* search = Child<QLineEdit>(&f, "SearchEdit");
    auto* button = Child<QPushButton>(&f, "SearchButton");
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("hospital"));
    QTest::keyClick(search, Qt::Key_Return); // Enter in the search text searches
    EXPECT_EQ(Current(f), QStringLiteral("8060 Hospitals"));
    EXPECT_EQ(button->text(), QStringLiteral("Next Search"));
    // The second search goes on from the current node, so it moves from group 8060 to 8062 below
    // it instead of finding 8060 again.
    button->click();
    EXPECT_EQ(Current(f), QStringLiteral("8062 General Medical and Surgical Hospitals"));
    EXPECT_EQ(Text(&f, "SkarnEdit"), QStringLiteral("8062"));
    EXPECT_EQ(Text(&f, "NaicsEdit"), QStringLiteral("622110"));
    EXPECT_EQ(Text(&f, "SecEdit"), QStringLiteral("8062"));
    EXPECT_TRUE(Child<QPushButton>(&f, "OkButton")->isEnabled());
    EXPECT_EQ(f.Codes(), (TBrowserCodes{"8062", "622110", "8062"}));

    // Typing new search text starts over from the first node.
    QTest::keyClicks(search, QStringLiteral("x"));
    // One typed letter is enough to turn the caption back, before any search has run.
    EXPECT_EQ(button->text(), QStringLiteral("Search"));
    button->click();
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Search text not found"});
}

TEST_F(IndForm, TypedCodesAreLookedUpOnEnterAndTheSortOrderKeepsTheIndustry) {
    TIndForm f(*sic_, kCountryUS, {"0000", "", ""});
    auto* naics = Child<QLineEdit>(&f, "NaicsEdit");
    naics->setFocus();
    // Selecting everything first makes the typed digits replace the old code; otherwise they would
    // be added to it.
    naics->selectAll();
    QTest::keyClicks(naics, QStringLiteral("622210"));
    QTest::keyClick(naics, Qt::Key_Return);
    EXPECT_EQ(Current(f), QStringLiteral("8063 Psychiatric Hospitals"));

    Child<QRadioButton>(&f, "ByNameButton")->click();
    // The label has another form in each order, "8063 Psychiatric Hospitals" by code and
    // "Psychiatric Hospitals (8063)" by name, so the node is compared by its new text and then by
    // its code.
    EXPECT_EQ(Current(f), QStringLiteral("Psychiatric Hospitals (8063)"));
    EXPECT_EQ(Text(&f, "SkarnEdit"), QStringLiteral("8063"));

    auto* sec = Child<QLineEdit>(&f, "SecEdit");
    sec->setFocus();
    sec->selectAll();
    QTest::keyClicks(sec, QStringLiteral("1234"));
    QTest::keyClick(sec, Qt::Key_Return);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"SEC code not found."});
    EXPECT_EQ(Text(&f, "SecEdit"), QStringLiteral("8063")); // back from the selected node

    Child<QPushButton>(&f, "CloseAllButton")->click();
    // Closing the outline leaves the selection on the letter node above Psychiatric Hospitals. A
    // letter is no industry, so OK is disabled.
    EXPECT_EQ(Current(f), QStringLiteral("P"));
    EXPECT_FALSE(Child<QPushButton>(&f, "OkButton")->isEnabled());
}

TEST_F(IndForm, LeavingAChangedFieldLooksItUpAsEnterDoes) {
    TIndForm f(*sic_, kCountryUS, {"0000", "", ""});
    auto* sec = Child<QLineEdit>(&f, "SecEdit");
    sec->selectAll();
    QTest::keyClicks(sec, QStringLiteral("8062"));
    // The form is not shown in this test, so the event is sent by hand instead of waiting for a
    // real change of focus.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(sec, &leave);
    EXPECT_EQ(Current(f), QStringLiteral("8062 General Medical and Surgical Hospitals"));
    // Leaving it unchanged looks nothing up.
    Child<QTreeWidget>(&f, "Outline")
        ->setCurrentItem(Child<QTreeWidget>(&f, "Outline")->topLevelItem(0));
    // The selection has moved to the top node since the last lookup, so a second lookup of 8062
    // would show as a jump back.
    QCoreApplication::sendEvent(sec, &leave);
    EXPECT_EQ(Current(f), QStringLiteral("All Industries"));
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(IndForm, EnterOnTheOutlineIsOk) {
    TIndForm f(*sic_, kCountryUS, {"8063", "", ""});
    f.show();
    auto* tree = Child<QTreeWidget>(&f, "Outline");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    // A dialog's result starts as Rejected, so Accepted can only come from the key.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Only the first code was passed in; the other two come from the selected node.
    EXPECT_EQ(f.Codes(), (TBrowserCodes{"8063", "622210", "8063"}));
}

TEST_F(IndForm, OutsideNorthAmericaTheMiddleFieldIsNace) {
    TIndForm f(*sic_, kCountryUK, {"8062", "", ""});
    EXPECT_EQ(Child<QLabel>(&f, "NaicsLabel")->text(), QStringLiteral("NACE:"));
    // The same industry 8062 shows 622110 for the United States, so the country changes the value
    // as well as the label.
    EXPECT_EQ(Text(&f, "NaicsEdit"), QStringLiteral("861000"));
}

TEST_F(IndForm, UnreadableFilesAreShownAndAnswerCancel) {
    TBrowserCodes codes{"8062", "", ""};
    TSicFile sic(dir_.Path(), boxes_);
    // The files are removed after sic is built, so the failure comes up while browsing and not in
    // the constructor.
    std::filesystem::remove(dir_.Path() / "industries.dat");
    std::filesystem::remove(dir_.Path() / kSicIndexFileName);
    EXPECT_EQ(BrowseIndustries(sic, kCountryUS, codes), platform::mrCancel);
    ASSERT_EQ(boxes_.Texts().size(), 1u);
    EXPECT_EQ(codes, (TBrowserCodes{"8062", "", ""}));
}

} // namespace
} // namespace movra::refdata::industry::ui
