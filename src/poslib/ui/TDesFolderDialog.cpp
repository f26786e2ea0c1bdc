/*
 * Lets the user pick a folder and stores the choice for the position library. The edit field holds
 * the answer: moving in the tree writes to it, and Folder reads it back. A volume or the start
 * folder goes through ShowFolder, which moves the tree and lets the tree's change signal fill the
 * edit field and the file list. ChooseDesFolder wraps the modal run, and SetMovraDesFolder puts
 * its result in the shared block and then in the registry.
 */
#include "poslib/ui/TDesFolderDialog.h"

#include "base/MyExceptions.h"
#include "base/TSettingsLists.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

namespace movra::poslib::ui {

namespace {

// The shared position data keeps the folder with its trailing separator in 255 bytes.
constexpr std::size_t kFolderMax = 254;

QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Stops at one character so that the root survives: "/data/x//" becomes "/data/x", while "/" stays
// "/".
std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// The error_code form reports a path that cannot be examined as false instead of throwing.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

} // namespace

TDesFolderDialog::TDesFolderDialog(const std::string& startFolder, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DesFolderDialog"));
    setWindowTitle(QString::fromUtf8(kDesFolderCaption));

    edit_ = new QLineEdit(FromPath(startFolder));
    edit_->setObjectName(QStringLiteral("FolderEdit"));

    // The mounted volumes stand where a Windows system lists its drives.
    volumes_ = new QComboBox;
    volumes_->setObjectName(QStringLiteral("VolumeList"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            volumes_->addItem(volume.rootPath());

    folderModel_ = new QFileSystemModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folderModel_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("FolderTree"));
    tree_->setModel(folderModel_);
    // Column 0 holds the folder names; the model's other columns are hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();

    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files | QDir::Hidden);
    files_ = new QListView;
    files_->setObjectName(QStringLiteral("FileList"));
    files_->setModel(fileModel_);
    files_->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    auto* panes = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(tree_, 1);
    left->addWidget(volumes_);
    panes->addLayout(left, 1);
    panes->addWidget(files_, 1);
    layout->addLayout(panes, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);

    // The connection has to follow setModel, which gives the tree a new selection model, and
    // precede the first ShowFolder below, which relies on this handler to fill the file list.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    const QString path = folderModel_->filePath(current);
                    edit_->setText(path);
                    ShowFolder(path);
                }
            });
    // The activated signal comes only from the user, and also when the volume already shown is
    // picked again, so that leads back to its root.
    connect(volumes_, &QComboBox::activated, this,
            [this](int row) { ShowFolder(volumes_->itemText(row)); });

    if (IsFolder(startFolder))
        ShowFolder(FromPath(startFolder));
}

// Moving the tree runs the currentChanged handler, which calls this method again with the same
// folder. That inner call finds the tree already there and falls through to the file list, which
// ends the recursion. A path without a valid index also goes straight to the file list.
void TDesFolderDialog::ShowFolder(const QString& path) {
    const QModelIndex index = folderModel_->index(path);
    if (index.isValid() && tree_->currentIndex() != index) {
        tree_->setCurrentIndex(index); // updates the edit field and comes back here
        tree_->scrollTo(index);
        return;
    }
    // An index belongs to its own model, so the root index is taken from fileModel_ and not from
    // the folder tree's index.
    files_->setRootIndex(fileModel_->setRootPath(path));
}

std::string TDesFolderDialog::Folder() const {
    return WithoutTrailingSeparator(ToPath(edit_->text()));
}

void TDesFolderDialog::accept() {
    const std::string folder = Folder();
    // Text typed into the edit field does not move the tree, so this is where a typed path is
    // first checked.
    if (!IsFolder(folder)) {
        platform::Messages().Beep();
        platform::Messages().Error("Directory not found.");
        return;
    }
    // The length is counted in bytes without the separator: 254 bytes plus the "/" added later
    // fill the 255 of the shared field.
    if (folder.size() > kFolderMax) {
        platform::Messages().Beep();
        platform::Messages().Error("Directory name too long.");
        return;
    }
    QDialog::accept();
}

std::optional<std::string> ChooseDesFolder(const std::string& startFolder, QWidget* parent) {
    if (!IsFolder(startFolder))
        platform::Messages().Information("The directory " + startFolder + " does not exist.");
    TDesFolderDialog dialog(startFolder, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Folder();
}

void SetMovraDesFolder(TPosSharedData& shared, QWidget* parent) {
    const auto folder = ChooseDesFolder(WithoutTrailingSeparator(shared.desFolder.Get()), parent);
    if (!folder)
        return;
    // accept lets no empty folder through, so back() has a character to read. The root already
    // ends in "/" and is not doubled.
    shared.desFolder.Set(folder->back() == '/' ? *folder : *folder + "/");
    platform::TRegistry registry;
    // The shared block has its new folder before the key is opened, so it keeps that folder even
    // when one of the exceptions below is raised. The registry value is written without the
    // trailing separator.
    if (!registry.OpenKey(base::kSettingsKey, true))
        throw base::EMyException("Error reading system registry.");
    try {
        registry.WriteString("DesDirectory", *folder);
    } catch (const platform::ERegistryError&) {
        throw base::EMyException("Error reading system registry.");
    }
}

} // namespace movra::poslib::ui
