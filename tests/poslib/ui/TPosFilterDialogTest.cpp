// The "Set Filter Options" dialog, offscreen: what it shows, what OK stores and Cancel leaves,
// the check boxes that follow typing, the radio group that can be emptied, the two modes and
// the industry line.

#include "poslib/ui/TPosFilterDialog.h"

#include "PosDialogsTestSupport.h"
#include "platform/TMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

namespace movra::poslib {
namespace {

using test::Child;
using ui::TPosFilterDialog;

// Opens the dialog on settings that live in the fixture, so a test can fill them first, work with
// the widgets, and then see what OK or Cancel did to them. The industry files lie in a temporary
// folder, and the industry flag goes to the shared data. Most tests show the dialog without
// running it modally, which lets them look at it between two clicks.
class PosFilterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::DialogApp();
        // An industry has its code, its name and the survey codes that belong to it. The first
        // survey code differs between the two used below, so a test can tell which industry was
        // looked up.
        test::WriteIndustries(data, {{"0000", "All Industries", {}},
                                     {"8062", "Hospitals", {11, 12, 13}},
                                     {"6021", "National Commercial Banks", {40}}});
    }

    // Makes a new dialog from the current settings at each call. It refers to `settings`, so the
    // same settings can be opened again after OK to see what was kept.
    std::unique_ptr<TPosFilterDialog> Open(bool execOnly = false, bool levelsOnly = false) {
        auto dialog = std::make_unique<TPosFilterDialog>(
            settings, execOnly, levelsOnly, ui::TFilterDialogEnv{shared.get(), data.Path()});
        dialog->show();
        return dialog;
    }
    // A real mouse click, which a disabled or hidden button would not take.
    void Ok(TPosFilterDialog& dialog) {
        QTest::mouseClick(Child<QPushButton>(&dialog, "OkButton"), Qt::LeftButton);
    }

    movra::test::TTempDir data;
    std::unique_ptr<TPosSharedData> shared = std::make_unique<TPosSharedData>();
    TPosFilterSettings settings;
    platform::TScriptedMessages messages;
    platform::TMessagesScope scope{messages};
};

