#include "views/planning/ui/TSalPlanForm.h"

#include "base/MyExceptions.h"
#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "mainwindow/ui/TPosDes.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/base/ui/ViewQt.h"
#include "views/planning/ui/TSalPlanReport.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace movra::views::planning::ui {

using views::base::ui::Q;

namespace {

std::string S(const QString& s) {
    return movra::base::Utf8ToCp1252(s.toStdString());
}

const QColor kGrey(212, 208, 200);
const QColor kYellow(255, 255, 208);
const QColor kFlagged(255, 226, 214);

bool Yellow(int col) {
    return col == pcEstimate || col == pcMidpoint || col == pcRatio || col == pcPctInc;
}

Qt::Alignment AlignOf(int col) {
    if (col == pcRowNumber || col == pcPayGrade || col == pcDateOfAction)
        return Qt::AlignCenter;
    if (col <= pcTitle)
        return Qt::AlignLeft | Qt::AlignVCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// Tab and Shift+Tab go through the editable columns 2, 3, 5, 7, 9, 10, 11 and on to the next
// (or previous) row; Enter acts as Tab, in the editor and outside it.
class TPlanGrid final : public QTableView {
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && state() != EditingState && !(e->modifiers() & ~Qt::KeypadModifier)) {
            const QModelIndex next = moveCursor(MoveNext, Qt::NoModifier);
            if (next.isValid() && next != currentIndex()) {
                setCurrentIndex(next);
                edit(next);
            }
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        static constexpr int kOrder[] = {2, 3, 5, 7, 9, 10, 11};
        const QModelIndex at = currentIndex();
        if (!at.isValid() || (action != MoveNext && action != MovePrevious))
            return QTableView::moveCursor(action, modifiers);
        const int* it = std::find(std::begin(kOrder), std::end(kOrder), at.column());
        int row = at.row();
        int col = 0;
        if (action == MoveNext) {
            if (it == std::end(kOrder) || it + 1 == std::end(kOrder)) {
                if (row + 1 >= model()->rowCount())
                    return at;
                ++row;
                col = kOrder[0];
            } else {
                col = *(it + 1);
            }
        } else {
            if (it == std::end(kOrder) || it == std::begin(kOrder)) {
                if (row == 0)
                    return at;
                --row;
                col = kOrder[6];
            } else {
                col = *(it - 1);
            }
        }
        return model()->index(row, col);
    }
};

// Enter in the cell editor commits it and moves on as Tab does. (A change of row made with
// the mouse also ends an edit, and stays on the cell chosen.)
class TPlanDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & ~Qt::KeypadModifier)) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

// ---- the model --------------------------------------------------------------------------

int TPlanSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : sheet_.BlankRow();
}

int TPlanSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kPlanColumns;
}

QVariant TPlanSheetModel::data(const QModelIndex& index, int role) const {
    const int row = index.row() + 1;
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return Q(sheet_.Cell(row, col).text);
    case Qt::EditRole:
        return Q(sheet_.EditorText(row, col));
    case Qt::TextAlignmentRole:
        return int(AlignOf(col));
    case Qt::ForegroundRole:
        return col == pcDepartment && sheet_.Cell(row, col).red ? QColor(Qt::red)
                                                                : QColor(Qt::black);
    case Qt::BackgroundRole:
        if (col <= pcDepartment)
            return kGrey;
        if (!sheet_.FlagHint(row).empty() && (col == pcPresentSal || col == pcNewSal))
            return kFlagged;
        return Yellow(col) ? kYellow : QColor(Qt::white);
    case Qt::ToolTipRole: {
        const std::string hint = sheet_.FlagHint(row);
        return hint.empty() ? QVariant() : QVariant(Q(hint));
    }
    default:
        return {};
    }
}

QVariant TPlanSheetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return Q(sheet_.Heading(section));
    if (role == Qt::BackgroundRole)
        return Yellow(section) ? kYellow : kGrey;
    return {};
}

