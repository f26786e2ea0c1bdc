/*
 * Shows the position finder and passes the user's actions to a TEnterNewJob, which holds the
 * search text, the rows, the current row and the check states. Handlers change the job first and
 * then call Sync, or Rebuilt when rows or columns may differ, to copy its state back into the
 * widgets. The syncing_ flag keeps list signals raised by that copying from reaching the job
 * again. Previews load through a timer, and key presses pass through eventFilter to the job before
 * a widget handles them.
 */
#include "poslib/ui/TEnterNewJobDialog.h"

#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "platform/ui/TScreen.h"
#include "rtf/ui/TRtfDocument.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <optional>

namespace movra::poslib::ui {

namespace {

using platform::ui::ScaleToScreen;

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}
std::string To1252(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}

// Sizes in unscaled pixels; they go through ScaleToScreen where they are used.
constexpr int kDialogWidth = 645;
constexpr int kRowHeight = 15;
constexpr int kAltTitlesTop = 31;
const QColor kMaroon(128, 0, 0);

QString NotAvailable(const char* what) {
    return QString::fromUtf8(what) + QStringLiteral(" is not available in this version.");
}

// The key as the finder routes it; nullopt for keys it never looks at.
std::optional<TNewJobKey> RoutedKey(const QKeyEvent& e, char& character) {
    // Stays 0 for the navigation keys and Backspace; only TNewJobKey::Character fills it.
    character = 0;
    switch (e.key()) {
    case Qt::Key_Up:
        return TNewJobKey::Up;
    case Qt::Key_Down:
        return TNewJobKey::Down;
    case Qt::Key_PageUp:
        return TNewJobKey::PageUp;
    case Qt::Key_PageDown:
        return TNewJobKey::PageDown;
    case Qt::Key_Home:
        return TNewJobKey::Home;
    case Qt::Key_End:
        return TNewJobKey::End;
    case Qt::Key_Backspace:
        return TNewJobKey::Backspace;
    default:
        break;
    }
    // Combinations with Ctrl, Alt or Meta stay with the widget, so its own shortcuts keep working.
    // The keys in the switch have returned by now, so Ctrl+Home still counts as Home. Shift is not
    // tested, which lets capitals through.
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    const QString text = e.text();
    // Only a single ASCII character is routed; "é", for example, gives nullopt and is handled by
    // the focused widget itself. Control characters are below 0x80 as well, so Enter, whose text
    // is normally "\r", goes to the job as a character.
    if (text.size() == 1 && text[0].unicode() < 0x80) {
        character = static_cast<char>(text[0].unicode());
        return TNewJobKey::Character;
    }
    return std::nullopt;
}

} // namespace

// columns_ is a copy renewed only in Reset, so the column count cannot change under the view
// between resets. Rows and cell texts are asked from the job each time.
TNewJobTableModel::TNewJobTableModel(TEnterNewJob& job, QObject* parent)
    : QAbstractTableModel(parent), job_(job), columns_(job.Columns()) {
    // Only the weight is set; the view fills in family and size from its own font.
    bold_.setBold(true);
}

int TNewJobTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent must answer 0.
    return parent.isValid() ? 0 : job_.RowCount();
}

int TNewJobTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TNewJobTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(columns_.size()))
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return From1252(job_.Cell(row, columns_[static_cast<std::size_t>(index.column())]));
    case Qt::FontRole:
        return job_.Bold(row) ? QVariant(bold_) : QVariant();
    case Qt::ForegroundRole:
        return job_.Maroon(row) ? QVariant(kMaroon) : QVariant();
    default:
        return {};
    }
}

QVariant TNewJobTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(columns_.size()))
        return {};
    return From1252(TEnterNewJob::Header(columns_[static_cast<std::size_t>(section)]));
}

void TNewJobTableModel::Reset() {
    beginResetModel();
    // The columns are swapped between the begin and end calls, so that the view drops its old
    // indexes before it asks for the new layout.
    columns_ = job_.Columns();
    endResetModel();
}

// Tells the view to redraw the text colour of the old and the new current row. Either may be -1
// for none, and the old row may lie beyond a list that has become shorter; such rows are skipped,
// as is a table without columns.
void TNewJobTableModel::RowStylesChanged(int from, int to) {
    const int last = static_cast<int>(columns_.size()) - 1;
    for (int row : {from, to})
        if (row >= 0 && row < job_.RowCount() && last >= 0)
            emit dataChanged(index(row, 0), index(row, last), {Qt::ForegroundRole});
}

