// The splash screen and the About box, offscreen.

#include "PoslibTestSupport.h"
#include "platform/TMessages.h"
#include "poslib/TPosDatabase.h"
#include "poslib/ui/TQtPosScreens.h"
#include "poslib/ui/TSplashForm.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using namespace std::chrono;
using ui::TSplashForm;

// QApplication keeps a reference to the argument count and uses the argument array for as long as
// it lives, so these cannot be local variables.
int gArgc = 1;
char gArg0[] = "movrawin";
char* gArgv[] = {gArg0, nullptr};

// Made on the first call and shared by the tests, as Qt allows one application object per process.
// It is never deleted, so it outlives the widgets.
QApplication& App() {
    static QApplication* app = new QApplication(gArgc, gArgv);
    return *app;
}

QStringList LabelTexts(QWidget* form) {
    QStringList texts;
    for (auto* label : form->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class SplashTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp runs. In the first test there is no
    // application yet at that point, so their constructors must not create widgets.
    void SetUp() override { App(); }

    // Runs the About box, doing `actions` once it shows; true when the actions closed it
    // (a box still open after them is closed by the test and counts as not closed).
    bool RunAbout(const std::function<void(TSplashForm*)>& actions) {
        bool closedByActions = true;
        // AboutBox does not return until the box closes, so the work is queued beforehand and runs
        // inside the box's own event loop. Capturing by reference works because this function is
        // still waiting in AboutBox at that time.
        QTimer::singleShot(0, [&] {
            TSplashForm* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<TSplashForm*>(w); form && form->isVisible())
                    box = form;
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), box);
            actions(box);
            // Lets events still queued by the actions take effect before the box is judged open or
            // closed.
            QCoreApplication::processEvents();
            if (box->isVisible()) {
                closedByActions = false;
                // Without this, a box that stayed open would keep AboutBox from returning and hang
                // the test.
                box->reject();
            }
        });
        screens.AboutBox("4.20", "Consultant Enhanced", 43101);
        return closedByActions;
    }

    // Databases given this block's name share one set of loaded data.
    test::TPrivateBlock block;
    test::TTempDir data;
    // The minimum display time, in milliseconds, that the load tests measure against.
    test::TEnvScope splashTime{"MOVRA_SPLASH_MS", "300"};
    platform::TScriptedMessages messages;
    // Declared after `messages`, which it refers to, so it is destroyed first.
    platform::TMessagesScope messagesScope{messages};
    ui::TQtPosScreens screens;
};

