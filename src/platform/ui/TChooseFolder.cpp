/*
 * Lets the user pick a folder that holds the required files, by browsing a tree, typing a path or
 * searching a drive. The name field is the one source of the answer: tree, drive box and search
 * hits write to it, and the file list and accept() read it back through Folder(). A search runs in
 * small steps from a timer on the window's own thread: tick_ tells whether it is running, search_
 * holds its position and found_ what it has yielded. UpdateButtons() has to be called after these
 * change.
 */
#include "platform/ui/TChooseFolder.h"

#include "platform/ui/TBrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace movra::platform::ui {

namespace {

// Folders examined per step of the search: short enough that the window answers at once.
constexpr std::size_t kSearchStep = 40;

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The length test keeps the root: "/home/ann//" becomes "/home/ann", but "/" stays "/" instead of
// becoming an empty path.
QString Trimmed(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The places of the drive box: the mounted volumes that hold real files, then the home folder.
QStringList Drives() {
    QStringList out;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QByteArray type = volume.fileSystemType();
        if (type == "proc" || type == "sysfs" || type == "devtmpfs" || type == "cgroup2" ||
            type == "devpts" || type == "squashfs" || type == "overlay")
            continue;
        // The path test catches what the type test lets through, such as a tmpfs mounted on
        // /dev/shm.
        if (volume.rootPath() != QStringLiteral("/") &&
            (volume.rootPath().startsWith(QStringLiteral("/proc")) ||
             volume.rootPath().startsWith(QStringLiteral("/sys")) ||
             volume.rootPath().startsWith(QStringLiteral("/dev")) ||
             volume.rootPath().startsWith(QStringLiteral("/run/user")) ||
             volume.rootPath().startsWith(QStringLiteral("/run/lock"))))
            continue;
        out << volume.rootPath();
    }
    // The root can be missing here, for example when it is an overlay and the type test dropped
    // it; it is put back in front so that every absolute path lies below some entry.
    if (!out.contains(QStringLiteral("/")))
        out.prepend(QStringLiteral("/"));
    if (const QString home = QDir::homePath(); !home.isEmpty() && !out.contains(home))
        out << home;
    return out;
}

} // namespace

