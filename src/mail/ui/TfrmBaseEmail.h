#pragma once
// The e-mail dialog and, in export mode, the export dialog ("Export to PDF"): the attachments
// tied to their check boxes, a preview tab per checked attachment, the size caption, the
// maker's address boxes, and the message fields of the transport (SMTP with its "From:" list,
// or the desktop mail program). Request A New Job and the installation information derive
// from it.

#include "mail/MailRules.h"
#include "mail/ui/ShowEmailDialog.h"

#include <QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPdfDocument;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTabWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::mail::ui {

class TEmailBaseObject;
class TSMTPEmail;

class TfrmBaseEmail : public QDialog {
    Q_OBJECT
public:
    // `email` is the transport (null in export mode); `files` the attachment list, one name
    // per check box of `kind` (empty: not made).
    TfrmBaseEmail(const TEmailDialogKind& kind, std::vector<std::string> files,
                  std::unique_ptr<TEmailBaseObject> email, platform::TMessages& messages,
                  const TEmailSeams& seams, QWidget* parent = nullptr);
    ~TfrmBaseEmail() override;

    // The set-up that follows creation: remembered choices, previews, caption, addresses.
    virtual void Prepare();

    bool ExportMode() const { return !email_; }
    TEmailBaseObject* Email() const { return email_.get(); }
    const std::vector<std::string>& Attachments() const { return files_; }

    QCheckBox* AttachmentCheckBox(int tag) const;
    QGroupBox* AttachmentGroup() const { return group_; }
    QTabBar* PreviewTabs() const { return previewTabs_; }
    // Null when the PDF module could not be opened.
    QPdfDocument* PreviewDocument() const { return pdf_; }
    QTabWidget* Pages() const { return pages_; }
    QComboBox* FromList() const { return from_; }
    QLineEdit* ToEdit() const { return to_; }
    QLineEdit* CcEdit() const { return cc_; }
    QLineEdit* BccEdit() const { return bcc_; }
    QLineEdit* SubjectEdit() const { return subject_; }
    QPlainTextEdit* MessageEdit() const { return body_; }
    QCheckBox* DataManagerBox() const { return dataManager_; }
    QCheckBox* ProgrammingManagerBox() const { return programmingManager_; }
    QPushButton* MainButton() const { return send_; }
    QLabel* TransportNote() const { return note_; }

    // "&Send E-Mail", or "Export" in export mode.
    void SendClicked();
    // Stores the check boxes' states as the kind's remembered choices.
    void StoreCheckBoxChecks();
    // The preview tab of a check box added (and selected) or removed.
    void AddOrRemovePDFPreviewTab(int tag);
    // The file of the selected preview tab; empty with none.
    std::string SelectedPreviewFile() const;

    std::string DataManager = kDataManagerAddress;
    std::string ProgrammingManager = kProgrammingManagerAddress;

protected:
    // Shows the selected tab's file.
    virtual void LoadPDFFile();
    // Runs before the transport sends, with the files to attach.
    virtual void BeforeSendEmail(std::vector<std::string>& /*attachments*/) {}
    // Adds to the size of the checked attachments.
    virtual void AdjustAttachmentSize(std::uint64_t& /*size*/) {}
    void UpdateAttachmentCaption();
    void HideAttachmentParts();

    const TEmailDialogKind& kind_;
    platform::TMessages& messages_;
    const TEmailSeams& seams_;

private:
    void Build();
    void BuildMailPage();
    void ExportFiles();
    void SendMail();
    void ManagerClicked(bool checked, const std::string& address);
    void FillFromList();

    std::vector<std::string> files_;
    std::unique_ptr<TEmailBaseObject> email_;
    std::vector<QCheckBox*> boxes_;
    QGroupBox* group_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QWidget* mailPage_ = nullptr;
    QWidget* previewPage_ = nullptr;
    QTabBar* previewTabs_ = nullptr;
    QPdfDocument* pdf_ = nullptr;
    QWidget* view_ = nullptr; // the page viewer
    QComboBox* from_ = nullptr;
    QPushButton* fromButton_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* cc_ = nullptr;
    QLineEdit* bcc_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    QCheckBox* dataManager_ = nullptr;
    QCheckBox* programmingManager_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* note_ = nullptr;
};

// Help > "Request A New Job": To the data manager and the subject, both read-only; no
// attachments and no preview.
class TfrmEmailRequestNewJob : public TfrmBaseEmail {
    Q_OBJECT
public:
    using TfrmBaseEmail::TfrmBaseEmail;
    void Prepare() override;
};

// The installation information's e-mail: its log files are attached with the report.
class TfrmInstallationInfo : public TfrmBaseEmail {
    Q_OBJECT
public:
    TfrmInstallationInfo(std::vector<std::string> files, std::vector<std::string> logFiles,
                         std::unique_ptr<TEmailBaseObject> email, platform::TMessages& messages,
                         const TEmailSeams& seams, QWidget* parent = nullptr);
    void Prepare() override;

protected:
    void BeforeSendEmail(std::vector<std::string>& attachments) override;
    void AdjustAttachmentSize(std::uint64_t& size) override;

private:
    std::vector<std::string> logFiles_;
};

// The e-mail of the installation information: the report `reportPdf` (absolute) and the log
// files. As ShowEmailDialog; the report and FileRegLog are deleted afterwards, the setup logs
// stay.
bool ShowInstallationInfoEmail(const std::string& reportPdf,
                               const std::vector<std::string>& logFiles,
                               const std::string& applicationTitle, QWidget* parent,
                               platform::TMessages& messages);

} // namespace movra::mail::ui
