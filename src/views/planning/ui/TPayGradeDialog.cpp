/*
 * Runs a modal dialog of two pages whose grids share one table model, so both show whatever table
 * TPayGrades holds as current. Turning the page drives the editing state: arriving on page 1 makes
 * a working copy (EnterEdit), and leaving it asks, stores or drops that copy (LeaveEdit). The flag
 * switching_ mutes the combo box and tab handlers while the code itself fills or turns them. A
 * caller uses Choose, or Start and later Result, and gets a grade only after OK. Model rows count
 * from 0 and grades from 1, hence the recurring steps by one.
 */
#include "views/planning/ui/TPayGradeDialog.h"

#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "views/base/ui/ViewQt.h"
#include "views/planning/TSalPlanSheet.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace movra::views::planning::ui {

using views::base::ui::Q;

namespace {

// Titles typed in the widgets go to TPayGrades in code page 1252; Q is used for the way back.
std::string S(const QString& s) {
    return movra::base::Utf8ToCp1252(s.toStdString());
}

const QColor kGrey(212, 208, 200);

} // namespace

// ---- the grid ---------------------------------------------------------------------------

int TGradeGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kGradeCount;
}

int TGradeGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

// Column 0 is the grade number, and columns 1 to 3 stand for TGradeValue 0 to 2. A value of 0
// shows as an empty cell, which matches setData, where an empty text becomes 0.
QVariant TGradeGridModel::data(const QModelIndex& index, int role) const {
    const int g = index.row() + 1;
    const int col = index.column();
    if (role == Qt::DisplayRole) {
        if (col == 0)
            return g;
        const std::int32_t v = grades_.Current().Value(g, TGradeValue(col - 1));
        return v == 0 ? QString() : Q(PlanNumber(v));
    }
    // The editor starts from the bare number, not from the display text of PlanNumber.
    if (role == Qt::EditRole && col > 0) {
        const std::int32_t v = grades_.Current().Value(g, TGradeValue(col - 1));
        return v == 0 ? QString() : QString::number(v);
    }
    if (role == Qt::TextAlignmentRole)
        return col == 0 ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && col == 0)
        return kGrey;
    return {};
}

QVariant TGradeGridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const kHeads[] = {"Grade", "Minimum", "Midpoint", "Maximum"};
    return section >= 0 && section < 4 ? QString::fromLatin1(kHeads[section]) : QVariant();
}

Qt::ItemFlags TGradeGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grades_.Editing && index.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

// Refuses edits outside editing and in the grade column; otherwise returns true, even if the value
// stays the same. Characters other than digits are dropped, so "12,500" is stored as 12500.
bool TGradeGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !grades_.Editing || index.column() == 0)
        return false;
    // The cell takes eight digits at most, as its edit mask did.
    QString digits;
    for (QChar c : value.toString())
        if (c.isDigit() && digits.size() < 8)
            digits += c;
    // Eight digits make at most 99,999,999, which fits std::int32_t.
    const std::int32_t v = digits.isEmpty() ? 0 : digits.toInt();
    auto& cell = grades_.EditGrades;
    // Only a real difference sets modified, so opening a cell and leaving it unchanged brings no
    // "Save edits?" question.
    if (cell.Value(index.row() + 1, TGradeValue(index.column() - 1)) != v) {
        cell.SetValue(index.row() + 1, TGradeValue(index.column() - 1), v);
        modified = true;
        emit dataChanged(index, index);
    }
    return true;
}

// Needed when the current table or several rows change at once. A reset also clears the current
// cell and selection of both views, so a caller that wants a grade selected must call SelectGrade
// afterwards, as Start does after FillComboBox.
void TGradeGridModel::Refresh() {
    beginResetModel();
    endResetModel();
}

// ---- the dialog -------------------------------------------------------------------------

