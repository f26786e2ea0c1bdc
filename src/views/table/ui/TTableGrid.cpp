/*
 * Shows a TTableBase in a Qt table view and turns keys, clicks and finished edits into calls on
 * it. The table holds the current cell and the edit state; the model, header and delegate read
 * from it when Qt asks, and after a command ShowCurrent moves the view to wherever the table now
 * stands. An edit runs from the table's BeginEdit to a Qt editor, then through the model's setData
 * back into the table, and closeEditor decides last whether the table steps on. The table counts
 * rows from 1 and Qt from 0, so each crossing adds or subtracts one.
 */
#include "views/table/ui/TTableGrid.h"

#include "views/base/ui/ViewQt.h"

#include <QApplication>
#include <QHelpEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <optional>

namespace movra::views::table::ui {

using base::ui::Q;

namespace {

const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);

// The colour of a cell's text: its own tint, else maroon for the user's rows; none: the
// palette's.
std::optional<QColor> CellColour(const TCellLook& look) {
    switch (look.tint) {
    case TCellTint::Grey:
        return QColor(Qt::gray);
    case TCellTint::Red:
        return QColor(Qt::red);
    case TCellTint::None:
        break;
    }
    if (look.maroon)
        return kMaroon;
    return std::nullopt;
}

// Text typed in Qt goes through UTF-8 to code page 1252 before the table gets it, from the input
// dialog as well as from the cell editor.
std::string ToCp1252(const QString& s) {
    return movra::base::Utf8ToCp1252(s.toStdString());
}

QColor Colour(const TRgb& c) {
    return QColor(c.r, c.g, c.b);
}

// Draws a cell as the table's look says: aligned text with its indent, maroon rows, the mark
// at the left edge, its own background. In the editor: the owner's keys, and the arrows and
// Escape of a table that asks for them (TTableBase::EditorArrowsMove).
class TCellDelegate final : public QStyledItemDelegate {
public:
    // The grid is the parent and deletes the delegate; the table is only referenced and must
    // outlive it.
    TCellDelegate(TTableBase& table, TTableGrid& grid)
        : QStyledItemDelegate(&grid), table_(table), grid_(grid) {}

