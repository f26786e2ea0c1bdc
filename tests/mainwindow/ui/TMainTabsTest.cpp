// The tab strip over the view table, the view switch, the private messages and the tab
// requests of other programs.

#include "MainWindowTestSupport.h"
#include "base/TSettingsLists.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QAction>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace movra;
using namespace movra::mainwindow::ui;
using movra::test::TFormFixture;
using movra::test::View;

namespace {

// These captions are compared both with the tab texts and with ScreenName. The first five belong
// to the views numbered 0 to 4, in this order, whichever tabs are showing. A tab's position and
// its view number therefore differ as soon as an earlier tab is missing: without the first
// caption, "Salaries By Level" stands at position 0 but still shows view 1.
const QString kExp = QStringLiteral("Salaries By Experience/Size");
const QString kLevel = QStringLiteral("Salaries By Level");
const QString kBench = QStringLiteral("Benchmark List");
const QString kGeo = QStringLiteral("Geographic List");
const QString kHybrid = QStringLiteral("Hybrid Jobs");
const QString kPlan = QStringLiteral("Salary Planning");

// The caption has to be written as in the menu, accelerator ampersand included. It may contain a
// slash of its own, as "Salaries By Experience/Size" does, so MenuAction has to find items whose
// text holds the path separator.
QAction* Item(TMainForm& form, const char* caption) {
    return form.MenuAction(QStringLiteral("&View/") + QString::fromLatin1(caption));
}

} // namespace

TEST(TMainTabs, StartShowsFiveTabsAndTheFirstView) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    // The hybrid tab is off at the start, so "Salary Planning" stands at position 4 until the
    // hybrid item is checked and moves it to 5.
    EXPECT_EQ(form->TabCaptions(), (QStringList{kExp, kLevel, kBench, kGeo, kPlan}));
    EXPECT_EQ(form->SelectedTab(), 0);
    ASSERT_TRUE(View(*form));
    EXPECT_EQ(View(*form)->viewNumber, 0);
    EXPECT_EQ(form->ScreenName(), kExp);
    EXPECT_EQ(form->child()->helpFileId, 6005);
    // A count of one shows that filling the tab strip and selecting the first tab do not each
    // build a view.
    EXPECT_EQ(f.created, 1);
}

// Each step toggles a View check item; the tabs, the selected tab and the view follow.
TEST(TMainTabs, CheckItemsRebuildTheTabsAndSelectAsSetTab0Maps) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    struct TStep {
        const char* item;
        QStringList tabs;
        QString selected;
        int view;
    };
    // The steps build on one another, so their order matters. Checking an item selects its new
    // tab. Unchecking the hybrid item while its tab is selected falls back to the tab before it,
    // "Geographic List" at position 2 with view 3. Unchecking the first item selects "Salaries By
    // Level", even in the last step, where the hybrid tab was selected and still exists.
    const std::vector<TStep> steps = {
        {"Salaries By Experience/Size", {kLevel, kBench, kGeo, kPlan}, kLevel, 1},
        {"Hybrid Job Detail", {kLevel, kBench, kGeo, kHybrid, kPlan}, kHybrid, 4},
        {"Hybrid Job Detail", {kLevel, kBench, kGeo, kPlan}, kGeo, 3},
        {"Salaries By Experience/Size", {kExp, kLevel, kBench, kGeo, kPlan}, kExp, 0},
        {"Hybrid Job Detail", {kExp, kLevel, kBench, kGeo, kHybrid, kPlan}, kHybrid, 4},
        {"Salaries By Experience/Size", {kLevel, kBench, kGeo, kHybrid, kPlan}, kLevel, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        Item(*form, step.item)->trigger();
        EXPECT_EQ(form->TabCaptions(), step.tabs);
        EXPECT_EQ(form->ScreenName(), step.selected);
        ASSERT_TRUE(View(*form));
        EXPECT_EQ(View(*form)->viewNumber, step.view);
        // The remembered index has to follow the rebuilt strip, and both in-progress flags have to
        // be down again before the next step triggers another rebuild.
        EXPECT_EQ(form->LastTabIndex(), form->SelectedTab());
        EXPECT_FALSE(form->RecreatingChildForm());
        EXPECT_FALSE(form->InTabControl1Change());
    }
}