TEST_F(PosFilterDialogTest, ShowsTheSettingsWithTheSystemsTexts) {
    settings.TitleText = "NURSE";
    settings.UseTitleText = true;
    // The pattern is given but its use is not turned on. The text must appear all the same, with
    // the check box left empty.
    settings.PeltPattern = "123";
    settings.SocPattern = "29 1";
    settings.UseSoc = true;
    settings.GroupIndex = 5;
    settings.TolvaneText = "42";
    settings.IndustryCode = "8062";
    settings.DescriptionKind = 1;
    auto dialog = Open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set Filter Options"));
    // The patterns are filled before the dialog shows, and stay filled.
    EXPECT_EQ(settings.PeltPattern, "123??????");
    // The blank in "29 1" becomes "?", and two more are added to reach the six places of the code.
    // Opening the dialog changes the settings here, even before OK.
    EXPECT_EQ(settings.SocPattern, "29?1??");

    struct TEdit {
        const char* check;
        const char* caption;
        bool checked;
        const char* edit;
        const char* text;
        int maxLength;
    };
    // In two of the rows the text is filled while the check box is off, so the two are read from
    // separate settings.
    const TEdit edits[] = {
        {"TitleCheck", "Show position titles containing this text", true, "TitleEdit", "NURSE", 35},
        {"PeltCheck", "Show positions with this Pelt code", false, "PeltEdit", "123??????", 9},
        {"SocCheck", "Show positions with this SOC code", true, "SocEdit", "29?1??", 6},
        {"TolvaneCheck", "Show position with this Tolvane code.", false, "TolvaneEdit", "42", 6},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.check);
        auto* check = Child<QCheckBox>(dialog.get(), e.check);
        auto* edit = Child<QLineEdit>(dialog.get(), e.edit);
        EXPECT_EQ(check->text(), QString::fromUtf8(e.caption));
        EXPECT_EQ(check->isChecked(), e.checked);
        EXPECT_EQ(edit->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(edit->maxLength(), e.maxLength);
    }
    EXPECT_EQ(Child<QCheckBox>(dialog.get(), "GroupCheck")->text(),
              QStringLiteral("Show positions within this survey group"));
    EXPECT_EQ(Child<QCheckBox>(dialog.get(), "IndustryCheck")->text(),
              QStringLiteral("Show positions within this industry"));
    // Both labels have the same object name, so they are searched for as a group and counted.
    auto hints = dialog->findChildren<QLabel*>(QStringLiteral("PatternHint"));
    ASSERT_EQ(hints.size(), 2);
    for (auto* hint : hints)
        EXPECT_EQ(hint->text(), QStringLiteral("(? = any digit from 0 to 9)"));
    auto* browse = Child<QPushButton>(dialog.get(), "PeltBrowse");
    EXPECT_EQ(browse->text(), QStringLiteral("&Browse"));
    EXPECT_TRUE(browse->isEnabled()); // "Pelt Code Help"

    auto* groups = Child<QListWidget>(dialog.get(), "GroupList");
    ASSERT_EQ(groups->count(), 8);
    EXPECT_EQ(groups->item(0)->text(), QStringLiteral("Top Management Positions"));
    EXPECT_EQ(groups->item(7)->text(),
              QStringLiteral("Field & Shop, Clerical, Service & Other Workers"));
    // The stored group is marked in the list although UseGroup is off.
    EXPECT_EQ(groups->currentRow(), 5);

    const char* radios[] = {"Show only positions with modified descriptions",
                            "Show only positions with original descriptions",
                            "Show only hybrid jobs"};
    for (int k = 0; k < 3; ++k) {
        // The number at the end of the object name is the value stored in DescriptionKind, so
        // button k stands for kind k.
        auto* radio =
            Child<QRadioButton>(dialog.get(), ("DescriptionKind" + std::to_string(k)).c_str());
        EXPECT_EQ(radio->text(), QString::fromUtf8(radios[k]));
        EXPECT_EQ(radio->isChecked(), k == 1);
    }
    // The industry 8062 exists and its files can be read, so opening had nothing to report.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PosFilterDialogTest, TypingSetsTheCheckBoxAndClearingTheTextClearsIt) {
    const std::pair<const char*, const char*> pairs[] = {{"TitleEdit", "TitleCheck"},
                                                         {"PeltEdit", "PeltCheck"},
                                                         {"SocEdit", "SocCheck"},
                                                         {"TolvaneEdit", "TolvaneCheck"}};
    settings.PeltPattern = "";
    auto dialog = Open();
    for (const auto& [editName, checkName] : pairs) {
        SCOPED_TRACE(editName);
        auto* edit = Child<QLineEdit>(dialog.get(), editName);
        auto* check = Child<QCheckBox>(dialog.get(), checkName);
        // Empties the field first, so that the single character typed is all it holds and one
        // Backspace clears it again.
        edit->clear();
        // Real key presses are used here, because the check box has to follow what the user types.
        QTest::keyClicks(edit, QStringLiteral("1"));
        EXPECT_TRUE(check->isChecked());
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Emptying the text takes the check mark away again, so a filter without a value does not
        // stay on.
        EXPECT_FALSE(check->isChecked());
    }
    // The title text is kept in capitals.
    auto* title = Child<QLineEdit>(dialog.get(), "TitleEdit");
    QTest::keyClicks(title, QStringLiteral("nurse aide"));
    EXPECT_EQ(title->text(), QStringLiteral("NURSE AIDE"));
    // Choosing a survey group sets its check box.
    auto* groups = Child<QListWidget>(dialog.get(), "GroupList");
    auto* groupCheck = Child<QCheckBox>(dialog.get(), "GroupCheck");
    EXPECT_FALSE(groupCheck->isChecked());
    // The click goes to the list's viewport, at the middle of the third row, as a user would make
    // it.
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                      groups->visualItemRect(groups->item(2)).center());
    EXPECT_TRUE(groupCheck->isChecked());
    EXPECT_EQ(groups->currentRow(), 2);
}