TPayGradeDialog::TPayGradeDialog(TPayGrades& grades, platform::TMessages& messages,
                                 TPayGradeDialogSeams seams, QWidget* parent)
    : QDialog(parent), grades_(grades), messages_(messages), seams_(std::move(seams)) {
    setObjectName(QStringLiteral("payGradeDialog"));
    setWindowTitle(QStringLiteral("Select Pay Grade"));
    model_ = new TGradeGridModel(grades_, this);
    pages_ = new QTabWidget(this);

    auto makeGrid = [this](const char* name) {
        auto* grid = new QTableView(this);
        grid->setObjectName(QString::fromLatin1(name));
        grid->setModel(model_);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setFixedHeight(30);
        grid->verticalHeader()->setDefaultSectionSize(20);
        return grid;
    };

    auto* select = new QWidget;
    auto* sl = new QVBoxLayout(select);
    sl->addWidget(new QLabel(QStringLiteral("Select Pay Grade Table")));
    tables_ = new QComboBox;
    tables_->setObjectName(QStringLiteral("gradeTables"));
    sl->addWidget(tables_);
    sl->addWidget(new QLabel(QStringLiteral("Select Pay Grade")));
    selectGrid_ = makeGrid("selectGrid");
    selectGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    selectGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    selectGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sl->addWidget(selectGrid_);
    auto* sb = new QHBoxLayout;
    auto button = [this](QBoxLayout* row, const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default otherwise, and the one with the focus would
        // take the Enter key from OK.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    connect(button(sb, "New", "newButton"), &QPushButton::clicked, this, [this] { NewTable(); });
    connect(button(sb, "Delete", "deleteButton"), &QPushButton::clicked, this,
            [this] { DeleteTable(); });
    connect(button(sb, "Import", "importButton"), &QPushButton::clicked, this,
            [this] { ImportTable(); });
    // Only the page is turned here; currentChanged then leads through PageChanged to EnterEdit.
    // "Save" goes the same way back to LeaveEdit.
    connect(button(sb, "Edit", "editButton"), &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex(1); });
    sb->addStretch();
    QPushButton* ok = button(sb, "OK", "okButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        accepted_ = true;
        accept();
    });
    connect(button(sb, "Cancel", "cancelButton"), &QPushButton::clicked, this,
            &TPayGradeDialog::reject);
    sl->addLayout(sb);
    pages_->addTab(select, QStringLiteral("Select"));

    auto* edit = new QWidget;
    auto* el = new QVBoxLayout(edit);
    el->addWidget(new QLabel(QStringLiteral("Edit Pay Grade")));
    title_ = new QLineEdit;
    title_->setObjectName(QStringLiteral("gradeTitle"));
    // textEdited fires for typing but not for setText, so EnterEdit can fill the box without
    // marking the title as changed.
    connect(title_, &QLineEdit::textEdited, this, [this] { titleEdited_ = true; });
    el->addWidget(title_);
    editGrid_ = makeGrid("editGrid");
    editGrid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    editGrid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    el->addWidget(editGrid_);
    auto* eb = new QHBoxLayout;
    connect(button(eb, "Insert Row", "insertRowButton"), &QPushButton::clicked, this,
            [this] { InsertGradeRow(); });
    connect(button(eb, "Delete Row", "deleteRowButton"), &QPushButton::clicked, this,
            [this] { DeleteGradeRow(); });
    eb->addStretch();
    connect(button(eb, "Save", "saveButton"), &QPushButton::clicked, this,
            [this] { pages_->setCurrentIndex(0); });
    // Editing ends first, then the page turns with switching_ set; otherwise PageChanged would run
    // LeaveEdit a second time.
    connect(button(eb, "Abort", "abortButton"), &QPushButton::clicked, this, [this] {
        if (LeaveEdit(true)) {
            switching_ = true;
            pages_->setCurrentIndex(0);
            switching_ = false;
        }
    });
    el->addLayout(eb);
    pages_->addTab(edit, QStringLiteral("Edit"));

    auto* top = new QVBoxLayout(this);
    top->addWidget(pages_);
    resize(440, 560);

    connect(tables_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (switching_ || t.isEmpty())
            return;
        grades_.SetCurrentIdx(S(t));
        model_->Refresh();
    });
    // Connected after the tabs were added, because adding the first one already emits
    // currentChanged.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) { PageChanged(i); });
}

// With a width of 400 the quarter is 100: the grade column gets 79 and the three value columns 97
// each, 370 together, so 30 pixels stay free. The lower limits of 30 and 40 apply when the grid is
// very narrow.
void TPayGradeDialog::SizeColumns(QTableView* grid) {
    const int w = grid->width();
    const int quarter = static_cast<int>(std::lround(w / 4.0));
    grid->setColumnWidth(0, std::max(30, quarter - 21));
    for (int c = 1; c < 4; ++c)
        grid->setColumnWidth(c, std::max(40, quarter - 3));
}