    // Returning true swallows the key; what neither the owner nor the table takes goes to the base
    // class, which turns Enter, Tab and Escape into commits and close hints. The owner's keys are
    // asked first, so they win over the arrow rules below.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Read before the owner's handler runs, so its answer goes to the cell the key was pressed
        // in even if the current cell changes meanwhile.
        const int col = table_.CurrentCol(), row = table_.CurrentRow();
        if (grid_.EditorKeys()) {
            // A dialog of the owner's may take the focus, which closes the editor and
            // deletes it while the dialog runs.
            const QPointer<QLineEdit> open(editor);
            const TEditorKeyAnswer a = grid_.EditorKeys()(col, row, *key);
            // With the editor closed there is no widget to commit from, so the text goes to the
            // cell by its column and row, and a key that was merely handled gets the editor
            // reopened. `editor` may already be deleted on this path and must not be used.
            if ((a.commit || a.handled) && !(open && open->isVisible())) {
                if (a.commit)
                    grid_.CommitText(col, row, *a.commit);
                else
                    grid_.ResumeEdit();
                return true;
            }
            // setText clears the line edit's modified flag, so it is set again by hand. commitData
            // has to come before closeEditor: it stores the text and ends the table's edit, while
            // closeEditor cancels an edit it still finds running.
            if (a.commit) {
                editor->setText(*a.commit);
                editor->setModified(true);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
            if (a.handled)
                return true;
        }
        if (!table_.EditorArrowsMove())
            return QStyledItemDelegate::eventFilter(object, event);
        // Ctrl+Z puts back the text from before the edit and leaves the editor open; nothing is
        // stored yet.
        if (key->key() == Qt::Key_Z && key->modifiers() == Qt::ControlModifier) {
            editor->setText(QString::fromStdString(movra::base::Cp1252ToUtf8(table_.PreEditVal)));
            editor->setModified(false);
            return true;
        }
        // The keypad flag is masked out because some platforms set it on arrow keys. With Shift,
        // Ctrl or Alt the key stays the editor's own, so Shift+Right still extends the selection.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QStyledItemDelegate::eventFilter(object, event);
        const QString text = editor->text();
        const bool allSelected = !text.isEmpty() && editor->selectedText() == text;
        // Right leaves the cell only when the cursor cannot go further or the whole text is
        // selected: in "250" it leaves with the cursor at 3 and moves inside the text at 1. An
        // empty text leaves too, as position and size are both 0. The submit hint makes
        // closeEditor treat it as Enter.
        if (key->key() == Qt::Key_Right && col >= 3 &&
            (allSelected || editor->cursorPosition() == text.size())) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
        // Left leaves from the start of the text, with at most one character selected. A fully
        // selected "250" therefore keeps the first Left for itself, which drops the selection,
        // while a selected "7" leaves at once. The hint EditPreviousItem becomes BackTabPressed in
        // closeEditor.
        if (key->key() == Qt::Key_Left && editor->selectedText().size() <= 1 &&
            (editor->cursorPosition() == 0 || editor->selectionStart() == 0)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditPreviousItem);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    // The style draws background, selection and focus, and the text is drawn afterwards by hand,
    // since the indent and the left mark are not part of a style option.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const TCellLook look = table_.CellLook(index.column(), index.row() + 1);
        const QString text = opt.text;
        // Emptied after the copy is taken; otherwise the style would draw the text a second time
        // under ours.
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, opt.widget);
        p->save();
        const bool selected = opt.state & QStyle::State_Selected;
        const std::optional<QColor> colour = CellColour(look);
        // Selection wins over the cell's tint, so the text stays readable on the highlight.
        p->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                           : colour.value_or(opt.palette.color(QPalette::Text)));
        QRect r = opt.rect;
        Qt::Alignment a = Qt::AlignVCenter;
        // The indent moves only the edge the text leans on: with the cell's left at 100 and an
        // indent of 4, left-aligned text starts at 104. Centred text ignores it.
        switch (look.align) {
        case TCellAlign::Left:
            r.setLeft(r.left() + look.indent);
            a |= Qt::AlignLeft;
            break;
        case TCellAlign::Center:
            a |= Qt::AlignHCenter;
            break;
        case TCellAlign::Right:
            r.setRight(r.right() - look.indent);
            a |= Qt::AlignRight;
            break;
        }
        p->drawText(r, int(a), text);
        // Placed from the full cell rectangle, 3 pixels in, so neither the indent nor the text's
        // alignment moves the mark.
        if (!look.leftMark.empty())
            p->drawText(opt.rect.adjusted(3, 0, 0, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                        Q(look.leftMark));
        p->restore();
    }

    // The editor shows its text where the cell draws it (a right-aligned figure stays right,
    // at its indent).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit can take these settings; another kind of editor is returned as the base
        // class made it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            const TCellLook look = table_.CellLook(index.column(), index.row() + 1);
            line->setAlignment(Qt::AlignVCenter |
                               (look.align == TCellAlign::Right    ? Qt::AlignRight
                                : look.align == TCellAlign::Center ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft));
            if (look.align == TCellAlign::Right)
                line->setTextMargins(0, 0, look.indent, 0);
            else if (look.align == TCellAlign::Left)
                line->setTextMargins(look.indent, 0, 0, 0);
        }
        return editor;
    }

private:
    TTableBase& table_;
    TTableGrid& grid_;
};

} // namespace

// The lambdas keep the raw `timer` and `parent` pointers, so both must live as long as the table
// may call them. Without a timer startRowTimer stays unset. The timeout itself is connected by
// TTableGrid's constructor, which needs to be given the same timer.
TTableSeams GridTableSeams(QTimer* timer, QWidget* parent) {
    TTableSeams s;
    s.inputQuery = [parent](const std::string& title, const std::string& prompt,
                            const std::string& initial) -> std::optional<std::string> {
        bool ok = false;
        const QString t =
            QInputDialog::getText(parent, Q(title), Q(prompt), QLineEdit::Normal, Q(initial), &ok);
        // Cancel gives no value, which keeps it apart from an empty text confirmed with OK.
        if (!ok)
            return std::nullopt;
        return ToCp1252(t);
    };
    if (timer) {
        // Starting a running timer restarts it, so several quick row changes end in one timeout,
        // `ms` after the last.
        timer->setSingleShot(true);
        s.startRowTimer = [timer](int ms) { timer->start(ms); };
    }
    return s;
}

