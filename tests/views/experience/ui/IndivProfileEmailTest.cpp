// File > E-Mail Current Screen and Export to PDF of "Salaries By Experience/Size": the page is
// rendered, handed to the real e-mail dialog, and sent through the real SMTP transport to a
// local server (or refused when the server's certificate is self-signed), or exported where
// the user chooses.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "SmtpTestServer.h"
#include "mail/TEmailAccounts.h"
#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "views/experience/ui/TIndivProfileForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::views::experience::ui {
namespace {

using movra::test::TSmtpTestServer;
using test::SampleRun;
using test::SetUpDefaultProfile;

// Reads in binary so that the bytes can be compared exactly with what the server received. A file
// that can't be opened gives an empty string rather than an error, so callers test for the "%PDF"
// prefix, which an empty string fails.
std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The form is built from state, indiv and boxes, so it is declared after them: members are
// destroyed in reverse order, and the form goes first.
struct TEmailTab {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    std::unique_ptr<TIndivProfileForm> form;
    movra::test::TTempDir dir{"quintrel-mail"};

    TEmailTab() {
        // QApplication keeps references to argc and argv for its whole life, so both are static.
        // The application is created once per process and never deleted; later tests find it
        // through instance() and reuse it.
        static int argc = 1;
        static char name[] = "views_experience_ui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
        TIndivProfileSeams seams;
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        form = std::make_unique<TIndivProfileForm>(SampleRun(), state, indiv, boxes, seams);
    }
    // An account file holding one account on `server`, logging in as "ann".
    mail::ui::TEmailSeams Seams(const TSmtpTestServer& server) const {
        mail::TEmailAccount a{"Ann Analyst", "ann@corp.example", server.Address(), "ann", "", true,
                              true};
        const std::string file = (dir.Path() / "TQ" / "info.ema").string();
        mail::SaveAccounts(file, {a});
        mail::ui::TEmailSeams s;
        s.accountFile = file;
        // Nothing here creates this file, so the account saved above is the one the dialog has to
        // work with.
        s.fallbackAccountFile = (dir.Path() / "none.ema").string();
        // The transport checks the server's certificate against this file, which is what lets the
        // kTrusted server pass.
        s.smtp.caFile = server.CaFile();
        // With the keyring off, the password has to come from askPassword, and the user's own
        // keyring plays no part in the result.
        s.useKeyring = false;
        return s;
    }
};

// SendEMail renders the pages, builds the dialog and hands it to seams.exec, which stands in for
// the modal loop: the lambda fills in the fields, clicks the main button and returns the dialog's
// result. What the dialog shows is checked inside the lambda, what arrived at the server after it.
TEST(IndivProfileEmail, SendsThePageThroughTheDialogAndSmtp) {
    SetUpDefaultProfile();
    TEmailTab t;
    TSmtpTestServer server(TSmtpTestServer::TCert::kTrusted, "ann", "s3cret");
    ASSERT_NE(server.Port(), 0) << "the test SMTP server did not start";
    auto seams = t.Seams(server);
    std::vector<std::string> prompts;
    seams.askPassword = [&](const std::string& prompt, const std::string& user) {
        // Prompt and user are joined so that one comparison covers both; the single entry expected
        // below also shows that the password was asked for just once.
        prompts.push_back(prompt + " / " + user);
        return std::optional<std::string>("s3cret");
    };
    // Filled while the dialog is open, because the rendered file no longer exists once SendEMail
    // has returned.
    std::string attached, attachedFile;
    seams.exec = [&](mail::ui::TfrmBaseEmail& dlg) {
        dlg.show();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "E-Mail Individual Profile");
        // The two pages were made (the one with the graph checked, the one without offered); the
        // descriptions need the description window, which this tab has not: disabled.
        EXPECT_TRUE(dlg.AttachmentCheckBox(0)->isChecked());
        EXPECT_TRUE(dlg.AttachmentCheckBox(1)->isEnabled());
        EXPECT_FALSE(dlg.AttachmentCheckBox(1)->isChecked());
        for (int tag : {2, 3})
            EXPECT_FALSE(dlg.AttachmentCheckBox(tag)->isEnabled()) << tag;
        EXPECT_EQ(dlg.PreviewTabs()->count(), 1);
        EXPECT_EQ(dlg.PreviewTabs()->tabText(0).toStdString(), "Salaries By Experience/Size");
        EXPECT_EQ(dlg.PreviewDocument()->status(), QPdfDocument::Status::Ready);
        EXPECT_TRUE(dlg.AttachmentGroup()->title().startsWith(QStringLiteral("Attachments (")));
        attachedFile = dlg.Attachments()[0];
        attached = ReadAll(attachedFile);
        QTest::keyClicks(dlg.ToEdit(), QStringLiteral("boss@corp.example"));
        // Ticking the box adds the data manager's address after the typed one, which gives the
        // two-address "To" header checked below.
        QTest::mouseClick(dlg.DataManagerBox(), Qt::LeftButton);
        dlg.SubjectEdit()->setText(QStringLiteral("Salaries By Experience/Size"));
        dlg.MessageEdit()->setPlainText(QStringLiteral("The figures we spoke of."));
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        return dlg.result();
    };
    {
        // The seams hold lambdas that refer to this test's locals; the block keeps them installed
        // just for the SendEMail call.
        mail::ui::TEmailSeamsScope scope(seams);
        t.form->SendEMail(false);
    }
    // Stops the test here if nothing arrived, since the checks below read message 1; the boxes'
    // texts then tell why the sending failed.
    ASSERT_EQ(server.MessageCount(), 1) << ::testing::PrintToString(t.boxes.Texts());
    const std::string info = server.Envelope(1);
    EXPECT_TRUE(Has(info, "\"Subject\": \"Salaries By Experience/Size\"")) << info;
    EXPECT_TRUE(Has(info, "\"From\": \"Ann Analyst <ann@corp.example>\"")) << info;
    EXPECT_TRUE(
        Has(info, "\"To\": \"boss@corp.example, " + std::string(mail::kDataManagerAddress) + "\""))
        << info;
    EXPECT_TRUE(Has(info, "\"text\": \"The figures we spoke of.\"")) << info;
    EXPECT_TRUE(Has(info, "\"authenticated\": true")) << info;
    // Must come before the comparison below: had the file not been read, two empty strings could
    // match and pass.
    ASSERT_TRUE(attached.rfind("%PDF", 0) == 0);
    EXPECT_EQ(server.Attachment(1, "ZuIndividualProfile.pdf"), attached);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "Your e-mail server requires authentication. Please enter your "
                          "password. / ann");
    EXPECT_EQ(t.boxes.Texts().back(), "E-Mail sent successfully");
    // The rendered page is gone; the account file was written anew without the password.
    EXPECT_FALSE(std::filesystem::exists(attachedFile));
    const auto accounts = mail::LoadAccounts(seams.accountFile, {});
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_TRUE(accounts[0].password.empty());
}

