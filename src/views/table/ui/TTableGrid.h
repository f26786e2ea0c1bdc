#pragma once
// The one grid every table view shows (the Benchmark List, the Geographic List, the planning
// sheet, the Hybrid Jobs view): a QTableView over a TTableBase (views/table/TTableBase.h),
// which it shows and to which it sends every user action; it computes nothing.
//
// What it does, and what the owner does:
// - Rows 1..Capacity() of the table are the model's rows 0..Capacity()-1; its columns are the
//   table's visible columns; column 0 the row number. Texts are Windows-1252 in the table.
// - The header is 40 pixels high and draws each column's three lines (TTableBase::HeaderLines,
//   fitted by WriteHeader3): line 1 black, lines 2 and 3 bold, 8 point, blue where HeaderBlue.
//   The cursor is a hand over the hot spots; a click on the mean/median switch emits
//   meanMedianClicked(), one on the pay-period switch payPeriodClicked(): the owner toggles or
//   opens the dialog and then calls Refresh().
// - Selecting a cell tells the table (SelectCell); a keyboard row change is reported after
//   500 ms through the timer of GridTableSeams(), which the owner passes to the table when it
//   makes it. A double click on a cell of the title column emits positionColumnDoubleClicked.
// - Enter ends an edit and moves on (EnterPressed); a letter typed outside an edit goes to
//   TTableBase::LetterTyped (the descendant opens the position finder); EditCell() is
//   "&Edit Table Cell", which the owner binds to Ctrl+E. An edit is committed through the
//   table's rules (EndEdit) when the cell is left or Enter is pressed.
// - A title wider than its column shows a hint with the full text below the row for 2.5 s,
//   not twice in a row for the same row.
// - After any change of the rows (insert, delete, clear, sort, import, refresh) the owner calls
//   Refresh(); RefreshRow(row) redraws one row. The model's row count follows the table's
//   Capacity() there (rows added or removed at the end), for tables whose rows follow their
//   data.
// - What a table unlike the list views asks for (the planning sheet, TTableBase's second
//   group of virtual operations): one heading a column on its own background, wrapped or cut,
//   lit under the mouse, a click on it sorting; cell backgrounds and hints; cell texts stored
//   by the table's own rules; Tab as Enter; the arrows leaving the editor at its edges and
//   Escape restoring the text the edit began with; and keys of the owner's in the editor
//   (SetEditorKeys).

#include "views/table/TTableBase.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <functional>
#include <optional>

class QTimer;

namespace movra::views::table::ui {

// The table's seams over the widgets: the typed answers in an input dialog over `parent`, the
// keyboard row change through `timer` (single-shot; the grid connects it).
TTableSeams GridTableSeams(QTimer* timer, QWidget* parent);

class TTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TTableModel(TTableBase& table, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Role of the left mark ("»") of a cell.
    static constexpr int LeftMarkRole = Qt::UserRole + 1;

    void Refresh();
    void RefreshRow(int row);
    TTableBase& Table() { return table_; }

private:
    TTableBase& table_;
    int rows_ = 0; // the row count the views were told of
};

class THeader3View : public QHeaderView {
    Q_OBJECT
public:
    THeader3View(TTableBase& table, QWidget* parent);
    // The columns as drawn, for the hot spots.
    TColumnGeometry Geometry() const;

signals:
    void meanMedianClicked();
    void payPeriodClicked();
    // A heading click changed the rows (TTableBase::HeadingClicked).
    void headingClicked(int col);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sizeHint() const override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void PaintHeading(QPainter* painter, const QRect& rect, int col, const THeading& h) const;

    TTableBase& table_;
    // Kept: a view may lay the header out after the table has gone.
    int height_;
    int hover_ = -1; // the heading under the mouse pointer
};

// What the owner did with a key typed in the cell editor (SetEditorKeys): not handled (the
// editor takes it), dropped, or a text that replaces the editor's and is committed as Enter
// commits it.
struct TEditorKeyAnswer {
    bool handled = false;
    std::optional<QString> commit;
};

class TTableGrid : public QTableView {
    Q_OBJECT
public:
    // `table` must outlive the grid; `rowTimer` is the timer of GridTableSeams (may be null:
    // then the table was made without one).
    TTableGrid(TTableBase& table, QTimer* rowTimer, QWidget* parent = nullptr);

    TTableModel& Model() { return *model_; }
    THeader3View& Header() { return *header_; }
    // Redraw after the rows changed; the current cell follows the table's.
    void Refresh();
    void RefreshRow(int row);
    // "&Edit Table Cell".
    void EditCell();
    // Stores a cell's text as the editor's commit does and moves on as Enter does.
    void CommitText(int col, int row, const QString& text);
    // A table always in edit mode whose editor closed (the focus went elsewhere): the current
    // cell is edited again.
    void ResumeEdit();
    // Selects the table's current cell in the grid, scrolled into view (centred when asked).
    void ShowCurrent(bool centre = false);
    // The owner's keys in the cell editor (the planning sheet's position finder and pay grade
    // dialog), asked before the editor's own handling with the cell and the key.
    using TEditorKeys = std::function<TEditorKeyAnswer(int col, int row, const QKeyEvent& key)>;
    void SetEditorKeys(TEditorKeys keys) { editorKeys_ = std::move(keys); }
    const TEditorKeys& EditorKeys() const { return editorKeys_; }

signals:
    void meanMedianClicked();
    void payPeriodClicked();
    void positionColumnDoubleClicked(int row);
    // The table's current row was reported (after the debounce, or at once by mouse).
    void rowReported(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    TTableBase& table_;
    TTableModel* model_ = nullptr;
    THeader3View* header_ = nullptr;
    bool byKeyboard_ = false;
    bool syncing_ = false;
    bool changingCurrent_ = false; // an editor closed because another cell was chosen
    TEditorKeys editorKeys_;
    int hintRow_ = 0;
};

} // namespace movra::views::table::ui