void TPayGradeDialog::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    SizeColumns(selectGrid_);
    SizeColumns(editGrid_);
}

void TPayGradeDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    SizeColumns(selectGrid_);
    SizeColumns(editGrid_);
}

// Rebuilds the list and selects the current table's title. Without switching_ the first title
// added would become the combo box's text and so the current table, before CurrentTitle is read.
// The flag is false on return, so a caller that had set it must set it again.
void TPayGradeDialog::FillComboBox() {
    switching_ = true;
    tables_->clear();
    for (const auto& t : grades_.SortedTitles())
        tables_->addItem(Q(t));
    tables_->setCurrentText(Q(grades_.CurrentTitle()));
    switching_ = false;
    model_->Refresh();
}

// Acts on the grid of the page now showing. For grade 10 the current row is 9, and row 8 is
// scrolled to the top so that the grade before it stays in view.
void TPayGradeDialog::SelectGrade(int g) {
    g = std::clamp(g, 1, kGradeCount);
    QTableView* grid = pages_->currentIndex() == 1 ? editGrid_ : selectGrid_;
    grid->setCurrentIndex(model_->index(g - 1, pages_->currentIndex() == 1 ? 1 : 0));
    grid->selectRow(g - 1);
    grid->scrollTo(model_->index(std::max(0, g - 2), 0), QAbstractItemView::PositionAtTop);
}

