#include "mail/ui/TEmailTransports.h"

#include "base/TProgram.h"
#include "mail/MailRules.h"
#include "mail/ui/TEmailAccountDialog.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"

#include <QApplication>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace movra::mail::ui {

namespace {

constexpr int kEmailHelpTopic = 4415;
const QString kKeyringService = QStringLiteral("Quintrel SMTP");

QString KeyOf(const TEmailAccount& a) {
    return QString::fromStdString(a.LoginName() + "@" + a.server);
}

// Runs a keyring job to its end; false when it failed (no keyring, or none unlocked).
bool RunJob(QKeychain::Job& job) {
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

} // namespace

std::optional<std::string> ReadKeyringPassword(const TEmailAccount& account) {
    QKeychain::ReadPasswordJob job(kKeyringService);
    job.setKey(KeyOf(account));
    if (!RunJob(job))
        return std::nullopt;
    return job.textData().toStdString();
}

bool WriteKeyringPassword(const TEmailAccount& account) {
    QKeychain::WritePasswordJob job(kKeyringService);
    job.setKey(KeyOf(account));
    job.setTextData(QString::fromStdString(account.password));
    return RunJob(job);
}

// ---------------------------------------------------------------- SMTP

TSMTPEmail::TSMTPEmail(platform::TMessages& messages, const TEmailSeams& seams, QWidget* parent)
    : messages_(messages), seams_(seams), parent_(parent) {
    file_ = seams.accountFile.empty() ? AccountFilePath() : seams.accountFile;
    const std::string fallback = seams.fallbackAccountFile.empty()
                                     ? base::ProgramFilePath(kAccountFileName)
                                     : seams.fallbackAccountFile;
    // A damaged file is reported and left alone (its error reaches the caller); it is not
    // written over when this transport ends.
    accounts_ = LoadAccounts(file_, fallback);
    loaded_ = true;
    for (auto& a : accounts_) {
        if (!a.password.empty()) // an older file's password moves to the keyring
            KeepPassword(a);
        else if (seams_.useKeyring)
            if (auto pw = ReadKeyringPassword(a))
                a.password = *pw;
    }
    if (accounts_.empty()) {
        messages_.Information(
            "A valid SMTP account was not found on this computer. However, one may be "
            "available.\r\rThis e-mail feature is designed using Simple Mail Transfer Protocol "
            "(SMTP). SMTP works with Lotus Notes, Microsoft Outlook, Outlook Express and many "
            "other e-mail products. Some e-mail products encrypt the user's e-mail account "
            "information to prevent spamming.  If your day-to-day e-mail account information "
            "is encrypted, then Tolvane's e-mail feature will not be able to find that "
            "information.\r\rWhen prompted, please manually enter your e-mail account "
            "information.");
        if (!EditAccounts(-1) || accounts_.empty()) {
            loaded_ = false; // nothing to write back
            throw ESMTPAbortSetup();
        }
    }
    if (GetEmailAccount() < 0)
        ChooseAccount(0);
}

TSMTPEmail::~TSMTPEmail() {
    if (!loaded_)
        return;
    try {
        if (!file_.empty())
            SaveAccounts(file_, accounts_);
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

void TSMTPEmail::KeepPassword(TEmailAccount& account) {
    if (seams_.useKeyring && !account.password.empty())
        WriteKeyringPassword(account); // where no keyring runs it lives for this run only
}

bool TSMTPEmail::EditAccounts(int index) {
    std::optional<int> chosen;
    if (seams_.editAccounts)
        chosen = seams_.editAccounts(accounts_, index);
    else
        chosen = ShowAccountDialog(accounts_, index, parent_, messages_, seams_);
    if (!chosen)
        return false;
    ChooseAccount(*chosen);
    if (*chosen >= 0 && *chosen < static_cast<int>(accounts_.size()))
        KeepPassword(accounts_[static_cast<std::size_t>(*chosen)]);
    return true;
}

std::optional<std::string> TSMTPEmail::AskPassword(const std::string& prompt,
                                                   const std::string& user) {
    if (seams_.askPassword)
        return seams_.askPassword(prompt, user);
    return AskPasswordBox(prompt, user, parent_);
}

bool TSMTPEmail::SendEmail(const TEmailFields& fields) {
    const int index = GetEmailAccount();
    if (index < 0)
        return false;
    auto& account = accounts_[static_cast<std::size_t>(index)];
    TSmtpMessage m;
    m.fromName = account.displayName;
    m.fromAddress = account.address;
    m.to = fields.to;
    m.cc = fields.cc;
    m.bcc = fields.bcc;
    m.subject = fields.subject;
    m.body = fields.body;
    m.attachments = Attachments;
    try {
        const TSmtpServer server = ParseSmtpServer(account.server);
        if (account.requiresAuth && account.password.empty()) {
            auto pw = AskPassword(
                "Your e-mail server requires authentication. Please enter your password.",
                account.LoginName());
            if (!pw)
                return false;
            account.password = *pw;
            KeepPassword(account);
        }
        for (int attempt = 0;; ++attempt) {
            const auto out = SendSmtp(server, account.requiresAuth, account.LoginName(),
                                      account.password, m, seams_.smtp);
            switch (out.status) {
            case TSmtpStatus::kSent:
                return true;
            case TSmtpStatus::kConnectFailed: {
                platform::TMessageRequest r;
                r.kind = platform::TMsgDlgType::mtError;
                r.text = out.detail;
                r.buttons = platform::mbOK | platform::mbHelp;
                r.helpContext = kEmailHelpTopic;
                if (messages_.Show(r) == platform::mrHelp && seams_.showHelp)
                    seams_.showHelp(kEmailHelpTopic);
                return false;
            }
            case TSmtpStatus::kLoginRejected: {
                if (attempt > 0) {
                    messages_.Information("Your password could not be validated.\rPlease "
                                          "select a different e-mail account to send from.");
                    return false;
                }
                auto pw = AskPassword(
                    "Authentication failed. Please re-enter your username and/or password.",
                    account.LoginName());
                if (!pw)
                    return false;
                account.password = *pw;
                KeepPassword(account);
                continue;
            }
            case TSmtpStatus::kSendFailed:
                messages_.Error("Your e-mail failed to send. Please check your account settings "
                                "or choose a different e-mail account to send from.\r\r" +
                                out.detail);
                return false;
            }
        }
    } catch (const EMailError& e) {
        messages_.Error(e.what());
        return false;
    }
}

// ---------------------------------------------------------------- desktop mail program

bool HasDesktopMailProgram(const TEmailSeams& seams) {
    return seams.runMailProgram ||
           !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

std::vector<std::string> TDesktopMailEmail::Arguments(const TEmailFields& f) const {
    CheckHeaderText("Subject", f.subject);
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    for (const auto& a : SplitAddresses("CC", f.cc))
        argv.insert(argv.end(), {"--cc", a});
    for (const auto& a : SplitAddresses("BCC", f.bcc))
        argv.insert(argv.end(), {"--bcc", a});
    argv.insert(argv.end(), {"--subject", f.subject, "--body", f.body});
    for (const auto& file : Attachments)
        argv.insert(argv.end(), {"--attach", file});
    const auto to = SplitAddresses("To", f.to);
    if (to.empty())
        throw EMailError("Please enter a valid recipient E-Mail address");
    // Addresses are checked above, so none begins with "-" and is taken for an option.
    argv.insert(argv.end(), to.begin(), to.end());
    return argv;
}

bool TDesktopMailEmail::SendEmail(const TEmailFields& fields) {
    std::vector<std::string> argv;
    try {
        argv = Arguments(fields);
    } catch (const EMailError& e) {
        messages_.Error(e.what());
        return false;
    }
    if (seams_.runMailProgram) {
        if (seams_.runMailProgram(argv))
            return true;
    } else {
        try {
            platform::TProcess p;
            p.Start(argv.front(), std::vector<std::string>(argv.begin() + 1, argv.end()));
            p.WaitForExit([] {
                QApplication::processEvents();
                return true;
            });
            if (p.ExitCode() == 0)
                return true;
        } catch (const platform::EProcessError&) {
        }
    }
    messages_.Error("Your desktop mail program could not be started (xdg-email failed).  "
                    "Please set up an SMTP account instead.");
    return false;
}

} // namespace movra::mail::ui