TEnterNewJobDialog::TEnterNewJobDialog(TEnterNewJob& job, TEnterNewJobOptions options,
                                       QWidget* parent)
    : QDialog(parent), job_(job), options_(std::move(options)) {
    setObjectName(QStringLiteral("EnterNewJobDialog"));
    setWindowTitle(QString::fromUtf8(kEnterNewJobCaption));

    // The top bar.
    auto* searchGroup = new QGroupBox(QStringLiteral("Search String"));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("SearchField"));
    search_->setMinimumWidth(ScaleToScreen(140));
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("CountLabel"));
    auto* searchLayout = new QVBoxLayout(searchGroup);
    searchLayout->addWidget(search_);
    searchLayout->addWidget(count_);
    useFilter_ = new QCheckBox(QStringLiteral("Use Filter"));
    useFilter_->setObjectName(QStringLiteral("UseFilter"));
    semantic_ = new QCheckBox(QStringLiteral("Semantic Search"));
    semantic_->setObjectName(QStringLiteral("SemanticCheck"));
    auto* checks = new QVBoxLayout;
    checks->addWidget(useFilter_);
    checks->addWidget(semantic_);
    filterButton_ = new QPushButton(QStringLiteral("Filter Options"));
    filterButton_->setObjectName(QStringLiteral("FilterOptions"));
    semanticButton_ = new QPushButton(QStringLiteral("Semantic Search"));
    semanticButton_->setObjectName(QStringLiteral("SemanticSearch"));
    hybridButton_ = new QPushButton(QStringLiteral("Hybrid Jobs"));
    hybridButton_->setObjectName(QStringLiteral("HybridJobs"));
    hybridButton_->setVisible(options_.showHybridJobs);
    auto* buttons = new QGridLayout;
    buttons->addWidget(filterButton_, 0, 0);
    buttons->addWidget(semanticButton_, 1, 0);
    buttons->addWidget(hybridButton_, 0, 1);
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* closeButtons = new QVBoxLayout;
    closeButtons->addWidget(ok_);
    closeButtons->addWidget(cancel);
    auto* top = new QHBoxLayout;
    top->addWidget(searchGroup, 1);
    top->addLayout(checks);
    top->addLayout(buttons);
    top->addLayout(closeButtons);

    // The list.
    listGroup_ = new QGroupBox(QStringLiteral("Select A Position"));
    list_ = new QTableView;
    list_->setObjectName(QStringLiteral("PositionList"));
    model_ = new TNewJobTableModel(job_, this);
    list_->setModel(model_);
    list_->setFont(QFont(QStringLiteral("Arial"), 8));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the scroll bar's value a row number. Sync, PlaceAltTitles and the
    // scroll handler all use it as the index of the first visible row.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list_->setWordWrap(false);
    list_->setTabKeyNavigation(false);
    // Black grid lines: the styles draw the grid in the palette's mid colour (a style sheet
    // would do it too, at a cost to every paint).
    QPalette gridPalette = list_->palette();
    gridPalette.setColor(QPalette::Mid, Qt::black);
    list_->setPalette(gridPalette);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The default section size cannot go below the minimum, and the style's own minimum could be
    // taller than these low rows.
    list_->verticalHeader()->setMinimumSectionSize(1);
    list_->verticalHeader()->setDefaultSectionSize(ScaleToScreen(kRowHeight));
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->horizontalHeader()->setFont(list_->font());
    list_->horizontalHeader()->setHighlightSections(false);
    (new QVBoxLayout(listGroup_))->addWidget(list_);
    // The box is a child of the viewport and in no layout, so its position is measured from the
    // first visible row and PlaceAltTitles has to set its geometry.
    altTitles_ = new QComboBox(list_->viewport());
    altTitles_->setObjectName(QStringLiteral("AltTitles"));
    altTitles_->hide();

    // The preview.
    previewGroup_ = new QGroupBox(QStringLiteral("Position Description"));
    preview_ = new QTextEdit;
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setReadOnly(true);
    showModified_ = new QCheckBox(QStringLiteral("Show Modified (if available)"));
    showModified_->setObjectName(QStringLiteral("ShowModified"));
    editButton_ = new QPushButton(QStringLiteral("Edit Description"));
    editButton_->setObjectName(QStringLiteral("EditDescription"));
    auto* previewBar = new QHBoxLayout;
    previewBar->addWidget(showModified_);
    previewBar->addStretch(1);
    previewBar->addWidget(editButton_);
    auto* previewLayout = new QVBoxLayout(previewGroup_);
    previewLayout->addWidget(preview_, 1);
    previewLayout->addLayout(previewBar);

    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->addWidget(listGroup_);
    splitter_->addWidget(previewGroup_);
    // Keeps the list from being dragged shut. Its height is stored on closing, and a stored 0
    // would be read back as "use the designed height".
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter_, 1);

    // Where it goes: 645 pixels wide, the work area's height, at the top, centred.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const int width = ScaleToScreen(kDialogWidth);
    resize(width, area.height());
    move(area.left() + (area.width() - width) / 2, area.top());
    const std::int32_t remembered =
        options_.filterEnv.shared ? options_.filterEnv.shared->listPanelHeight : 0;
    // With a work area 1000 high, a remembered 400 leaves 600 for the preview, and a remembered
    // 950 still asks for 100. Without a remembered height the split is 600 to 400.
    if (remembered > 0)
        splitter_->setSizes({remembered, std::max(area.height() - remembered, 100)});
    else
        splitter_->setSizes({area.height() * 3 / 5, area.height() * 2 / 5});

    // One shot per start: moving on before the delay ends restarts the timer, so quick movement
    // through the list loads only the position where it stops.
    previewTimer_.setSingleShot(true);
    connect(&previewTimer_, &QTimer::timeout, this, &TEnterNewJobDialog::ShowPreview);
    // textEdited is sent for the user's typing only, so the setText call in Sync does not start
    // another search.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) {
        job_.SetSearchText(To1252(text));
        Sync();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Sync sets the current row itself, and that change must not go back to the job as
                // a user's choice.
                if (syncing_ || !current.isValid())
                    return;
                job_.SelectRow(current.row());
                Sync();
            });
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (syncing_)
            return; // Sync scrolls to the model's top row
        job_.SetTopRow(value);
        shownTop_ = value;
        PlaceAltTitles();
    });
    connect(list_, &QTableView::doubleClicked, this, [this] {
        if (job_.OkEnabled())
            accept();
    });
    // clicked, unlike toggled, is not sent by setChecked, so Sync can set the check boxes without
    // running these handlers.
    connect(useFilter_, &QCheckBox::clicked, this, [this](bool on) {
        job_.SetUseFilter(on);
        Rebuilt();
        FocusSearch(false);
    });
    connect(semantic_, &QCheckBox::clicked, this, [this](bool on) {
        job_.SetSemantic(on);
        Rebuilt();
        FocusSearch(false);
    });
    connect(filterButton_, &QPushButton::clicked, this, &TEnterNewJobDialog::EditFilter);
    connect(semanticButton_, &QPushButton::clicked, this, [this] {
        job_.SetSemantic(false);
        Rebuilt();
        platform::Messages().Information(NotAvailable("Semantic Search").toStdString());
    });
    connect(hybridButton_, &QPushButton::clicked, this, [this] {
        // The hybrid editor is an optional callback. When it is set, the title it returns goes to
        // the job before the list is rebuilt.
        if (!options_.editHybrids) {
            platform::Messages().Information(NotAvailable("Hybrid Jobs").toStdString());
            return;
        }
        const std::string title = options_.editHybrids();
        job_.HybridsEdited(title);
        Rebuilt();
        FocusSearch(false);
    });
    connect(editButton_, &QPushButton::clicked, this,
            [this] { platform::Messages().Information(job_.EditDescriptionAnswer()); });
    // Shows the other version at once, without the delay used for row changes.
    connect(showModified_, &QCheckBox::clicked, this, [this](bool on) {
        job_.SetShowModified(on);
        ShowPreview();
    });
    // This signal also comes from changes made in code, which is why ShowPreview blocks it while
    // it refills the box.
    connect(altTitles_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { job_.SetAltTitleChoice(entry); });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), this);
    connect(copy, &QShortcut::activated, this, &TEnterNewJobDialog::CopyToClipboard);

    // The list and its viewport are both watched: key presses arrive at the list, while resizing
    // is seen at the viewport.
    for (QObject* o :
         std::initializer_list<QObject*>{search_, list_, useFilter_, semantic_, showModified_,
                                         editButton_, altTitles_, list_->viewport()})
        o->installEventFilter(this);

    // Reads and sets nearly all the widgets made above, so it has to come after they are created.
    Rebuilt();
    search_->setFocus();
}

