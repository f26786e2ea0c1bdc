/*
 * Builds and runs one dialog that either mails files or saves them as PDFs; a transport passed in
 * means mail, none means export. Box i, files_[i] and the preview tab whose data is i stand for
 * the same attachment, and that number links the steps. Construction makes the widgets, and
 * Prepare() must follow to set boxes, tabs, caption and preview. A click on a box then updates its
 * tab, the caption and the shown file. Sending gathers the files from the checked boxes, while
 * exporting walks the tabs. Derived dialogs adjust addresses, attachments and size through virtual
 * methods.
 */
#include "mail/ui/TfrmBaseEmail.h"

#include "base/FileUtils.h"
#include "mail/MailRules.h"
#include "mail/ui/TEmailTransports.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/ui/TPdfModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <filesystem>
#include <map>

namespace movra::mail::ui {

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The remembered attachment choices of each dialog kind, for the run.
std::map<std::string, std::vector<bool>>& Remembered() {
    // Callers index this by kind id, which creates an empty vector for a kind not met before;
    // Prepare() notices that by its size.
    static std::map<std::string, std::vector<bool>> choices;
    return choices;
}

std::uint64_t SizeOf(const std::string& file) {
    // With the error code nothing is thrown: a file that is missing or unreadable counts as 0
    // bytes and the caption can still be shown.
    std::error_code ec;
    const auto n = std::filesystem::file_size(file, ec);
    return ec ? 0 : n;
}

} // namespace

// The kind, messages and seams are kept as references, so they must outlive the dialog. The
// transport is owned by it.
TfrmBaseEmail::TfrmBaseEmail(const TEmailDialogKind& kind, std::vector<std::string> files,
                             std::unique_ptr<TEmailBaseObject> email, platform::TMessages& messages,
                             const TEmailSeams& seams, QWidget* parent)
    : QDialog(parent), kind_(kind), messages_(messages), seams_(seams), files_(std::move(files)),
      email_(std::move(email)) {
    // Gives files_ one entry per box, so later code may index it by box number. With three boxes
    // and two files, files_[2] becomes an empty name and Prepare() disables that box; surplus
    // names are dropped.
    files_.resize(kind_.boxes.size());
    setObjectName(QStringLiteral("TfrmBaseEmail"));
    setWindowTitle(ExportMode() ? QStringLiteral("Export to PDF")
                                : QString::fromUtf8(kind_.caption));
    // No virtual hook runs from here, because the derived part does not exist yet. That work waits
    // for Prepare().
    Build();
}

// Defined here because the header only forward-declares TEmailBaseObject, and the unique_ptr needs
// the full type to delete it.
TfrmBaseEmail::~TfrmBaseEmail() = default;

