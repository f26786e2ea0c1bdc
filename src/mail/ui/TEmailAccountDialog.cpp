#include "mail/ui/TEmailAccountDialog.h"

#include "mail/MailRules.h"
#include "platform/TMessages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace movra::mail::ui {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QLineEdit* e) {
    return e->text().trimmed().toStdString();
}
constexpr int kAccountHelpTopic = 4415;
} // namespace

TEmailAccountDialog::TEmailAccountDialog(std::vector<TEmailAccount>& accounts, int index,
                                         platform::TMessages& messages, const TEmailSeams& seams,
                                         QWidget* parent)
    : QDialog(parent), accounts_(accounts), messages_(messages), seams_(seams) {
    setWindowTitle(QStringLiteral("E-mail Account Information"));
    setObjectName(QStringLiteral("TEmailAccountDialog"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setMaximumHeight(110);
    layout->addWidget(list_);
    auto* form = new QFormLayout();
    name_ = new QLineEdit(this);
    address_ = new QLineEdit(this);
    server_ = new QLineEdit(this);
    server_->setPlaceholderText(QStringLiteral("mail.example.com or mail.example.com:587"));
    user_ = new QLineEdit(this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    for (auto* e : {name_, address_, server_, user_})
        e->setMaxLength(100);
    password_->setMaxLength(50);
    form->addRow(QStringLiteral("Display Name:"), name_);
    form->addRow(QStringLiteral("E-mail Address:"), address_);
    form->addRow(QStringLiteral("SMTP Server:"), server_);
    form->addRow(QStringLiteral("SMTP User Name:"), user_);
    form->addRow(QStringLiteral("SMTP Password:"), password_);
    layout->addLayout(form);
    auth_ = new QCheckBox(QStringLiteral("SMTP Server Requires Authentication"), this);
    layout->addWidget(auth_);
    auto* del = new QPushButton(QStringLiteral("Delete the selected acccount."), this);
    del->setObjectName(QStringLiteral("deleteAccount"));
    layout->addWidget(del, 0, Qt::AlignLeft);
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TEmailAccountDialog::OkClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        if (seams_.showHelp)
            seams_.showHelp(kAccountHelpTopic);
    });
    connect(del, &QPushButton::clicked, this, &TEmailAccountDialog::DeleteClicked);
    connect(list_, &QListWidget::currentRowChanged, this, &TEmailAccountDialog::ShowRow);
    Fill();
    list_->setCurrentRow(index >= 0 && index < static_cast<int>(accounts_.size())
                             ? index
                             : static_cast<int>(accounts_.size()));
    resize(460, sizeHint().height());
}

void TEmailAccountDialog::Fill() {
    const QSignalBlocker block(list_);
    list_->clear();
    for (const auto& a : accounts_)
        list_->addItem(QStringLiteral("Edit Account - ") + Q(a.FromCaption()));
    list_->addItem(QStringLiteral("Add a New E-mail Account"));
}

void TEmailAccountDialog::ShowRow(int row) {
    const bool existing = row >= 0 && row < static_cast<int>(accounts_.size());
    const TEmailAccount a = existing ? accounts_[static_cast<std::size_t>(row)] : TEmailAccount{};
    name_->setText(Q(a.displayName));
    address_->setText(Q(a.address));
    server_->setText(Q(a.server));
    user_->setText(Q(a.userName));
    password_->setText(Q(a.password));
    auth_->setChecked(a.requiresAuth);
}

void TEmailAccountDialog::DeleteClicked() {
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(accounts_.size()))
        return;
    platform::TMessageRequest r;
    r.kind = platform::TMsgDlgType::mtConfirmation;
    r.text = "Are you sure you want to delete this acccount?";
    r.buttons = platform::mbYes | platform::mbNo | platform::mbCancel;
    if (messages_.Show(r) != platform::mrYes)
        return;
    accounts_.erase(accounts_.begin() + row);
    Fill();
    list_->setCurrentRow(static_cast<int>(accounts_.size()));
    ShowRow(-1);
}

void TEmailAccountDialog::OkClicked() {
    TEmailAccount a;
    a.displayName = S(name_);
    a.address = S(address_);
    a.server = S(server_);
    a.userName = S(user_);
    a.password = password_->text().toStdString();
    a.requiresAuth = auth_->isChecked();
    if (a.displayName.empty() || a.address.empty() || a.server.empty() || a.userName.empty()) {
        messages_.Information("All fields are required.");
        return;
    }
    // What the file cannot hold, or what could never be sent, is said now rather than later.
    try {
        SplitAddresses("E-mail Address", a.address);
        ParseSmtpServer(a.server);
        auto probe = accounts_;
        probe.push_back(a);
        EncodeAccounts(probe);
    } catch (const std::exception& e) {
        messages_.Error(e.what());
        return;
    }
    const int row = list_->currentRow();
    if (row >= 0 && row < static_cast<int>(accounts_.size())) {
        a.selected = accounts_[static_cast<std::size_t>(row)].selected;
        accounts_[static_cast<std::size_t>(row)] = a;
        chosen_ = row;
    } else {
        accounts_.push_back(a);
        chosen_ = static_cast<int>(accounts_.size()) - 1;
    }
    accept();
}

std::optional<int> ShowAccountDialog(std::vector<TEmailAccount>& accounts, int index,
                                     QWidget* parent, platform::TMessages& messages,
                                     const TEmailSeams& seams) {
    auto edited = accounts;
    TEmailAccountDialog dlg(edited, index, messages, seams, parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    accounts = std::move(edited);
    return dlg.Chosen();
}

std::optional<std::string> AskPasswordBox(const std::string& prompt, const std::string& user,
                                          QWidget* parent) {
    QDialog dlg(parent);
    dlg.setWindowTitle(QStringLiteral("E-mail Authentication"));
    auto* layout = new QVBoxLayout(&dlg);
    auto* text = new QLabel(Q(prompt), &dlg);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("User Name:"), new QLabel(Q(user), &dlg));
    auto* password = new QLineEdit(&dlg);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(50);
    form->addRow(QStringLiteral("Password:"), password);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return password->text().toStdString();
}

} // namespace movra::mail::ui