Qt::ItemFlags TPlanSheetModel::flags(const QModelIndex& index) const {
    if (!TSalPlanSheet::Selectable(index.column()))
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TPlanSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole)
        return false;
    const int row = index.row() + 1;
    const std::string text = movra::base::TrimBlanks(S(value.toString()));
    // Text typed into the blank entry row makes a record first (the sheet's rule): the grid
    // gains the row, and the new blank entry row follows it.
    const bool grows = row == sheet_.BlankRow() && !text.empty() &&
                       text != movra::base::TrimBlanks(sheet_.EditorText(row, index.column())) &&
                       sheet_.Data().root.TotalEmps() < kMaxPlanRecords;
    if (grows)
        beginInsertRows({}, row, row);
    lastEdit = sheet_.CommitEdit(row, index.column(), text);
    if (grows)
        endInsertRows();
    if (lastEdit == TEditResult::Stored)
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, kPlanColumns - 1));
    return lastEdit == TEditResult::Stored;
}

void TPlanSheetModel::Refresh() {
    beginResetModel();
    endResetModel();
}

// ---- the form ---------------------------------------------------------------------------

TSalPlanForm::TSalPlanForm(TSalPlanData& planData, TPlanPricer& pricer,
                           refdata::profile::TOrgData& org, platform::TMessages& messages,
                           TSalPlanSeams seams, mainwindow::ui::TMainForm* form, QWidget* parent)
    : TChildForm(parent), messages_(messages), seams_(std::move(seams)), form_(form) {
    setObjectName(QStringLiteral("salPlanForm"));
    helpFileId = 6235;
    // The boxes the sheet asks through, where the program gives none.
    if (!seams_.sheet.chooseImportFile)
        seams_.sheet.chooseImportFile = [this]() -> std::optional<std::string> {
            const QString f = QFileDialog::getOpenFileName(
                this, QStringLiteral("Select or Enter CSV File To Import"), {},
                QStringLiteral("Comma Separated Value (CSV) File (*.csv)"));
            return f.isEmpty() ? std::nullopt : std::optional<std::string>(f.toStdString());
        };
    if (!seams_.sheet.askText)
        seams_.sheet.askText = [this](const std::string& caption,
                                      const std::string& prompt) -> std::optional<std::string> {
            bool ok = false;
            const QString t =
                QInputDialog::getText(this, Q(caption), Q(prompt), QLineEdit::Normal, {}, &ok);
            return ok ? std::optional<std::string>(S(t)) : std::nullopt;
        };
    sheet_ = std::make_unique<TSalPlanSheet>(planData, pricer, org, messages, seams_.sheet);
    gradeDialog_ =
        std::make_unique<TPayGradeDialog>(planData.grades, messages, seams_.grades, this);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget;
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(2, 2, 2, 2);
    ll->addWidget(new QLabel(QStringLiteral("Departments")));
    auto* tools = new QHBoxLayout;
    auto* newButton = new QToolButton;
    newButton->setText(QStringLiteral("New"));
    newButton->setPopupMode(QToolButton::InstantPopup);
    auto* newMenu = new QMenu(newButton);
    newButton->setMenu(newMenu);
    connect(newMenu, &QMenu::aboutToShow, this, [this, newMenu] {
        newMenu->clear();
        const QString name = Q(sheet_->Data().selected->Name);
        newMenu->addAction(QStringLiteral("Create New Department (same level as %1)").arg(name),
                           this, [this] { NewDepartment(false); });
        newMenu->addAction(QStringLiteral("Create New Sub-Department (under %1)").arg(name), this,
                           [this] { NewDepartment(true); });
    });
    auto* showButton = new QToolButton;
    showButton->setText(QStringLiteral("Show"));
    showButton->setPopupMode(QToolButton::InstantPopup);
    auto* showMenu = new QMenu(showButton);
    showMenu->addAction(QStringLiteral("Show All Departments"), this,
                        [this] { tree_->expandAll(); });
    showMenu->addAction(QStringLiteral("Hide Sub-Departments"), this, [this] {
        tree_->collapseAll();
        sheet_->UpdateTable();
        RefreshAll();
    });
    showButton->setMenu(showMenu);
    auto* renameButton = new QToolButton;
    renameButton->setText(QStringLiteral("Rename"));
    connect(renameButton, &QToolButton::clicked, this, [this] {
        if (QTreeWidgetItem* item = tree_->currentItem())
            tree_->editItem(item);
    });
    tools->addWidget(newButton);
    tools->addWidget(showButton);
    tools->addWidget(renameButton);
    tools->addStretch();
    ll->addLayout(tools);
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("departmentTree"));
    tree_->setHeaderHidden(true);
    tree_->setToolTip(QStringLiteral("Use the right mouse button to show a menu of commands"));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    ll->addWidget(tree_);
    split->addWidget(left);

    auto* right = new QWidget;
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    subs_ = new QCheckBox;
    subs_->setObjectName(QStringLiteral("subDepartments"));
    subs_->setChecked(planData.includeSubs);
    flagged_ = new QCheckBox(QStringLiteral("Only rows out of range"));
    flagged_->setObjectName(QStringLiteral("flaggedOnly"));
    flagged_->setToolTip(QStringLiteral(
        "Rows whose present or new salary lies outside the range of their pay grade, or below "
        "the market's low figure of their position"));
    flagged_->setChecked(planData.flaggedOnly);
    currency_ = new QLabel;
    currency_->setObjectName(QStringLiteral("currencyLabel"));
    top->addWidget(subs_);
    top->addStretch();
    top->addWidget(flagged_);
    top->addWidget(currency_);
    rl->addLayout(top);
    model_ = new TPlanSheetModel(*sheet_, this);
    grid_ = new TPlanGrid;
    grid_->setItemDelegate(new TPlanDelegate(grid_));
    grid_->setObjectName(QStringLiteral("planGrid"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setFixedHeight(30);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->installEventFilter(this);
    for (int c = 0; c < kPlanColumns; ++c)
        grid_->setColumnWidth(c, planData.columnWidths[static_cast<std::size_t>(c)]);
    rl->addWidget(grid_, 1);
    totals_ = new QTableWidget(2, kPlanColumns);
    totals_->setObjectName(QStringLiteral("totalsStrip"));
    totals_->horizontalHeader()->hide();
    totals_->verticalHeader()->hide();
    totals_->setFixedHeight(2 * 20 + 4);
    totals_->verticalHeader()->setDefaultSectionSize(20);
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < kPlanColumns; ++c)
        totals_->setColumnWidth(c, planData.columnWidths[static_cast<std::size_t>(c)]);
    rl->addWidget(totals_);
    split->addWidget(right);
    split->setSizes({152, 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split, 1);
    BuildPanels(this, layout);

    // The strip follows the grid's columns and its horizontal scrolling.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int c, int, int w) {
                totals_->setColumnWidth(c, w);
                // Column 1's width is kept only while it is shown at a usable width.
                if (w > 0 && (c != pcDepartment || w > 25))
                    sheet_->Data().columnWidths[static_cast<std::size_t>(c)] = w;
            });
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        sheet_->SortByHeading(c);
        model_->Refresh();
    });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { UpdateTotalsStrip(); });
    // A row of another employee: the description window shows that row's position.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (!now.isValid())
                    return;
                ShowRowPanels(now.row() + 1);
                if (!seams_.sheet.showDescription)
                    return;
                if (const auto id = sheet_->RowPosition(now.row() + 1))
                    seams_.sheet.showDescription(*id);
            });
    // A double click opens the pay grade dialog on a grade, the position finder on a title.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.column() == pcPayGrade) {
            CallSelectPayGrade();
        } else if (at.column() == pcTitle && seams_.choosePosition) {
            if (const auto title = seams_.choosePosition(0)) {
                model_->setData(at, Q(*title), Qt::EditRole);
                RefreshAll();
            }
        }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { UpdateTotalsStrip(); });
    connect(subs_, &QCheckBox::toggled, this, [this](bool on) {
        sheet_->Data().includeSubs = on;
        sheet_->UpdateTable();
        RefreshAll();
    });
    connect(flagged_, &QCheckBox::toggled, this, [this](bool on) {
        sheet_->SetFlaggedOnly(on);
        RefreshAll();
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { TreeSelectionChanged(); });
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!filling_ && item == tree_->currentItem())
            RenameDepartment(item->text(0));
    });
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = tree_->itemAt(at))
            tree_->setCurrentItem(item);
        const QString name = Q(sheet_->Data().selected->Name);
        QMenu menu(this);
        menu.addAction(QStringLiteral("New Department (same level as %1)").arg(name), this,
                       [this] { NewDepartment(false); });
        menu.addAction(QStringLiteral("New Sub-Department (under %1)").arg(name), this,
                       [this] { NewDepartment(true); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Show Sub-Departments"), this, [this] {
            if (QTreeWidgetItem* i = tree_->currentItem())
                tree_->expandRecursively(tree_->indexFromItem(i));
        });
        menu.addAction(QStringLiteral("Hide Sub-Departments"), this, [this] {
            if (QTreeWidgetItem* i = tree_->currentItem())
                tree_->collapseItem(i);
        });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Rename"), this, [this] {
            if (QTreeWidgetItem* i = tree_->currentItem())
                tree_->editItem(i);
        });
        menu.addAction(QStringLiteral("Delete"), this, [this] { DeleteDepartment(); });
        menu.exec(tree_->viewport()->mapToGlobal(at));
    });

    BuildMenus();
    sheet_->CalcAllSals();
    FillTree();
    RefreshAll();
    SelectCell(std::min(planData.curRow, sheet_->BlankRow()), planData.curCol);
    ShowRowPanels(grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1);

    // The panels are always shown with the sheet: "Organization Data and Graph" is checked
    // and disabled while the tab is open, and gets its state back when it closes.
    if (form_) {
        QAction* orgGraph = form_->Menus().OrgGraphItem();
        orgGraphWasChecked_ = orgGraph->isChecked();
        orgGraph->setChecked(true);
        orgGraph->setEnabled(false);
    }

    // The main window takes the sheet's size, moved where needed so that all of it stays on
    // the screen.
    window_ = seams_.window ? seams_.window : form_.data();
    if (window_) {
        mainSize_ = window_->size();
        mainPos_ = window_->pos();
        QSize size(planData.sheetWidth, planData.sheetHeight);
        if (const QScreen* screen = window_->screen()) {
            const QRect avail = screen->availableGeometry();
            size = size.boundedTo(avail.size());
            window_->resize(size);
            const QRect frame = window_->frameGeometry();
            QPoint at = window_->pos();
            if (frame.right() > avail.right())
                at.rx() -= std::min(frame.right() - avail.right(), frame.left() - avail.left());
            if (frame.bottom() > avail.bottom())
                at.ry() -= std::min(frame.bottom() - avail.bottom(), frame.top() - avail.top());
            if (at != window_->pos())
                window_->move(at);
        } else {
            window_->resize(size);
        }
    }
}