// For changes that may alter the rows or columns. The model reset drops the view's selection, so
// Sync has to set it again. A column whose width is given as 0 or less keeps the width it has.
void TEnterNewJobDialog::Rebuilt() {
    model_->Reset();
    const auto& columns = model_->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (const int w = TEnterNewJob::ColumnWidth(columns[i]); w > 0)
            list_->setColumnWidth(static_cast<int>(i), ScaleToScreen(w));
    // No row matches -1, so Sync treats the current row as new.
    shownRow_ = -1;
    shownTop_ = -1;
    Sync();
}

// Copies the job's state into the widgets and then starts or clears the preview. It can be called
// after any change to the job.
void TEnterNewJobDialog::Sync() {
    syncing_ = true;
    const QString text = From1252(job_.SearchText());
    // Setting the text moves the caret to the end, so it is done only when the text differs, and
    // the caret is put back afterwards.
    if (search_->text() != text) {
        const int caret = search_->cursorPosition();
        search_->setText(text);
        search_->setCursorPosition(caret);
    }
    useFilter_->setChecked(job_.UseFilter());
    useFilter_->setEnabled(job_.UseFilterEnabled());
    semantic_->setChecked(job_.SemanticMode());
    semantic_->setEnabled(job_.SemanticEnabled());
    showModified_->setChecked(job_.ShowModified());
    ok_->setEnabled(job_.OkEnabled());
    count_->setText(From1252(job_.CountLabel()));

    const int row = job_.CurrentRow();
    const int topRow = job_.TopRow();
    // Only the row left and the row entered change colour, so the rest of the list need not be
    // redrawn.
    if (row != shownRow_) {
        model_->RowStylesChanged(shownRow_, row);
        shownRow_ = row;
    }
    if (row >= 0)
        list_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        list_->selectionModel()->clear();
    // Selecting scrolled the row into view; the model's first visible row wins.
    list_->verticalScrollBar()->setValue(topRow);
    // Scrolls only when the top row just set leaves the current row out of view.
    if (row >= 0)
        list_->scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
    // The scroll bar limits what it is given, so the row it really shows is written back to the
    // job. With 100 rows and 20 visible, a requested top row of 95 becomes 80.
    shownTop_ = list_->verticalScrollBar()->value();
    job_.SetTopRow(shownTop_);
    syncing_ = false;

    if (job_.TakePreviewRequest()) {
        // The box still holds the titles of the earlier position, so it is hidden until
        // ShowPreview has refilled it.
        altTitles_->hide();
        if (job_.PreviewPosition() == 0) {
            previewTimer_.stop();
            preview_->clear();
        } else {
            // Starting a running timer begins its delay again. With no position to preview, the
            // branch above stops it, so that a pending load cannot fill the cleared pane.
            previewTimer_.start(options_.previewDelay);
        }
    }
    PlaceAltTitles();
}

