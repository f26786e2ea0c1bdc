// The main menu: items, shortcuts, check marks, enabling rules and the commands.

#include "MainWindowTestSupport.h"
#include "base/TSettingsLists.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace movra;
using namespace movra::mainwindow::ui;
using movra::test::TFormFixture;
using movra::test::View;

namespace {

// A description window stand-in with the state the Description commands read.
class TPane : public TDescriptionPane {
public:
    // A negative position means no description, so a test switches between the two states with the
    // position field alone.
    bool HoldsDescription() const override { return position >= 0; }
    int Position() const override { return position; }
    bool ShowsFirstPage() const override { return firstPage; }
    bool IsShown() const override { return shown; }
    void Reload() override { log.push_back("Reload"); }
    void ShowAndRaise() override {
        shown = true;
        log.push_back("Show");
    }
    void HidePane() override {
        shown = false;
        log.push_back("Hide");
    }
    // The flag is part of the logged text, so one comparison of the log covers both the order of
    // calls and their arguments.
    void ShowDes(bool modified) override { log.push_back(modified ? "ShowDes 1" : "ShowDes 0"); }
    void SetShowsModified(bool modified) override { log.push_back(modified ? "Modified" : "-"); }
    void CopyAll() override { log.push_back("CopyAll"); }
    void SetDesOptions(const std::array<bool, 8>&) override { log.push_back("Options"); }

    int position = -1;
    bool firstPage = false;
    bool shown = false;
    // Calls in the order received. Tests that run several cases on one pane clear it between them.
    std::vector<std::string> log;
};

// The path is the captions joined by slashes, with their ampersands and spaces exactly as in the
// menu; a caption may itself contain a slash, as in "&Edit/&Job / Position". A missing item is
// recorded as a failure and returned as null, since a fatal assertion cannot be used in a function
// that returns a value.
QAction* Act(TMainForm& form, const char* path) {
    QAction* a = form.MenuAction(QString::fromUtf8(path));
    EXPECT_TRUE(a) << path;
    return a;
}

} // namespace

TEST(TMainMenus, ItemsCarryTheirCaptionsShortcutsAndCheckMarks) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    struct TCase {
        const char* path;
        const char* shortcut;
        int checked; // -1: not a check item
    };
    const std::vector<TCase> cases = {
        {"&File/&Print", "", -1},
        {"&File/&Update Folder", "", -1},
        {"&Edit/&Job / Position", "", -1},
        {"&Edit/&Copy To Clipboard/&Salary Table/For &Spreadsheets", "", -1},
        {"&Edit/&Copy To Clipboard/&Position Description", "", -1},
        {"&Edit/Insert Row", "Ins", -1},
        {"&Edit/Delete Row", "Shift+Del", -1},
        {"&Edit/&Edit Table Cell", "Ctrl+E", -1},
        {"&View/&Organization Data and Graph", "", 1},
        {"&View/Salaries By Experience/Size", "", 1},
        {"&View/Hybrid Job Detail", "", 0},
        {"&Options/&Filter Areas/Show Only EU && UK Areas", "", 0},
        {"&Description/&Show Description", "", 1},
        {"&Description/Show Modified ", "", 0},
        {"&Description/&Options/&Compressed Description", "", 0},
        {"&Library/&Trelliq Location", "", -1},
        {"&Internet/Proxy Server Setup", "", -1},
        {"&Help/Tolvane Software/KVR Course Crosswalk", "", -1},
        {"&Help/About &Tolvane", "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QAction* a = Act(*form, c.path);
        // Act has already recorded the missing item; going on lets the remaining cases be checked
        // too.
        if (!a)
            continue;
        // toString gives the portable form by default, so texts such as "Shift+Del" do not depend
        // on the platform's own notation.
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(c.shortcut));
        EXPECT_EQ(a->isCheckable(), c.checked >= 0);
        if (c.checked >= 0) {
            EXPECT_EQ(a->isChecked(), c.checked == 1);
        }
    }
    // These two exist in the menu but stay hidden, so the lookup must find them.
    EXPECT_FALSE(Act(*form, "&Description/&Options")->isVisible());
    EXPECT_FALSE(Act(*form, "&Options/&Customize Table")->isVisible());
}