TChooseFolderDialog::TChooseFolderDialog(TChooseFolderRequest request, TMessages& messages,
                                         std::function<bool(const QString&)> openAddress,
                                         QWidget* parent)
    : QDialog(parent), request_(std::move(request)), messages_(messages),
      openAddress_(std::move(openAddress)) {
    setWindowTitle(Q(request_.caption));
    auto* layout = new QVBoxLayout(this);

    std::vector<std::string> productFiles = request_.names;
    if (!request_.downloadFor.empty())
        productFiles.push_back(request_.downloadFor);
    const TDownloadLine download = DownloadLine(request_.downloadAddress, productFiles);
    if (!download.text.empty()) {
        // The label shows rich text, so both parts are escaped. They go in through one arg() call,
        // which replaces both markers at once: a "%2" inside the address stays as it is.
        auto* link = new QLabel(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(Q(download.address).toHtmlEscaped(), Q(download.text).toHtmlEscaped()));
        link->setObjectName(QStringLiteral("DownloadLink"));
        connect(link, &QLabel::linkActivated, this, [this](const QString& address) {
            if (openAddress_)
                openAddress_(address);
            else
                OpenInBrowser(address);
            // Calls the base class on purpose: this class's reject() would only stop a running
            // search and leave the window open.
            QDialog::reject();
        });
        layout->addWidget(link);
    }

    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Directory &Name:"));
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("NameEdit"));
    nameLabel->setBuddy(name_);
    grid->addWidget(nameLabel, 0, 0, 1, 2);
    grid->addWidget(name_, 1, 0, 1, 2);

    model_ = new QFileSystemModel(this);
    // The tree shows folders only; the files of the chosen folder have their own list, filled by
    // UpdateFiles().
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot |
                      ((request_.fileAttributes & kShowHidden) ? QDir::Hidden : QDir::Filters{}));
    tree_ = new QTreeView;
    tree_->setObjectName(QStringLiteral("FolderTree"));
    tree_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c)
        tree_->hideColumn(c);
    tree_->header()->hide();
    grid->addWidget(tree_, 2, 0);

    auto* filesBox = new QVBoxLayout;
    filesBox->addWidget(new QLabel(Q("Files: (" + request_.mask + ")")));
    files_ = new QListWidget;
    files_->setObjectName(QStringLiteral("FileList"));
    files_->setSelectionMode(QAbstractItemView::NoSelection);
    filesBox->addWidget(files_);
    grid->addLayout(filesBox, 2, 1);

    drives_ = new QComboBox;
    drives_->setObjectName(QStringLiteral("DriveBox"));
    // Drives named by the request replace the mounted volumes entirely; they are not added to
    // them.
    if (request_.drives.empty()) {
        drives_->addItems(Drives());
    } else {
        for (const auto& d : request_.drives)
            drives_->addItem(Q(d));
    }
    auto* driveLabel = new QLabel(QStringLiteral("Dri&ves:"));
    driveLabel->setBuddy(drives_);
    grid->addWidget(driveLabel, 3, 0);
    grid->addWidget(drives_, 4, 0);
    layout->addLayout(grid, 1);

    std::string required;
    for (const auto& n : request_.names)
        required += (required.empty() ? "" : ", ") + n;
    auto* requiredLabel = new QLabel(Q("Required Files: " + required));
    requiredLabel->setObjectName(QStringLiteral("RequiredFiles"));
    requiredLabel->setWordWrap(true);
    requiredLabel->setVisible(!request_.names.empty());
    layout->addWidget(requiredLabel);

    busy_ = new QProgressBar;
    busy_->setObjectName(QStringLiteral("SearchAnimation"));
    // An empty range turns the bar into a busy indicator, as the number of folders to search is
    // not known beforehand.
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(12);
    busy_->hide();
    searchingIn_ = new QLabel;
    searchingIn_->setObjectName(QStringLiteral("SearchingIn"));
    layout->addWidget(busy_);
    layout->addWidget(searchingIn_);

    auto* buttons = new QHBoxLayout;
    searchAll_ = new QPushButton(QStringLiteral("Search Entire Drive"));
    searchAll_->setObjectName(QStringLiteral("SearchDriveButton"));
    searchNext_ = new QPushButton(QStringLiteral("Search Next"));
    searchNext_->setObjectName(QStringLiteral("SearchNextButton"));
    abort_ = new QPushButton(QStringLiteral("Abort Search"));
    abort_->setObjectName(QStringLiteral("AbortSearchButton"));
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (auto* b : {searchAll_, searchNext_, abort_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    tick_ = new QTimer(this);
    // An interval of 0 fires again as soon as the event loop has dealt with what is waiting, so
    // clicks such as Abort Search get through between two steps.
    tick_->setInterval(0);
    connect(tick_, &QTimer::timeout, this, [this] { SearchTick(); });
    connect(searchAll_, &QPushButton::clicked, this, [this] { Search(false); });
    connect(searchNext_, &QPushButton::clicked, this, [this] { Search(true); });
    connect(abort_, &QPushButton::clicked, this, [this] { StopSearch(); });
    // Both slots are virtual, so the buttons reach the accept() and reject() defined below, with
    // their checks for a running search.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(name_, &QLineEdit::editingFinished, this, [this] { NameEdited(); });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                name_->setText(model_->filePath(current));
                UpdateFiles();
            });
    connect(drives_, &QComboBox::activated, this,
            [this](int i) { ShowDrive(drives_->itemText(i)); });
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this] { MoveTree(); });

    QString start = Q(request_.startFolder);
    // A start folder that is missing is reported once and then treated like an empty one: the
    // current directory takes its place.
    if (!start.isEmpty() && !QFileInfo(start).isDir()) {
        messages_.Information("The folder " + request_.startFolder + " does not exist.");
        start.clear();
    }
    if (start.isEmpty())
        start = QDir::currentPath();
    // The drive box shows the volume the start folder lies on.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < drives_->count(); ++i) {
        const QString root = Trimmed(drives_->itemText(i));
        // The longest root wins: for "/home/ann" both "/" (length 1) and "/home" (length 5) match,
        // and "/home" is taken. The added slash keeps "/home" from matching "/homework".
        const bool below = root == QStringLiteral("/") || start == root ||
                           start.startsWith(root + QLatin1Char('/'));
        if (below && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // Setting the index in code does not emit activated, so ShowDrive() does not run and the start
    // folder is not replaced by the drive's root.
    if (best >= 0)
        drives_->setCurrentIndex(best);
    model_->setRootPath(QStringLiteral("/"));
    tree_->setRootIndex(model_->index(drives_->currentText()));
    ShowFolder(start);
    resize(640, 480);
}