// ---- model ----------------------------------------------------------------------------------

TTableModel::TTableModel(TTableBase& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), rows_(table.Capacity()) {}

// Answers with the cached count and not the table's capacity: Qt must see the number of rows
// change only between the begin and end calls in Refresh. A valid parent has no children in a flat
// table.
int TTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.VisibleColumns();
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row() + 1, col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(table_.DisplayText(col, row));
    case Qt::EditRole:
        // PreEditVal belongs to the table's one running edit and not to a cell, so during an edit
        // this role gives it whatever the index. Qt fills the editor from here, which is why
        // BeginEdit must come before the editor opens.
        return Q(table_.Editing() ? table_.PreEditVal : table_.GetGridData(col, row, true));
    case LeftMarkRole:
        return Q(table_.CellLook(col, row).leftMark);
    case Qt::ForegroundRole: {
        const std::optional<QColor> colour = CellColour(table_.CellLook(col, row));
        return colour ? QVariant(*colour) : QVariant();
    }
    case Qt::BackgroundRole: {
        const std::optional<TRgb> back = table_.CellLook(col, row).background;
        return back ? QVariant(Colour(*back)) : QVariant();
    }
    case Qt::ToolTipRole: {
        const std::string hint = table_.CellHint(col, row);
        return hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint));
    }
    default:
        return {};
    }
}

QVariant TTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    if (const auto h = table_.Heading(section))
        return QString::fromStdString(h->text);
    // The three lines as one text, for readers of the model; the header view draws them.
    const auto lines = table_.HeaderLines(section);
    return Q(lines[0] + "\n" + lines[1] + "\n" + lines[2]);
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (table_.CellSelectable(index.column()))
        f |= Qt::ItemIsSelectable;
    if (table_.ColumnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

// There are two ways in. If SetCellText returns a value, the table has dealt with the text itself
// and that value tells whether it was stored. If it returns none, the text goes to the table's
// running edit, and `index` plays no further part.
bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    // A table with rules of its own stores any cell's text.
    if (const auto stored =
            table_.SetCellText(index.column(), index.row() + 1, ToCp1252(value.toString()))) {
        Refresh();
        return *stored;
    }
    // Without a BeginEdit before it there is no edit to put the text into, so the call is refused.
    if (!table_.Editing())
        return false;
    table_.SetEditText(ToCp1252(value.toString()));
    const bool stored = table_.EndEdit();
    // An edit may change other rows too (a title entered again elsewhere); redraw them all.
    Refresh();
    return stored;
}

