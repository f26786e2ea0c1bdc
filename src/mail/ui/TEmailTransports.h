#pragma once
// The ways a message leaves the program. TSMTPEmail sends through the user's SMTP accounts
// (info.ema, passwords in the keyring); TDesktopMailEmail hands the message with its
// attachments to the desktop mail program (xdg-email, an argument list, never a shell), where
// the user sends it. Both check every header first: a line break in the subject or an address
// is refused before anything leaves.

#include "mail/TEmailAccounts.h"
#include "mail/ui/ShowEmailDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

// The SMTP set-up was cancelled; nothing is to be said about it.
class ESMTPAbortSetup : public std::exception {
public:
    const char* what() const noexcept override { return "SMTP set-up cancelled"; }
};

// The fields of the dialog a transport reads.
struct TEmailFields {
    std::string to, cc, bcc, subject, body;
};

class TEmailBaseObject {
public:
    virtual ~TEmailBaseObject() = default;
    int AddAttachment(const std::string& fileToAttach) {
        Attachments.push_back(fileToAttach);
        return static_cast<int>(Attachments.size()) - 1;
    }
    // Sends the message; false when it was not sent (the transport has said why).
    virtual bool SendEmail(const TEmailFields& fields) = 0;
    // The message shown after success.
    virtual const char* SentText() const = 0;
    std::vector<std::string> Attachments;
};

class TSMTPEmail : public TEmailBaseObject {
public:
    // Loads the accounts; with none, offers the set-up (ESMTPAbortSetup when declined).
    TSMTPEmail(platform::TMessages& messages, const TEmailSeams& seams, QWidget* parent);
    // Writes the account file anew with all accounts.
    ~TSMTPEmail() override;
    bool SendEmail(const TEmailFields& fields) override;
    const char* SentText() const override { return "E-Mail sent successfully"; }

    std::vector<TEmailAccount>& Accounts() { return accounts_; }
    // The selected account's index (the "From:" list's entry); -1 with none.
    int GetEmailAccount() const { return SelectedAccount(accounts_); }
    void ChooseAccount(int index) { SelectAccount(accounts_, index); }
    // The account dialog for the chosen entry; true when the accounts changed.
    bool EditAccounts(int index);
    const std::string& AcctDataFileName() const { return file_; }
    // The window the account dialog and the password box open over: the e-mail dialog once
    // it exists (the main window before).
    void SetDialogParent(QWidget* parent) { parent_ = parent; }

private:
    std::optional<std::string> AskPassword(const std::string& prompt, const std::string& user);
    void KeepPassword(TEmailAccount& account);

    platform::TMessages& messages_;
    const TEmailSeams& seams_;
    QWidget* parent_;
    std::string file_;
    std::vector<TEmailAccount> accounts_;
    bool loaded_ = false;
};

class TDesktopMailEmail : public TEmailBaseObject {
public:
    TDesktopMailEmail(platform::TMessages& messages, const TEmailSeams& seams)
        : messages_(messages), seams_(seams) {}
    bool SendEmail(const TEmailFields& fields) override;
    const char* SentText() const override {
        return "The message has been handed to your desktop mail program.";
    }
    // The xdg-email argument list for `fields` and the attachments; raises EMailError for a
    // header that cannot be sent.
    std::vector<std::string> Arguments(const TEmailFields& fields) const;

private:
    platform::TMessages& messages_;
    const TEmailSeams& seams_;
};

// The desktop mail program can be reached (xdg-email is on PATH, or its seam is set).
bool HasDesktopMailProgram(const TEmailSeams& seams);

// Reads and writes SMTP passwords in the desktop keyring; nullopt / false where no keyring
// runs.
std::optional<std::string> ReadKeyringPassword(const TEmailAccount& account);
bool WriteKeyringPassword(const TEmailAccount& account);

} // namespace movra::mail::ui