void TSalPlanForm::BuildPanels(QWidget* parent, QLayout* into) {
    if (!(seams_.run && seams_.viewState) && !seams_.description)
        return;
    auto* panels = new QWidget(parent);
    panels->setObjectName(QStringLiteral("planPanels"));
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(2, 0, 2, 2);
    if (seams_.run && seams_.viewState) {
        views::base::TViewSeams viewSeams;
        view_ = std::make_unique<TPlanView>(*seams_.run, *seams_.viewState, messages_,
                                            std::move(viewSeams), *sheet_);
        panel_ = new base::ui::TOrgDataPanelWidget(panels);
        connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
            if (seams_.editOrgData)
                seams_.editOrgData(tag);
        });
        chart_ = new base::ui::TBaseSalaryChart(panels);
        chart_->setMinimumSize(260, 160);
        chart_->setMaximumWidth(340);
        panel_->setMaximumWidth(400);
        row->addWidget(panel_, 1);
        row->addWidget(chart_, 1);
    }
    // The description window's pages, borrowed until the tab closes; the window stays off the
    // screen meanwhile (a position shown in it does not bring it up).
    if (seams_.description) {
        borrowed_ = seams_.description;
        descPanel_ = new QWidget(panels);
        descPanel_->setObjectName(QStringLiteral("descriptionPanel"));
        auto* dl = new QVBoxLayout(descPanel_);
        dl->setContentsMargins(0, 0, 0, 0);
        desWasVisible_ = borrowed_->isVisible();
        borrowed_->KeepHidden = true;
        borrowed_->hide();
        dl->addWidget(&borrowed_->Pages());
        borrowed_->Pages().show();
        borrowed_->SetCurrentPage(mainwindow::ui::TPosDes::kFirstPage);
        row->addWidget(descPanel_, 2);
    }
    panels->setFixedHeight(260);
    into->addWidget(panels);
}

