#include "mail/ui/ShowEmailDialog.h"

#include "base/TProgram.h"
#include "mail/MailRules.h"
#include "mail/ui/TEmailTransports.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "platform/TMessages.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <filesystem>

namespace movra::mail::ui {

const char* const kNoExtendedClientQuestion =
    "Tolvane's e-mail feature cannot access your desktop mail program's accounts because the "
    "extended mail interface it is compatible with is not available on this computer.\r\r"
    "However, you may set up a Simple Mail Transfer Protocol (SMTP) account that can be used as "
    "an alternative.\r\rWould you like to set up an SMTP account now?";

namespace {

// No: the desktop mail program instead, where one is installed.
const char* const kDesktopProgramHint =
    "\r\r(Choose No to hand the message to your desktop mail program instead.)";

void CleanUp(const std::vector<std::string>& files) {
    for (const auto& f : files) {
        if (f.empty() || IsFixedDocument(f))
            continue;
        std::error_code ec;
        std::filesystem::remove(f, ec);
    }
}

// The transport: the SMTP accounts when the user has any; otherwise the user chooses between
// setting one up and the desktop mail program. Null when the user declined everything (said
// nothing more) or no transport could be made (said so).
std::unique_ptr<TEmailBaseObject> MakeTransport(QWidget* parent, platform::TMessages& messages,
                                                const TEmailSeams& seams) {
    try {
        const std::string file = seams.accountFile.empty() ? AccountFilePath() : seams.accountFile;
        const std::string fallback = seams.fallbackAccountFile.empty()
                                         ? base::ProgramFilePath(kAccountFileName)
                                         : seams.fallbackAccountFile;
        if (LoadAccounts(file, fallback).empty()) {
            const bool desktop = HasDesktopMailProgram(seams);
            platform::TMessageRequest r;
            r.kind = platform::TMsgDlgType::mtConfirmation;
            r.text = std::string(kNoExtendedClientQuestion) + (desktop ? kDesktopProgramHint : "");
            r.buttons = platform::mbYes | platform::mbNo | (desktop ? platform::mbCancel : 0u);
            const auto answer = messages.Show(r);
            if (answer == platform::mrNo && desktop)
                return std::make_unique<TDesktopMailEmail>(messages, seams);
            if (answer != platform::mrYes)
                return nullptr;
        }
        return std::make_unique<TSMTPEmail>(messages, seams, parent);
    } catch (const ESMTPAbortSetup&) {
        return nullptr;
    } catch (const std::exception& e) {
        messages.Error(std::string("Unable to initialize e-mail system.\r\r") + e.what());
        return nullptr;
    }
}

int Run(TfrmBaseEmail& dlg, const TEmailSeams& seams) {
    return seams.exec ? seams.exec(dlg) : dlg.exec();
}

} // namespace

TEmailSeams& EmailSeams() {
    static TEmailSeams seams;
    return seams;
}

template <typename TDialog, typename... TArgs>
static bool RunDialog(std::vector<std::string> files, bool exportOnly, QWidget* parent,
                      platform::TMessages& messages, const TEmailSeams& seams, TArgs&&... args) {
    std::unique_ptr<TEmailBaseObject> email;
    if (!exportOnly) {
        email = MakeTransport(parent, messages, seams);
        if (!email) {
            CleanUp(files);
            return false;
        }
    }
    bool sent = false;
    {
        TDialog dlg(std::forward<TArgs>(args)..., files, std::move(email), messages, seams, parent);
        dlg.Prepare();
        sent = Run(dlg, seams) == QDialog::Accepted && !exportOnly;
        dlg.StoreCheckBoxChecks();
    } // the transport goes with the dialog: the account file is written anew
    CleanUp(files);
    return sent;
}

namespace {
// TfrmBaseEmail's constructor takes the kind first.
struct TKindDialog : TfrmBaseEmail {
    using TfrmBaseEmail::TfrmBaseEmail;
};
struct TRequestDialog : TfrmEmailRequestNewJob {
    TRequestDialog(std::vector<std::string> files, std::unique_ptr<TEmailBaseObject> email,
                   platform::TMessages& messages, const TEmailSeams& seams, QWidget* parent)
        : TfrmEmailRequestNewJob(kEmailRequestNewJob, std::move(files), std::move(email), messages,
                                 seams, parent) {}
};
} // namespace

bool ShowEmailDialog(const std::vector<std::string>& filesIn, const TEmailDialogKind& kind,
                     bool exportOnly, bool absoluteNames, QWidget* parent,
                     platform::TMessages& messages) {
    std::vector<std::string> files = filesIn;
    for (auto& f : files) {
        if (f.empty())
            continue;
        if (!absoluteNames)
            f = base::ProgramFilePath(f);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f, ec))
            f.clear();
    }
    const TEmailSeams& seams = EmailSeams();
    QApplication::restoreOverrideCursor();
    if (&kind == &kEmailRequestNewJob)
        return RunDialog<TRequestDialog>(files, false, parent, messages, seams);
    return RunDialog<TKindDialog>(files, exportOnly, parent, messages, seams, kind);
}

bool RequestNewJob(QWidget* parent, platform::TMessages& messages) {
    return ShowEmailDialog({}, kEmailRequestNewJob, false, true, parent, messages);
}

bool ShowInstallationInfoEmail(const std::string& reportPdf,
                               const std::vector<std::string>& logFiles,
                               const std::string& applicationTitle, QWidget* parent,
                               platform::TMessages& messages) {
    const TEmailSeams& seams = EmailSeams();
    std::vector<std::string> files{reportPdf};
    std::unique_ptr<TEmailBaseObject> email = MakeTransport(parent, messages, seams);
    if (!email) {
        CleanUp(files);
        return false;
    }
    bool sent = false;
    {
        TfrmInstallationInfo dlg(files, logFiles, std::move(email), messages, seams, parent);
        dlg.Prepare();
        dlg.MessageEdit()->setPlainText(QString::fromStdString(
            "Brevmark Installation Information (files attached)\n\nE-Mail from customer:\n\nSent "
            "via " +
            applicationTitle));
        sent = Run(dlg, seams) == QDialog::Accepted;
        dlg.StoreCheckBoxChecks();
    }
    CleanUp(files);
    return sent;
}

} // namespace movra::mail::ui