TEST(TMainMenus, TableEditItemsShowAndHideAsAGroup) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    const char* tableItems[] = {"&Edit/Insert Row", "&Edit/Delete Row", "&Edit/Clear Entire Table",
                                "&Edit/&Edit Table Cell"};
    // Showing comes first, so the second pass has to hide items known to be visible.
    for (bool vis : {true, false}) {
        form->TableEditMenusVisible(vis);
        for (const char* p : tableItems)
            EXPECT_EQ(Act(*form, p)->isVisible(), vis) << p;
        // An item of the same menu outside the group must not follow it.
        EXPECT_TRUE(Act(*form, "&Edit/&Organization Data")->isVisible());
    }
}

TEST(TMainMenus, DescriptionItemsFollowTheDescriptionWindow) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    QAction* edit = Act(*form, "&Description/&Edit Description");
    QMenu* des = Act(*form, "&Description")->menu();
    // The enabling rules run when the menu is about to open. Emitting the signal runs them without
    // popping up a menu.
    emit des->aboutToShow();
    EXPECT_FALSE(edit->isEnabled()); // no description window
    TPane pane;
    form->SetDescriptionPane(&pane);
    emit des->aboutToShow();
    // A pane that holds no description, position -1, counts the same as no pane.
    EXPECT_FALSE(edit->isEnabled());
    pane.position = 12;
    // Changing the pane does not reach the menu by itself in this test; the signal is sent again
    // so that the items are worked out anew.
    emit des->aboutToShow();
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(Act(*form, "&Description/Show Modified ")->isEnabled());
    // The pane is declared after the form and is destroyed before it, so the form has to let go of
    // the pointer first.
    form->SetDescriptionPane(nullptr);
}

TEST(TMainMenus, FilterAreasMarksTheCurrentFilterAndSetsTheChosenOne) {
    TFormFixture f;
    // One variable stands behind both functions, so the value the menu sets is the value it would
    // read on the next opening.
    int filter = 4;
    f.areas.areaFilter = [&] { return filter; };
    f.areas.setAreaFilter = [&](int v) { filter = v; };
    auto form = f.Start();
    ASSERT_TRUE(form);
    QMenu* menu = Act(*form, "&Options/&Filter Areas")->menu();
    emit menu->aboutToShow();
    const auto items = menu->actions();
    // Stops the test before the items are indexed, as the loop and the trigger below rely on seven
    // entries.
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(items[i]->isChecked(), i == 4) << i;
    // An item's index is the filter value it sets, so the second entry must give 1.
    items[1]->trigger();
    EXPECT_EQ(filter, 1);
}

TEST(TMainMenus, HelpMenuEnablesRestoreOnlyWithDeletedAverages) {
    TFormFixture f;
    bool deleted = false;
    test::TUserAveragesFake averages;
    averages.hasDeletedUserAverages = [&] { return deleted; };
    // Must come before Start, which hands the services to the window.
    f.services.userAverages = &averages;
    auto form = f.Start();
    ASSERT_TRUE(form);
    QAction* restore = Act(*form, "&Help/Restore Deleted User-Defined Averages");
    // Going back to false shows that the state is worked out at each opening and does not stick
    // once the item has been enabled.
    for (bool d : {false, true, false}) {
        deleted = d;
        emit Act(*form, "&Help")->menu()->aboutToShow();
        EXPECT_EQ(restore->isEnabled(), d);
    }
}