void TSalPlanForm::ReturnDescription() {
    if (!borrowed_)
        return;
    if (auto* home = qobject_cast<QBoxLayout*>(borrowed_->layout()))
        home->addWidget(&borrowed_->Pages());
    borrowed_->KeepHidden = false;
    if (desWasVisible_)
        borrowed_->show();
    borrowed_ = nullptr;
}

void TSalPlanForm::ShowRowPanels(int row) {
    // A row without a position leaves the description empty.
    if (borrowed_ && !sheet_->RowPosition(row))
        borrowed_->ClearDes();
    if (!view_)
        return;
    view_->ShowRowPosition(row);
    panel_->Show(view_->Panel());
    chart_->SetGraph(view_->Graph(), QStringLiteral("Base Salaries"));
}

TSalPlanForm::~TSalPlanForm() {
    ReturnDescription();
    if (window_) {
        sheet_->Data().sheetWidth = window_->width();
        sheet_->Data().sheetHeight = window_->height();
        window_->resize(mainSize_);
        window_->move(mainPos_);
    }
    if (form_) {
        QAction* orgGraph = form_->Menus().OrgGraphItem();
        orgGraph->setChecked(orgGraphWasChecked_);
        orgGraph->setEnabled(true);
    }
    if (grid_->currentIndex().isValid()) {
        sheet_->Data().curRow = grid_->currentIndex().row() + 1;
        sheet_->Data().curCol = grid_->currentIndex().column();
    }
    for (auto& a : merged_)
        delete a.data();
    // The grid and its model go before the sheet they read.
    grid_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
    if (form_) {
        form_->ViewAction(mainwindow::ui::TViewAction::InsertRow)->setVisible(false);
        form_->ViewAction(mainwindow::ui::TViewAction::DeleteRow)->setVisible(false);
    }
}