TChooseFolderDialog::~TChooseFolderDialog() {
    // The name field loses the focus while the window goes: nothing may answer it then.
    name_->disconnect(this);
    tick_->stop();
}

std::string TChooseFolderDialog::Folder() const {
    return Trimmed(name_->text().trimmed()).toStdString();
}

// Both parts are needed: after a find the timer stands still while search_ is kept, so that Search
// Next can go on from there.
bool TChooseFolderDialog::Searching() const {
    return search_ && tick_->isActive();
}

// Returns false and changes nothing when the path is no folder. The name is set before
// UpdateFiles(), which reads it back through Folder(); setText() does not emit editingFinished, so
// NameEdited() is not entered again.
bool TChooseFolderDialog::ShowFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    const QString path = Trimmed(info.absoluteFilePath());
    // The model reads folders in the background: the tree moves there now if it can, and
    // again as the folders on the way are read.
    pendingTree_ = path;
    MoveTree();
    name_->setText(path);
    UpdateFiles();
    return true;
}

void TChooseFolderDialog::MoveTree() {
    if (pendingTree_.isEmpty())
        return;
    const QModelIndex index = model_->index(pendingTree_);
    if (!index.isValid())
        return;
    // Without the blocker this move would run the currentChanged handler, which writes the tree's
    // folder into the name field and lists the files again.
    const QSignalBlocker quiet(tree_->selectionModel());
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Until the tree has reached exactly the wanted path it stays pending, and the next
    // directoryLoaded tries again.
    if (model_->filePath(index) == pendingTree_)
        pendingTree_.clear();
}

void TChooseFolderDialog::ShowDrive(const QString& drive) {
    tree_->setRootIndex(model_->index(drive));
    ShowFolder(drive);
}

void TChooseFolderDialog::UpdateFiles() {
    files_->clear();
    for (const auto& f : ListShownFiles(Folder(), request_.mask, request_.fileAttributes))
        files_->addItem(Q(f));
    UpdateButtons();
}

void TChooseFolderDialog::UpdateButtons() {
    const bool searching = Searching();
    abort_->setEnabled(searching);
    searchAll_->setEnabled(!searching);
    searchNext_->setEnabled(!searching && !found_.empty());
    drives_->setEnabled(!searching);
    // This is a looser test than the one in accept(): after any find OK stays enabled even if the
    // user moves to another folder, and accept() then decides on the folder named.
    ok_->setEnabled(!searching && (!found_.empty() || FolderHolds(Folder(), request_.names)));
}

void TChooseFolderDialog::NameEdited() {
    const QString text = name_->text().trimmed();
    // The field also reports the end of editing when it loses the focus, so an empty text is
    // passed over without an error, and a running search is not disturbed.
    if (text.isEmpty() || Searching())
        return;
    if (!ShowFolder(text)) {
        messages_.Beep();
        TMessageRequest box;
        box.kind = TMsgDlgType::mtError;
        box.text = "Directory not found.";
        messages_.Show(box);
    }
}