TEST_F(SplashTest, LoadShowsTheSplashAtLeastItsMinimumTime) {
    std::vector<test::TPosition> positions;
    // Counting from 10000 keeps the titles equally long, so their alphabetical order is their
    // numeric order. The 1,200 titles also bring out the thousands separator in the wait text.
    for (int i = 0; i < 1200; ++i)
        positions.push_back({"T" + std::to_string(10000 + i), i});
    datakit::WriteRelease(test::MakeRelease(positions), data.Path());
    TPosDatabase db(messages, block.name);
    db.SetScreens(&screens);
    db.SetAltFullFileDir(data.Str());

    const auto start = steady_clock::now();
    // The empty folder argument makes the load use the folder set just above.
    db.LoadMovraData(false, "", "Consultant Enhanced");
    EXPECT_GE(steady_clock::now() - start, milliseconds(300));

    TSplashForm* splash = screens.Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->WaitLabelText().toStdString(), "Loading 1,200 position titles. Please wait.");
    const QStringList texts = LabelTexts(splash);
    for (const char* expected : {"Consultant Enhanced", "Data as of 01/01/2018",
                                 "Sample data built from public reference tables"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Once the load returns, the timer has stopped and the wait cursor is gone, but the splash
    // itself stays up until FreeSplashScreen.
    EXPECT_FALSE(screens.SplashTimerActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    db.FreeSplashScreen();
    EXPECT_EQ(screens.Splash(), nullptr);
}

TEST_F(SplashTest, SecondProgramSeesTheDataAlreadyLoaded) {
    datakit::WriteRelease(test::ThreePositions(), data.Path());
    // This database stays alive during the second load, so the shared block is already filled when
    // the second one opens it under the same name.
    TPosDatabase first(messages, block.name);
    first.LoadMovraData(true, data.Str(), "");

    TPosDatabase second(messages, block.name);
    second.SetScreens(&screens);
    second.SetAltFullFileDir(data.Str());
    const auto start = steady_clock::now();
    second.LoadMovraData(false, "", "Consultant Enhanced");
    // The minimum time holds even when the data need not be loaded again.
    EXPECT_GE(steady_clock::now() - start, milliseconds(300));
    ASSERT_NE(screens.Splash(), nullptr);
    EXPECT_EQ(screens.Splash()->WaitLabelText().toStdString(),
              "Salary data already loaded by another Brevmark");
    EXPECT_EQ(screens.Splash()->NoticeLine()->font().pointSize(), 10);
}

TEST_F(SplashTest, QuietLoadShowsNoSplashAndClosesItsProgressBox) {
    datakit::WriteRelease(test::ThreePositions(), data.Path());
    TPosDatabase db(messages, block.name);
    db.SetScreens(&screens);
    db.LoadMovraData(true, data.Str(), "");
    EXPECT_EQ(screens.Splash(), nullptr);
    EXPECT_EQ(screens.ProgressBox(), nullptr);
    // The plus sign turns the count into a plain int, so EXPECT_EQ refers to a temporary value and
    // not to the field in the shared block.
    EXPECT_EQ(+db.Shared().count, 3);
}

TEST_F(SplashTest, AboutBoxClosingRules) {
    // A key pressed and released while the box is open closes it.
    EXPECT_TRUE(RunAbout([](TSplashForm* box) {
        EXPECT_EQ(box->WaitLabelText().toStdString(), "(Data Updated Quarterly)");
        // The version is in sight, not only behind the right click.
        auto* version = box->findChild<QLabel*>(QStringLiteral("VersionLabel"));
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->isVisible());
        EXPECT_EQ(version->text().toStdString(), "Version 4.20");
        // keyClick sends a press and then a release, both of which the box sees.
        QTest::keyClick(box, Qt::Key_A);
    }));
    // The release of a key that was down before it opened does not.
    EXPECT_FALSE(RunAbout([](TSplashForm* box) { QTest::keyRelease(box, Qt::Key_A); }));
    // A left click anywhere closes it.
    EXPECT_TRUE(
        RunAbout([](TSplashForm* box) { QTest::mouseClick(box->NoticeLine(), Qt::LeftButton); }));
    // Neither keys nor left clicks bring up the version message.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SplashTest, RightClickOnTheNoticeLineShowsTheVersionsAndSkipsTheNextLeftClick) {
    // Declared outside the actions so that it can be checked after the box has closed.
    bool stillOpenAfterFirstLeftClick = false;
    EXPECT_TRUE(RunAbout([&](TSplashForm* box) {
        // The version message goes to the scripted messages, so no second window waits for an
        // answer.
        QTest::mouseClick(box->NoticeLine(), Qt::RightButton);
        QCoreApplication::processEvents();
        // The first left click after the message is swallowed, and the second closes the box.
        QTest::mouseClick(box, Qt::LeftButton);
        stillOpenAfterFirstLeftClick = box->isVisible();
        QTest::mouseClick(box, Qt::LeftButton);
    }));
    EXPECT_TRUE(stillOpenAfterFirstLeftClick);
    // Stops here if no message came, since the next line reads the first entry.
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{"Version: 4.20.  DLL: 2.07"});
    EXPECT_EQ(messages.shown[0].request.kind, platform::TMsgDlgType::mtInformation);
}

} // namespace
} // namespace movra::poslib