void TfrmBaseEmail::Build() {
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    top->addLayout(left, 0);

    group_ = new QGroupBox(this);
    auto* boxes = new QVBoxLayout(group_);
    for (std::size_t i = 0; i < kind_.boxes.size(); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kind_.boxes[i]), group_);
        box->setObjectName(QStringLiteral("attachment%1").arg(i));
        boxes->addWidget(box);
        boxes_.push_back(box);
        // clicked comes from the user's action, not from setChecked(), so Prepare() can set the
        // boxes without running this handler. The number i is captured by value and serves as the
        // attachment's tag.
        connect(box, &QCheckBox::clicked, this, [this, i] {
            AddOrRemovePDFPreviewTab(static_cast<int>(i));
            UpdateAttachmentCaption();
        });
    }
    boxes->addStretch();
    left->addWidget(group_);

    dataManager_ = new QCheckBox(QStringLiteral("Tolvane Data Manager"), this);
    programmingManager_ = new QCheckBox(QStringLiteral("Tolvane Programming Manager"), this);
    // The address member is read at the time of the click, so a value assigned after construction
    // is the one used.
    connect(dataManager_, &QCheckBox::clicked, this,
            [this](bool on) { ManagerClicked(on, DataManager); });
    connect(programmingManager_, &QCheckBox::clicked, this,
            [this](bool on) { ManagerClicked(on, ProgrammingManager); });
    left->addWidget(dataManager_);
    left->addWidget(programmingManager_);
    left->addStretch();

    send_ = new QPushButton(
        ExportMode() ? QStringLiteral("Export") : QStringLiteral("&Send E-Mail"), this);
    send_->setObjectName(QStringLiteral("send"));
    send_->setDefault(true);
    close_ =
        new QPushButton(ExportMode() ? QStringLiteral("Close") : QStringLiteral("Cancel"), this);
    // The column keeps its width when the attachment group is hidden (Request A New Job).
    for (auto* b : {send_, close_})
        b->setMinimumWidth(170);
    left->addWidget(send_);
    left->addWidget(close_);
    connect(send_, &QPushButton::clicked, this, &TfrmBaseEmail::SendClicked);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    pages_ = new QTabWidget(this);
    top->addWidget(pages_, 1);
    // pages_ must exist by now, as it is the parent of the mail page. Adding that page before the
    // preview makes it the first tab.
    if (!ExportMode())
        BuildMailPage();
    previewPage_ = new QWidget(pages_);
    auto* preview = new QVBoxLayout(previewPage_);
    previewTabs_ = new QTabBar(previewPage_);
    previewTabs_->setExpanding(false);
    preview->addWidget(previewTabs_);
    // Without the module pdf_ stays null, which LoadPDFFile() tests before doing anything.
    if (const platform::ui::TPdfFunctions* pdf = platform::ui::PdfModule()) {
        pdf_ = pdf->newDocument(this);
        view_ = pdf->newMultiPageView(pdf_, previewPage_);
    } else {
        // Without the PDF module the e-mail still goes; the preview says why it is empty.
        view_ = new QLabel(platform::ui::PdfModuleError(), previewPage_);
    }
    preview->addWidget(view_, 1);
    pages_->addTab(previewPage_, QStringLiteral("Preview"));
    if (ExportMode()) {
        // No e-mail page: the preview fills the dialog.
        pages_->tabBar()->hide();
        dataManager_->hide();
        programmingManager_->hide();
    }
    // Connected last, when the viewer exists. Code that changes tabs under a signal blocker has to
    // call LoadPDFFile() itself.
    connect(previewTabs_, &QTabBar::currentChanged, this, [this] { LoadPDFFile(); });
    resize(900, 640);
}

void TfrmBaseEmail::BuildMailPage() {
    mailPage_ = new QWidget(pages_);
    auto* grid = new QGridLayout(mailPage_);
    int row = 0;
    // The transport's type decides the page: SMTP gets the "From:" row and its own labels, any
    // other transport gets the desktop wording.
    auto* smtp = dynamic_cast<TSMTPEmail*>(email_.get());
    if (smtp) {
        smtp->SetDialogParent(this);
        fromButton_ = new QPushButton(QStringLiteral("From:"), mailPage_);
        from_ = new QComboBox(mailPage_);
        grid->addWidget(fromButton_, row, 0);
        grid->addWidget(from_, row++, 1);
        FillFromList();
        // activated is sent for a user's choice only, so refilling the list does not come back
        // through here. The item's data is the account's index, which can differ from its row.
        connect(from_, &QComboBox::activated, this, [this, smtp](int index) {
            if (index >= 0)
                smtp->ChooseAccount(from_->itemData(index).toInt());
        });
        connect(fromButton_, &QPushButton::clicked, this, [this, smtp] {
            if (smtp->EditAccounts(smtp->GetEmailAccount()))
                FillFromList();
        });
    }
    const bool desktop = !smtp;
    to_ = new QLineEdit(mailPage_);
    cc_ = new QLineEdit(mailPage_);
    bcc_ = new QLineEdit(mailPage_);
    subject_ = new QLineEdit(mailPage_);
    body_ = new QPlainTextEdit(mailPage_);
    to_->setObjectName(QStringLiteral("to"));
    subject_->setObjectName(QStringLiteral("subject"));
    const struct {
        const char* smtpLabel;
        const char* desktopLabel;
        QWidget* field;
    } rows[] = {{"To:", "&To:", to_},
                {"CC:", "&Cc:", cc_},
                {"BCC:", "&Bcc:", bcc_},
                {"S&ubject:", "S&ubject:", subject_}};
    for (const auto& r : rows) {
        auto* label =
            new QLabel(QString::fromUtf8(desktop ? r.desktopLabel : r.smtpLabel), mailPage_);
        label->setBuddy(r.field);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.field, row++, 1);
    }
    auto* bodyLabel = new QLabel(QStringLiteral("&Message (optional):"), mailPage_);
    bodyLabel->setBuddy(body_);
    grid->addWidget(bodyLabel, row++, 0, 1, 2);
    grid->addWidget(body_, row++, 0, 1, 2);
    note_ = new QLabel(mailPage_);
    note_->setWordWrap(true);
    note_->setText(
        desktop ? QStringLiteral("The message and its attachments are handed to your desktop "
                                 "mail program, where you send it.")
                : QStringLiteral("Sent through your SMTP account, encrypted. Click \"From:\" to "
                                 "add or change an account."));
    grid->addWidget(note_, row++, 0, 1, 2);
    // row is now one past the note, so row - 2 is the message field, which takes the spare height.
    // With SMTP the note is in row 7 and row is 8, giving 6; with the desktop page row is 7,
    // giving 5.
    grid->setRowStretch(row - 2, 1);
    pages_->addTab(mailPage_, QStringLiteral("E-Mail"));
}

