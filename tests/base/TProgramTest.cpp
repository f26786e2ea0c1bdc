#include "base/TProgram.h"

#include "TempSettings.h"
#include "base/MyExceptions.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"
#include "platform/TRunAndWait.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace movra;
using namespace movra::base;
using namespace movra::platform;
using namespace std::chrono;

namespace {

void SetSuiteValue(const char* name, const char* value) {
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kSuiteKey, true));
    reg.WriteString(name, value);
}

} // namespace

TEST(UpdateCheckDue, FollowsTheSwitchAndTheDueDate) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    const year_month_day today = 2026y / December / 14;
    struct Case {
        const char* update; // nullptr: value missing
        const char* disable;
        bool due;
    };
    const Case cases[] = {
        {nullptr, nullptr, true}, // never checked, switch missing: due at every start
        {nullptr, "false", true},
        {nullptr, "true", false}, // switched off: never due
        {"12/13/2026", "true", false},
        {"12/14/2026", nullptr, false}, // due date is today: not yet
        {"12/13/2026", nullptr, true},  // yesterday: due
        {"12/13/2026", "false", true},
        {"1/5/2027", nullptr, false},
        {"not a date", nullptr, false}, // unreadable date: not due
        {"", "False", false},           // neither empty-and-"false" nor a date
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.update ? c.update : "<missing>") + " / " +
                     (c.disable ? c.disable : "<missing>"));
        test::TTempSettings settings;
        if (c.update)
            SetSuiteValue("BrevmarkUpdate", c.update);
        if (c.disable)
            SetSuiteValue("DisableUpdates", c.disable);
        EXPECT_EQ(UpdateCheckDue(today), c.due);
    }
    ::unsetenv("LC_ALL");
}

TEST(ShortDate, ReadsTheLocalesOrder) {
    struct Case {
        const char* text;
        TDateOrder order;
        std::optional<year_month_day> date;
    };
    const Case cases[] = {
        {"12/13/2026", TDateOrder::MonthDayYear, 2026y / December / 13},
        {"13/12/2026", TDateOrder::DayMonthYear, 2026y / December / 13},
        {"13/12/2026", TDateOrder::MonthDayYear, std::nullopt},
        {"2026-12-13", TDateOrder::DayMonthYear, 2026y / December / 13},
        {"2/29/2025", TDateOrder::MonthDayYear, std::nullopt},
        {"1/2/26", TDateOrder::MonthDayYear, 2026y / January / 2},
        {"1/2", TDateOrder::MonthDayYear, std::nullopt},
        {"", TDateOrder::MonthDayYear, std::nullopt},
        {"1//2026", TDateOrder::MonthDayYear, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseShortDate(c.text, c.order), c.date);
    }
}

TEST(TProgram, CommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::string profile;
        bool startLw, execComp;
    };
    const Case cases[] = {
        {{}, "", false, false},
        {{"/home/a/Acme.zul"}, "/home/a/Acme.zul", false, false},
        {{"STARTLW"}, "", true, false},
        {{"execcomp"}, "", false, true},
        {{"other", "x.ZUL"}, "", false, false}, // only the first argument counts
    };
    for (const auto& c : cases) {
        const TCommandLine cmd = ParseCommandLine(c.args);
        EXPECT_EQ(cmd.profileFile, c.profile);
        EXPECT_EQ(cmd.startLw, c.startLw);
        EXPECT_EQ(cmd.execComp, c.execComp);
    }
}

TEST(TProgram, CodesDatesAndAddresses) {
    EXPECT_EQ(ProductCode("movrawin"), "Zu");
    EXPECT_EQ(ProductCode("MOVRAWIN.EXE"), "Zu");
    EXPECT_EQ(ProductCode("SomeTool"), "sometool");
    EXPECT_EQ(DataDateText(DateToDayNumber(2018y / January / 1)), "01/01/2018");
    EXPECT_EQ(DataDateText(43101.0), "01/01/2018");
    EXPECT_EQ(DownloadAddress("01/01/2018").substr(DownloadAddress("01/01/2018").size() - 8),
              "01012018");
}

TEST(TProgram, ProgramFilePath) {
    test::TTempSettings settings;
    const std::string folder = settings.ProgramDir().string() + "/";
    EXPECT_EQ(ProgramFilePath("MOVRA.CNT"), folder + "MOVRA.CNT");
    EXPECT_EQ(ProgramFilePath("", true), settings.ProgramDir().string());
}

// The start's write test reports why it failed; the start shows that text, and the caller
// alone decides on the box.
TEST(TProgram, UserFolderWriteTest) {
    test::TTempSettings settings;
    const auto data = settings.Root() / "data";
    const std::string user = (data / "Tolvane" / "Quintrel").string() + "/";
    const std::string fullControl =
        "The Quintrel does not have full control permission to the folder " + user +
        ".\rFull control permission is required to run this program.\r\r"
        "Please contact your system administrator for assistance.";

    TScriptedMessages boxes;
    EXPECT_TRUE(CheckUserFolderWritable());
    EXPECT_TRUE(ProgramFolderWritable(boxes));
    EXPECT_TRUE(boxes.shown.empty());

    if (::geteuid() != 0) { // the superuser writes anywhere
        ::chmod(user.c_str(), 0500);
        const auto denied = CheckUserFolderWritable();
        ::chmod(user.c_str(), 0700);
        ASSERT_FALSE(denied);
        EXPECT_THROW(denied.OrThrow(), EMyException);
        EXPECT_EQ(denied.ErrorText(), fullControl);
    }

    {
        test::TEnvScope noData("XDG_DATA_HOME", std::nullopt);
        test::TEnvScope noHome("HOME", std::nullopt);
        const auto unknown = CheckUserFolderWritable();
        EXPECT_THROW(unknown.OrThrow(), EFolderError);
        EXPECT_FALSE(ProgramFolderWritable(boxes));
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{unknown.ErrorText()});
        EXPECT_EQ(boxes.shown[0].request.kind, TMsgDlgType::mtError);
    }
}

