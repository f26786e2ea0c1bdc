#pragma once
// The chooser of the description folder (the folder of user-modified descriptions): the
// chosen folder's name in an edit field, the list of mounted volumes (where a Windows system
// would list its drives), a folder tree and the list of the files in the chosen folder.
// OK checks the folder in the edit field; a folder that does not exist gives the error box
// "Directory not found." with a beep and keeps the box open.
//
// Folder names are the path's own bytes (UTF-8 here), as the shared position data keeps them.

#include "poslib/TPosSharedData.h"

#include <QDialog>
#include <optional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QListView;
class QTreeView;

namespace movra::poslib::ui {

inline constexpr const char* kDesFolderCaption =
    "Enter Directory In Which To Load And Save Position Descriptions";

class TDesFolderDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDesFolderDialog(const std::string& startFolder, QWidget* parent = nullptr);

    // The confirmed folder as shown, without a trailing "/" (the root stays "/").
    std::string Folder() const;

    // OK: closes only when the folder in the edit field exists.
    void accept() override;

private:
    void ShowFolder(const QString& path);

    QLineEdit* edit_ = nullptr;
    QComboBox* volumes_ = nullptr;
    QTreeView* tree_ = nullptr;
    QListView* files_ = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
};

// Shows the chooser starting at `startFolder`; when that folder does not exist the
// information box "The directory <folder> does not exist." comes first. The confirmed folder,
// or nullopt when the user cancels.
std::optional<std::string> ChooseDesFolder(const std::string& startFolder,
                                           QWidget* parent = nullptr);

// The chooser over the description folder of `shared`: a confirmed folder becomes the
// description folder (with a trailing "/") and is written to the value "DesDirectory" of the
// program's settings key. Raises EMyException "Error reading system registry." when the key
// cannot be opened.
void SetMovraDesFolder(TPosSharedData& shared, QWidget* parent = nullptr);

} // namespace movra::poslib::ui