// Brings the cached row count in line with the table's capacity, then has everything redrawn. From
// 20 to 25 rows it inserts 20 to 24, and back to 20 it removes 20 to 24; `rows_` changes between
// the begin and end calls, as Qt requires.
void TTableModel::Refresh() {
    const int want = table_.Capacity();
    if (want > rows_) {
        beginInsertRows({}, rows_, want - 1);
        rows_ = want;
        endInsertRows();
    } else if (want < rows_) {
        beginRemoveRows({}, want, rows_ - 1);
        rows_ = want;
        endRemoveRows();
    }
    // With no rows the last index would be row -1, which is invalid.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// `row` is the table's number, from 1; one outside the rows is ignored.
void TTableModel::RefreshRow(int row) {
    if (row >= 1 && row <= rowCount())
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
}

// ---- header ---------------------------------------------------------------------------------

THeader3View::THeader3View(TTableBase& table, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), table_(table), height_(table.HeaderHeight()) {
    // Without tracking, move events come only while a button is down, and neither the hover colour
    // nor the hand cursor would follow the mouse.
    setMouseTracking(true);
    setSectionsClickable(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QSize THeader3View::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(height_);
    return s;
}

// Positions are relative to the viewport and change with scrolling and resizing, so the mouse
// handlers build this anew for each event instead of keeping it.
TColumnGeometry THeader3View::Geometry() const {
    TColumnGeometry g;
    for (int c = 0; c < count(); ++c) {
        g.left.push_back(sectionViewportPosition(c));
        g.width.push_back(sectionSize(c));
    }
    g.headerHeight = height();
    return g;
}

void THeader3View::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    // The option carries no text, so the style draws just the empty section; the text follows
    // below or in PaintHeading.
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->restore();
    if (const auto heading = table_.Heading(logicalIndex)) {
        PaintHeading(painter, rect, logicalIndex, *heading);
        return;
    }

    QFont plain = font();
    QFont small = font();
    small.setBold(true);
    small.setPointSize(8);
    const QFontMetrics fmPlain(plain), fmSmall(small);
    const auto width = [&](const QFontMetrics& fm) {
        // The returned function refers to the font metrics, which therefore have to stay alive
        // until both WriteHeader3 calls are done.
        return [&fm](const std::string& s) { return double(fm.horizontalAdvance(Q(s))); };
    };
    const auto given = table_.HeaderLines(logicalIndex);
    // The lines are fitted once for each font: the top line is taken from the plain result, and
    // the two lower ones from the result for the small bold font.
    auto first = table_.WriteHeader3(logicalIndex, given, rect.width(), width(fmPlain));
    const auto rest = table_.WriteHeader3(logicalIndex, given, rect.width(), width(fmSmall));
    // The distance between lines is the small font's height less 2, but at least 10: a height of
    // 14 gives 12, so the lines start at fy, fy + 12 and fy + 24; a height of 11 gives 10.
    const int dy = std::max(fmSmall.height() - 2, 10);
    const int fy = rect.top() + 1;
    // Each line's text starts at its offset in a box as high as its own font, and only the
    // section bounds it: centred in a box of dy pixels, lower than the font, a line lost its
    // top pixel row and its descenders.
    const int flags = int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip);
    painter->save();
    painter->setClipRect(rect);
    painter->setFont(plain);
    painter->setPen(Qt::black);
    painter->drawText(QRect(rect.left(), fy, rect.width(), fmPlain.height()), flags, Q(first[0]));
    painter->setFont(small);
    painter->setPen(table_.HeaderBlue(logicalIndex) ? kBlue : QColor(Qt::black));
    for (int i = 1; i <= 2; ++i)
        painter->drawText(QRect(rect.left(), fy + i * dy, rect.width(), fmSmall.height()), flags,
                          Q(rest[std::size_t(i)]));
    painter->restore();
}

void THeader3View::PaintHeading(QPainter* painter, const QRect& rect, int col,
                                const THeading& h) const {
    painter->save();
    painter->setClipRect(rect);
    // One pixel is left free at the right and at the bottom for the two border lines.
    painter->fillRect(rect.adjusted(0, 0, -1, -1),
                      Colour(col == hover_ ? kHeadingHover : h.background));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->setPen(Qt::black);
    // 8 point, as the header's lower lines; a heading wider than its column (or, wrapped,
    // higher than the row) is drawn smaller, down to 6.5 point, and then cut.
    QFont small = font();
    const QRect text = rect.adjusted(1, 1, -1, -1);
    const QString t = QString::fromStdString(h.text);
    const int flags = int(Qt::AlignCenter) | (h.wrap ? int(Qt::TextWordWrap) : 0);
    // Tries 8, 7.5, 7 and 6.5 point and stops at the first that fits both ways. If none does, the
    // font is left at 6.5.
    for (double pt = 8; pt >= 6.5; pt -= 0.5) {
        small.setPointSizeF(pt);
        const QRect need = QFontMetrics(small).boundingRect(text, flags, t);
        if (need.height() <= text.height() && need.width() <= text.width())
            break;
    }
    painter->setFont(small);
    // A wrapped heading that is still too high is cut by the clip rectangle; one on a single line
    // is shortened with an ellipsis.
    if (h.wrap)
        painter->drawText(text, int(Qt::AlignCenter | Qt::TextWordWrap), t);
    else
        painter->drawText(text, int(Qt::AlignCenter),
                          QFontMetrics(small).elidedText(t, Qt::ElideRight, text.width()));
    painter->restore();
}