TEST(TMainMenus, CommandsReachTheViewAndShowTheirNotices) {
    TFormFixture f;
    f.areas.exchangeRate = [] { return TExchangeRate{1234.5, "Euro"}; };
    test::TUserAveragesFake averages;
    // An accepted edit must refresh the view, which accounts for the UpdateScreen at the end of
    // its calls. The cancelled pay period below must refresh nothing.
    averages.editUserAverage = [] { return platform::mrOk; };
    f.services.userAverages = &averages;
    f.profile.editPayPeriod = [] { return platform::mrCancel; };
    int updates = 0;
    auto form = f.Start();
    ASSERT_TRUE(form);
    // Counts the window's hook, which is separate from the view's UpdateScreen: the view is
    // refreshed once in this test while this count stays 0.
    form->Hooks().OnUpdateScreen = [&] { ++updates; };
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);

    Act(*form, "&Edit/&Copy To Clipboard/&Salary Table/For &Spreadsheets")->trigger();
    Act(*form, "&Edit/&Copy To Clipboard/&Salary Table/For &Text Files")->trigger();
    Act(*form, "&Edit/User-Defined Average")->trigger();
    Act(*form, "&View/U.S. Dollar Exchange Rate")->trigger();
    Act(*form, "&Options/&Pay Period")->trigger();         // cancelled: no update
    Act(*form, "&Internet/Proxy Server Setup")->trigger(); // not given: the notice
    // The numbers are the character codes of the separators passed to the view: 9 is a tab, for
    // spreadsheets, and 32 a space, for text files.
    EXPECT_EQ(View(*form)->calls, (std::vector<std::string>{"CopyToClipboard 9",
                                                            "CopyToClipboard 32", "UpdateScreen"}));
    // Six commands leave four messages: the accepted average and the cancelled pay period say
    // nothing.
    EXPECT_EQ(script.Texts(), (std::vector<std::string>{
                                  "Now use the Edit-Paste feature in a spreadsheet or text editor.",
                                  "Now use the Edit-Paste feature in a spreadsheet or text editor.",
                                  "1 US Dollar = 1,234.5000 Euro",
                                  "Proxy server setup is not available in this version."}));
    EXPECT_EQ(updates, 0);
}

// The subsystems not built yet are not given to this window: each of their commands says so,
// changes nothing, and restoring averages is disabled once the Help menu opens.
TEST(TMainMenus, CommandsOfSubsystemsNotGivenAnswerWithTheNotice) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    int updates = 0;
    form->Hooks().OnUpdateScreen = [&] { ++updates; };
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    struct TCase {
        const char* item;
        const char* notice;
    };
    const std::vector<TCase> cases = {
        {"&Edit/User-Defined Average",
         "The user-defined average editor is not available in this version."},
        {"&Help/Restore Deleted User-Defined Averages",
         "Restoring user-defined averages is not available in this version."},
        {"&Internet/Proxy Server Setup", "Proxy server setup is not available in this version."},
        {"&Help/Request A New Job", "Request A New Job is not available in this version."},
        {"&Help/Installation Information",
         "Installation Information is not available in this version."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Cleared for each case, so the comparison sees the notice of this command alone.
        script.shown.clear();
        // The restore item must be triggered before the Help menu has opened. Opening it disables
        // the item, and triggering a disabled action does nothing, so no notice would come.
        Act(*form, c.item)->trigger();
        EXPECT_EQ(script.Texts(), std::vector<std::string>{c.notice});
    }
    EXPECT_TRUE(View(*form)->calls.empty());
    EXPECT_EQ(updates, 0);
    emit Act(*form, "&Help")->menu()->aboutToShow();
    EXPECT_FALSE(Act(*form, "&Help/Restore Deleted User-Defined Averages")->isEnabled());
}

TEST(TMainMenus, ExchangeRateText) {
    struct TCase {
        double rate;
        const char* text;
    };
    for (const auto& c : std::vector<TCase>{{1234.5, "1 US Dollar = 1,234.5000 Euro"},
                                            {0.7412, "1 US Dollar = 0.7412 Euro"},
                                            {1234567.0, "1 US Dollar = 1,234,567.0000 Euro"}})
        EXPECT_EQ(ExchangeRateText(c.rate, "Euro").toStdString(), c.text);
}

