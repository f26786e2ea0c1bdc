#include "mainwindow/ui/TMainForm.h"

#include "MainWindowTestSupport.h"
#include "TempSettings.h"
#include "base/MyExceptions.h"
#include "base/TShortDate.h"
#include "base/ui/TExceptForm.h"
#include "base/ui/TMovraApplication.h"
#include "mainwindow/ui/TUpdateDialogForm.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace movra;
using namespace movra::base;
using namespace movra::mainwindow::ui;
using namespace movra::base::ui;
using namespace std::chrono;

namespace {

using test::App;

// Accepts the next modal dialog as soon as it shows, remembering its class.
void AcceptNextModal(QString* shownClass) {
    // A zero timer fires when an event loop runs, here the dialog's own. It has to be armed before
    // the call that blocks in the dialog, and the string must live until then.
    QTimer::singleShot(0, [shownClass] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            *shownClass = QString::fromLatin1(w->metaObject()->className());
            if (auto* d = qobject_cast<QDialog*>(w))
                d->accept();
        } else {
            // No modal window yet: try again on the next turn of the event loop.
            AcceptNextModal(shownClass);
        }
    });
}

// Must be the day the program takes as its release, or Start ends at the mismatch dialog, as it
// does for October 2017.
const double kRelease = DateToDayNumber(2018y / January / 1);

// A window with the data of this release whose profile initialization records the tab of the
// first view; no view factory (placeholder views).
struct TStartFixture {
    // Declared first, so the private store is there before the other members and is destroyed
    // after them.
    test::TTempSettings settings;
    TSettingsLists lists;
    // Not a valid tab: a value still at -1 proves that the profile was not initialized.
    int viewTab = -1;
    test::TStartupStepsFake startup;
    test::TProfileCommandsFake profile;
    test::TAreaCommandsFake areas;
    test::TPositionLibraryCommandsFake library;

    TStartFixture() {
        startup.loadPositionData = [] { return kRelease; };
        startup.initializeProfile = [this](int tab) { viewTab = tab; };
    }
    // The services refer to the fixture's own fakes, so the fixture must outlive the form, and a
    // function replaced before it is called takes effect.
    TMainServices Services() {
        return {.startup = startup, .profile = profile, .areas = areas, .positionLibrary = library};
    }
};

} // namespace

TEST(TMainForm, StartsWithCaptionGeometryAndStatusBar) {
    App();
    TStartFixture f;
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    TMainForm form(f.lists, {}, f.Services());
    ASSERT_TRUE(form.Start());
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("Quintrel\u00AE - Consultant Enhanced [North America; UK/EU]"));
    EXPECT_EQ(form.width(), 640);
    EXPECT_EQ(form.height(), 475); // 485 at first; reading the settings makes it 475
    EXPECT_EQ(f.viewTab, 0);
    EXPECT_EQ(form.StatusText(0), QStringLiteral("Data as of:  January 1, 2018"));
    EXPECT_TRUE(form.ViewOrgGraphChecked()); // missing setting: checked
    EXPECT_TRUE(script.shown.empty());
}

// The profile fills the status bar when it is initialized; the start does not overwrite it.
TEST(TMainForm, StatusBarKeepsWhatTheProfileWrote) {
    App();
    TStartFixture f;
    TMainForm* started = nullptr;
    // The function needs the window, which does not exist yet. It captures the pointer variable by
    // reference, and the variable is filled between construction and Start, where the function is
    // called.
    f.startup.initializeProfile = [&started](int) {
        started->SetStatusTexts(QStringLiteral("Data as of:  January 1, 2018"),
                                QStringLiteral("Organization:  Acme"),
                                QStringLiteral("File:  acme.zul"));
    };
    TMainForm form(f.lists, {}, f.Services());
    started = &form;
    ASSERT_TRUE(form.Start());
    EXPECT_EQ(form.StatusText(1), QStringLiteral("Organization:  Acme"));
    EXPECT_EQ(form.StatusText(2), QStringLiteral("File:  acme.zul"));
}

TEST(TMainForm, DataOfAnotherReleaseStopsAfterTheMismatchBox) {
    App();
    TStartFixture f;
    QString shown;
    AcceptNextModal(&shown);
    f.startup.loadPositionData = [] { return DateToDayNumber(2017y / October / 1); };
    TMainForm form(f.lists, {}, f.Services());
    EXPECT_FALSE(form.Start());
    EXPECT_EQ(shown, QStringLiteral("movra::mainwindow::ui::TUpdateDialogForm"));
    EXPECT_EQ(f.viewTab, -1); // no view created
}

TEST(TMainForm, ExecCompOpensOnTheFourthTab) {
    App();
    TStartFixture f;
    TCommandLine cmd;
    cmd.execComp = true;
    TMainForm form(f.lists, cmd, f.Services());
    ASSERT_TRUE(form.Start());
    EXPECT_EQ(f.viewTab, 3);
}

TEST(TMainForm, CancelInASaverKeepsTheWindowOpenAndCheckMarkIsWrittenOnClose) {
    App();
    TStartFixture f;
    bool cancel = true;
    // A saver that returns false cancels the close: with cancel true it returns false, and after
    // the switch it returns true.
    f.lists.AddSaver(TSaverSlot::LastFile, [&](platform::TRegistry&) { return !cancel; });
    TMainForm form(f.lists, {}, f.Services());
    ASSERT_TRUE(form.Start());
    form.PostedMessage(1028); // shown: close enabled

    // sendEvent delivers the event before it returns, so the verdict can be read from it right
    // away.
    QCloseEvent refused;
    QApplication::sendEvent(&form, &refused);
    EXPECT_FALSE(refused.isAccepted());
    {
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
        EXPECT_FALSE(reg.ValueExists("View Org/Graph")); // its saver runs after the cancelled one
    }
    cancel = false;
    QCloseEvent accepted;
    QApplication::sendEvent(&form, &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(kSettingsKey));
    EXPECT_EQ(reg.ReadBool("View Org/Graph"), true);
}

TEST(TMainForm, ErrorDuringStartUpIsReportedAndEndsTheProgram) {
    App();
    TStartFixture f;
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    // The return type is spelled out because a body that just throws would be deduced as void,
    // which does not fit a function returning double.
    f.startup.loadPositionData = []() -> double {
        throw movra::base::EMyException("Invalid MOVRA.CNT file.");
    };
    TMainForm form(f.lists, {}, f.Services());
    // The exception does not leave Start: it becomes a message box and a false result.
    EXPECT_FALSE(form.Start());
    EXPECT_EQ(script.Texts(), std::vector<std::string>{"Invalid MOVRA.CNT file."});
}

TEST(TExceptForm, DetailsShowTheMemo) {
    App();
    TErrorReport report;
    report.kind = TErrorReport::TKind::Detailed;
    report.caption = "Error in Quintrel";
    report.message = "Access violation";
    // Three lines with an empty one in the middle; split keeps empty parts, so the memo must count
    // three.
    report.detailLines = {"Exception X in module movrawin. Access violation", "",
                          "Error: 0 - Success"};
    TExceptForm form(report);
    // The form has to be shown first, since a child of a hidden window is invisible anyway and the
    // next check would prove nothing.
    form.show();
    EXPECT_FALSE(form.Memo()->isVisible());
    form.DetailsButton()->click();
    EXPECT_TRUE(form.Memo()->isVisible());
    EXPECT_EQ(form.Memo()->toPlainText().split(QLatin1Char('\n')).size(), 3);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error in Quintrel"));
}