// Lists the accounts that have an address and keeps the list and the transport on the same
// account. It runs when the page is built and again after accounts were edited.
void TfrmBaseEmail::FillFromList() {
    auto* smtp = dynamic_cast<TSMTPEmail*>(email_.get());
    if (!smtp || !from_)
        return;
    from_->clear();
    const auto& accounts = smtp->Accounts();
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (!accounts[i].address.empty())
            from_->addItem(Q(accounts[i].FromCaption()), static_cast<int>(i));
    // findData() gives -1 when the transport's account is not listed. If account 0 has no address,
    // the rows hold 1 and 2; a current account of 0 is not found, so the first row is shown and
    // ChooseAccount(1) is called. An empty list leaves the transport as it is.
    const int chosen = from_->findData(smtp->GetEmailAccount());
    from_->setCurrentIndex(chosen >= 0 ? chosen : 0);
    if (chosen < 0 && from_->count() > 0)
        smtp->ChooseAccount(from_->itemData(0).toInt());
}

// Call this once per dialog, after construction: tabs are appended and existing ones are not
// cleared first.
void TfrmBaseEmail::Prepare() {
    auto& remembered = Remembered()[kind_.id];
    // True at the first dialog of a kind with boxes, when the stored vector is still empty.
    // kind_.initial needs an entry for each box, since the loop below indexes it by box number.
    if (remembered.size() != boxes_.size())
        remembered = kind_.initial;
    // Adding the first tab changes the current index, which would load a file before its tab data
    // is set. Signals stay off and the single LoadPDFFile() at the end does the work.
    const QSignalBlocker block(previewTabs_);
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const bool made = !files_[i].empty();
        boxes_[i]->setEnabled(made);
        // A box without a file is disabled and unchecked whatever was remembered, so a tab always
        // has a file behind it.
        boxes_[i]->setChecked(made && remembered[i]);
        // A tab knows its attachment by the box's number, held as the tab's data.
        if (boxes_[i]->isChecked())
            previewTabs_->setTabData(previewTabs_->addTab(boxes_[i]->text()), static_cast<int>(i));
    }
    previewTabs_->setCurrentIndex(previewTabs_->count() > 0 ? 0 : -1);
    // A tab bar that was empty when the page was laid out keeps no height of its own.
    previewTabs_->updateGeometry();
    previewPage_->layout()->invalidate();
    UpdateAttachmentCaption();
    LoadPDFFile();
}

// Gives null for a tag outside the boxes, so callers test the result before using it.
QCheckBox* TfrmBaseEmail::AttachmentCheckBox(int tag) const {
    return tag >= 0 && tag < static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(tag)]
                                                             : nullptr;
}

void TfrmBaseEmail::UpdateAttachmentCaption() {
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked() && !files_[i].empty())
            size += SizeOf(files_[i]);
    // Lets a derived dialog add files that have no box of their own, before the caption is made
    // from the total.
    AdjustAttachmentSize(size);
    group_->setTitle(Q(AttachmentCaption(ExportMode(), size)));
}