TEST(TMainMenus, EditDescriptionRefusesWhatCannotBeEdited) {
    TFormFixture f;
    int runs = 0;
    // Returning true tells the window that the editor ran; the count shows whether a refusal
    // really kept it from being started.
    f.services.desktop.runDescriptionEditor = [&] {
        ++runs;
        return true;
    };
    // Position 7 is the one with a modified description, so after a successful edit the window
    // finds one and checks "Show Modified ".
    f.library.desModified = [](int position) { return position == 7; };
    auto form = f.Start();
    ASSERT_TRUE(form);
    TPane pane;
    form->SetDescriptionPane(&pane);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    QAction* edit = Act(*form, "&Description/&Edit Description");
    QAction* modified = Act(*form, "&Description/Show Modified ");

    struct TCase {
        // Comes from the view, not from the pane: -1 leads to the hybrid refusal, 0 to "No
        // position description to edit.", and 12 goes on to the check of the page.
        std::optional<int> dot;
        int position;
        bool firstPage;
        std::string message; // empty: the editor runs
    };
    const std::string kFirstPage =
        "Please first select the \"Pelt Description\" tab next to the \"Survey Description\" tab "
        "before attempting to edit this description.\r\rThese tabs are at the top of the "
        "position description window.";
    // Each row uses position 7, so the pane holds a description and the menu item is enabled. What
    // differs is the view's code and the page shown, which decide between the refusals and the
    // editor.
    const std::vector<TCase> cases = {
        {-1, 7, false, "Hybrid position descriptions cannot be edited."},
        {0, 7, false, "No position description to edit."},
        {12, 7, true, kFirstPage},
        {12, 7, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        script.shown.clear();
        pane.log.clear();
        View(*form)->dotCode = c.dot;
        pane.position = c.position;
        pane.firstPage = c.firstPage;
        // Compared against the count afterwards, so a row does not depend on how often earlier
        // rows ran the editor.
        const int before = runs;
        emit Act(*form, "&Description")->menu()->aboutToShow(); // enables it: a description
        edit->trigger();
        if (c.message.empty()) {
            EXPECT_TRUE(script.Texts().empty());
            EXPECT_EQ(runs, before + 1);
            EXPECT_TRUE(modified->isChecked()); // position 7 has a modified description now
            // The order matters: the pane is told that it shows the modified text before it
            // reloads.
            EXPECT_EQ(pane.log, (std::vector<std::string>{"Modified", "Reload"}));
        } else {
            EXPECT_EQ(script.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(runs, before);
        }
    }
    // As in the other pane tests, the form outlives the pane and must not keep its address.
    form->SetDescriptionPane(nullptr);
}

TEST(TMainMenus, ShowModifiedStaysCheckedWithoutAModifiedDescription) {
    TFormFixture f;
    f.library.desModified = [](int position) { return position == 7; };
    auto form = f.Start();
    ASSERT_TRUE(form);
    TPane pane;
    // A position for which the function above answers false, so there is no modified description
    // to show.
    pane.position = 3;
    form->SetDescriptionPane(&pane);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    QAction* modified = Act(*form, "&Description/Show Modified ");

    // Triggering a check item flips its mark before the command runs. The mark goes on, the lookup
    // fails for position 3, and the mark stays on although the pane was not touched.
    modified->trigger();
    EXPECT_TRUE(modified->isChecked());
    EXPECT_EQ(script.Texts(),
              std::vector<std::string>{"Cannot find a modified description for this position."});
    EXPECT_TRUE(pane.log.empty());

    pane.position = 7;
    modified->trigger(); // unchecked: the original again
    EXPECT_FALSE(modified->isChecked());
    // The mark goes on once more, this time for position 7, which has a modified description, so
    // the pane is asked for it.
    modified->trigger();
    // The log starts with the second trigger: unchecking gives "ShowDes 0", checking again gives
    // "ShowDes 1".
    EXPECT_EQ(pane.log, (std::vector<std::string>{"ShowDes 0", "ShowDes 1"}));
    form->SetDescriptionPane(nullptr);
}

TEST(TMainMenus, ShowDescriptionTogglesTheWindow) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    TPane pane;
    form->SetDescriptionPane(&pane);
    int hook = 0;
    form->Hooks().OnShowDescription = [&] { ++hook; };
    QAction* show = Act(*form, "&Description/&Show Description");
    // The test depends on this starting state: if the item began unchecked, the first trigger
    // would show the window instead of hiding it.
    ASSERT_TRUE(show->isChecked()); // the offscreen screen is taller than 480 pixels
    show->trigger();
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    // Two triggers but one call: the hook runs when the description is shown and not when it is
    // hidden.
    EXPECT_EQ(hook, 1);
    // The reload comes before the window is shown, so it appears with current content.
    EXPECT_EQ(pane.log, (std::vector<std::string>{"Hide", "Reload", "Show"}));
    form->SetDescriptionPane(nullptr);
}

TEST(TMainMenus, UpdateFolderReportsTheCountOrThatNothingWasUpdated) {
    TFormFixture f;
    QTemporaryDir dir;
    int count = 0;
    std::string updatedFolder;
    // Both start at the opposite of the expected result, so the test fails if the folder request
    // never reaches the function below.
    bool acceptedEmpty = true, acceptedWithZul = false;
    // Reads count at the time of the call, so one function gives 3 for the first update and 0 for
    // the second.
    f.profile.updateOrgFolder = [&](const std::string& folder) {
        updatedFolder = folder;
        return count;
    };
    // Stands in for the folder dialog. It also tries the request's accept rule on a real folder,
    // before and after a matching file exists there.
    f.services.desktop.chooseFolder = [&](const TFolderRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.caption, QStringLiteral("Enter Folder Containing Quintrel Organization Files "
                                            "(*.zul)"));
        // Done on the first run alone. On the second the .ZUL file is already there, the folder
        // would be accepted, and acceptedEmpty would wrongly turn true.
        if (!acceptedWithZul)
            acceptedEmpty = r.accept(dir.path());
        QFile zul(dir.filePath(QStringLiteral("acme.ZUL")));
        // Opening for writing creates an empty file, which is enough: the folder is accepted by
        // the file's name and not by its content.
        zul.open(QIODevice::WriteOnly);
        zul.close();
        acceptedWithZul = r.accept(dir.path());
        return dir.path();
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    QAction* update = Act(*form, "&File/&Update Folder");
    count = 3;
    update->trigger();
    count = 0;
    update->trigger();
    EXPECT_FALSE(acceptedEmpty);
    EXPECT_TRUE(acceptedWithZul); // the mask ignores case, as the file names did
    const std::string folder = dir.path().toStdString();
    EXPECT_EQ(updatedFolder, folder);
    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{
                  "3 Quintrel organization file(s) in the folder " + folder +
                      " were successfully updated.",
                  "The files in the folder " + folder +
                      " have already been updated or are not valid.\r\r(Quintrel organization "
                      "files have the extension \".ZUL\")"}));
}

