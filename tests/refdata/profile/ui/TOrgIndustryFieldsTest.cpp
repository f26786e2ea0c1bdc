// The industry fields of "Data That Affect Salaries", offscreen: NAICS, NACE and SEC codes
// typed into their fields become the profile's industry through the crosswalk, and the
// "Browse Industries" window chooses one.
#include "IndustryCodesFixture.h"
#include "MovraWidgetTestSupport.h"
#include "OrgAreasFixture.h"
#include "platform/TMessages.h"
#include "refdata/profile/ui/TOrgDataDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace movra::refdata::profile {
namespace {

using movra::test::Child;
using platform::TMessagesScope;
using platform::TScriptedMessages;
using ui::TOrgDataDialog;

// Reads what the user would see in the field, not the profile record behind it. The child is
// dereferenced at once, so a field of this name must exist under the parent.
QString Text(QWidget* parent, const char* name) {
    return Child<QLineEdit>(parent, name)->text();
}

// Each test builds its dialog over the fixture's organisation, so area and industry have to be set
// before the dialog is constructed. Message boxes go to a script that records their texts, which
// keeps a refused code from waiting for a user.
class OrgIndustryFields : public ::testing::Test {
protected:
    // The application comes first because Qt widgets cannot be built without one, and the release
    // is written before Start so that the data is in place by then. The area is set after
    // SetDefaults, so the defaults cannot replace it.
    void SetUp() override {
        movra::test::DialogApp();
        test::WriteHealthRelease(world_.world.release);
        world_.Start();
        world_.org->SetDefaults();
        InArea("United States Average");
    }
    // An unknown name fails here and leaves the area as it was. The assertion returns from this
    // helper alone, so the calling test goes on.
    void InArea(const char* name) {
        const auto area = world_.areas->FindArea(name);
        ASSERT_TRUE(area) << name;
        world_.org->Data.City = *area;
        world_.org->Data.City.city.Set(name);
    }
    // Types a code into a field and leaves it as the user does: focus in, type, Enter.
    static void Enter(QWidget* d, const char* field, const char* text) {
        // The dialog is never shown, so setFocus alone may deliver no focus event; the event is
        // therefore sent by hand.
        auto* e = Child<QLineEdit>(d, field);
        e->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        QCoreApplication::sendEvent(e, &focusIn);
        // With the old code selected, the first key replaces it; otherwise the new digits would be
        // added to it.
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Return);
    }

    // The scope holds a reference to the scripted boxes and is declared after them, so it is
    // destroyed first.
    test::TOrgOverAreas world_;
    TScriptedMessages boxes_;
    TMessagesScope scope_{boxes_};
};

TEST_F(OrgIndustryFields, CodesOfOtherSchemesBecomeTheIndustry) {
    TOrgDataDialog d(*world_.org);
    Enter(&d, "NaicsEdit", "622210");
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("8063"));
    EXPECT_EQ(Text(&d, "DescriptionEdit"), QStringLiteral("Psychiatric Hospitals"));
    EXPECT_EQ(Text(&d, "NaicsEdit"), QStringLiteral("622210"));

    // Going the other way, the SEC code also replaces the NAICS code left by the step before,
    // 622210 becoming 622110.
    Enter(&d, "SecEdit", "8062");
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("8062"));
    EXPECT_EQ(Text(&d, "NaicsEdit"), QStringLiteral("622110"));

    Enter(&d, "NaicsEdit", "622119");
    // Comparing the whole list also shows that the two valid codes above raised no box.
    EXPECT_EQ(boxes_.Texts(),
              std::vector<std::string>{"The NAICS code 622119 does not exist.\r\rUse the "
                                       "\"Browse\" button for help in selecting a valid NAICS "
                                       "code."});
    EXPECT_EQ(Text(&d, "NaicsEdit"), QStringLiteral("622110")); // its value from before
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("8062"));

    // The profile record is checked after accept, which carries the choice from the fields to the
    // organisation.
    d.accept();
    EXPECT_EQ(industry::FieldText(world_.org->Data.SicData.sic), "8062");
    EXPECT_TRUE(world_.org->SICModified);
}

TEST_F(OrgIndustryFields, OutsideNorthAmericaTheFieldTakesNaceCodes) {
    // Replaces the area from SetUp before the dialog exists, since the label is checked straight
    // after construction.
    InArea("London, United Kingdom");
    world_.org->Data.SicData = industry::ZeroSicRecord();
    ASSERT_TRUE(world_.org->SicFile().ReadSicData("8062", industry::indSIC,
                                                  world_.org->Data.SicData, industry::kCountryUK));
    TOrgDataDialog d(*world_.org);
    EXPECT_EQ(Child<QLabel>(&d, "NaicsLabel")->text(), QStringLiteral("NACE:"));
    EXPECT_EQ(Text(&d, "NaicsEdit"), QStringLiteral("861000"));
    Enter(&d, "NaicsEdit", "990000"); // a division without an industry: all industries
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("0000"));
    EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(OrgIndustryFields, BrowseChoosesTheIndustryFoundByItsName) {
    TOrgDataDialog d(*world_.org);
    // Installed before the click, because the click does not return until the modal window has
    // closed.
    movra::test::WhenModal([](QDialog* browser) {
        EXPECT_EQ(browser->windowTitle(), QStringLiteral("Browse Industries"));
        auto* search = Child<QLineEdit>(browser, "SearchEdit");
        QTest::keyClicks(search, QStringLiteral("general"));
        Child<QPushButton>(browser, "SearchButton")->click();
        EXPECT_EQ(Text(browser, "NaicsEdit"), QStringLiteral("622110"));
        Child<QPushButton>(browser, "OkButton")->click();
    });
    Child<QPushButton>(&d, "BrowseIndustryButton")->click();
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("8062"));
    EXPECT_EQ(Text(&d, "DescriptionEdit"),
              QStringLiteral("General Medical and Surgical Hospitals"));

    // Cancel keeps the industry.
    movra::test::WhenModal([](QDialog* browser) { browser->reject(); });
    Child<QPushButton>(&d, "BrowseIndustryButton")->click();
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("8062"));
}

} // namespace
} // namespace movra::refdata::profile