void TChooseFolderDialog::Search(bool next) {
    // Search Next resumes the kept search behind its last find. Once a search has ended or was
    // aborted, search_ is empty and either button starts afresh, forgetting the earlier finds.
    if (!next || !search_) {
        found_.clear();
        // The callback reads found_ at each call, not a copy from the start, so folders found in
        // the meantime are passed over too. It holds this, which is sound because the dialog owns
        // the search.
        auto accept = [this](const std::string& folder) {
            std::string refusal;
            return FolderAccepted(folder, found_, request_.allFiles, request_.names,
                                  request_.accept, refusal);
        };
        search_ =
            std::make_unique<TFolderSearch>(drives_->currentText().toStdString(), request_.mask,
                                            request_.fileAttributes, request_.names, accept);
    }
    // Only chooses the wording should this run find nothing; it has no effect on the search
    // itself.
    nextSearch_ = next;
    busy_->show();
    tick_->start();
    UpdateButtons();
}

void TChooseFolderDialog::SearchTick() {
    if (!search_)
        return;
    const auto step = search_->Step(kSearchStep);
    searchingIn_->setText(
        QStringLiteral("%1 folders searched")
            .arg(QLocale().toString(static_cast<qulonglong>(search_->FoldersExamined()))));
    if (step == TFolderSearch::TStep::Running)
        return;
    // The timer stops before anything is shown: the button states below depend on Searching()
    // being false, and no further step may run while a message is open.
    tick_->stop();
    busy_->hide();
    if (step == TFolderSearch::TStep::Found) {
        // Recorded before the buttons are updated, since a non-empty found_ is what enables OK and
        // Search Next. ShowFolder() updates them only if the folder still exists, hence the call
        // of its own after it.
        found_.push_back(search_->Found());
        ShowFolder(Q(search_->Found()));
        UpdateButtons();
        messages_.Information("A valid folder has been found.");
        return;
    }
    // The drive is exhausted, so the search is dropped; found_ stays, and its folders can still be
    // chosen.
    search_.reset();
    UpdateButtons();
    messages_.Information(nextSearch_ ? "No other folders on this drive contain the proper files."
                                      : "A folder containing the proper files cannot be found "
                                        "on this drive.");
}

// Ends the search for good rather than pausing it. Earlier finds remain in found_, so OK and
// Search Next can still be enabled afterwards.
void TChooseFolderDialog::StopSearch() {
    tick_->stop();
    busy_->hide();
    search_.reset();
    searchingIn_->clear();
    UpdateButtons();
}

void TChooseFolderDialog::accept() {
    if (Searching())
        return;
    const std::string folder = Folder();
    std::string refusal;
    // The folders of this search stay acceptable as the answer: only the search skips them.
    if (folder.empty() ||
        !FolderAccepted(folder, {}, request_.allFiles, request_.names, request_.accept, refusal)) {
        // An empty folder name skips FolderAccepted() and leaves the refusal empty, so the general
        // text stands in; the window stays open for another choice.
        messages_.Information(refusal.empty() ? kNoProperFilesText : refusal);
        return;
    }
    QDialog::accept();
}

// While a search runs, the first Cancel or Escape only stops it; the next one closes the window.
void TChooseFolderDialog::reject() {
    if (Searching()) {
        StopSearch();
        return;
    }
    QDialog::reject();
}

TModalResult ChooseFolder(const TChooseFolderRequest& request, std::string& folder,
                          TMessages& messages, QWidget* parent) {
    // The empty function makes the download link use OpenInBrowser(). The caller's folder is
    // written only after OK, so on cancel it keeps its old value.
    TChooseFolderDialog dialog(request, messages, {}, parent);
    if (dialog.exec() != QDialog::Accepted)
        return mrCancel;
    folder = dialog.Folder();
    return mrOk;
}

} // namespace movra::platform::ui