TEST(TMainMenus, AutomaticCheckCaptionShowsTheActionAClickPerforms) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    QMenu* internet = Act(*form, "&Internet")->menu();
    // Taken by its position, because the caption that the usual lookup goes by changes during this
    // test. The index must follow if entries are added above it.
    QAction* item = internet->actions().at(2);
    // The caption is brought up to date when the menu opens, so the signal is sent before the
    // first check.
    emit internet->aboutToShow();
    EXPECT_EQ(item->text(), QStringLiteral("Disable Automatic Check for Updates"));
    item->trigger();
    EXPECT_EQ(item->text(), QStringLiteral("Enable Automatic Check for Updates"));
    // The click changes the stored setting as well as the caption, so the start-up check is no
    // longer due.
    EXPECT_FALSE(movra::base::UpdateCheckDue());
    item->trigger();
    EXPECT_EQ(item->text(), QStringLiteral("Disable Automatic Check for Updates"));
}

// An update program beside the program folder that another user placed (or could change) is
// neither started at start-up, where the check is due with no settings, nor on command.
TEST(TMainMenus, AnUpdaterSomeoneElseCouldHavePlacedIsNotInstalled) {
    TFormFixture f;
    // The updater is looked for in the folder "tq" under the fixture's root, so the test must
    // place it there.
    const auto tq = f.settings.Root() / "tq";
    std::filesystem::create_directories(tq);
    ::chmod(tq.c_str(), 0755);
    const auto updater = tq / "TolvaneUpdate";
    // The temporary stream closes at the end of the statement, so the script is fully written
    // before its mode is changed.
    std::ofstream(updater) << "#!/bin/sh\n";
    ::chmod(updater.c_str(), 0755);
    // Changing a file's owner takes root's rights. Run as root, the test gives the file to another
    // user; otherwise it opens the folder to everybody. Either state must keep the program from
    // being started.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(updater.c_str(), 65534, 65534), 0); // planted by "nobody"
    } else {
        ::chmod(tq.c_str(), 0777); // a folder anybody may write to
    }
    std::vector<std::string> started;
    // Records the program with its first argument and reports success, so nothing is really run.
    f.services.desktop.startProgram = [&](const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string&) {
        started.push_back(program + (arguments.empty() ? "" : " " + arguments[0]));
        return true;
    };
    // With no check due, the start would leave the updater alone for that reason, and the empty
    // list below would prove nothing.
    ASSERT_TRUE(movra::base::UpdateCheckDue());
    auto form = f.Start();
    ASSERT_TRUE(form);
    EXPECT_TRUE(started.empty());

    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    Act(*form, "&Internet/&Check for Updates")->trigger();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(script.Texts(), std::vector<std::string>{"The update program is not installed."});

    // The user's own update program is started.
    if (::geteuid() == 0) {
        // Gives the file back to root, the user running the test in this branch. The folder's mode
        // is reset for both branches, as the other branch opened it.
        ASSERT_EQ(::chown(updater.c_str(), 0, 0), 0);
    }
    ::chmod(tq.c_str(), 0755);
    Act(*form, "&Internet/&Check for Updates")->trigger();
    // One entry in all: the two earlier occasions added nothing, and the command passes /v to the
    // program.
    EXPECT_EQ(started, std::vector<std::string>{updater.string() + " /v"});
    // Still the one message from the refused command, so the successful start adds none.
    EXPECT_EQ(script.Texts().size(), 1u);
}