void TfrmBaseEmail::AddOrRemovePDFPreviewTab(int tag) {
    QCheckBox* box = AttachmentCheckBox(tag);
    if (!box)
        return;
    // Finds the tab by its data, since its position shifts as other boxes are checked and
    // unchecked. -1 means there is none.
    int at = -1;
    for (int t = 0; t < previewTabs_->count(); ++t)
        if (previewTabs_->tabData(t).toInt() == tag)
            at = t;
    if (box->isChecked() && at < 0) {
        // Tabs stand in the order of their boxes.
        int insert = 0;
        // Stops at the first tab with a higher tag. With tabs 0 and 3, checking box 2 stops at
        // position 1 and gives 0, 2, 3.
        while (insert < previewTabs_->count() && previewTabs_->tabData(insert).toInt() < tag)
            ++insert;
        // A new tab has no data until the next step, and missing data reads as 0. An early signal
        // could therefore load the file of box 0.
        const QSignalBlocker block(previewTabs_);
        previewTabs_->insertTab(insert, box->text());
        previewTabs_->setTabData(insert, tag);
        previewTabs_->setCurrentIndex(insert);
    } else if (!box->isChecked() && at >= 0) {
        const QSignalBlocker block(previewTabs_);
        previewTabs_->removeTab(at);
        // Selects the tab that moved into the gap, or the last one. Removing position 2 of three
        // leaves two tabs, and min(2, 1) selects position 1.
        if (previewTabs_->count() > 0)
            previewTabs_->setCurrentIndex(std::min(at, previewTabs_->count() - 1));
    }
    previewTabs_->updateGeometry();
    LoadPDFFile();
}

std::string TfrmBaseEmail::SelectedPreviewFile() const {
    const int t = previewTabs_->currentIndex();
    if (t < 0)
        return {};
    const int tag = previewTabs_->tabData(t).toInt();
    return tag >= 0 && tag < static_cast<int>(files_.size()) ? files_[static_cast<std::size_t>(tag)]
                                                             : std::string();
}

void TfrmBaseEmail::LoadPDFFile() {
    const platform::ui::TPdfFunctions* pdf = platform::ui::PdfModule();
    if (pdf_ == nullptr || pdf == nullptr)
        return;
    // Closed before the selection is looked up, so that unchecking the last box does not leave the
    // previous file open.
    pdf->close(pdf_);
    const std::string file = SelectedPreviewFile();
    if (!file.empty())
        pdf->load(pdf_, Q(file));
}

void TfrmBaseEmail::HideAttachmentParts() {
    group_->hide();
    dataManager_->hide();
    programmingManager_->hide();
    // removeTab() takes the page out without deleting it, so the tab bar and viewer pointers stay
    // valid for later calls.
    pages_->removeTab(pages_->indexOf(previewPage_));
}

void TfrmBaseEmail::ManagerClicked(bool checked, const std::string& address) {
    // The field exists only when the mail page was built; in export mode it is null.
    if (to_)
        to_->setText(Q(ToggleAddress(to_->text().toStdString(), address, checked)));
}

void TfrmBaseEmail::StoreCheckBoxChecks() {
    // The entry depends on the kind's id alone, so the mail and export dialogs of one kind share
    // their choices.
    auto& remembered = Remembered()[kind_.id];
    remembered.resize(boxes_.size());
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        remembered[i] = boxes_[i]->isChecked();
}

void TfrmBaseEmail::SendClicked() {
    if (ExportMode())
        ExportFiles();
    else
        SendMail();
}

void TfrmBaseEmail::SendMail() {
    // Spaces alone count as empty. The dialog stays open with the cursor in the field.
    if (to_->text().trimmed().isEmpty()) {
        messages_.Information("Please enter a valid recipient E-Mail address");
        pages_->setCurrentWidget(mailPage_);
        to_->setFocus();
        return;
    }
    // A failed send leaves the dialog open, and without this the next try would attach the files a
    // second time.
    email_->Attachments.clear();
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked() && !files_[i].empty())
            email_->AddAttachment(files_[i]);
    // Runs after the checked files are in the list and before the transport sends, so a derived
    // dialog can see what was chosen and add to it.
    BeforeSendEmail(email_->Attachments);
    TEmailFields fields{to_->text().toStdString(), cc_->text().toStdString(),
                        bcc_->text().toStdString(), subject_->text().toStdString(),
                        body_->toPlainText().toStdString()};
    if (!email_->SendEmail(fields))
        return; // the transport has said why; the user may change the account or addresses
    messages_.Information(email_->SentText());
    accept();
}

