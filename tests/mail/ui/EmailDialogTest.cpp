// The e-mail and export dialog as real widgets (offscreen) over real files: the attachment
// boxes, the size caption, the preview tabs, the maker's addresses, export, the clean-up after
// closing, the choice of transport when the user has no SMTP account, the desktop mail program's
// argument list, Request A New Job and the account dialog.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "SmtpTestServer.h"
#include "mail/TEmailAccounts.h"
#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TBarWaitForm.h"
#include "mail/ui/TEmailAccountDialog.h"
#include "mail/ui/TEmailTransports.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "platform/TMessages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace movra::mail::ui {
namespace {

namespace fs = std::filesystem;
using movra::test::DialogApp;
using platform::TScriptedMessages;

// A one-page PDF of `bytes` bytes or a little more (padded with a comment).
std::string MakePdf(const fs::path& file, std::size_t bytes = 0) {
    {
        // The inner block matters: at its end the painter goes first and then the writer, which
        // completes the file. Only then is the size read below the final one.
        QPdfWriter w(QString::fromStdString(file.string()));
        QPainter p(&w);
        p.drawText(100, 100, QString::fromStdString(file.filename().string()));
    }
    // Padding only ever adds: a file already as large as asked, or a call with the default of 0,
    // is left alone. Otherwise the appended percent signs bring it to exactly the size asked for,
    // and PDF readers skip them as a comment.
    if (const auto size = fs::file_size(file); size < bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << std::string(bytes - size, '%');
    }
    return file.string();
}

// One user's surroundings for the dialog: a temporary folder, scripted message boxes and the seams
// that replace files, prompts and programs. A test sets the seams and queues its answers first,
// then calls Show. Several Show calls on one run share the same account file, which lets a test
// look at what is remembered between dialogs.
struct TDialogRun {
    movra::test::TTempDir dir{"quintrel-email-ui"};
    TScriptedMessages boxes;
    TEmailSeams seams;