TEST(TMainMenus, WebPagesOpenTheirAddressesAndAMissingBrowserIsReported) {
    TFormFixture f;
    std::vector<QString> opened;
    // The answer of the faked browser: false means that no browser could be opened. The address is
    // recorded either way, so the failing third command still counts in opened.
    bool browser = true;
    f.services.desktop.openBrowser = [&](const QString& address) {
        opened.push_back(address);
        return browser;
    };
    auto form = f.Start();
    ASSERT_TRUE(form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    Act(*form, "&Help/Tolvane Software/KVR Course Crosswalk")->trigger();
    Act(*form, "&Help/Online T&echnical Support")->trigger();
    browser = false;
    Act(*form, "&Help/&Glossary of Compensation and Benefit Terms")->trigger();
    ASSERT_EQ(opened.size(), 3u);
    // Comparing the endings leaves the host part of the addresses out of the test.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/kvr/brevmarkxwalk#Zu")));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/TechSupport/NewTechFaq/index.htm")));
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral("/glossary")));
    ASSERT_EQ(script.Texts().size(), 1u);
    // Position 0 makes this a prefix test, so the rest of the message may vary.
    EXPECT_EQ(script.Texts()[0].rfind("Cannot find a web browser", 0), 0u);
}

TEST(TMainMenus, ViewsMergeTheirMenusInOrder) {
    TFormFixture f;
    auto form = f.Start();
    ASSERT_TRUE(form);
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << a->text();
        return out;
    };
    QMenu target, from;
    target.addAction(QStringLiteral("X"));
    target.addAction(QStringLiteral("Y"));
    from.addAction(QStringLiteral("A"));
    from.addAction(QStringLiteral("B"));
    // The index counts positions in the target: inserting at 1 puts A and B between X and Y and
    // keeps their own order.
    form->InsInMainMenu(&from, &target, 1);
    EXPECT_EQ(captions(&target), (QStringList{QStringLiteral("X"), QStringLiteral("A"),
                                              QStringLiteral("B"), QStringLiteral("Y")}));
    // The entries are moved, not copied. The source menu is empty afterwards and can be filled
    // again for the next step.
    EXPECT_TRUE(from.actions().isEmpty());
    from.addAction(QStringLiteral("C"));
    from.addAction(QStringLiteral("D"));
    form->AddToMainMenu(&from, &target);
    // The target already holds four entries, X, A, B and Y, so the appended ones start at index 4.
    EXPECT_EQ(captions(&target).mid(4), (QStringList{QStringLiteral("C"), QStringLiteral("D")}));
}

TEST(TMainMenus, MeanOrMedianShowsTheChoiceInForce) {
    TFormFixture f;
    // Flips the field that MedianShown reads; without this the window would go on seeing the old
    // choice after a click.
    f.profile.flipMeanMedian = [&f] { f.profile.median = !f.profile.median; };
    auto form = f.Start();
    ASSERT_TRUE(form);
    int updates = 0;
    form->Hooks().OnUpdateScreen = [&] { ++updates; };
    QAction* item = Act(*form, "&Options/&Mean or Median Salaries");
    ASSERT_TRUE(item->isCheckable());
    // The field starts at false, so means are in force and the mark is off.
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    // Each of the two clicks must refresh the screen once, as the salaries shown depend on the
    // choice.
    EXPECT_EQ(updates, 2);
    // A profile loaded with medians: the menu shows it when it opens.
    f.profile.median = true;
    // The field was changed without a click, so the mark is brought up to date by the opening of
    // the menu.
    emit Act(*form, "&Options")->menu()->aboutToShow();
    EXPECT_TRUE(item->isChecked());
}
