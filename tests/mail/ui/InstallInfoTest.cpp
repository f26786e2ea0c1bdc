// "Brevmark Installation Information" as a real window (offscreen): the report's facts, the
// zip file of the report and the logs, and its e-mail with the logs attached.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "mail/MailRules.h"
#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TInstallInfoForm.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "platform/TMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <zip.h>

namespace movra::mail::ui {
namespace {

namespace fs = std::filesystem;

// A test declares its run before its form, because the constructor calls DialogApp() before the
// first widget is built and the temporary folder then outlives the form. The three files written
// are chosen for contrast: two must be taken as logs and one must not.
struct TInfoRun {
    movra::test::TTempDir dir{"quintrel-info"};
    platform::TScriptedMessages boxes;
    TInstallInfoInputs inputs;
    TInfoRun() {
        movra::test::DialogApp();
        fs::create_directories(dir.Path() / "prog");
        dir.Write("prog/setup log 2027-01-04.txt", "setup went well\n");
        dir.Write("prog/setup.notes.log", "more\n");
        dir.Write("prog/readme.txt", "not a log\n");
        inputs.programFolder = (dir.Path() / "prog").string();
        // The product's folder is the program folder written above, and its date is one of the
        // texts the first test looks for in the report.
        inputs.products = {{"Quintrel", "January, 2027", "4.20", inputs.programFolder}};
    }
};

TEST(InstallInfo, ReportNamesTheFactsAndTheLogs) {
    TInfoRun r;
    TInstallInfoForm form(r.inputs, r.boxes);
    EXPECT_EQ(form.windowTitle().toStdString(), "Brevmark Installation Information");
    const std::string text = form.Report()->toPlainText().toStdString();
    // Labels and fixture facts are searched for one by one instead of comparing the whole text,
    // because values such as memory and disk space differ between machines. A failure prints the
    // whole report.
    for (const char* part : {"Operating System:",
                             "System Type:",
                             "System Memory (RAM):",
                             "Total: ",
                             ",  Available: ",
                             "Installation Media Type:",
                             "mounted on",
                             "Installation Media Space:",
                             " MB",
                             "Administrator Account:",
                             "Running As Administrator:",
                             "BIOS Version, Date:",
                             "Installed Brevmarks",
                             "Data Date",
                             "January, 2027",
                             "Installation Log Files",
                             "setup log 2027-01-04.txt",
                             "setup.notes.log",
                             "Existing Installation Versions",
                             "Trelliq Library Version",
                             "(TQ not found)"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // This file lies beside the logs and shares the .txt extension with one of them, so the
    // extension alone does not make a file a log.
    EXPECT_EQ(text.find("readme.txt"), std::string::npos);
    // Two logs from the program folder plus FileRegLog.txt, which the fixture does not write, make
    // three. The assertion must stop the test on a wrong count, since back() on an empty list is
    // undefined.
    ASSERT_EQ(form.LogFiles().size(), 3u);
    EXPECT_EQ(fs::path(form.LogFiles().back()).filename(), "FileRegLog.txt");
}

TEST(InstallInfo, SaveZipsTheReportAndEveryLog) {
    TInfoRun r;
    const std::string zipFile = (r.dir.Path() / "info.zip").string();
    TEmailSeams seams;
    seams.chooseZipFile = [&] { return std::optional<QString>(QString::fromStdString(zipFile)); };
    TEmailSeamsScope scope(seams);
    TInstallInfoForm form(r.inputs, r.boxes);
    form.SaveZip();
    // An empty list here also gives the count of one near the end its meaning: that box can come
    // from the second save alone.
    EXPECT_TRUE(r.boxes.shown.empty()) << ::testing::PrintToString(r.boxes.Texts());
    int err = 0;
    zip_t* z = zip_open(zipFile.c_str(), ZIP_RDONLY, &err);
    // zip_open returns null on failure, so the test has to stop before the handle is used.
    ASSERT_NE(z, nullptr);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names.push_back(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
    zip_close(z);
    // The entries are read by index, so this checks their order as well as their names: the
    // report, the logs, then FileRegLog.txt.
    EXPECT_EQ(names, (std::vector<std::string>{"InstallationInfo.pdf", "setup log 2027-01-04.txt",
                                               "setup.notes.log", "FileRegLog.txt"}));

    // A folder that is not there: the zip library's words follow the message.
    const std::string bad = (r.dir.Path() / "none" / "info.zip").string();
    seams.chooseZipFile = [&] { return std::optional<QString>(QString::fromStdString(bad)); };
    // A second scope puts the changed choice in force while the form stays the same, so the test
    // relies on SaveZip asking for the file at the time of saving.
    TEmailSeamsScope again(seams);
    form.SaveZip();
    ASSERT_EQ(r.boxes.Texts().size(), 1u);
    // rfind with position 0 can match at the very start alone, which makes this a prefix test and
    // leaves the library's own wording open.
    EXPECT_EQ(r.boxes.Texts()[0].rfind("Error creating zip file.\r\r", 0), 0u);
}

TEST(InstallInfo, EmailAttachesTheReportAndTheLogs) {
    TInfoRun r;
    TEmailSeams seams;
    // Neither account file is written by this test, which is why the question answered below comes
    // up.
    seams.accountFile = (r.dir.Path() / "TQ" / "info.ema").string();
    seams.fallbackAccountFile = (r.dir.Path() / "none.ema").string();
    seams.useKeyring = false;
    std::vector<std::string> argv;
    // Records the arguments and reports success, so no mail program is started.
    seams.runMailProgram = [&](const std::vector<std::string>& a) {
        argv = a;
        return true;
    };
    std::string report;
    // Stands in for running the dialog modally: it shows the dialog, checks what is filled in,
    // clicks the main button and hands back the result that click produced.
    seams.exec = [&](TfrmBaseEmail& dlg) {
        dlg.show();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "E-Mail Brevmark Installation Information");
        EXPECT_EQ(dlg.ToEdit()->text().toStdString(), kSupportAddress);
        EXPECT_EQ(dlg.MessageEdit()->toPlainText().toStdString(),
                  "Brevmark Installation Information (files attached)\n\nE-Mail from "
                  "customer:\n\nSent via Quintrel");
        EXPECT_TRUE(dlg.AttachmentCheckBox(0)->isChecked());
        // The path is kept here because the dialog is within reach only inside this function,
        // while the check that the file is gone comes after EmailTolvane returns.
        report = dlg.Attachments()[0];
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        return dlg.result();
    };
    TEmailSeamsScope scope(seams);
    r.boxes.Answer(platform::mrNo); // no SMTP account: the desktop mail program
    TInstallInfoForm form(r.inputs, r.boxes);
    form.EmailTolvane();
    ASSERT_FALSE(argv.empty()) << ::testing::PrintToString(r.boxes.Texts());
    std::vector<std::string> attached;
    // The bound i + 1 keeps argv[i + 1] in range. With four arguments, "--attach" at index 1 takes
    // the path at index 2, and a trailing "--attach" without a path would be passed over.
    for (std::size_t i = 0; i + 1 < argv.size(); ++i)
        if (argv[i] == "--attach")
            attached.push_back(fs::path(argv[i + 1]).filename().string());
    EXPECT_EQ(attached,
              (std::vector<std::string>{"InstallationInfo.pdf", "setup log 2027-01-04.txt",
                                        "setup.notes.log", "FileRegLog.txt"}));
    EXPECT_EQ(argv.back(), kSupportAddress);
    EXPECT_FALSE(fs::exists(report)); // the rendered report is cleaned up
    EXPECT_TRUE(fs::exists(r.dir.Path() / "prog" / "setup.notes.log")); // the logs stay
}

} // namespace
} // namespace movra::mail::ui