    TDialogRun() {
        // Comes before anything else because Qt widgets cannot be created without an application
        // object.
        DialogApp();
        // The TQ folder does not exist yet at this point; a test that writes the account file by
        // hand has to create it first.
        seams.accountFile = (dir.Path() / "TQ" / "info.ema").string();
        seams.fallbackAccountFile = (dir.Path() / "fallback.ema").string();
        // Keeps the result independent of a keyring that may be running on the machine, and keeps
        // test passwords out of it.
        seams.useKeyring = false;
    }
    // Stores an account so that the dialog opens without asking how to send. Its server is only a
    // placeholder: the tests that use this account close the dialog or are refused before any mail
    // goes out.
    void WithAccount() const {
        SaveAccounts(seams.accountFile,
                     {{"Ann", "ann@corp.example", "127.0.0.1:1", "ann", "", true, false}});
    }
    // Runs the real ShowEmailDialog, but with the modal loop replaced: the dialog is shown and
    // `exec` then acts as the user, its return value standing in for the dialog's result code.
    // Checks on widgets belong inside `exec`, since the dialog is only handed out there.
    bool Show(const std::vector<std::string>& files, const TEmailDialogKind& kind, bool exportOnly,
              std::function<int(TfrmBaseEmail&)> exec) {
        seams.exec = [exec](TfrmBaseEmail& dlg) {
            dlg.show();
            return exec(dlg);
        };
        // The seams count only while this object lives, so they must be complete before Show is
        // called; changing them afterwards has no effect on this run.
        TEmailSeamsScope scope(seams);
        return ShowEmailDialog(files, kind, exportOnly, true, nullptr, boxes);
    }
};

std::vector<std::string> TabTexts(const QTabBar* tabs) {
    std::vector<std::string> out;
    for (int i = 0; i < tabs->count(); ++i)
        out.push_back(tabs->tabText(i).toStdString());
    return out;
}

TEST(EmailDialog, BoxesTabsAndSizeCaptionFollowTheChecks) {
    TDialogRun r;
    r.WithAccount();
    const auto level = MakePdf(r.dir.Path() / "ZuSalsByLevel.pdf", 1'536'000);
    // Exactly 4,000 bytes: smaller than any PDF the writer makes.
    r.dir.Write("PositionDescription.pdf", std::string(4'000, 'x'));
    const auto des = (r.dir.Path() / "PositionDescription.pdf").string();
    const auto method = MakePdf(r.dir.Path() / "ZuMethodUS.pdf");
    // The position in the file list is the number of the check box: 0 is the report, 1 the
    // description, 2 the empty name and 3 the methodology.
    r.Show({level, des, "", method}, kEmailSalsByLevel, false, [&](TfrmBaseEmail& dlg) {
        // Remembered first choices: the report only; the description that was not made is
        // unchecked and disabled.
        EXPECT_EQ(TabTexts(dlg.PreviewTabs()), std::vector<std::string>{"Salaries By Level"});
        EXPECT_EQ(dlg.PreviewDocument()->status(), QPdfDocument::Status::Ready);
        EXPECT_FALSE(dlg.AttachmentCheckBox(2)->isEnabled());
        EXPECT_FALSE(dlg.AttachmentCheckBox(2)->isChecked());
        QTest::mouseClick(dlg.AttachmentCheckBox(1), Qt::LeftButton);
        // The two files come to 1,540,000 bytes, and 1,540,000 / 1024 is 1503.9, shown as 1,503.
        // The caption would change at 1,540,096 bytes, so the padded PDF must not be much larger
        // than asked.
        EXPECT_EQ(dlg.AttachmentGroup()->title().toStdString(), "Attachments (1,503 kb)");
        EXPECT_EQ(TabTexts(dlg.PreviewTabs()),
                  (std::vector<std::string>{"Salaries By Level", "Position Description"}));
        // The description is just a run of x characters and no real PDF, yet it still gets its tab
        // and the selection.
        EXPECT_EQ(dlg.SelectedPreviewFile(), des); // the new tab is selected
        QTest::mouseClick(dlg.AttachmentCheckBox(3), Qt::LeftButton);
        // Box 0 was checked from the start, so this click takes the report away. The remaining
        // tabs keep the order of the boxes.
        QTest::mouseClick(dlg.AttachmentCheckBox(0), Qt::LeftButton);
        EXPECT_EQ(TabTexts(dlg.PreviewTabs()),
                  (std::vector<std::string>{"Position Description", "Methodology"}));
        for (int tag : {1, 3})
            QTest::mouseClick(dlg.AttachmentCheckBox(tag), Qt::LeftButton);
        EXPECT_EQ(dlg.AttachmentGroup()->title().toStdString(), "Attachments (0 kb)");
        EXPECT_EQ(dlg.PreviewTabs()->count(), 0);
        // With no tab left the preview must let go of its document instead of still showing the
        // last file.
        EXPECT_EQ(dlg.PreviewDocument()->status(), QPdfDocument::Status::Null);
        // Leaves box 3 as the only checked one. That differs from the first choices, so the second
        // dialog below can prove that it remembered them.
        QTest::mouseClick(dlg.AttachmentCheckBox(3), Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    });
    // Closed: the rendered reports are gone, the methodology stays.
    EXPECT_FALSE(fs::exists(level));
    EXPECT_FALSE(fs::exists(des));
    EXPECT_TRUE(fs::exists(method));
    // The choices are remembered for the next dialog of the kind.
    const auto level2 = MakePdf(r.dir.Path() / "ZuSalsByLevel.pdf");
    // This time the dialog opens for export, while the first was for mail: the remembered choice
    // belongs to the kind and is shared by both uses.
    r.Show({level2, "", "", method}, kEmailSalsByLevel, true, [&](TfrmBaseEmail& dlg) {
        EXPECT_FALSE(dlg.AttachmentCheckBox(0)->isChecked());
        EXPECT_TRUE(dlg.AttachmentCheckBox(3)->isChecked());
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST(EmailDialog, MakersAddressesJoinTheToField) {
    TDialogRun r;
    r.WithAccount();
    r.Show({MakePdf(r.dir.Path() / "b.pdf")}, kEmailBenchmarkList, false, [](TfrmBaseEmail& dlg) {
        dlg.ToEdit()->setText(QStringLiteral("me@x.example"));
        QTest::mouseClick(dlg.DataManagerBox(), Qt::LeftButton);
        EXPECT_EQ(dlg.ToEdit()->text().toStdString(),
                  std::string("me@x.example; ") + kDataManagerAddress);
        QTest::mouseClick(dlg.ProgrammingManagerBox(), Qt::LeftButton);
        // The data manager's address now stands between two others, so this click tests removal
        // from the middle of the list.
        QTest::mouseClick(dlg.DataManagerBox(), Qt::LeftButton);
        EXPECT_EQ(dlg.ToEdit()->text().toStdString(),
                  std::string("me@x.example; ") + kProgrammingManagerAddress);
        // The text is emptied behind the boxes' backs. Checking the data manager again must add
        // just that address, with no leading separator, and must not bring back the programming
        // manager's.
        dlg.ToEdit()->clear();
        QTest::mouseClick(dlg.DataManagerBox(), Qt::LeftButton);
        EXPECT_EQ(dlg.ToEdit()->text().toStdString(), kDataManagerAddress);
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST(EmailDialog, EmptyToFieldIsRefusedAndTheDialogStays) {
    TDialogRun r;
    r.WithAccount();
    r.Show({MakePdf(r.dir.Path() / "b.pdf")}, kEmailBenchmarkList, false, [&](TfrmBaseEmail& dlg) {
        // Moves away from the first page, so that the check below can see the dialog return to the
        // E-Mail page by itself.
        dlg.Pages()->setCurrentIndex(dlg.Pages()->count() - 1);
        // Spaces alone must count as no recipient, just like an empty field.
        dlg.ToEdit()->setText(QStringLiteral("   "));
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        EXPECT_EQ(r.boxes.Texts(),
                  std::vector<std::string>{"Please enter a valid recipient E-Mail address"});
        EXPECT_EQ(dlg.Pages()->tabText(dlg.Pages()->currentIndex()).toStdString(), "E-Mail");
        EXPECT_TRUE(dlg.isVisible());
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST(EmailDialog, ExportCopiesEachChosenFileAndAsksAfterTheLast) {
    // No account is stored here, and none is asked for: the only message box in this test is the
    // question after the export.
    TDialogRun r;
    const auto profile = MakePdf(r.dir.Path() / "ZuIndividualProfile.pdf");
    const auto noGraph = MakePdf(r.dir.Path() / "ZuIndividualProfileNoGraph.pdf");
    std::vector<QString> proposed;
    const fs::path out = r.dir.Path() / "out";
    fs::create_directory(out);
    // Called once for each checked file with the proposed name. An empty result means that the
    // user cancelled, which skips that one file and lets the export go on with the next.
    r.seams.chooseExportFile = [&](const QString& name) -> std::optional<QString> {
        proposed.push_back(name);
        if (proposed.size() == 1)
            return std::nullopt; // the first save dialog is cancelled
        return QString::fromStdString((out / name.toStdString()).string());
    };
    std::vector<QString> shown;
    r.seams.showFileLocation = [&](const QString& f) { shown.push_back(f); };
    // Queued before Show, because the question comes up while the export is still running inside
    // the button click.
    r.boxes.Answer(platform::mrYes);
    r.Show({profile, noGraph, "", "", ""}, kEmailIndivProfile, true, [&](TfrmBaseEmail& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Export to PDF");
        EXPECT_EQ(dlg.MainButton()->text().toStdString(), "Export");
        QTest::mouseClick(dlg.AttachmentCheckBox(1), Qt::LeftButton);
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible()); // stays open until Close
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_EQ(proposed.size(), 2u);
    // The proposed name is the report's caption with ".pdf" added; the slash in "Experience/Size"
    // turns into a dash, as it would otherwise be read as a folder.
    EXPECT_EQ(proposed[0].toStdString(), "Salaries By Experience-Size.pdf");
    EXPECT_EQ(proposed[1].toStdString(), "Profile - No Graph.pdf");
    EXPECT_FALSE(fs::exists(out / "Salaries By Experience-Size.pdf"));
    EXPECT_TRUE(fs::exists(out / "Profile - No Graph.pdf"));
    // One question for the whole export, although two files were chosen and one was skipped.
    EXPECT_EQ(r.boxes.Texts(), std::vector<std::string>{"Export complete.\r\rWould you like to "
                                                        "open file location in Windows Explorer?"});
    ASSERT_EQ(shown.size(), 1u);
    // The location shown is that of the copy the user saved, not of the temporary report.
    EXPECT_EQ(shown[0].toStdString(), (out / "Profile - No Graph.pdf").string());
}

TEST(EmailDialog, ExportWithNothingCheckedOrAFailedCopySaysSo) {
    TDialogRun r;
    const auto hybrid = MakePdf(r.dir.Path() / "ZuHybridPositions.pdf");
    // The folder "missing" is never created, so copying to this path has to fail.
    const std::string nowhere = (r.dir.Path() / "missing" / "x.pdf").string();
    r.seams.chooseExportFile = [&](const QString&) {
        return std::optional<QString>(QString::fromStdString(nowhere));
    };
    r.Show({hybrid}, kEmailHybridPositions, true, [&](TfrmBaseEmail& dlg) {
        // The only report is checked from the start, so the first click tries the copy and fails.
        // The next click unchecks the report, and the second try then finds nothing to export; the
        // messages below come in that order.
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        QTest::mouseClick(dlg.AttachmentCheckBox(0), Qt::LeftButton);
        EXPECT_EQ(dlg.AttachmentGroup()->title().toStdString(), "Exports (0 kb)");
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(r.boxes.Texts(), (std::vector<std::string>{"An error occurred exporting " + nowhere,
                                                         "Please select an export first."}));
}

TEST(EmailDialog, WithoutAnAccountTheUserChoosesTheWay) {
    // No: with a desktop mail program the message goes there; its argument list holds every
    // field as an argument of its own.
    TDialogRun r;
    std::vector<std::vector<std::string>> runs;
    // Records the argument list instead of starting a program; returning true reports a successful
    // start.
    r.seams.runMailProgram = [&](const std::vector<std::string>& argv) {
        runs.push_back(argv);
        return true;
    };
    r.boxes.Answer(platform::mrNo);
    const auto pdf = MakePdf(r.dir.Path() / "GeographicList.pdf");
    const bool sent = r.Show({pdf, "", "", ""}, kEmailAreaList, false, [&](TfrmBaseEmail& dlg) {
        dlg.ToEdit()->setText(QStringLiteral("a@b.example; c@d.example"));
        dlg.CcEdit()->setText(QStringLiteral("e@f.example"));
        // Shell characters are put in on purpose: the subject must arrive unchanged as a single
        // argument, which works only if no shell ever reads it.
        dlg.SubjectEdit()->setText(QStringLiteral("List; $(rm -rf ~) 'quoted'"));
        dlg.MessageEdit()->setPlainText(QStringLiteral("Line one\nLine two"));
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        // Hands back the result that the click itself left in the dialog, so Show returns true
        // only if the dialog accepted the hand-over.
        return dlg.result();
    });
    EXPECT_TRUE(sent);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"xdg-email", "--utf8", "--cc", "e@f.example",
                                                 "--subject", "List; $(rm -rf ~) 'quoted'",
                                                 "--body", "Line one\nLine two", "--attach", pdf,
                                                 "a@b.example", "c@d.example"}));
    // Two boxes: the question whether to set up an account, answered No, and then the notice that
    // the message was handed over.
    ASSERT_EQ(r.boxes.shown.size(), 2u);
    EXPECT_EQ(r.boxes.shown[0].request.text.rfind("Tolvane's e-mail feature cannot access", 0), 0u);
    EXPECT_EQ(r.boxes.shown[1].request.text,
              "The message has been handed to your desktop mail program.");

    // A line break in the subject never reaches the program.
    TDialogRun r2;
    // The copied function still writes to the same `runs`, so a count that stays at 1 proves that
    // this second dialog started nothing.
    r2.seams.runMailProgram = r.seams.runMailProgram;
    r2.boxes.Answer(platform::mrNo);
    r2.Show({MakePdf(r2.dir.Path() / "GeographicList.pdf"), "", "", ""}, kEmailAreaList, false,
            [&](TfrmBaseEmail& dlg) {
                dlg.ToEdit()->setText(QStringLiteral("a@b.example"));
                dlg.SubjectEdit()->setText(QStringLiteral("Hi\nBcc: x@y.example"));
                QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
                EXPECT_TRUE(dlg.isVisible());
                return static_cast<int>(QDialog::Rejected);
            });
    EXPECT_EQ(runs.size(), 1u);
    // Only the last box is compared, since the account question comes before it.
    EXPECT_EQ(r2.boxes.Texts().back(),
              "The Subject field may not hold line breaks or other control characters.");

    // Without a desktop program, No cancels silently: nothing more is said, the files go.
    TDialogRun r3;
    r3.boxes.Answer(platform::mrNo);
    const auto pdf3 = MakePdf(r3.dir.Path() / "GeographicList.pdf");
    // With no replacement set, the code has to look for the real program, and the changed PATH
    // below keeps it from finding one.
    r3.seams.runMailProgram = nullptr;
    bool opened = false;
    // PATH without xdg-email.
    movra::test::TEnvScope path("PATH", r3.dir.Str());
    EXPECT_FALSE(r3.Show({pdf3, "", "", ""}, kEmailAreaList, false, [&](TfrmBaseEmail&) {
        opened = true;
        return 0;
    }));
    // The dialog must not open at all, since there would be no way to send from it.
    EXPECT_FALSE(opened);
    EXPECT_EQ(r3.boxes.shown.size(), 1u);
    EXPECT_FALSE(fs::exists(pdf3));
}

TEST(EmailDialog, DamagedAccountFileIsReportedAndKept) {
    TDialogRun r;
    fs::create_directories(fs::path(r.seams.accountFile).parent_path());
    r.dir.Write("TQ/info.ema", std::string(100, 'x'));
    // The dialog is never run here: the account file is read first, and a file that cannot be read
    // ends the call with false after one message.
    EXPECT_FALSE(r.Show({}, kEmailRequestNewJob, false, [](TfrmBaseEmail&) { return 0; }));
    ASSERT_EQ(r.boxes.Texts().size(), 1u);
    EXPECT_EQ(r.boxes.Texts()[0].rfind("Unable to initialize e-mail system.\r\r", 0), 0u);
    EXPECT_NE(r.boxes.Texts()[0].find("info.ema: the file is damaged"), std::string::npos);
    // The size is unchanged, so the unreadable file was not replaced by a new, empty one and its
    // contents can still be rescued.
    EXPECT_EQ(fs::file_size(r.seams.accountFile), 100u);
}

TEST(EmailDialog, RequestANewJobWritesToTheDataManager) {
    TDialogRun r;
    r.WithAccount();
    r.Show({}, kEmailRequestNewJob, false, [](TfrmBaseEmail& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Request A New Job");
        EXPECT_EQ(dlg.ToEdit()->text().toStdString(), kDataManagerAddress);
        EXPECT_TRUE(dlg.ToEdit()->isReadOnly());
        EXPECT_EQ(dlg.SubjectEdit()->text().toStdString(), "Request A New Job");
        EXPECT_TRUE(dlg.SubjectEdit()->isReadOnly());
        EXPECT_EQ(dlg.MessageEdit()->toPlainText().toStdString(),
                  "Job Title:\n\n\nJob Description:\n");
        // "Job Title:" has ten characters, so position 10 is right behind the colon, where the
        // user starts typing.
        EXPECT_EQ(dlg.MessageEdit()->textCursor().position(), 10); // after "Job Title:"
        EXPECT_FALSE(dlg.AttachmentGroup()->isVisible());
        EXPECT_FALSE(dlg.DataManagerBox()->isVisible());
        EXPECT_EQ(dlg.Pages()->count(), 1); // no preview page
        return static_cast<int>(QDialog::Rejected);
    });
}

TEST(EmailDialog, ARejectedPasswordIsAskedOnceMoreThenTheUserIsTold) {
    // One server serves both rows, so its message count runs on from the first to the second.
    movra::test::TSmtpTestServer server(movra::test::TSmtpTestServer::TCert::kTrusted, "ann",
                                        "right");
    ASSERT_NE(server.Port(), 0) << "the test SMTP server did not start";
    struct TCase {
        const char* what;
        std::vector<std::string> passwords; // typed into the password box, in turn
        int messages;
        const char* last;
    } cases[] = {
        {"wrong twice",
         {"wrong", "still wrong"},
         0,
         "Your password could not be validated.\rPlease select a different e-mail account to "
         "send from."},
        {"right the second time", {"wrong", "right"}, 1, "E-Mail sent successfully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDialogRun r;
        // The stored password is empty, which is why the dialog has to ask for one before it can
        // log in.
        SaveAccounts(r.seams.accountFile,
                     {{"Ann", "ann@corp.example", server.Address(), "ann", "", true, true}});
        r.seams.smtp.caFile = server.CaFile();
        std::vector<std::string> prompts;
        std::size_t next = 0;
        r.seams.askPassword = [&](const std::string& prompt, const std::string&) {
            prompts.push_back(prompt);
            // Hands out the next password of the row. There is no check for the end, so a row
            // needs as many entries as there are prompts, which is two.
            return std::optional<std::string>(c.passwords[next++]);
        };
        // The count so far is taken off below, so that a row sees only the messages it sent
        // itself.
        const int before = server.MessageCount();
        r.Show({MakePdf(r.dir.Path() / "ZuBenchmarkList.pdf"), ""}, kEmailBenchmarkList, false,
               [&](TfrmBaseEmail& dlg) {
                   dlg.ToEdit()->setText(QStringLiteral("boss@corp.example"));
                   QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
                   return dlg.result();
               });
        // The second prompt is worded differently, as it follows a rejection. Both rows see the
        // same two prompts; after two failures the user is sent to another account and not asked a
        // third time.
        EXPECT_EQ(prompts,
                  (std::vector<std::string>{
                      "Your e-mail server requires authentication. Please enter your password.",
                      "Authentication failed. Please re-enter your username and/or password."}));
        EXPECT_EQ(server.MessageCount() - before, c.messages);
        EXPECT_EQ(r.boxes.Texts().back(), c.last);
        // However it went, no password reached the account file.
        EXPECT_TRUE(LoadAccounts(r.seams.accountFile, {}).at(0).password.empty());
    }
}

TEST(EmailDialog, WithoutAKeyringPasswordsAreNeitherFoundNorKept) {
    DialogApp();
    // No session bus: no keyring service can answer.
    movra::test::TEnvScope bus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    // D-Bus can also find or start a session bus through the X display, so clearing the bus
    // address alone would not be enough.
    movra::test::TEnvScope display("DISPLAY", std::nullopt);
    // The account does carry a password, so a refused write cannot be put down to there being
    // nothing to store.
    const TEmailAccount a{"Ann", "ann@corp.example", "smtp.corp.example", "ann", "pw", true, true};
    EXPECT_FALSE(WriteKeyringPassword(a));
    // The result is no value at all rather than an empty string, so a caller can tell "not found"
    // from an empty password.
    EXPECT_EQ(ReadKeyringPassword(a), std::nullopt);
}

TEST(EmailDialog, AccountDialogRequiresTheFieldsAndDeletesOnYes) {
    DialogApp();
    TScriptedMessages boxes;
    TEmailSeams seams;
    std::vector<TEmailAccount> accounts{
        {"Ann", "ann@corp.example", "smtp.corp.example", "ann", "", true, true}};
    // The dialog works directly on `accounts`, so changes show up in the vector. With -1 no
    // account is chosen, and the row for a new one is selected.
    TEmailAccountDialog dlg(accounts, -1, boxes, seams);
    // One stored account plus the row that adds a new one.
    EXPECT_EQ(dlg.List()->count(), 2);
    EXPECT_EQ(dlg.List()->item(0)->text().toStdString(), "Edit Account - Ann (ann@corp.example)");
    EXPECT_EQ(dlg.List()->currentItem()->text().toStdString(), "Add a New E-mail Account");
    dlg.DisplayName()->setText(QStringLiteral("Bob"));
    dlg.Address()->setText(QStringLiteral("bob@home.example"));
    dlg.Server()->setText(QStringLiteral("mail.home.example:587"));
    // The user name is still empty at this point, so the dialog must refuse and leave the list of
    // accounts alone.
    dlg.OkClicked();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"All fields are required."});
    dlg.UserName()->setText(QStringLiteral("bob"));
    dlg.OkClicked();
    ASSERT_EQ(accounts.size(), 2u);
    // The new account goes to the end, and its index, 1, becomes the chosen one.
    EXPECT_EQ(dlg.Chosen(), 1);
    EXPECT_EQ(accounts[1].server, "mail.home.example:587");

    TEmailAccountDialog again(accounts, 0, boxes, seams);
    EXPECT_EQ(again.DisplayName()->text().toStdString(), "Ann");
    // scripts/screenshots takes the dialog's picture here, with an account open for editing.
    if (const char* shots = std::getenv("MOVRA_SHOTS_DIR")) {
        again.show();
        again.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/email-account.png"));
        again.hide();
    }
    // With No the account stays. The same click is then repeated with Yes, so the answer alone
    // makes the difference.
    boxes.Answer(platform::mrNo);
    again.DeleteClicked();
    EXPECT_EQ(accounts.size(), 2u);
    boxes.Answer(platform::mrYes);
    again.DeleteClicked();
    EXPECT_EQ(boxes.shown.back().request.text, "Are you sure you want to delete this acccount?");
    ASSERT_EQ(accounts.size(), 1u);
    // Deleting index 0 moves Bob up from 1 to 0; any index kept from before the deletion now means
    // another account.
    EXPECT_EQ(accounts[0].displayName, "Bob");
    // The fields are cleared as well, so the deleted account's data cannot be saved again by
    // mistake.
    EXPECT_TRUE(again.DisplayName()->text().isEmpty());
}

TEST(EmailDialog, ProgressWindowDisablesTheFormUntilHidden) {
    DialogApp();
    QWidget form;
    form.show();
    {
        // The window lives exactly as long as this object, and the inner block sets its end. The
        // form is locked for that time, so the user cannot start a second action meanwhile.
        TProgressScope progress(QStringLiteral("Creating E-Mail Attachments"), &form, true);
        ASSERT_NE(ProgressWindow(), nullptr);
        EXPECT_EQ(ProgressWindow()->windowTitle().toStdString(), "Please Wait...");
        EXPECT_FALSE(form.isEnabled());
        SetProgress(50, true);
        // Moving the bar must not count as cancelling; only the click on the window's button below
        // does.
        EXPECT_FALSE(ProgressCancelled());
        QTest::mouseClick(ProgressWindow()->findChild<QPushButton*>(), Qt::LeftButton);
        EXPECT_TRUE(ProgressCancelled());
    }
    // The end of the scope alone has to remove the window and unlock the form, even though the
    // user had cancelled.
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_TRUE(form.isEnabled());
}

} // namespace
} // namespace movra::mail::ui
