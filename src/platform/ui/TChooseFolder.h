#pragma once
// The folder chooser: drive box (the mounted volumes and the home folder), folder tree, the
// file list of the shown folder filtered by the mask, "Directory &Name:", the required files,
// the drive search ("Search Entire Drive", "Search Next", "Abort Search"), OK and Cancel, and a
// download line at the top when a download address is given. Its rules are in
// platform/FolderChooser.h; the search runs in short steps between the window's events, so
// the window stays alive and "Abort Search" (or Cancel) stops it.

#include "platform/FolderChooser.h"
#include "platform/TMessages.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;

namespace movra::platform::ui {

struct TChooseFolderRequest {
    std::string caption;
    std::string startFolder;     // empty or missing: the current folder
    std::string downloadAddress; // empty: no download line
    unsigned fileAttributes = 0; // kShowHidden, kShowFolders
    TFolderAccept accept;        // optional
    bool allFiles = false;       // every name must be in the folder
    std::string mask = "*";
    std::vector<std::string> names; // the required files, up to 11
    // A file of the product the download line offers, when the required files do not name it
    // (a folder of the suite library is told by its data, its program "tolvane" is optional).
    std::string downloadFor;
    // The places of the drive box; empty: the mounted volumes and the home folder.
    std::vector<std::string> drives;
};

class TChooseFolderDialog : public QDialog {
public:
    // Boxes go to `messages`, which must outlive the dialog; a download link opens through
    // `openAddress` (empty: the desktop's browser).
    TChooseFolderDialog(TChooseFolderRequest request, TMessages& messages,
                        std::function<bool(const QString&)> openAddress = {},
                        QWidget* parent = nullptr);
    ~TChooseFolderDialog() override;

    // The folder in the name field, without a trailing '/'.
    std::string Folder() const;
    // Shows `folder` in the tree, the name field and the file list; false when it cannot be
    // reached.
    bool ShowFolder(const QString& folder);
    bool Searching() const;

    void accept() override;
    void reject() override;

private:
    void Search(bool next);
    void SearchTick();
    void StopSearch();
    void NameEdited();
    void UpdateFiles();
    void MoveTree();
    void ShowDrive(const QString& drive);
    void UpdateButtons();

    TChooseFolderRequest request_;
    TMessages& messages_;
    std::function<bool(const QString&)> openAddress_;
    QComboBox* drives_ = nullptr;
    QTreeView* tree_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QListWidget* files_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* searchAll_ = nullptr;
    QPushButton* searchNext_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* ok_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QLabel* searchingIn_ = nullptr;
    QTimer* tick_ = nullptr;
    std::unique_ptr<TFolderSearch> search_;
    std::vector<std::string> found_; // the folders the current search has found
    bool nextSearch_ = false;
    QString pendingTree_; // the folder the tree is still to move to
};

// The chooser as a modal dialog: mrOk with `folder` set to the chosen folder, or mrCancel.
TModalResult ChooseFolder(const TChooseFolderRequest& request, std::string& folder,
                          TMessages& messages, QWidget* parent = nullptr);

} // namespace movra::platform::ui
