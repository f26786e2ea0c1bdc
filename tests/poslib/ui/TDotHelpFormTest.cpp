// "Pelt Code Help" offscreen: the code its outline and drop-downs make, and the filter
// dialog's Browse button that opens it.
#include "poslib/ui/TDotHelpForm.h"

#include "PosDialogsTestSupport.h"
#include "platform/TMessages.h"
#include "poslib/ui/TPosFilterDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using test::Child;

// Each node has its level, its caption and the three digits it stands for. Level 1 nodes belong to
// the level 0 node before them, so 160 and 161 lie below "Professional Occupations", while 189
// stands alone at the top.
const std::vector<posformat::TDotNode> kNodes = {
    {0, "Professional Occupations", "???"},
    {1, "160 Accountants and Auditors", "160"},
    {1, "161 Budget Analysts", "161"},
    {0, "189 Executives", "189"},
};

// Writes a small outline to a temporary folder and lets the tests choose from it, either in the
// help form itself or through the filter dialog's Browse button.
class DotHelpForm : public ::testing::Test {
protected:
    void SetUp() override {
        test::DialogApp();
        // Both files are made from the same nodes. The index belongs to this outline, so a change
        // to one needs the other written again.
        data.Write(posformat::kDotOutlineFileName, posformat::EncodeDotOutline(kNodes));
        data.Write(posformat::kDotIndexFileName, posformat::EncodeDotIndex(kNodes));
    }
    // The three numbers are rows of the drop-downs, where row 0 is "ANY VALUE" and row n stands
    // for digit n - 1. The parameter `data` hides the member of that name, which is the temporary
    // folder.
    static void Choose(QDialog* d, const char* node, int data, int people = 0, int things = 0) {
        auto* tree = Child<QTreeWidget>(d, "Outline");
        // MatchRecursive is needed to reach the level 1 nodes. MatchExactly has the value 0, so
        // the match on the whole text still holds without being named.
        const auto found = tree->findItems(QString::fromUtf8(node), Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.front());
        Child<QComboBox>(d, "DataBox")->setCurrentIndex(data);
        Child<QComboBox>(d, "PeopleBox")->setCurrentIndex(people);
        Child<QComboBox>(d, "ThingsBox")->setCurrentIndex(things);
    }

    movra::test::TTempDir data;
    TPosFilterSettings settings;
    platform::TScriptedMessages messages;
    platform::TMessagesScope scope{messages};
};

TEST_F(DotHelpForm, OutlineAndWorkerFunctionsMakeThePattern) {
    ui::TDotHelpForm form(TPeltCodeHelp::Read(data.Path()));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Pelt Code Help"));
    // Opening: the first node, every list at "ANY VALUE".
    EXPECT_EQ(form.ShownCode(), QString::fromUtf8("???.??"
                                                  "?-???"));
    auto* dataBox = Child<QComboBox>(&form, "DataBox");
    EXPECT_EQ(dataBox->itemText(0), QStringLiteral("ANY VALUE"));
    // "ANY VALUE" and the seven digits 0 to 6. The People list below has ten rows, for the digits
    // 0 to 8.
    EXPECT_EQ(dataBox->count(), 8);
    EXPECT_EQ(Child<QComboBox>(&form, "PeopleBox")->count(), 10);
    EXPECT_EQ(Child<QComboBox>(&form, "ThingsBox")->itemText(8), QStringLiteral("HANDLING"));

    Choose(&form, "160 Accountants and Auditors", 5); // Data: COMPUTING, digit 4
    EXPECT_EQ(dataBox->currentText(), QStringLiteral("COMPUTING"));
    EXPECT_EQ(form.ShownCode(), QString::fromUtf8("160.4?"
                                                  "?-???"));
    // The pattern has the same nine places as the shown code without the dot and the dash: 160,
    // then 4 for Data, then "?" for the rest.
    EXPECT_EQ(form.Pattern(), "1604?????");
    Choose(&form, "189 Executives", 0, 2, 8); // NEGOTIATING, HANDLING
    // Data stays open, People row 2 gives digit 1 and Things row 8 gives digit 7, so 189 is
    // followed by "?17" and three open places.
    EXPECT_EQ(form.Pattern(), "189?17???");
}

TEST_F(DotHelpForm, FilterBrowseFillsThePeltPattern) {
    TPosSharedData shared{};
    ui::TPosFilterDialog dialog(settings, false, false, ui::TFilterDialogEnv{&shared, data.Path()});
    messages.shown.clear(); // the folder has no industry files, which the dialog tells
    // Set up before Browse is pressed, as the click does not return until the help dialog has
    // closed.
    test::WhenModal([](QDialog* help) {
        // Data row 3 is digit 2, which makes 161 into 1612 with five open places.
        Choose(help, "161 Budget Analysts", 3);
        Child<QPushButton>(help, "OkButton")->click();
    });
    Child<QPushButton>(&dialog, "PeltBrowse")->click();
    EXPECT_EQ(Child<QLineEdit>(&dialog, "PeltEdit")->text(), QStringLiteral("1612?????"));
    // The pattern was filled in by the dialog and not typed, and it must still turn its check box
    // on.
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "PeltCheck")->isChecked());

    // Without the outline files: the file error, and the pattern stays.
    std::filesystem::remove(data.Path() / posformat::kDotIndexFileName);
    Child<QPushButton>(&dialog, "PeltBrowse")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the file name is looked for, so the rest of the message may change without breaking the
    // test.
    EXPECT_NE(messages.Texts()[0].find("MOVRADOT.IDX"), std::string::npos) << messages.Texts()[0];
    EXPECT_EQ(Child<QLineEdit>(&dialog, "PeltEdit")->text(), QStringLiteral("1612?????"));
}

} // namespace
} // namespace movra::poslib