TEST_F(PosFilterDialogTest, OkStoresEveryShownSettingAndMirrorsTheIndustryFlag) {
    settings.IndustryCode = "8062";
    auto dialog = Open();
    QTest::keyClicks(Child<QLineEdit>(dialog.get(), "TitleEdit"), QStringLiteral("clerk"));
    auto* pelt = Child<QLineEdit>(dialog.get(), "PeltEdit");
    // A line edit that has reached its maximum length takes no more characters, so whatever the
    // pattern field holds has to go before typing.
    pelt->clear();
    // Typed with a blank for an open digit. It is stored as "2?1" and six more "?".
    QTest::keyClicks(pelt, QStringLiteral("2 1"));
    auto* soc = Child<QLineEdit>(dialog.get(), "SocEdit");
    soc->clear();
    QTest::keyClicks(soc, QStringLiteral("43"));
    auto* groups = Child<QListWidget>(dialog.get(), "GroupList");
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {},
                      groups->visualItemRect(groups->item(7)).center());
    // The click both sets UseIndustry and, with OK, the flag in the shared data. The test checks
    // the two together, as they must not differ.
    QTest::mouseClick(Child<QCheckBox>(dialog.get(), "IndustryCheck"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(dialog.get(), "DescriptionKind0"), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>(dialog.get(), "TolvaneEdit"), QStringLiteral("17"));
    Ok(*dialog);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(settings.UseTitleText);
    EXPECT_EQ(settings.TitleText, "CLERK");
    EXPECT_TRUE(settings.UsePelt);
    EXPECT_EQ(settings.PeltPattern, "2?1??????");
    EXPECT_TRUE(settings.UseSoc);
    EXPECT_EQ(settings.SocPattern, "43????");
    EXPECT_TRUE(settings.UseGroup);
    EXPECT_EQ(settings.GroupIndex, 7);
    // The row of the group is turned into a set of function numbers. The last row, 7, stands for
    // functions 10 and 20 and no others, which the count confirms.
    EXPECT_TRUE(settings.GroupFunctions.test(20));
    EXPECT_TRUE(settings.GroupFunctions.test(10));
    EXPECT_EQ(settings.GroupFunctions.count(), 2u);
    EXPECT_TRUE(settings.UseIndustry);
    EXPECT_EQ(shared->industryFilter, 1);
    EXPECT_EQ(settings.DescriptionKind, 0);
    EXPECT_TRUE(settings.UseTolvane);
    EXPECT_EQ(settings.TolvaneText, "17");

    // The stored settings filter as they read: a clerk of group 20 with code 2?1 passes.
    TPosDataRec rec{};
    rec.name.Set("FILE CLERK");
    rec.dot = 201362010;
    rec.soc = 434071;
    // 20 is one of the two functions of the chosen group.
    rec.funcNum = 20;
    rec.tolvane = 17;
    // Both callbacks say yes, so the outcome depends on the record's own fields and the stored
    // settings.
    TFilterContext context{[](const TPosDataRec&) { return true; },
                           [](const TPosDataRec&) { return true; }};
    // All the filters are on at once, so the record passes only if it meets each of them.
    EXPECT_TRUE(PassesFilter(rec, settings, false, false, context));
}