// With no current cell, as after a model reset, the answer is grade 1.
int TPayGradeDialog::CurrentGrade() const {
    const QTableView* grid = pages_->currentIndex() == 1 ? editGrid_ : selectGrid_;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

// Clears what an earlier run of the same dialog left behind. The page is turned with switching_
// set so that no save question comes up, and SelectGrade comes last because FillComboBox resets
// the model. A number outside the range, such as 0, is moved to the nearest grade.
void TPayGradeDialog::Start(const std::string& gradeText) {
    accepted_ = false;
    grades_.Editing = false;
    switching_ = true;
    pages_->setCurrentIndex(0);
    switching_ = false;
    FillComboBox();
    SelectGrade(std::clamp(static_cast<int>(GradeNumber(gradeText)), 1, kGradeCount));
}

// The midpoint is read at the time of the call, so ask before the next Start or change of table.
std::optional<TGradeChoice> TPayGradeDialog::Result() const {
    if (!accepted_)
        return std::nullopt;
    const int g = CurrentGrade();
    return TGradeChoice{g, grades_.Midpoint(g)};
}

std::optional<TGradeChoice> TPayGradeDialog::Choose(const std::string& gradeText) {
    Start(gradeText);
    exec();
    return Result();
}

// QDialog also sends the Escape key and the window's close button here, not just "Cancel".
void TPayGradeDialog::reject() {
    // Closed while editing: the working copy is dropped, as "Abort" drops it.
    grades_.Editing = false;
    accepted_ = false;
    QDialog::reject();
}

void TPayGradeDialog::NewTable() {
    // Asks again until the title is usable or the box is cancelled. It is trimmed before both
    // tests, so " Senior " clashes with an existing "Senior".
    for (;;) {
        const auto title = seams_.askText
                               ? seams_.askText(QStringLiteral("New Grade Table"),
                                                QStringLiteral("Enter name for new grade table:"))
                               : [this]() -> std::optional<QString> {
            bool ok = false;
            const QString t = QInputDialog::getText(
                this, QStringLiteral("New Grade Table"),
                QStringLiteral("Enter name for new grade table:"), QLineEdit::Normal, {}, &ok);
            return ok ? std::optional<QString>(t) : std::nullopt;
        }();
        if (!title)
            return;
        const std::string t = movra::base::TrimBlanks(S(*title));
        // A table without a title could not be stored: the file's blocks begin with it.
        if (t.empty()) {
            messages_.Information("Blank titles are not allowed.");
            continue;
        }
        if (grades_.TitleExists(t)) {
            messages_.Information(
                "A grade table by this name already exists.  Please try a different name.");
            continue;
        }
        grades_.New(t);
        FillComboBox();
        SelectGrade(1);
        pages_->setCurrentIndex(1);
        return;
    }
}

void TPayGradeDialog::DeleteTable() {
    if (grades_.CurrentIdx == 0) {
        messages_.Information("Default Grades pay grade table cannot be deleted.");
        return;
    }
    if (!messages_.Confirm("Delete \"" + grades_.CurrentTitle() + "\" pay grade table?"))
        return;
    grades_.DeleteCurrent();
    FillComboBox();
    if (seams_.tablesChanged)
        seams_.tablesChanged();
}

void TPayGradeDialog::ImportTable() {
    const auto file =
        seams_.chooseImportFile ? seams_.chooseImportFile() : [this]() -> std::optional<QString> {
        const QString f =
            QFileDialog::getOpenFileName(this, QStringLiteral("Import a Pay Grade File"), {},
                                         QStringLiteral("Text Files (*.txt)"));
        return f.isEmpty() ? std::nullopt : std::optional<QString>(f);
    }();
    // Cancel and a failed import both end here, with the list and the selection untouched and no
    // call of tablesChanged.
    if (!file || !grades_.Import(file->toStdString(), messages_))
        return;
    FillComboBox();
    SelectGrade(grades_.Current().SetFirstRowWithData());
    if (seams_.tablesChanged)
        seams_.tablesChanged();
}

// The change marks are cleared after the title box is filled, so that LeaveEdit asks only about
// what the user changes from here on.
void TPayGradeDialog::EnterEdit() {
    grades_.SetEditGrades();
    title_->setText(Q(grades_.CurrentTitle()));
    titleEdited_ = false;
    model_->modified = false;
    model_->Refresh();
    SizeColumns(editGrid_); // the page was hidden when the dialog was laid out
    const QModelIndex selected = selectGrid_->currentIndex();
    editGrid_->setCurrentIndex(model_->index(selected.isValid() ? selected.row() : 0, 1));
}

// Ends editing but leaves turning the page to the caller. "Yes" stores the copy, "No" falls
// through and drops it. Cancel and a refused store return false with Editing still set, so the
// user goes on with the same working copy. With abort set nothing is asked.
bool TPayGradeDialog::LeaveEdit(bool abort) {
    // An open cell editor gives its text to the grid first.
    if (QWidget* editor = editGrid_->indexWidget(editGrid_->currentIndex()))
        editor->clearFocus();
    editGrid_->setFocus();
    if (!abort && (model_->modified || titleEdited_)) {
        platform::TMessageRequest ask;
        ask.text = "Save edits?";
        ask.kind = platform::TMsgDlgType::mtConfirmation;
        ask.buttons = platform::mbYes | platform::mbNo | platform::mbCancel;
        const auto answer = messages_.Show(ask);
        if (answer == platform::mrCancel)
            return false;
        if (answer == platform::mrYes) {
            if (!grades_.StoreEdits(movra::base::TrimBlanks(S(title_->text())), messages_))
                return false;
            if (seams_.stored)
                seams_.stored();
            if (seams_.tablesChanged)
                seams_.tablesChanged();
        }
    }
    grades_.Editing = false;
    FillComboBox();
    return true;
}

void TPayGradeDialog::PageChanged(int index) {
    if (switching_)
        return;
    if (index == 1) {
        EnterEdit();
        return;
    }
    // Leaving the "Edit" page by its tab or "Save": a refusal keeps it.
    if (!LeaveEdit(false)) {
        // currentChanged arrives after the page has turned, so a refusal has to turn it back.
        // Without switching_ this would run EnterEdit, which makes a new working copy and would
        // lose the unsaved edits.
        switching_ = true;
        pages_->setCurrentIndex(1);
        switching_ = false;
    }
}

// Changes the working copy directly and not through setData, so modified is set by hand. More than
// one row may move, hence the full refresh.
void TPayGradeDialog::InsertGradeRow() {
    grades_.EditGrades.InsertRow(CurrentGrade());
    model_->modified = true;
    model_->Refresh();
}

void TPayGradeDialog::DeleteGradeRow() {
    grades_.EditGrades.DeleteRow(CurrentGrade());
    model_->modified = true;
    model_->Refresh();
}

} // namespace movra::views::planning::ui
