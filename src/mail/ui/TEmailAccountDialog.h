#pragma once
// "E-mail Account Information": the user's SMTP accounts, one to edit or a new one to add; and
// the password box "E-mail Authentication".

#include "mail/TEmailAccounts.h"
#include "mail/ui/ShowEmailDialog.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

class TEmailAccountDialog : public QDialog {
    Q_OBJECT
public:
    // Edits `accounts` in place when OK is pressed; starts on `index` (-1: the new-account
    // entry).
    TEmailAccountDialog(std::vector<TEmailAccount>& accounts, int index,
                        platform::TMessages& messages, const TEmailSeams& seams,
                        QWidget* parent = nullptr);
    // The account OK stored (appended or replaced); -1 before OK.
    int Chosen() const { return chosen_; }

    QListWidget* List() const { return list_; }
    QLineEdit* DisplayName() const { return name_; }
    QLineEdit* Address() const { return address_; }
    QLineEdit* Server() const { return server_; }
    QLineEdit* UserName() const { return user_; }
    QLineEdit* Password() const { return password_; }
    QCheckBox* RequiresAuth() const { return auth_; }
    // OK: all of display name, address, server and user name are required.
    void OkClicked();
    // "Delete the selected acccount.": asks, then removes it and clears the fields.
    void DeleteClicked();

private:
    void Fill();
    void ShowRow(int row);

    std::vector<TEmailAccount>& accounts_;
    platform::TMessages& messages_;
    const TEmailSeams& seams_;
    QListWidget* list_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLineEdit* server_;
    QLineEdit* user_;
    QLineEdit* password_;
    QCheckBox* auth_;
    int chosen_ = -1;
};

// The dialog, modal; the account chosen, nullopt when cancelled.
std::optional<int> ShowAccountDialog(std::vector<TEmailAccount>& accounts, int index,
                                     QWidget* parent, platform::TMessages& messages,
                                     const TEmailSeams& seams);

// "E-mail Authentication": `prompt`, the user name, a masked password field; nullopt on
// Cancel.
std::optional<std::string> AskPasswordBox(const std::string& prompt, const std::string& user,
                                          QWidget* parent);

} // namespace movra::mail::ui