TEST(IndivProfileEmail, RefusesAServerWithASelfSignedCertificate) {
    SetUpDefaultProfile();
    TEmailTab t;
    TSmtpTestServer server(TSmtpTestServer::TCert::kSelfSigned);
    ASSERT_NE(server.Port(), 0);
    auto seams = t.Seams(server);
    // A password is supplied so that the refusal can't be put down to a missing one.
    seams.askPassword = [](const std::string&, const std::string&) {
        return std::optional<std::string>("pw");
    };
    bool stayedOpen = false;
    seams.exec = [&](mail::ui::TfrmBaseEmail& dlg) {
        dlg.show();
        dlg.ToEdit()->setText(QStringLiteral("boss@corp.example"));
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        // Noted here because the dialog is at hand only during exec. A failed send must leave it
        // visible and not accepted, so that the user can try again.
        stayedOpen = dlg.isVisible() && dlg.result() != QDialog::Accepted;
        return static_cast<int>(QDialog::Rejected);
    };
    {
        mail::ui::TEmailSeamsScope scope(seams);
        t.form->SendEMail(false);
    }
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(server.MessageCount(), 0);
    ASSERT_FALSE(t.boxes.shown.empty());
    const auto& box = t.boxes.shown.back().request;
    EXPECT_EQ(box.kind, platform::TMsgDlgType::mtError);
    EXPECT_TRUE(Has(box.text, "could not be trusted: its certificate could not be verified"))
        << box.text;
    EXPECT_EQ(box.helpContext, 4415);
    // Goes through every box, not just the last, so a success message shown before the error would
    // be caught too.
    for (const auto& text : t.boxes.Texts())
        EXPECT_NE(text, "E-Mail sent successfully");
}

// The same SendEMail path with true: the main button now writes the page to the file that
// chooseExportFile returns, so neither a server nor an account is set up.
TEST(IndivProfileEmail, ExportWritesThePageUnderTheNameTheUserChose) {
    SetUpDefaultProfile();
    TEmailTab t;
    mail::ui::TEmailSeams seams;
    std::vector<QString> proposed;
    const std::string target = (t.dir.Path() / "Salaries By Experience-Size.pdf").string();
    seams.chooseExportFile = [&](const QString& name) {
        proposed.push_back(name);
        return std::optional<QString>(QString::fromStdString(target));
    };
    std::string rendered;
    seams.exec = [&](mail::ui::TfrmBaseEmail& dlg) {
        dlg.show();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Export to PDF");
        EXPECT_TRUE(dlg.AttachmentGroup()->title().startsWith(QStringLiteral("Exports (")));
        rendered = dlg.Attachments()[0];
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        // The click has already written the file, so returning Rejected merely closes the dialog
        // and doesn't undo the export.
        return static_cast<int>(QDialog::Rejected); // "Close"
    };
    {
        mail::ui::TEmailSeamsScope scope(seams);
        t.form->SendEMail(true);
    }
    ASSERT_EQ(proposed.size(), 1u);
    // The tab's title has a slash, which would split a path, so the proposed name has a hyphen
    // there: "Experience/Size" becomes "Experience-Size".
    EXPECT_EQ(proposed[0].toStdString(), "Salaries By Experience-Size.pdf");
    // If the export wrote nothing, ReadAll gives an empty string, rfind returns npos instead of 0,
    // and the check fails.
    EXPECT_EQ(ReadAll(target).rfind("%PDF", 0), 0u);
    EXPECT_EQ(t.boxes.Texts().back(), "Export complete.\r\rWould you like to open file location "
                                      "in Windows Explorer?");
    // The temporary page is removed after an export as well; the copy at the chosen place is the
    // one that stays.
    EXPECT_FALSE(std::filesystem::exists(rendered));
}

} // namespace
} // namespace movra::views::experience::ui