// Saves each preview tab's file in tab order. Cancelling or failing on one file moves on to the
// next, and the dialog stays open afterwards.
void TfrmBaseEmail::ExportFiles() {
    if (previewTabs_->count() == 0) {
        messages_.Information("Please select an export first.");
        return;
    }
    for (int t = 0; t < previewTabs_->count(); ++t) {
        const int tag = previewTabs_->tabData(t).toInt();
        const std::string& source = files_[static_cast<std::size_t>(tag)];
        const QString proposed =
            Q(ExportFileName(previewTabs_->tabText(t).toStdString())) + QStringLiteral(".pdf");
        std::optional<QString> chosen;
        // A chooser supplied through the seams replaces the file dialog; an empty optional from it
        // skips this file.
        if (seams_.chooseExportFile) {
            chosen = seams_.chooseExportFile(proposed);
        } else {
            QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save PDF File As"),
                                                        QDir::home().filePath(proposed),
                                                        QStringLiteral("PDF Files (*.pdf)"));
            if (!name.isEmpty()) {
                // A typed name "report" becomes "report.pdf", while "report.pdf" already has a
                // suffix and is kept.
                if (QFileInfo(name).suffix().isEmpty())
                    name += QStringLiteral(".pdf");
                chosen = name;
            }
        }
        if (!chosen)
            continue;
        const std::string target = chosen->toStdString();
        if (!base::CopyFileStream(source, target)) {
            messages_.Error("An error occurred exporting " + target);
            continue;
        }
        // Asked once at most, after the last tab's copy has succeeded: with three tabs t is 2, and
        // 2 + 1 equals the count.
        if (t + 1 == previewTabs_->count() &&
            messages_.Confirm("Export complete.\r\rWould you like to open file location in "
                              "Windows Explorer?",
                              platform::mrNo)) {
            if (seams_.showFileLocation)
                seams_.showFileLocation(*chosen);
            else
                platform::OpenWithDesktop(QFileInfo(*chosen).absolutePath().toStdString());
        }
    }
}

// ---------------------------------------------------------------- Request A New Job

void TfrmEmailRequestNewJob::Prepare() {
    // The base set-up comes first because it fills the tabs and caption that are hidden next. The
    // address, subject and message fields exist only with a transport, so this dialog cannot be
    // used in export mode.
    TfrmBaseEmail::Prepare();
    HideAttachmentParts();
    ToEdit()->setText(Q(DataManager));
    ToEdit()->setReadOnly(true);
    SubjectEdit()->setText(QStringLiteral("Request A New Job"));
    SubjectEdit()->setReadOnly(true);
    MessageEdit()->setPlainText(QStringLiteral("Job Title:\n\n\nJob Description:\n"));
    // The user types the title first: the cursor stands after "Job Title:".
    QTextCursor cursor = MessageEdit()->textCursor();
    cursor.movePosition(QTextCursor::Start);
    // A text block ends at the line break, so the cursor lands at position 10, just behind the
    // colon.
    cursor.movePosition(QTextCursor::EndOfBlock);
    // textCursor() returned a copy; moving it has no effect on the field until it is set back.
    MessageEdit()->setTextCursor(cursor);
    MessageEdit()->setFocus();
}

// ---------------------------------------------------------------- installation information

TfrmInstallationInfo::TfrmInstallationInfo(std::vector<std::string> files,
                                           std::vector<std::string> logFiles,
                                           std::unique_ptr<TEmailBaseObject> email,
                                           platform::TMessages& messages, const TEmailSeams& seams,
                                           QWidget* parent)
    : TfrmBaseEmail(kEmailInstallationInfo, std::move(files), std::move(email), messages, seams,
                    parent),
      logFiles_(std::move(logFiles)) {}

void TfrmInstallationInfo::Prepare() {
    TfrmBaseEmail::Prepare();
    ToEdit()->setText(QString::fromLatin1(kSupportAddress));
}

void TfrmInstallationInfo::BeforeSendEmail(std::vector<std::string>& attachments) {
    // The logs only accompany a chosen attachment; with no box checked nothing is added.
    if (attachments.empty())
        return;
    attachments.insert(attachments.end(), logFiles_.begin(), logFiles_.end());
}

void TfrmInstallationInfo::AdjustAttachmentSize(std::uint64_t& size) {
    // Counts the logs while box 0 is checked. A 1000-byte report with logs of 200 and 300 bytes
    // shows as 1500 bytes in total.
    if (AttachmentCheckBox(0) && AttachmentCheckBox(0)->isChecked())
        for (const auto& f : logFiles_)
            size += SizeOf(f);
}

} // namespace movra::mail::ui