TEST_F(PosFilterDialogTest, CancelStoresNothing) {
    settings.IndustryCode = "8062";
    // Set to 0 beforehand, so that a flag written in spite of Cancel would show.
    shared->industryFilter = 0;
    auto dialog = Open();
    // The typed text turns on the title filter in the dialog. That, too, must not reach the
    // settings.
    QTest::keyClicks(Child<QLineEdit>(dialog.get(), "TitleEdit"), QStringLiteral("cook"));
    QTest::mouseClick(Child<QCheckBox>(dialog.get(), "IndustryCheck"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(dialog.get(), "DescriptionKind2"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog.get(), "CancelButton"), Qt::LeftButton);

    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(settings.UseTitleText);
    EXPECT_EQ(settings.TitleText, "");
    EXPECT_FALSE(settings.UseIndustry);
    EXPECT_EQ(shared->industryFilter, 0);
    // -1 means that none of the three kinds is chosen.
    EXPECT_EQ(settings.DescriptionKind, -1);
}

TEST_F(PosFilterDialogTest, TheDescriptionGroupCanBeEmptiedAgain) {
    struct TCase {
        int start;
        const char* click; // a radio button, or "group" for the group outside its buttons
        int expected;
    };
    // A click on another button moves the choice, as from 0 to 2. A click on the button already
    // chosen takes it away, as from 2 to -1, and so does a click on the group's free area. An
    // empty group stays empty.
    const TCase cases[] = {
        {-1, "DescriptionKind0", 0}, {0, "DescriptionKind2", 2}, {2, "DescriptionKind2", -1},
        {1, "DescriptionKind1", -1}, {1, "group", -1},           {-1, "group", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.click);
        // Written anew for each case, because OK in the case before has stored its own result.
        settings.DescriptionKind = static_cast<std::int8_t>(c.start);
        auto dialog = Open();
        if (std::string(c.click) == "group") {
            auto* group = Child<QGroupBox>(dialog.get(), "DescriptionGroup");
            // Two pixels in from the upper right corner, where none of the buttons lies.
            QTest::mouseClick(group, Qt::LeftButton, {}, QPoint(group->width() - 2, 2));
        } else {
            // On the button's indicator: beside its text the click belongs to the group.
            auto* radio = Child<QRadioButton>(dialog.get(), c.click);
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        }
        EXPECT_EQ(dialog->ShownDescriptionKind(), c.expected);
        // Counts the checked buttons themselves, so the kind the dialog reports cannot differ from
        // what the user sees: none for -1, otherwise exactly one.
        int checked = 0;
        for (auto* radio : dialog->findChildren<QRadioButton*>())
            checked += radio->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, c.expected < 0 ? 0 : 1);
        Ok(*dialog);
        EXPECT_EQ(settings.DescriptionKind, c.expected);
    }
}

TEST_F(PosFilterDialogTest, ModesShowTheirValueWithoutStoringIt) {
    struct TCase {
        bool execOnlyMode, levelsOnlyMode;
        bool execOnly;
        int levelsKind;
        bool shownExec;
        int shownLevels;
    };
    // The first two columns are the modes, the next two what is stored, the last two what is
    // shown. With the exec mode on, true is shown while false is stored. With the levels mode on,
    // kind 0 is shown in place of the stored 1 or -1. The last case has no mode and shows what is
    // stored.
    const TCase cases[] = {
        {false, false, false, 1, false, 1}, {true, false, false, 1, true, 1},
        {false, true, false, 1, false, 0},  {true, true, false, -1, true, 0},
        {false, false, true, -1, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.execOnlyMode << c.levelsOnlyMode);
        settings.ExecOnly = c.execOnly;
        settings.LevelsKind = static_cast<std::int8_t>(c.levelsKind);
        auto dialog = Open(c.execOnlyMode, c.levelsOnlyMode);
        EXPECT_EQ(dialog->ShownExecOnly(), c.shownExec);
        EXPECT_EQ(dialog->ShownLevelsKind(), c.shownLevels);
        // OK is the step that could write the forced values over the user's own, so the settings
        // are compared right after it.
        Ok(*dialog);
        EXPECT_EQ(settings.ExecOnly, c.execOnly);
        EXPECT_EQ(settings.LevelsKind, c.levelsKind);
        // The next normal dialog shows the settings as they were.
        auto normal = Open();
        EXPECT_EQ(normal->ShownExecOnly(), c.execOnly);
        EXPECT_EQ(normal->ShownLevelsKind(), c.levelsKind);
    }
}