void TSalPlanForm::BuildMenus() {
    auto add = [this](QMenu* menu, const QString& text, QKeySequence key, auto&& slot) {
        auto* a = new QAction(text, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        if (menu)
            menu->addAction(a);
        else
            addAction(a);
        merged_.push_back(a);
        return a;
    };
    QMenuBar* bar = form_ ? form_->menuBar() : nullptr;
    auto menuOf = [bar](const QString& title) -> QMenu* {
        if (!bar)
            return nullptr;
        for (QAction* a : bar->actions())
            if (a->menu() && a->text().remove(QLatin1Char('&')) == title)
                return a->menu();
        return nullptr;
    };
    QMenu* file = menuOf(QStringLiteral("File"));
    QMenu* view = menuOf(QStringLiteral("View"));
    QMenu* options = menuOf(QStringLiteral("Options"));
    add(file, QStringLiteral("Import"), {}, [this] { Import(); });
    auto* ratio = new QActionGroup(this);
    QAction* compa = add(options, QStringLiteral("Show Compa Ratio"), {}, [this] {
        sheet_->SetShowCompaRatio(true);
        RefreshAll();
    });
    QAction* market = add(options, QStringLiteral("Show Market Index"), {}, [this] {
        sheet_->SetShowCompaRatio(false);
        RefreshAll();
    });
    for (QAction* a : {compa, market}) {
        a->setCheckable(true);
        ratio->addAction(a);
    }
    (sheet_->Data().showCompaRatio ? compa : market)->setChecked(true);
    // Options › "Sort Table By...": the column items and the direction, as radio groups; any
    // of them sorts by the checked column in the checked direction.
    auto* sortMenu = new QMenu(QStringLiteral("Sort Table By..."), this);
    sortMenu->setObjectName(QStringLiteral("sortMenu"));
    auto* columns = new QActionGroup(sortMenu);
    auto* direction = new QActionGroup(sortMenu);
    static const char* const kKeys[] = {"Department",     "Employee Name",
                                        "Position Title", "Survey Mean/Median Estimate",
                                        "Pay Grade",      "Midpoint",
                                        "Present Salary", "Compa Ratio/Market Index",
                                        "Planned Action", "Date of Planned Action",
                                        "New Salary",     "Percent Increase"};
    auto sortNow = [this, columns, direction] {
        const QAction* col = columns->checkedAction();
        const QAction* dir = direction->checkedAction();
        if (!col)
            return; // no column checked: no key
        sheet_->SortByMenu(col->data().toInt(), !dir || dir->data().toBool());
        model_->Refresh();
    };
    for (int c = 1; c <= 12; ++c) {
        QAction* a = sortMenu->addAction(QString::fromLatin1(kKeys[c - 1]));
        a->setCheckable(true);
        a->setData(c);
        a->setChecked(c == sheet_->Data().sortColumn);
        columns->addAction(a);
        connect(a, &QAction::triggered, this, sortNow);
    }
    sortMenu->addSeparator();
    for (bool asc : {true, false}) {
        QAction* a =
            sortMenu->addAction(asc ? QStringLiteral("Ascending") : QStringLiteral("Descending"));
        a->setCheckable(true);
        a->setData(asc);
        a->setChecked(asc == sheet_->Data().ascending);
        direction->addAction(a);
        connect(a, &QAction::triggered, this, sortNow);
    }
    // Its entry goes with the menu when the tab closes.
    if (options)
        options->addMenu(sortMenu);
    add(view, QStringLiteral("Find Text"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { FindText(); });
    QAction* next =
        add(view, QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    next->setObjectName(QStringLiteral("findNext"));
    next->setEnabled(sheet_->Data().findNextEnabled);
    add(view, QStringLiteral("Go to Row"), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { GoToRow(); });
    add(view, QStringLiteral("Go to First Row"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { SelectCell(1, grid_->currentIndex().column()); });
    add(view, QStringLiteral("Go to Last Row"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { SelectCell(sheet_->BlankRow(), grid_->currentIndex().column()); });
    if (form_) {
        using mainwindow::ui::TViewAction;
        QAction* ins = form_->ViewAction(TViewAction::InsertRow);
        QAction* del = form_->ViewAction(TViewAction::DeleteRow);
        ins->setVisible(true);
        del->setVisible(true);
        connect(ins, &QAction::triggered, this, [this] { InsertRow(); });
        connect(del, &QAction::triggered, this, [this] { DeleteRow(); });
    }
}

void TSalPlanForm::UpdateScreen() {
    sheet_->UpdateTable();
    sheet_->CalcAllSals();
    RefreshAll();
}

void TSalPlanForm::RefreshAll() {
    const QModelIndex at = grid_->currentIndex();
    model_->Refresh();
    grid_->setColumnHidden(pcDepartment, !sheet_->ColumnVisible(pcDepartment));
    totals_->setColumnHidden(pcDepartment, !sheet_->ColumnVisible(pcDepartment));
    subs_->setText(Q(sheet_->CheckBoxCaption()));
    currency_->setText(seams_.currencyLabel ? Q(seams_.currencyLabel()) : QString());
    if (at.isValid())
        SelectCell(std::min(at.row() + 1, sheet_->BlankRow()), at.column());
    UpdateTotalsStrip();
}

void TSalPlanForm::UpdateTotalsStrip() {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kPlanColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(sheet_->TotalsText(r, c)));
            item->setTextAlignment(c == pcEmpName ? Qt::AlignLeft | Qt::AlignVCenter
                                                  : Qt::AlignRight | Qt::AlignVCenter);
            const bool white = c == pcPresentSal || c == pcPlannedAction || c == pcNewSal;
            item->setBackground(Yellow(c) ? kYellow : white ? QColor(Qt::white) : kGrey);
            totals_->setItem(r, c, item);
        }
}

void TSalPlanForm::SelectCell(int row, int col) {
    if (!TSalPlanSheet::Selectable(col))
        col = pcEmpName;
    row = std::clamp(row, 1, sheet_->BlankRow());
    grid_->setCurrentIndex(model_->index(row - 1, col));
}

void TSalPlanForm::FillTree() {
    filling_ = true;
    tree_->clear();
    QTreeWidgetItem* selected = nullptr;
    std::function<void(TSPDepartments&, QTreeWidgetItem*)> add = [&](TSPDepartments& level,
                                                                     QTreeWidgetItem* parent) {
        for (auto& d : level.Data) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
            item->setText(0, Q(d->Name));
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(d.get()));
            if (d.get() == sheet_->Data().selected)
                selected = item;
            if (d->Subs)
                add(*d->Subs, item);
        }
    };
    add(sheet_->Data().root, nullptr);
    tree_->expandAll();
    tree_->setCurrentItem(selected ? selected : tree_->topLevelItem(0));
    filling_ = false;
}

void TSalPlanForm::TreeSelectionChanged() {
    if (filling_)
        return;
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    auto* dept = static_cast<TSPDept*>(item->data(0, Qt::UserRole).value<void*>());
    sheet_->SelectDept(dept);
    RefreshAll();
    SelectCell(1, pcEmpName);
}

void TSalPlanForm::NewDepartment(bool child) {
    sheet_->AddDept({}, child);
    FillTree();
    RefreshAll();
    if (QTreeWidgetItem* item = tree_->currentItem())
        tree_->editItem(item);
}

void TSalPlanForm::RenameDepartment(const QString& name) {
    const std::string n = S(name.trimmed());
    if (n.empty() || n == sheet_->Data().selected->Name)
        return;
    sheet_->RenameDept(*sheet_->Data().selected, n);
    RefreshAll();
}

void TSalPlanForm::DeleteDepartment() {
    if (!sheet_->DeleteCurDept())
        return;
    FillTree();
    RefreshAll();
}

void TSalPlanForm::InsertRow() {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1;
    if (sheet_->InsertBlankRecord(row)) {
        model_->Refresh();
        SelectCell(row, pcEmpName);
    }
}

void TSalPlanForm::DeleteRow() {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1;
    if (sheet_->DeleteRow(row)) {
        model_->Refresh();
        SelectCell(row, grid_->currentIndex().column());
    }
}

void TSalPlanForm::Import() {
    if (sheet_->Import())
        RefreshAll();
}

void TSalPlanForm::FindText() {
    const QModelIndex at = grid_->currentIndex();
    const TFindResult r = sheet_->FindText(at.row() + 1, at.column());
    for (auto& a : merged_)
        if (a && a->objectName() == QLatin1String("findNext"))
            a->setEnabled(sheet_->Data().findNextEnabled);
    if (r.found) {
        FillTree();
        RefreshAll();
        grid_->setFocus();
        SelectCell(r.row, r.col);
    }
}

void TSalPlanForm::FindNext() {
    const QModelIndex at = grid_->currentIndex();
    const TFindResult r = sheet_->FindNext(at.row() + 1, at.column());
    if (r.found) {
        FillTree();
        RefreshAll();
        grid_->setFocus();
        SelectCell(r.row, r.col);
    }
}

void TSalPlanForm::GoToRow() {
    if (const auto row = sheet_->GoToRow()) {
        grid_->setFocus();
        SelectCell(*row, grid_->currentIndex().column());
    }
}

void TSalPlanForm::CallSelectPayGrade() {
    const QModelIndex at = grid_->currentIndex();
    const int row = at.isValid() ? at.row() + 1 : 1;
    const auto choice = gradeDialog_->Choose(sheet_->RowRec(row).PayGrade);
    if (!choice || row > sheet_->ShownRows())
        return;
    sheet_->SetPayGrade(row, choice->grade);
    RefreshAll();
}

void TSalPlanForm::PrintScreen() {
    try {
        TSalPlanReport report(*sheet_, movra::base::ProgramFilePath());
        report.Print(this);
    } catch (const movra::base::EAbort&) {
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

void TSalPlanForm::CopyToClipboard(QChar separator) {
    if (view_)
        QApplication::clipboard()->setText(
            Q(view_->CopyText(static_cast<char>(separator.toLatin1()))));
}

bool TSalPlanForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int col = grid_->currentIndex().column();
        if (key->key() == Qt::Key_F2 && col == pcPayGrade) {
            CallSelectPayGrade();
            return true;
        }
        if (col == pcTitle && seams_.choosePosition && key->text().size() == 1) {
            const char ch = key->text().toLatin1().at(0);
            if (ch >= '0' && ch <= 'Z') {
                if (const auto title = seams_.choosePosition(ch)) {
                    model_->setData(grid_->currentIndex(), Q(*title), Qt::EditRole);
                    RefreshAll();
                }
                return true;
            }
        }
    }
    return TChildForm::eventFilter(watched, event);
}

} // namespace movra::views::planning::ui