void TEnterNewJobDialog::ShowPreview() {
    // This method is also called directly by the Show Modified box; stopping the timer avoids a
    // second load of the same preview.
    previewTimer_.stop();
    if (job_.PreviewPosition() == 0) {
        preview_->clear();
        return;
    }
    const TNewJobPreview p = job_.Preview();
    if (!p.caption.empty())
        previewGroup_->setTitle(From1252(p.caption));
    QString error;
    // An error from the job is shown in place of the text, and the RTF is then not loaded at all.
    // Otherwise the RTF is loaded, and if that fails the loader's message appears. Only the job's
    // message needs converting from Windows-1252.
    if (!p.error.empty() || !rtf::ui::LoadRtfInto(p.rtf, *preview_->document(), &error))
        preview_->setPlainText(p.error.empty() ? error : From1252(p.error));

    job_.FillAltTitles();
    // Clearing and filling the box would otherwise report each change of index to the job as a
    // choice of title. Entries are added in the order of AltTitles, so an entry's number is its
    // place in that list.
    const QSignalBlocker block(altTitles_);
    altTitles_->clear();
    for (std::uint16_t index : job_.AltTitles())
        altTitles_->addItem(From1252(job_.Database().Record(index).name.Get()));
    altTitles_->setCurrentIndex(0);
    PlaceAltTitles();
}

// Puts the alternate titles box over the current row, or hides it when that row is scrolled out of
// view. It has to run again after each scroll, since the box does not move with the rows.
void TEnterNewJobDialog::PlaceAltTitles() {
    const int row = job_.CurrentRow();
    const int first = list_->verticalScrollBar()->value();
    const int rowHeight = list_->verticalHeader()->defaultSectionSize();
    // Counts whole rows only: a viewport 310 high with rows of 15 gives 20. Both limits of 1 cover
    // a list that has no height yet.
    const int visible = std::max(1, list_->viewport()->height() / std::max(rowHeight, 1));
    // A current row of -1 lies before any first row, so having no selection hides the box too.
    if (!job_.AltTitlesShown() || row < first || row >= first + visible) {
        altTitles_->hide();
        return;
    }
    // Over the current row's title; the list's header stands for the group's caption.
    const int y = (row - first) * rowHeight;
    // With rows of 15 and no scaling the height is max(19, 31 - 15) = 19. For row 12 with first
    // row 10, y is 30 and the box starts at 28, so it extends 2 pixels above and below the row. At
    // the first visible row the top is held at 0.
    const int height = std::max(rowHeight + 4, ScaleToScreen(kAltTitlesTop) - rowHeight);
    altTitles_->setGeometry(0, std::max(0, y - (height - rowHeight) / 2), list_->columnWidth(0),
                            height);
    altTitles_->show();
    altTitles_->raise();
}