void THeader3View::leaveEvent(QEvent* e) {
    if (hover_ >= 0) {
        hover_ = -1;
        viewport()->update();
    }
    QHeaderView::leaveEvent(e);
}

void THeader3View::mouseMoveEvent(QMouseEvent* e) {
    const TColumnGeometry g = Geometry();
    const QPoint p = e->position().toPoint();
    // -1 stands for no hovered heading, so sections without a heading never get the hover colour.
    const int over = table_.Heading(logicalIndexAt(p)) ? logicalIndexAt(p) : -1;
    // Repaints only when the mouse enters another heading or leaves one, not at every move.
    if (over != hover_) {
        hover_ = over;
        viewport()->update();
    }
    const bool hot =
        table_.MouseOverMeanMedian(p.x(), p.y(), g) || table_.MouseOverPayPeriod(p.x(), p.y(), g);
    setCursor(hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QHeaderView::mouseMoveEvent(e);
}

void THeader3View::mousePressEvent(QMouseEvent* e) {
    const TColumnGeometry g = Geometry();
    const QPoint p = e->position().toPoint();
    // A press on one of the two hot spots ends here, so the base class starts neither a section
    // click nor a column resize from it.
    if (e->button() == Qt::LeftButton) {
        if (table_.MouseOverMeanMedian(p.x(), p.y(), g)) {
            emit meanMedianClicked();
            return;
        }
        if (table_.MouseOverPayPeriod(p.x(), p.y(), g)) {
            emit payPeriodClicked();
            return;
        }
    }
    QHeaderView::mousePressEvent(e);
}

// ---- grid -----------------------------------------------------------------------------------

TTableGrid::TTableGrid(TTableBase& table, QTimer* rowTimer, QWidget* parent)
    : QTableView(parent), table_(table) {
    model_ = new TTableModel(table, this);
    header_ = new THeader3View(table, this);
    setHorizontalHeader(header_);
    setModel(model_);
    setItemDelegate(new TCellDelegate(table, *this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    header_->setFixedHeight(table.HeaderHeight());
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Qt opens no editor by itself. EditCell and ShowCurrent open it with AllEditTriggers, which
    // overrides this setting, once the table has begun its edit.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setColumnWidth(0, 40);
    setMouseTracking(true);
    connect(header_, &THeader3View::meanMedianClicked, this, &TTableGrid::meanMedianClicked);
    connect(header_, &THeader3View::payPeriodClicked, this, &TTableGrid::payPeriodClicked);
    // Headings that are clicked (the planning sheet's sort): the click no longer selects the
    // column, and is not taken for one at the edge where a column is resized.
    if (table.Heading(0)) {
        // Decided once, when the grid is built, by whether column 0 has a heading; it then holds
        // for the whole header.
        header_->setSectionsClickable(true);
        header_->setHighlightSections(false);
        disconnect(header_, &QHeaderView::sectionPressed, this, nullptr);
        disconnect(header_, &QHeaderView::sectionEntered, this, nullptr);
        connect(header_, &QHeaderView::sectionClicked, this, [this](int col) {
            // When the table answers false, nothing is redrawn and no signal goes out.
            if (table_.HeadingClicked(col)) {
                Refresh();
                emit header_->headingClicked(col);
            }
        });
    }
    if (rowTimer)
        connect(rowTimer, &QTimer::timeout, this, [this] { table_.RowChangeTimerFired(); });
    ShowCurrent();
}

// The model goes first: if the table's current row is a newly added one, ShowCurrent finds no
// valid index for it until the rows are inserted.
void TTableGrid::Refresh() {
    model_->Refresh();
    header_->viewport()->update();
    ShowCurrent();
    // The open editor of a table always in edit mode starts again from the cell's text (the
    // rows may have changed under it); a change of one cell reaches the editor.
    if (table_.EditorArrowsMove() && table_.Editing() && table_.EditOnSelect(table_.CurrentCol())) {
        table_.BeginEdit();
        const QModelIndex at = currentIndex();
        // Qt reloads an open editor only when dataChanged names a single cell; the signal for the
        // whole grid sent by the model's Refresh passes it by.
        emit model_->dataChanged(at, at);
    }
}

void TTableGrid::RefreshRow(int row) {
    model_->RefreshRow(row);
}

// Makes the view follow the table, never the other way round, and is called after each command
// that may have moved the current cell. It opens the editor too if the table is in an edit and the
// view is not. An invalid position leaves the view as it is.
void TTableGrid::ShowCurrent(bool centre) {
    const QModelIndex want = model_->index(table_.CurrentRow() - 1, table_.CurrentCol());
    if (!want.isValid())
        return;
    // Tells currentChanged that this move comes from the table; without it the move would be
    // reported back through SelectCell.
    syncing_ = true;
    if (currentIndex() != want)
        setCurrentIndex(want);
    syncing_ = false;
    scrollTo(want, centre ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    // A cell the table started editing on its own (a column that edits on selection).
    if (table_.Editing() && state() != QAbstractItemView::EditingState)
        QTableView::edit(want, QAbstractItemView::AllEditTriggers, nullptr);
}

// Does for a closed editor what commit and close do for an open one: store the text, then step on
// as after Enter. Editing() is asked after setData, so a refused text stops the step only while
// the table's edit is still running.
void TTableGrid::CommitText(int col, int row, const QString& text) {
    if (model_->setData(model_->index(row - 1, col), text, Qt::EditRole) || !table_.Editing()) {
        table_.EnterPressed();
        ShowCurrent();
    }
}

void TTableGrid::EditCell() {
    // An edit already running is not begun again, and if BeginEdit refuses, no editor opens.
    if (table_.Editing() || table_.BeginEdit())
        QTableView::edit(currentIndex(), QAbstractItemView::AllEditTriggers, nullptr);
}

// Reached for the user's moves as well as for those ShowCurrent makes. A user's move goes to the
// table's SelectCell, and ShowCurrent then follows, since the table may settle on another cell or
// begin an edit there.
void TTableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // An open editor is committed and closed here; that is no Enter.
    changingCurrent_ = true;
    // On a change of row Qt closes the open editor with SubmitModelCache, the same hint as Enter.
    // The flag keeps closeEditor from stepping on a second time from the cell the user has just
    // chosen.
    QTableView::currentChanged(current, previous);
    changingCurrent_ = false;
    if (syncing_ || !current.isValid())
        return;
    // Taken and cleared at once, so one key press marks one move as made by keyboard.
    const bool keyboard = byKeyboard_;
    byKeyboard_ = false;
    table_.SelectCell(current.column(), current.row() + 1, keyboard);
    ShowCurrent();
}

// Settles the table's edit first, then turns the hint into a step. A commit has already ended the
// edit in setData, so an edit still running here has not been stored and is cancelled.
void TTableGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The base class gets NoHint, because with the real one it would open the next or previous
    // cell itself, while here the table chooses the cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::RevertModelCache)
        table_.CancelEdit();
    else if (table_.Editing()) {
        // Left without a commit (the editor lost the focus to another widget).
        table_.CancelEdit();
    }
    if (changingCurrent_)
        return;
    const bool tab = table_.TabActsAsEnter();
    // The submit hint always counts as Enter. Tab arrives as EditNextItem and counts only if the
    // table wants it; otherwise the editor just closes.
    if (hint == QAbstractItemDelegate::SubmitModelCache ||
        (tab && hint == QAbstractItemDelegate::EditNextItem)) {
        table_.EnterPressed();
        ShowCurrent();
    } else if (hint == QAbstractItemDelegate::EditPreviousItem &&
               (tab || table_.EditorArrowsMove())) {
        table_.BackTabPressed();
        ShowCurrent();
    } else if (hint == QAbstractItemDelegate::RevertModelCache && table_.EditorArrowsMove() &&
               table_.EditOnSelect(table_.CurrentCol())) {
        // Escape: the cell keeps its value and the editor starts again from it.
        table_.BeginEdit();
        ShowCurrent();
    }
    // Not away from the editor of the next cell.
    if (state() != QAbstractItemView::EditingState)
        setFocus();
}

void TTableGrid::keyPressEvent(QKeyEvent* e) {
    // Keys the cell editor passes on (its Enter is committed by the delegate) are not commands.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(e);
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        table_.EnterPressed();
        ShowCurrent();
        return;
    case Qt::Key_Home:
        if (ctrl) {
            table_.GoToFirstRow();
            ShowCurrent(true);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            const TGoTo g = table_.GoToLastRow();
            ShowCurrent(g.centre);
            return;
        }
        break;
    default:
        break;
    }
    const QString text = e->text();
    // Only a single ASCII letter goes to the table, in upper case: "b" arrives as 'B'. Digits and
    // accented letters go on to the base class.
    if (!ctrl && text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128) {
        table_.LetterTyped(char(text[0].toUpper().unicode()));
        Refresh();
        return;
    }
    // Set just around the base call, during which currentChanged runs. It is cleared afterwards
    // because a key that moves nothing would leave it set for the next move.
    byKeyboard_ = true;
    QTableView::keyPressEvent(e);
    byKeyboard_ = false;
}

void TTableGrid::mousePressEvent(QMouseEvent* e) {
    byKeyboard_ = false;
    // Compared before the base class runs, which makes the clicked cell current; afterwards a
    // click on another cell would look like one on the current cell.
    const bool onCurrent = indexAt(e->position().toPoint()) == currentIndex();
    QTableView::mousePressEvent(e);
    // A table always in edit mode whose editor closed (the focus went elsewhere): a click on
    // the current cell edits it again.
    if (onCurrent)
        ResumeEdit();
}

// Does nothing unless the table keeps its cells in edit mode, no edit is running and the current
// column edits on selection. Once BeginEdit succeeds, ShowCurrent opens the editor.
void TTableGrid::ResumeEdit() {
    if (table_.EditorArrowsMove() && !table_.Editing() &&
        table_.EditOnSelect(table_.CurrentCol())) {
        table_.BeginEdit();
        ShowCurrent();
    }
}

void TTableGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && i.column() == table_.FirstCol) {
        // The signal carries the table's row number, from 1, and the double click goes no further.
        emit positionColumnDoubleClicked(i.row() + 1);
        return;
    }
    QTableView::mouseDoubleClickEvent(e);
}

