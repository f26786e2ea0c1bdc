#pragma once
// The "Personalize Report" dialog: the personal details printed on the reports, eleven edits
// in the record's order (60 characters each, Phone and Fax through the phone mask), Enter
// moving to the next field, and OK, Cancel, "&Load", "&Save", "&Default" and "Clear &All".
// The rules are TPersonalizeModel's; boxes go through the TMessages given.
//
// OK stores the record in `record` and the current personal file in `currentFile`; when a
// field changed it asks whether to save to a file first. Cancel leaves the record as it was;
// a file written meanwhile is the current personal file all the same.

#include "platform/TMessages.h"
#include "views/base/TPersonalizeModel.h"

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace movra::views::base::ui {

struct TPersonalizeSeams {
    // The file "&Load" reads and the file "&Save" writes; nullopt when the user cancelled.
    // Empty: the file dialogs ("Personalized Report File (*.prf)").
    std::function<std::optional<std::filesystem::path>()> chooseLoadFile, chooseSaveFile;
    // The folder "&Default" reads "TOLVANE.PRF" from. Empty: the program folder.
    std::filesystem::path defaultFolder;
};

class TPersonalizeDialog : public QDialog {
    Q_OBJECT
public:
    // `record`, `currentFile` and `messages` must outlive the dialog.
    TPersonalizeDialog(TPersonalDetails& record, std::string& currentFile,
                       platform::TMessages& messages, TPersonalizeSeams seams = {},
                       QWidget* parent = nullptr);

    QLineEdit* Field(std::size_t i) const { return edits_[i]; }

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadEdits();
    void ShowModel();
    void Load();
    void LoadDefault();
    // Runs "&Save": false when nothing was written.
    bool Save();

    TPersonalDetails& record_;
    std::string& currentFile_;
    platform::TMessages& messages_;
    TPersonalizeSeams seams_;
    TPersonalizeModel model_;
    std::array<QLineEdit*, kPersonalFieldCount> edits_{};
};

} // namespace movra::views::base::ui