TEST(TMainTabs, ViewRefusingToBeLeftKeepsItsTab) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    TChildForm* first = form->child();
    View(*form)->okToExit = false;
    // The tab bar moves to index 2 before the form hears of the change, so the form has to put the
    // bar back to 0 itself when the view refuses.
    form->TabBar()->setCurrentIndex(2); // as a click on "Benchmark List"
    EXPECT_EQ(form->SelectedTab(), 0);
    EXPECT_EQ(form->child(), first);
    // SelectTab reports the refusal through its result; the tab bar has no such answer to give.
    EXPECT_FALSE(form->SelectTab(3));
    EXPECT_EQ(form->child(), first);

    View(*form)->okToExit = true;
    // This works only because the refused attempt really moved the bar back: QTabBar signals a
    // change of index only, so a bar still standing on 2 would stay silent here.
    form->TabBar()->setCurrentIndex(2);
    EXPECT_EQ(form->ScreenName(), kBench);
    EXPECT_EQ(View(*form)->viewNumber, 2);
}

TEST(TMainTabs, ViewSwitchClearsHooksAndEnablesMenusButIndustry) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    int updates = 0;
    // The hooks are set after the start, while view 0 is showing, and share one counter, so a call
    // to either after the switch would be noticed.
    form->Hooks().OnUpdateScreen = [&] { ++updates; };
    form->Hooks().OnShowOrgDataAndGraph = [&](bool) { ++updates; };
    QAction* print = form->MenuAction(QStringLiteral("&File/&Print"));
    // Print is disabled by hand so that finding it enabled later proves the switch did it.
    // Industry is disabled from the start and has to stay so.
    print->setEnabled(false);
    QAction* industry = form->MenuAction(QStringLiteral("&Description/&Options/&Industry"));
    ASSERT_TRUE(industry);
    EXPECT_FALSE(industry->isEnabled());

    ASSERT_TRUE(form->SelectTab(1));
    EXPECT_FALSE(form->Hooks().OnUpdateScreen);
    EXPECT_FALSE(form->Hooks().OnShowOrgDataAndGraph);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_FALSE(industry->isEnabled());
    Item(*form, "&Organization Data and Graph")->trigger();
    EXPECT_EQ(updates, 0); // cleared hooks are not called
}

TEST(TMainTabs, PrivateMessagesAreQueuedAndActAsSpecified) {
    TFormFixture f;
    int hybridReloads = 0;
    // The form is declared after this object and so destroyed before it, which keeps the pointer
    // in the services valid for the form's whole life.
    test::TRunNoticesFake notices;
    notices.reloadHybridJobs = [&] { ++hybridReloads; };
    // The run is also told of each view being built, so these two get empty bodies; only the
    // hybrid reloads are counted here.
    notices.clearCertAnal = [] {};
    notices.flushActivity = [] {};
    f.services.runNotices = &notices;
    auto form = f.Start();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->SelectTab(2));
    // Counted, not compared by address: a new view may be placed where the old one was.
    const int before = f.created;

    // Message 1026 builds the current view anew on the same tab: one more view is created, while
    // position 2 and view number 2 stay.
    form->PostMessage(1026);
    EXPECT_EQ(f.created, before); // nothing until the current event is done
    test::ProcessPosted();
    EXPECT_EQ(f.created, before + 1);
    EXPECT_EQ(form->SelectedTab(), 2);
    EXPECT_EQ(View(*form)->viewNumber, 2);

    // The two messages together cause exactly one hybrid reload and leave the selected tab alone.
    form->PostMessage(1027);
    form->PostMessage(1025);
    test::ProcessPosted();
    EXPECT_EQ(hybridReloads, 1);
    EXPECT_EQ(form->SelectedTab(), 2);

    // The hybrid tab is not in the strip at this point, so message 1029 has to check its menu
    // item, which adds the tab, and select it.
    form->PostMessage(1029);
    test::ProcessPosted();
    EXPECT_TRUE(Item(*form, "Hybrid Job Detail")->isChecked());
    EXPECT_EQ(form->ScreenName(), kHybrid);
}

// The run is told before a view is built (the last view's certified analysis goes) and after
// (the activity is written), at start and at every switch; a switch the view refuses tells it
// nothing.
TEST(TMainTabs, RunIsToldAroundEveryViewItBuilds) {
    TFormFixture f;
    std::vector<std::string> log;
    test::TRunNoticesFake notices;
    notices.clearCertAnal = [&] { log.push_back("clear"); };
    notices.flushActivity = [&] { log.push_back("flush"); };
    f.services.runNotices = &notices;
    // The logging factory has to be in place before the start, because the start already builds
    // view 0.
    f.views.createView = [&](int n, QWidget* parent) -> TChildForm* {
        log.push_back("create " + std::to_string(n));
        return new test::TRecordingView(n, parent);
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "create 0", "flush"}));
    log.clear();
    ASSERT_TRUE(form->SelectTab(2));
    EXPECT_EQ(log, (std::vector<std::string>{"clear", "create 2", "flush"}));
    log.clear();
    // An empty log shows that the view is asked before anything is cleared, so a refused switch
    // leaves the run's state as it was.
    View(*form)->okToExit = false;
    EXPECT_FALSE(form->SelectTab(1));
    EXPECT_TRUE(log.empty());
}