TEST(UpdaterPath, AcceptsOnlyAnExecutableInAWritableSuiteFolder) {
    test::TTempSettings settings;
    const auto suite = settings.Root() / "suite";
    std::filesystem::create_directories(suite / "tq");
    const auto updater = suite / "tq" / "TolvaneUpdate";

    EXPECT_EQ(UpdaterPath(), ""); // nothing configured, nothing beside the program

    SetSuiteValue("Location", suite.c_str());
    EXPECT_EQ(UpdaterPath(), ""); // configured, but no update program there

    std::ofstream(updater) << "#!/bin/sh\n";
    ::chmod(updater.c_str(), 0644);
    EXPECT_EQ(UpdaterPath(), ""); // not executable

    ::chmod(updater.c_str(), 0755);
    EXPECT_EQ(UpdaterPath(), updater.string());
}

TEST(UpdaterPath, FallsBackToTheProgramFoldersParent) {
    test::TTempSettings settings;
    std::filesystem::create_directories(settings.Root() / "tq");
    const auto updater = settings.Root() / "tq" / "TolvaneUpdate";
    std::ofstream(updater) << "#!/bin/sh\n";
    ::chmod(updater.c_str(), 0755);
    EXPECT_EQ(UpdaterPath(), updater.string());
}

// With no settings the update check is due at every start, and the program folder's parent is
// where the update program is looked for: a file another user planted there must not run.
TEST(UpdaterPath, RefusesAnUpdaterSomeoneElseCouldHavePlaced) {
    test::TTempSettings settings;
    const auto tq = settings.Root() / "tq";
    std::filesystem::create_directories(tq);
    ::chmod(tq.c_str(), 0755);
    const auto updater = tq / "TolvaneUpdate";
    std::ofstream(updater) << "#!/bin/sh\n";
    ::chmod(updater.c_str(), 0755);
    ASSERT_TRUE(UpdateCheckDue());
    ASSERT_EQ(UpdaterPath(), updater.string());

    ::chmod(tq.c_str(), 0775); // a folder above it others may write
    EXPECT_EQ(UpdaterPath(), "");
    ::chmod(tq.c_str(), 0755);
    ::chmod(settings.Root().c_str(), 0777);
    EXPECT_EQ(UpdaterPath(), "");
    ::chmod(settings.Root().c_str(), 0700);
    ASSERT_EQ(UpdaterPath(), updater.string());

    if (::geteuid() == 0) { // only the superuser can give a file away
        ASSERT_EQ(::chown(updater.c_str(), 65534, 65534), 0); // planted by "nobody"
        EXPECT_EQ(UpdaterPath(), "");
        // The same file named by the settings' suite location is refused as well.
        SetSuiteValue("Location", settings.Root().c_str());
        EXPECT_EQ(UpdaterPath(), "");
    }
}

TEST(TRunAndWait, WaitsForTheProgramWhilePumpingTheCallersEvents) {
    test::TTempSettings settings;
    TRunAndWait run;
    int pumped = 0;
    auto pump = [&] {
        ++pumped;
        return true;
    };
    ASSERT_TRUE(run.Start("/bin/sleep", {"0.3"}, "", pump));
    EXPECT_TRUE(run.Wait(pump));
    EXPECT_GT(pumped, 0);

    EXPECT_FALSE(run.Start("/nonexistent/editor", {}, "", pump));
    EXPECT_FALSE(run.LastError().empty());

    // A caller that is shutting down stops waiting.
    ASSERT_TRUE(run.Start("/bin/sleep", {"1"}, "", pump));
    EXPECT_FALSE(run.Wait([] { return false; }));
}

TEST(TProgram, HelpPagesComeFromTheTopicMapOrTheIndex) {
    test::TTempSettings settings;
    const auto help = settings.ProgramDir() / "help";
    std::filesystem::create_directories(help);
    const std::string folder = help.string() + "/";
    EXPECT_EQ(HelpPage(folder, 6005), ""); // no help at all
    std::ofstream(help / "index.html") << "<html></html>";
    std::ofstream(help / "views.html") << "<html></html>";
    std::ofstream(help / "topics.map")
        << "6005=views.html\r\n7000=../../etc/passwd\n7001=missing.html\n";
    EXPECT_EQ(HelpPage(folder, 6005), folder + "views.html");
    EXPECT_EQ(HelpPage(folder, 7000), folder + "index.html"); // never outside the help folder
    EXPECT_EQ(HelpPage(folder, 7001), folder + "index.html");
    EXPECT_EQ(HelpPage(folder, 1), folder + "index.html");
    // A name cut short by a zero byte is no page of its own, nor one longer than a file name
    // can be.
    std::ofstream(help / "topics.map")
        << std::string("6005=views.html\0.exe\n", 21) << "7=" << std::string(300, 'v') << "\n";
    EXPECT_EQ(HelpPage(folder, 6005), folder + "index.html");
    EXPECT_EQ(HelpPage(folder, 7), folder + "index.html");
    EXPECT_EQ(OpenDocument("   "), 0);
}