TEST_F(PosFilterDialogTest, TheIndustryLineShowsTheDescriptionOrTheError) {
    struct TCase {
        std::string code;
        std::string description;
        std::vector<std::string> boxes;
        std::uint16_t firstSurveyCode;
    };
    // The five cases are two known codes, one of the right form that is not in the files, one that
    // is too short, and none at all. An empty code is no error: it gives no description and no
    // message.
    const TCase cases[] = {
        {"8062", "Hospitals", {}, 11},
        {"6021", "National Commercial Banks", {}, 40},
        {"9999",
         "",
         {"The SIC code 9999 does not exist.\r\n\r\nUse the \"Browse\" button for help in "
          "selecting a valid SIC code."},
         0},
        {"54", "", {"Invalid industry code.  Code must be 4 numerical digits between 0 and 9."}, 0},
        {"", "", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The recorder belongs to the fixture and would otherwise still hold the message of the
        // case before.
        messages.shown.clear();
        settings.IndustryCode = c.code;
        // Filled with 7 so that a 0 later proves the codes were cleared. Left at 0, a lookup that
        // did nothing would look the same.
        settings.IndustryCodes.fill(7);
        auto dialog = Open();
        EXPECT_EQ(Child<QLineEdit>(dialog.get(), "IndustryCode")->text(),
                  QString::fromStdString(c.code));
        auto* description = Child<QLineEdit>(dialog.get(), "IndustryDescription");
        EXPECT_EQ(description->text(), QString::fromStdString(c.description));
        EXPECT_TRUE(description->isReadOnly());
        // Compares the whole list, so an unexpected extra message fails the case as well.
        EXPECT_EQ(messages.Texts(), c.boxes);
        // A known industry brings its first survey code, 11 for 8062. After a failed or empty
        // lookup the first one is 0, so no old codes remain.
        EXPECT_EQ(settings.IndustryCodes[0], c.firstSurveyCode);
    }
}

TEST_F(PosFilterDialogTest, MissingIndustryFilesAreReportedAndTheDialogStillWorks) {
    // Removed after SetUp has written it and before the dialog opens, since the files are read
    // while it opens.
    std::filesystem::remove(data.Path() / refdata::industry::kSicIndexFileName);
    settings.IndustryCode = "8062";
    auto dialog = Open();
    // A missing file gives one message, not a second one for the code 8062 that cannot be looked
    // up.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtError);
    EXPECT_NE(messages.shown[0].request.text.find(refdata::industry::kSicIndexFileName),
              std::string::npos);
    QTest::mouseClick(Child<QCheckBox>(dialog.get(), "IndustryCheck"), Qt::LeftButton);
    Ok(*dialog);
    // The industry can still be turned on and stored without its description, so missing files do
    // not block the other work.
    EXPECT_TRUE(settings.UseIndustry);
}

TEST_F(PosFilterDialogTest, EnterMovesToTheNextControlAndOnOkCloses) {
    auto dialog = Open();
    QApplication::setActiveWindow(dialog.get());
    // Keyboard focus belongs to the active window. Without this wait focusWidget() could be null
    // and the checks below would say nothing about Enter.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    auto* title = Child<QLineEdit>(dialog.get(), "TitleEdit");
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(QApplication::focusWidget(), title);
    // Enter acts like Tab here. The comparison holds as long as the widget right behind the title
    // field in the chain can take the focus.
    EXPECT_EQ(QApplication::focusWidget(), title->nextInFocusChain());

    auto* tolvane = Child<QLineEdit>(dialog.get(), "TolvaneEdit");
    tolvane->setFocus();
    // Key_Enter is the key on the number pad, Key_Return the main one. Neither may press OK from
    // within an edit field.
    QTest::keyClick(tolvane, Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());

    auto* ok = Child<QPushButton>(dialog.get(), "OkButton");
    ok->setFocus();
    // On the OK button itself the same key does close the dialog, and with the accepted result.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(PosFilterDialogTest, ModalDialogAnswersWhetherOkWasPressed) {
    for (const char* button : {"OkButton", "CancelButton"}) {
        SCOPED_TRACE(button);
        // Set up before EditPositionFilter, which runs its own dialog and returns only when one of
        // the buttons has closed it.
        test::WhenModal([button](QDialog* dialog) {
            // The typed text turns the title filter on in both rounds, so UseTitleText tells
            // afterwards whether the round was stored.
            QTest::keyClicks(Child<QLineEdit>(dialog, "TitleEdit"), QStringLiteral("x"));
            Child<QPushButton>(dialog, button)->click();
        });
        // The OK round leaves this true, so without the reset the Cancel round would fail for the
        // wrong reason.
        settings.UseTitleText = false;
        const bool ok = ui::EditPositionFilter(settings, false, false,
                                               ui::TFilterDialogEnv{shared.get(), data.Path()});
        EXPECT_EQ(ok, std::string(button) == "OkButton");
        // The answer and the settings must agree: true with the filter stored, or false with it
        // still off.
        EXPECT_EQ(settings.UseTitleText, ok);
    }
}

} // namespace
} // namespace movra::poslib