TEST(TMainTabs, OrganizationDialogOkRecreatesTheViewOnceItHasClosed) {
    TFormFixture f;
    f.profile.editOrgData = [] { return platform::mrOk; };
    auto form = f.Start();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->SelectTab(3));
    const int created = f.created;
    EXPECT_EQ(form->ChangeOrgData(), platform::mrOk);
    // The dialog's result is returned while the old view still stands; the replacement waits in
    // the queue until the posted messages are processed.
    EXPECT_EQ(f.created, created);
    test::ProcessPosted();
    EXPECT_EQ(f.created, created + 1);
    EXPECT_EQ(form->SelectedTab(), 3);
}

TEST(TMainTabs, OtherProgramsSelectTheFirstThreeTabs) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    // The form has to be visible here, since a hidden one would only move the tab and put off
    // building the view.
    form->show();
    form->SelectTabFromOtherProgram(2);
    EXPECT_EQ(form->ScreenName(), kBench);
    EXPECT_EQ(View(*form)->viewNumber, 2);
    // Position 3 is an existing tab, "Geographic List", so it is the limit of positions 0 to 2
    // that rejects it, not a missing tab.
    form->SelectTabFromOtherProgram(3); // beyond the third tab: ignored
    EXPECT_EQ(form->SelectedTab(), 2);

    // Hidden while the description editor runs: the tab now, its view when shown again.
    form->hide();
    const int created = f.created;
    form->SelectTabFromOtherProgram(0);
    EXPECT_EQ(form->SelectedTab(), 0);
    // Until the form is shown again, the selected tab is already 0 while the view is still the one
    // built for tab 2. Showing the form then builds exactly one view to bring them together.
    EXPECT_EQ(f.created, created);
    form->show();
    EXPECT_EQ(f.created, created + 1);
    EXPECT_EQ(View(*form)->viewNumber, 0);
}

// A factory without a view of a number leaves that tab to the placeholder.
TEST(TMainTabs, ViewTheFactoryDoesNotHaveIsAPlaceholder) {
    TFormFixture f;
    // The choice is made for each view number: null for view 0 gives a placeholder, and view 2
    // still gets the factory's own view in the same run.
    f.views.createView = [](int n, QWidget* parent) -> TChildForm* {
        return n == 2 ? new test::TRecordingView(n, parent) : nullptr;
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    auto* placeholder = dynamic_cast<TPlaceholderForm*>(form->child());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->ViewCaption(), kExp);
    ASSERT_TRUE(form->SelectTab(2));
    ASSERT_TRUE(View(*form));
    EXPECT_EQ(View(*form)->viewNumber, 2);
}

TEST(TMainTabs, PlaceholderNamesItsViewAndAnswersViewCommands) {
    TFormFixture f;
    // With no factory at all, every tab selected in this test shows a placeholder.
    f.services.views = nullptr;
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    auto form = f.Start();
    ASSERT_TRUE(form);
    auto* placeholder = dynamic_cast<TPlaceholderForm*>(form->child());
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->ViewCaption(), kExp);
    form->MenuAction(QStringLiteral("&File/&E-Mail Current Screen"))->trigger();
    form->MenuAction(QStringLiteral("&File/Expor&t to PDF"))->trigger();
    form->MenuAction(QStringLiteral("&File/&Print"))->trigger();
    form->MenuAction(QStringLiteral("&Edit/&Copy To Clipboard/&Salary Table/For &Spreadsheets"))
        ->trigger();
    form->MenuAction(QStringLiteral("&View/Available &Surveys"))->trigger();
    // The position finder opens from the placeholder too, once per trigger.
    int finders = 0;
    // The empty optional stands for a finder left without a choice. The function is set after the
    // start, so it has to be looked up when the item is triggered.
    f.library.chooseNewPosition = [&finders] {
        ++finders;
        return std::optional<std::uint16_t>{};
    };
    form->MenuAction(QStringLiteral("&Edit/&Job / Position"))->trigger();
    // If the first placeholder's binding outlived it, the second trigger would open two finders
    // and the count would be 3 instead of 2.
    ASSERT_TRUE(form->SelectTab(1)); // the binding ends with its view: one finder each
    form->MenuAction(QStringLiteral("&Edit/&Job / Position"))->trigger();
    EXPECT_EQ(finders, 2);
    form->MenuAction(QStringLiteral("&View/&Alternate Titles and Codes"))->trigger();
    // The list is exact and in trigger order, so it also shows that the two finder triggers gave
    // no message.
    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{"E-Mail not available here.",
                                        "Export to PDF of this screen is not available in this "
                                        "version.",
                                        "Printing this screen is not available in this version.",
                                        "Copying a salary table of this screen is not available "
                                        "in this version.",
                                        "Available Surveys is not available in this version.",
                                        "Alternate Titles and Codes is not available in this "
                                        "version."}));
}