bool TTableGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const QModelIndex i = indexAt(he->pos());
        if (i.isValid()) {
            // A cell's own hint comes first, in whichever column; the row hint below is for
            // FirstCol alone.
            const std::string own = table_.CellHint(i.column(), i.row() + 1);
            if (!own.empty()) {
                QToolTip::showText(he->globalPos(), QString::fromStdString(own), viewport());
                return true;
            }
        }
        if (!i.isValid() || i.column() != table_.FirstCol) {
            QToolTip::hideText();
            return true;
        }
        const int row = i.row() + 1;
        // Moving to another row discards the hint state kept for the previous one; staying on the
        // same row keeps it.
        if (row != hintRow_)
            table_.ResetHint();
        hintRow_ = row;
        const QFontMetrics fm(font());
        const auto hint =
            table_.HintFor(row, columnWidth(table_.FirstCol), [&fm](const std::string& s) {
                return double(fm.horizontalAdvance(Q(s)));
            });
        if (hint) {
            // The hint opens at the left edge of column 1, just under the row: with that column at
            // x 40 and a row 19 high starting at y 57, at (40, 76). It stays for 2500
            // milliseconds.
            const QPoint at(columnViewportPosition(1),
                            rowViewportPosition(i.row()) + rowHeight(i.row()));
            QToolTip::showText(viewport()->mapToGlobal(at), Q(*hint), viewport(), {}, 2500);
        }
        return true;
    }
    return QTableView::viewportEvent(e);
}

} // namespace movra::views::table::ui
