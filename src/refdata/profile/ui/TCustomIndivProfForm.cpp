/*
 * Keeps the cell texts in table_ and uses the list widget only as their mirror. An edit goes from
 * the list through CellLeft to table_, and ShowCells then copies the cells back, so the user sees
 * what table_ kept. The buttons, the Insert key and OK also act on table_ first and redraw after.
 * Redrawing raises the same signal as typing does, so showing_ marks the form's own changes and
 * the handlers skip them.
 */
#include "refdata/profile/ui/TCustomIndivProfForm.h"

#include "platform/TMessages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace movra::refdata::profile::ui {

// The list of cells; it can take an edit still open into its cell.
class TCustomCellList : public QTableWidget {
public:
    TCustomCellList(int rows, QWidget* parent) : QTableWidget(rows, 1, parent) {}
    // Text being typed stays in the editor widget until it is committed. The editor is found
    // through the keyboard focus, so one without the focus is left alone.
    void CommitOpenEditor() {
        if (state() != EditingState)
            return;
        QWidget* editor = QApplication::focusWidget();
        if (editor == nullptr || !isAncestorOf(editor))
            return;
        // If the text changed, this raises itemChanged, so CellLeft has run, with any error box,
        // before the editor closes.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

TCustomIndivProfForm::TCustomIndivProfForm(TCustomVals& vals, const posformat::TAllPosDataRec& pos,
                                           int startRow, std::function<void()> help,
                                           QWidget* parent)
    : QDialog(parent), table_(vals, pos) {
    setObjectName(QStringLiteral("CustomizeTableDialog"));
    setWindowTitle(QStringLiteral("Customize Table"));

    auto* instruction = new QLabel(QString::fromStdString(table_.Instruction()));
    instruction->setObjectName(QStringLiteral("InstructionText"));
    instruction->setWordWrap(true);

    // The row count is set once here while ShowCells walks table_.RowCount(), so the two must stay
    // equal.
    list_ = new TCustomCellList(table_.RowCount(), this);
    list_->setObjectName(QStringLiteral("ValueList"));
    list_->horizontalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    list_->installEventFilter(this);
    connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!showing_)
            CellLeft(item->row());
    });
    connect(list_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { Select(row); });

    auto* showAll = new QPushButton(QStringLiteral("Show All"));
    showAll->setObjectName(QStringLiteral("ShowAllButton"));
    showAll->setVisible(table_.ShowAllVisible());
    auto* reset = new QPushButton(QStringLiteral("Reset"));
    reset->setObjectName(QStringLiteral("ResetButton"));
    auto* clearAll = new QPushButton(QStringLiteral("Clear All"));
    clearAll->setObjectName(QStringLiteral("ClearAllButton"));
    auto* insertRow = new QPushButton(QStringLiteral("&Insert Row"));
    insertRow->setObjectName(QStringLiteral("InsertRowButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of these instead of OK.
    for (QPushButton* b : {showAll, reset, clearAll, insertRow})
        b->setAutoDefault(false);
    connect(showAll, &QPushButton::clicked, this, [this] {
        table_.ShowAll();
        ShowCells();
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        table_.Reset();
        ShowCells();
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        table_.ClearAll();
        ShowCells();
        list_->setCurrentCell(0, 0);
    });
    connect(insertRow, &QPushButton::clicked, this, [this] {
        // The typed text must reach table_ first, since ShowCells overwrites the list with what
        // table_ holds.
        list_->CommitOpenEditor();
        table_.InsertRow(list_->currentRow());
        ShowCells();
    });
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {showAll, reset, clearAll, insertRow})
        side->addWidget(b);
    side->addStretch(1);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    auto* helpButton = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    helpButton->setObjectName(QStringLiteral("HelpButton"));
    helpButton->setEnabled(static_cast<bool>(help));
    connect(buttons, &QDialogButtonBox::accepted, this, &TCustomIndivProfForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TCustomIndivProfForm::reject);
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help)
            help();
    });

    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    resize(360, 420);

    // ShowCells creates the items, so it must run before a cell is selected or scrolled to.
    ShowCells();
    const int first = table_.FirstRow(startRow);
    list_->setCurrentCell(first, 0);
    list_->scrollToItem(list_->item(TCustomizeTable::TopRow(first), 0),
                        QAbstractItemView::PositionAtTop);
}

void TCustomIndivProfForm::ShowCells() {
    // Without the flag, setText would call CellLeft for a changed row, and that would call
    // ShowCells again. The flag ends up false whatever it was before, so a caller cannot rely on
    // it staying set.
    showing_ = true;
    const auto& cells = table_.Cells();
    for (int row = 0; row < table_.RowCount(); ++row) {
        auto* item = list_->item(row, 0);
        if (item == nullptr) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list_->setItem(row, 0, item);
        }
        item->setText(QString::fromStdString(cells[static_cast<std::size_t>(row)]));
    }
    showing_ = false;
}

void TCustomIndivProfForm::CellLeft(int row) {
    const auto problem = table_.LeaveCell(row, list_->item(row, 0)->text().toStdString());
    // Redrawn before the box opens, so the list already matches table_ while the message waits.
    ShowCells();
    if (problem)
        platform::Messages().Error(*problem);
}

void TCustomIndivProfForm::Select(int row) {
    if (showing_ || row < 0)
        return;
    if (!table_.CanSelect(row)) {
        // With lastRow_ at 3, a refused click on row 7 puts the selection back on row 3. That move
        // raises currentCellChanged again, and the flag stops the nested call.
        showing_ = true;
        list_->setCurrentCell(std::min(lastRow_, table_.RowCount() - 1), 0);
        showing_ = false;
        return;
    }
    lastRow_ = row;
}

void TCustomIndivProfForm::accept() {
    list_->CommitOpenEditor();
    // currentRow() is -1 when no cell is current; row 0 is checked then.
    const int row = std::max(list_->currentRow(), 0);
    const auto problem = table_.Accept(row, list_->item(row, 0)->text().toStdString());
    ShowCells();
    if (problem) {
        platform::Messages().Error(*problem);
        return;
    }
    QDialog::accept();
}

// QDialog also sends Escape and the window's close button here, so table_ is told of those exits
// too.
void TCustomIndivProfForm::reject() {
    table_.Cancel();
    QDialog::reject();
}

bool TCustomIndivProfForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = list_->currentRow();
        // In a ten-row list, Return on row 4 moves to row 5 if table_ allows it; on row 9 the test
        // 10 < 10 fails and the selection stays. The key is consumed either way, or QDialog could
        // take it as a press of the default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (row + 1 < table_.RowCount() && table_.CanSelect(row + 1))
                list_->setCurrentCell(row + 1, 0);
            return true;
        }
        if (key == Qt::Key_Insert) {
            table_.InsertRow(row);
            ShowCells();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int CustomizeTable(TCustomVals& vals, const posformat::TAllPosDataRec& pos, int startRow,
                   std::function<void()> help, QWidget* parent) {
    TCustomIndivProfForm d(vals, pos, startRow, std::move(help), parent);
    return d.exec() == QDialog::Accepted ? platform::mrOk : platform::mrCancel;
}

} // namespace movra::refdata::profile::ui