// A view that consumes the keys it handles.
class TKeyView : public movra::test::TRecordingView {
public:
    using TRecordingView::TRecordingView;
    // The key comes by reference, and setting it to 0 marks it as consumed. It is logged first, so
    // the log holds the original code for F2 as well.
    void FormKeyDown(int& key, Qt::KeyboardModifiers) override {
        calls.push_back("down " + std::to_string(key));
        if (key == Qt::Key_F2)
            key = 0;
    }
    void FormKeyUp(int& key, Qt::KeyboardModifiers) override {
        calls.push_back("up " + std::to_string(key));
    }
};

TEST(TMainTabs, KeysReachTheViewAndTheKeyPressHookFirst) {
    TFormFixture f;
    f.views.createView = [](int n, QWidget* parent) -> TChildForm* {
        return new TKeyView(n, parent);
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    QString pressed;
    // The character is recorded before it is consumed, so "x" still appears in the result. F2 adds
    // nothing to it.
    form->Hooks().OnFormKeyPress = [&](QChar& key) {
        pressed += key;
        if (key == QLatin1Char('x'))
            key = QChar(); // consumed
    };
    QTest::keyClick(form.get(), Qt::Key_A, Qt::NoModifier);
    QTest::keyClick(form.get(), Qt::Key_X, Qt::NoModifier);
    QTest::keyClick(form.get(), Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(pressed, QStringLiteral("ax"));
    // Each press is followed by its release with the full key code. Consuming F2 on the way down
    // does not hold back its release, and the hook consuming "x" affects neither call.
    EXPECT_EQ(View(*form)->calls,
              (std::vector<std::string>{
                  "down " + std::to_string(Qt::Key_A), "up " + std::to_string(Qt::Key_A),
                  "down " + std::to_string(Qt::Key_X), "up " + std::to_string(Qt::Key_X),
                  "down " + std::to_string(Qt::Key_F2), "up " + std::to_string(Qt::Key_F2)}));
}

TEST(TMainTabs, WindowKeepsItsSizeAndTheViewUsesTheRoom) {
    TFormFixture f;
    f.library.desOptions = [] { return TDesOptions{}; }; // read as the window is activated
    auto form = f.Start();
    ASSERT_TRUE(form);
    form->show();
    for (int position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(form->SelectTab(position));
        // The sizes go up and then well down, so a view that forced a minimum size on the window
        // would fail the last one.
        for (const QSize size : {QSize(900, 600), QSize(1260, 980), QSize(700, 480)}) {
            form->resize(size);
            // The layout follows the resize through events, so these have to run before the view
            // and its area are measured.
            QCoreApplication::processEvents();
            EXPECT_EQ(form->size(), size);
            const QWidget* area = form->findChild<QWidget*>(QStringLiteral("viewArea"));
            ASSERT_TRUE(area);
            EXPECT_EQ(form->child()->size(), area->size());
            // The frame may take 4 pixels of width, and everything above and below the view 120 of
            // height: a window of 700 by 480 has to leave at least 696 by 360.
            EXPECT_GE(area->width(), size.width() - 4);
            EXPECT_GE(area->height(), size.height() - 120);
        }
    }
}

TEST(TMainTabs, ClosingAsksTheViewThenFreesIt) {
    TFormFixture f;
    bool cancel = true;
    // The saver reads the flag by reference, so clearing it later lets the second close through
    // without registering anything again.
    f.lists.AddSaver(base::TSaverSlot::LastFile, [&](platform::TRegistry&) { return !cancel; });
    auto form = f.Start();
    ASSERT_TRUE(form);
    form->PostedMessage(1028);
    View(*form)->okToExit = false; // a refusing view does not stop the closing
    // QPointer becomes null when its object is destroyed, so it can be tested after the close,
    // when a plain pointer would dangle.
    QPointer<TChildForm> view = form->child();
    EXPECT_FALSE(form->close()); // the saver cancelled: the view stays
    ASSERT_TRUE(view);
    // The view was asked exactly once, although its refusal does not count and the saver stopped
    // the close.
    EXPECT_EQ(View(*form)->calls, std::vector<std::string>{"CloseQuery"});
    cancel = false;
    EXPECT_TRUE(form->close());
    // The view has to be gone by the time close returns, as no events are processed in between.
    EXPECT_FALSE(view);
}