// With the text selected, the next character typed replaces it; otherwise the caret goes to the
// end and typing continues the search.
void TEnterNewJobDialog::FocusSearch(bool selectText) {
    search_->setFocus();
    if (selectText)
        search_->selectAll();
    else
        search_->setCursorPosition(static_cast<int>(search_->text().size()));
}

void TEnterNewJobDialog::EditFilter() {
    if (!EditPositionFilter(job_.Filter(), job_.ExecOnly(), job_.LevelsOnly(), options_.filterEnv,
                            this))
        return;
    // The job is told of the edit before Rebuilt reads its rows and columns. A cancelled edit
    // skips all of this.
    job_.FilterEdited();
    Rebuilt();
    FocusSearch(false);
}

void TEnterNewJobDialog::CopyToClipboard() {
    QGuiApplication::clipboard()->setText(From1252(job_.ClipboardText(base::Today())));
}

// OK, Cancel, Escape and closing the window all end here. Accepting is refused while the job does
// not allow OK, whichever route led to it.
void TEnterNewJobDialog::done(int result) {
    if (result == QDialog::Accepted && !job_.OkEnabled())
        return;
    // Stopped before the job is closed, so that no delayed preview asks the closed job for its
    // text.
    previewTimer_.stop();
    job_.Close(result == QDialog::Accepted);
    // The list height is remembered after Cancel as well as after OK, for the next time the dialog
    // opens.
    if (options_.filterEnv.shared)
        options_.filterEnv.shared->listPanelHeight = listGroup_->height();
    QDialog::done(result);
}

void TEnterNewJobDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The viewport has its real height only once the dialog is laid out, so the count of whole
    // visible rows is given here and again at each resize.
    job_.SetVisibleRows(list_->viewport()->height() /
                        std::max(list_->verticalHeader()->defaultSectionSize(), 1));
}

bool TEnterNewJobDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only resizing matters here; the event still goes on, since the list has to handle it too.
    if (watched == list_->viewport()) {
        if (event->type() == QEvent::Resize)
            job_.SetVisibleRows(list_->viewport()->height() /
                                std::max(list_->verticalHeader()->defaultSectionSize(), 1));
        return QDialog::eventFilter(watched, event);
    }
    if (watched == altTitles_ && event->type() == QEvent::MouseButtonDblClick) {
        if (job_.OkEnabled())
            accept();
        // The double-click is used up even when OK is disabled, so the box does not act on it as
        // well.
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    char character = 0;
    const std::optional<TNewJobKey> routed = RoutedKey(key, character);
    if (!routed)
        return QDialog::eventFilter(watched, event);
    // Stands for the three check boxes, which are not told apart below.
    TNewJobFocus where = TNewJobFocus::CheckBox;
    if (watched == search_)
        where = TNewJobFocus::SearchField;
    else if (watched == list_)
        where = TNewJobFocus::List;
    else if (watched == editButton_)
        where = TNewJobFocus::EditButton;
    else if (watched == altTitles_) {
        // While the drop-down list is open, keys must move within it and not through the
        // positions.
        if (altTitles_->view()->isVisible())
            return QDialog::eventFilter(watched, event);
        where = TNewJobFocus::AltTitles;
    }
    const TKeyAnswer answer = job_.Key(where, *routed, character);
    // A key the job does not want goes back to the widget for its normal effect.
    if (!answer.consumed)
        return QDialog::eventFilter(watched, event);
    // Sync comes before the focus change, because FocusSearch selects or measures the text in the
    // field, which must already be the job's new text. Focus answers other than the search field
    // and the list leave the focus where it is.
    Sync();
    if (answer.focus == TNewJobFocus::SearchField)
        FocusSearch(answer.selectSearchText);
    else if (answer.focus == TNewJobFocus::List)
        list_->setFocus();
    return true;
}

} // namespace movra::poslib::ui
