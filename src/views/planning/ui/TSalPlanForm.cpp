/*
 * Shows one TSalPlanSheet as a department tree, a grid, a totals strip and optional panels, and
 * turns menu, tree and key actions into calls on that sheet. After a change the handlers read the
 * sheet again: RefreshGrid for the rows, RefreshAll for the widgets around them too, and FillTree
 * when the departments or the selected one may differ. The constructor takes over the main
 * window's size, one of its menu actions and the description pages; the destructor gives them
 * back. Sheet rows count from 1 and model rows from 0, hence the recurring steps by one.
 */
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
#include <QResizeEvent>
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

// The sheet takes its text in code page 1252, so what is typed here passes through this; Q is used
// for the other direction.
std::string S(const QString& s) {
    return movra::base::Utf8ToCp1252(s.toStdString());
}

// The width of the organization panel and the graph together, and the panel's part of it.
constexpr int kPanelsWidth = 630;
constexpr int kOrgPanelWidth = 360;

QColor Colour(const table::TRgb& c) {
    return QColor(c.r, c.g, c.b);
}

} // namespace

// ---- the form ---------------------------------------------------------------------------

TSalPlanForm::TSalPlanForm(TSalPlanData& planData, TPlanPricer& pricer,
                           refdata::profile::TOrgData& org, platform::TMessages& messages,
                           TSalPlanSeams seams, mainwindow::ui::TMainForm* form, QWidget* parent)
    : TChildForm(parent), messages_(messages), seams_(std::move(seams)), form_(form) {
    // The order below matters: the missing seams are filled in before the sheet receives them, the
    // sheet exists before the table and the grid that read it, and stored settings are put into
    // the widgets before their signals are connected.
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
    // The dialog has the form as its Qt parent and also a member that owns it. Members are
    // destroyed before QWidget deletes its children, and a deleted child leaves its parent's list,
    // so it is deleted just once.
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
    // The menu is built anew each time it opens, because its texts name the department selected at
    // that moment.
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
    // This only opens the editor in the tree. The new name comes back through itemChanged and
    // RenameDepartment.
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
    // Set before toggled is connected, so showing the stored state does not rebuild the table.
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
    // The grid keeps reading this table, so the table must be made first and must outlive the
    // grid; the destructor sees to the second part.
    table_ = std::make_unique<TPlanTable>(*sheet_, messages_, sorts_);
    grid_ = new table::ui::TTableGrid(*table_, nullptr);
    grid_->setObjectName(QStringLiteral("planGrid"));
    // Keys pressed in a cell editor are offered to EditorKey first, which opens the dialogs for
    // grades and titles.
    grid_->SetEditorKeys(
        [this](int col, int row, const QKeyEvent& key) { return EditorKey(col, row, key); });
    // The stored widths are applied before sectionResized is connected, so they are not written
    // back while the form is being built.
    for (int c = 0; c < kPlanColumns; ++c)
        grid_->setColumnWidth(c, planData.columnWidths[static_cast<std::size_t>(c)]);
    rl->addWidget(grid_, 1);
    totals_ = new QTableWidget(2, kPlanColumns);
    totals_->setObjectName(QStringLiteral("totalsStrip"));
    totals_->horizontalHeader()->hide();
    totals_->verticalHeader()->hide();
    // 36 pixels: two rows of 18.
    totals_->setFixedHeight(36);
    totals_->setFrameShape(QFrame::NoFrame);
    totals_->verticalHeader()->setMinimumSectionSize(18);
    totals_->verticalHeader()->setDefaultSectionSize(18);
    totals_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    totals_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    totals_->setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < kPlanColumns; ++c)
        totals_->setColumnWidth(c, planData.columnWidths[static_cast<std::size_t>(c)]);
    // The captions run on over the title column, which the totals leave empty, so that
    // "Totals, All Departments" reads in full at the default widths.
    for (int r = 0; r < 2; ++r)
        totals_->setSpan(r, pcEmpName, 1, 2);
    rl->addWidget(totals_);
    split->addWidget(right);
    // The tree keeps its width; the grid takes what the window gives.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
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
    // The link goes one way: the strip has no scroll bar of its own to show and just follows the
    // grid.
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, totals_->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(&grid_->Model(), &QAbstractItemModel::dataChanged, this,
            [this] { UpdateTotalsStrip(); });
    // A row of another employee: the description window shows that row's position.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (!now.isValid())
                    return;
                // The panels come first, since they also empty the description for a row without a
                // position; showDescription is called only when the row has one.
                ShowRowPanels(now.row() + 1);
                if (!seams_.sheet.showDescription)
                    return;
                if (const auto id = sheet_->RowPosition(now.row() + 1))
                    seams_.sheet.showDescription(*id);
            });
    // A double click opens the pay grade dialog on a grade, the position finder on a title.
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // CallSelectPayGrade has already stored the grade in the sheet; what follows moves on as
        // Enter would and shows the cell that is then current.
        if (at.column() == pcPayGrade && CallSelectPayGrade()) {
            table_->EnterPressed();
            grid_->ShowCurrent();
        }
    });
    connect(grid_, &table::ui::TTableGrid::positionColumnDoubleClicked, this, [this](int row) {
        if (!seams_.choosePosition)
            return;
        // 0 means that no typed character starts the search. The chosen title goes in through the
        // model's setData, the way an edited cell does, and the refresh then brings the rest of
        // the form in line.
        if (const auto title = seams_.choosePosition(0)) {
            grid_->Model().setData(grid_->Model().index(row - 1, pcTitle), Q(*title), Qt::EditRole);
            RefreshAll();
        }
    });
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
    // Filling the tree sets item texts and fires this signal too; filling_ keeps that from being
    // taken for a rename. Items other than the current one are ignored because RenameDepartment
    // acts on the sheet's selected department.
    connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (!filling_ && item == tree_->currentItem())
            RenameDepartment(item->text(0));
    });
    // The clicked item becomes current first, which selects its department in the sheet, so that
    // the menu built next names it and acts on it. The menu lives until exec returns and is then
    // deleted with the temporary pointer.
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QTreeWidgetItem* item = tree_->itemAt(at))
            tree_->setCurrentItem(item);
        TreeMenu()->exec(tree_->viewport()->mapToGlobal(at));
    });

    BuildMenus();
    // Salaries are calculated before anything is shown. The tree is filled with its handlers
    // muted, and the stored cell is selected last, limited to the blank row in case the sheet has
    // become shorter.
    sheet_->CalcAllSals();
    FillTree();
    RefreshAll();
    SelectCell(std::min(planData.curRow, sheet_->BlankRow()), planData.curCol);
    ShowRowPanels(grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1);

    // The panels are always shown with the sheet: "Organization Data and Graph" is checked
    // and disabled while the tab is open, and gets its state back when it closes.
    if (form_) {
        // The old check state is saved before it is overwritten, as the destructor puts it back.
        QAction* orgGraph = form_->Menus().OrgGraphItem();
        orgGraphWasChecked_ = orgGraph->isChecked();
        orgGraph->setChecked(true);
        orgGraph->setEnabled(false);
    }

    // The main window takes the sheet's size, moved where needed so that all of it stays on
    // the screen.
    window_ = seams_.window ? seams_.window : form_.data();
    if (window_) {
        // The window's own size and place are kept for the destructor. The new size is cut to the
        // screen and applied before frameGeometry is read, because the frame with its borders is
        // what has to fit.
        mainSize_ = window_->size();
        mainPos_ = window_->pos();
        QSize size(planData.sheetWidth, planData.sheetHeight);
        if (const QScreen* screen = window_->screen()) {
            const QRect avail = screen->availableGeometry();
            size = size.boundedTo(avail.size());
            window_->resize(size);
            const QRect frame = window_->frameGeometry();
            QPoint at = window_->pos();
            // The move is limited so that the left edge does not leave the screen. On a screen
            // from 0 to 1919, a frame from 50 to 1979 sticks out by 60 but moves only 50, to start
            // at 0. The vertical case below works the same way.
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

// Builds the row of panels under the sheet. The organization panel and graph need both run and
// viewState, the description panel needs only the description window, and with neither there is no
// row at all, which LayOutPanels accepts.
void TSalPlanForm::BuildPanels(QWidget* parent, QLayout* into) {
    if (!(seams_.run && seams_.viewState) && !seams_.description)
        return;
    auto* panels = new QWidget(parent);
    panels->setObjectName(QStringLiteral("planPanels"));
    auto* row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(0);
    if (seams_.run && seams_.viewState) {
        views::base::TViewSeams viewSeams;
        view_ = std::make_unique<TPlanView>(*seams_.run, *seams_.viewState, messages_,
                                            std::move(viewSeams), *sheet_);
        panel_ = new base::ui::TOrgDataPanelWidget(panels);
        // The panel only reports which entry is to be edited; without an editOrgData seam the
        // request is dropped.
        connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
            if (seams_.editOrgData)
                seams_.editOrgData(tag);
        });
        chart_ = new base::ui::TBaseSalaryChart(panels);
        // The two share 630 pixels; the description takes the rest of the width.
        chart_->setMinimumHeight(120);
        panel_->setFixedWidth(kOrgPanelWidth);
        // 630 less 360 leaves 270 pixels for the graph.
        chart_->setFixedWidth(kPanelsWidth - kOrgPanelWidth);
        row->addWidget(panel_);
        row->addWidget(chart_);
    }
    // The description window's pages, borrowed until the tab closes; the window stays off the
    // screen meanwhile (a position shown in it does not bring it up).
    if (seams_.description) {
        borrowed_ = seams_.description;
        descPanel_ = new QWidget(panels);
        descPanel_->setObjectName(QStringLiteral("descriptionPanel"));
        auto* dl = new QVBoxLayout(descPanel_);
        dl->setContentsMargins(0, 0, 0, 0);
        // Visibility is noted before hide(), since ReturnDescription shows the window again only
        // if it was on the screen before.
        desWasVisible_ = borrowed_->isVisible();
        borrowed_->KeepHidden = true;
        borrowed_->hide();
        // Adding the pages to this layout makes them children of descPanel_, so they would be
        // deleted with the form unless ReturnDescription moves them back first. They need an
        // explicit show() after changing parents.
        dl->addWidget(&borrowed_->Pages());
        borrowed_->Pages().show();
        borrowed_->SetCurrentPage(mainwindow::ui::TPosDes::kFirstPage);
        row->addWidget(descPanel_, 1);
    }
    // Must be set before LayOutPanels, which does nothing without it.
    panels_ = panels;
    into->addWidget(panels);
    LayOutPanels();
}

// The panels' top is 200 while the main window is at most 470 pixels high, else the window's
// height - 300; the organization panel and the graph take 630 pixels of the width, so that
// the description panel beside them is the sheet's width - 630 wide and as high as they are.
void TSalPlanForm::LayOutPanels() {
    if (!panels_)
        return;
    // For a window 800 pixels high the top is 500, so a form 700 high gives the panels 200. The
    // result never falls below 120, the minimum height of the graph.
    const int windowHeight = window_ ? window_->height() : height();
    const int top = windowHeight <= 470 ? 200 : windowHeight - 300;
    panels_->setFixedHeight(std::max(120, height() - top));
}

void TSalPlanForm::resizeEvent(QResizeEvent* e) {
    TChildForm::resizeEvent(e);
    LayOutPanels();
}

// Puts the borrowed pages back into the description window's own layout and shows that window if
// it was visible before. Clearing borrowed_ at the end makes a second call do nothing and stops
// ShowRowPanels from using the window.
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

// Takes a sheet row, counted from 1. The view is moved to the row's position first, because the
// panel and the graph are then filled from it. The description part and the view part are
// independent; either may be absent.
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

// Gives back what the constructor took, in an order that counts. The description pages leave
// first, while they still exist as children of this form. The sheet's window size is stored before
// the old size is restored, and the current cell is read before the grid is deleted.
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
    // Deleting an action takes it out of the menu it was merged into. An action that is already
    // gone yields null here, and deleting null does nothing.
    for (auto& a : merged_)
        delete a.data();
    // The grid goes before the table and the sheet it reads.
    delete grid_;
    grid_ = nullptr;
    if (form_) {
        form_->ViewAction(mainwindow::ui::TViewAction::InsertRow)->setVisible(false);
        form_->ViewAction(mainwindow::ui::TViewAction::DeleteRow)->setVisible(false);
    }
}

// Merges the form's commands into the main window's menus. The actions made by the helper are
// noted in merged_, from which the destructor deletes them and FindText looks up "Find Next".
void TSalPlanForm::BuildMenus() {
    auto add = [this](QMenu* menu, const QString& text, QKeySequence key, auto&& slot) {
        auto* a = new QAction(text, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        // When the menu is not found, or there is no main window, the action is attached to the
        // form itself, so its shortcut remains usable.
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
        // Titles are compared without the accelerator mark, so "&File" matches "File".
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
    // triggered fires on the user's choice and not on setChecked, so marking the stored state
    // below does not run the slots above. The sort items further down rely on the same.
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
    // The order is binding: item c takes label c - 1 and passes c itself to SortByMenu as the
    // column, so a label may not be moved on its own. "Pay Grade", the fifth label, is sent as 5.
    static const char* const kKeys[] = {"Department",     "Employee Name",
                                        "Position Title", "Survey Mean/Median Estimate",
                                        "Pay Grade",      "Midpoint",
                                        "Present Salary", "Compa Ratio/Market Index",
                                        "Planned Action", "Date of Planned Action",
                                        "New Salary",     "Percent Increase"};
    // Shared by the column and direction items. QAction changes its check mark before it emits
    // triggered, so the groups already hold the new choice here. If no direction is checked, the
    // sort is ascending.
    auto sortNow = [this, columns, direction] {
        const QAction* col = columns->checkedAction();
        const QAction* dir = direction->checkedAction();
        if (!col)
            return; // no column checked: no key
        sheet_->SortByMenu(col->data().toInt(), !dir || dir->data().toBool());
        RefreshGrid();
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
    // It moves into the main Options menu (position 8) when that menu opens; the tree's menu
    // takes it back when it opens (TreeMenu). Its entry goes with the menu when the tab closes.
    sortMenu_ = sortMenu;
    if (options)
        AttachSortMenu(options);
    add(view, QStringLiteral("Find Text"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { FindText(); });
    QAction* next =
        add(view, QStringLiteral("Find Next"), QKeySequence(Qt::Key_F3), [this] { FindNext(); });
    // FindText finds this action in merged_ by its object name, so the two strings must stay the
    // same.
    next->setObjectName(QStringLiteral("findNext"));
    next->setEnabled(sheet_->Data().findNextEnabled);
    add(view, QStringLiteral("Go to Row"), QKeySequence(Qt::CTRL | Qt::Key_G),
        [this] { GoToRow(); });
    add(view, QStringLiteral("Go to First Row"), QKeySequence(Qt::CTRL | Qt::Key_Home),
        [this] { SelectCell(1, grid_->currentIndex().column()); });
    // BlankRow is the last row SelectCell accepts.
    add(view, QStringLiteral("Go to Last Row"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { SelectCell(sheet_->BlankRow(), grid_->currentIndex().column()); });
    if (form_) {
        using mainwindow::ui::TViewAction;
        // These two actions belong to the main window, so they are not put in merged_; the
        // destructor only hides them again. The connections end with the form, which is their
        // context object.
        QAction* ins = form_->ViewAction(TViewAction::InsertRow);
        QAction* del = form_->ViewAction(TViewAction::DeleteRow);
        ins->setVisible(true);
        del->setVisible(true);
        connect(ins, &QAction::triggered, this, [this] { InsertRow(); });
        connect(del, &QAction::triggered, this, [this] { DeleteRow(); });
    }
}

// For changes made outside the form: the rows are rebuilt, then the salaries recalculated, and
// only then is the result shown.
void TSalPlanForm::UpdateScreen() {
    sheet_->UpdateTable();
    sheet_->CalcAllSals();
    RefreshAll();
}

// The table is synchronized with the sheet before the grid reads it. The totals, the panels and
// the current cell are left to the caller.
void TSalPlanForm::RefreshGrid() {
    table_->Sync();
    grid_->Refresh();
}

// Brings the widgets around the grid in line with the sheet and keeps the user's place. The
// current cell is noted before the refresh, which may move it; if it was in row 40 and the blank
// row is now 12, row 12 is selected. The panels are updated explicitly at the end, because
// selecting the same row again emits no currentRowChanged.
void TSalPlanForm::RefreshAll() {
    const QModelIndex at = grid_->currentIndex();
    RefreshGrid();
    grid_->setColumnHidden(pcDepartment, !sheet_->ColumnVisible(pcDepartment));
    totals_->setColumnHidden(pcDepartment, !sheet_->ColumnVisible(pcDepartment));
    subs_->setText(Q(sheet_->CheckBoxCaption()));
    currency_->setText(seams_.currencyLabel ? Q(seams_.currencyLabel()) : QString());
    if (at.isValid())
        SelectCell(std::min(at.row() + 1, sheet_->BlankRow()), at.column());
    UpdateTotalsStrip();
    // The rows may have changed under the current row: the panels follow its position.
    if (grid_->currentIndex().isValid())
        ShowRowPanels(grid_->currentIndex().row() + 1);
}

// Rebuilds both rows with new items; setItem deletes the item it replaces. Yellow takes precedence
// over white, and a column that is neither becomes grey.
void TSalPlanForm::UpdateTotalsStrip() {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kPlanColumns; ++c) {
            auto* item = new QTableWidgetItem(Q(sheet_->TotalsText(r, c)));
            item->setTextAlignment(c == pcEmpName ? Qt::AlignLeft | Qt::AlignVCenter
                                                  : Qt::AlignRight | Qt::AlignVCenter);
            const bool white = c == pcPresentSal || c == pcPlannedAction || c == pcNewSal;
            item->setBackground(PlanYellow(c) ? Colour(kPlanYellow)
                                : white       ? QColor(Qt::white)
                                              : Colour(kPlanGrey));
            totals_->setItem(r, c, item);
        }
}

// The one place that turns a sheet row into a model index for selection. A row out of range is
// clamped, so 0 becomes 1, and a column that cannot be selected is replaced by the employee name.
void TSalPlanForm::SelectCell(int row, int col) {
    if (!TSalPlanSheet::Selectable(col))
        col = pcEmpName;
    row = std::clamp(row, 1, sheet_->BlankRow());
    grid_->setCurrentIndex(grid_->Model().index(row - 1, col));
}

// Rebuilds the tree from the departments and marks the sheet's selected one. Each item carries a
// plain pointer to its department, so the tree has to be refilled after departments are added or
// deleted. filling_ must cover clear() and setCurrentItem(), or TreeSelectionChanged would run on
// the way and could follow a pointer to a deleted department.
void TSalPlanForm::FillTree() {
    filling_ = true;
    tree_->clear();
    QTreeWidgetItem* selected = nullptr;
    // A std::function and not a plain lambda variable, because the body calls itself for the
    // levels below.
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

// Makes the clicked department the sheet's selected one. RefreshAll restores the previous row, so
// going to the first row has to come after it.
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

// The department is added without a name. FillTree makes the sheet's selected department the
// current item, and its editor is opened at once; the text typed there arrives through
// RenameDepartment.
void TSalPlanForm::NewDepartment(bool child) {
    sheet_->AddDept({}, child);
    FillTree();
    RefreshAll();
    if (QTreeWidgetItem* item = tree_->currentItem())
        tree_->editItem(item);
}

// The name is trimmed and converted before it is compared, so " Sales " typed over "Sales" changes
// nothing. An empty name is not passed on to the sheet either.
void TSalPlanForm::RenameDepartment(const QString& name) {
    const std::string n = S(name.trimmed());
    if (n.empty() || n == sheet_->Data().selected->Name)
        return;
    sheet_->RenameDept(*sheet_->Data().selected, n);
    RefreshAll();
}

void TSalPlanForm::DeleteDepartment() {
    // False means that nothing was deleted, and the tree may stay. After a deletion it is refilled
    // first, since its items point at departments.
    if (!sheet_->DeleteCurDept())
        return;
    FillTree();
    RefreshAll();
}

// Inserts at the current row, or at row 1 when there is none. RefreshGrid does not touch the
// totals, so the strip is updated separately.
void TSalPlanForm::InsertRow() {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1;
    if (sheet_->InsertBlankRecord(row)) {
        RefreshGrid();
        SelectCell(row, pcEmpName);
        UpdateTotalsStrip();
    }
}

void TSalPlanForm::DeleteRow() {
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 1;
    if (sheet_->DeleteRow(row)) {
        RefreshGrid();
        // The same row number stays selected; if it now lies beyond the end, SelectCell moves it
        // back to the blank row.
        SelectCell(row, grid_->currentIndex().column());
        UpdateTotalsStrip();
    }
}

void TSalPlanForm::Import() {
    if (sheet_->Import())
        RefreshAll();
}

// Searches from the current cell. "Find Next" is switched on or off whether or not something was
// found. A hit may lie in another department, so the tree is refilled from the sheet's selection.
// The hit is selected last, because RefreshAll goes back to the old cell.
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

// Continues from the current cell, so moving the cursor changes where the search resumes. The
// steps after a hit follow the same order as in FindText.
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

// Opens the grade dialog on the grade of the current row and stores the choice in the sheet
// itself, so callers need the returned number only for display or to commit an editor. Cancel
// gives nullopt, and so does a row beyond ShownRows, where nothing is stored.
std::optional<int> TSalPlanForm::CallSelectPayGrade() {
    const QModelIndex at = grid_->currentIndex();
    const int row = at.isValid() ? at.row() + 1 : 1;
    const auto choice = gradeDialog_->Choose(sheet_->RowRec(row).PayGrade);
    if (!choice || row > sheet_->ShownRows())
        return std::nullopt;
    sheet_->SetPayGrade(row, choice->grade);
    RefreshAll();
    return choice->grade;
}

// Decides on a key pressed in a cell editor. A default answer leaves the key to the editor,
// handled alone swallows it, and commit also supplies the text for the cell.
table::ui::TEditorKeyAnswer TSalPlanForm::EditorKey(int col, int /*row*/, const QKeyEvent& key) {
    table::ui::TEditorKeyAnswer a;
    // Shift still counts as plain, so capital letters open the finder, while Ctrl and Alt
    // combinations keep their usual meaning.
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (key.key() == Qt::Key_F2 && col == pcPayGrade) {
        a.handled = true;
        // OK acts as Enter, with the grade chosen in the cell.
        if (const auto grade = CallSelectPayGrade())
            a.commit = QString::number(*grade);
        return a;
    }
    // A letter or digit on a title opens the finder with it; Cancel drops the key.
    const bool finderKey = (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9) ||
                           (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z);
    // The size test ensures that at(0) below has a character to read. Typing "b" on a title starts
    // the finder with that letter.
    if (col == pcTitle && seams_.choosePosition && plain && finderKey && key.text().size() == 1) {
        a.handled = true;
        if (const auto title = seams_.choosePosition(key.text().toLatin1().at(0)))
            a.commit = Q(*title);
    }
    return a;
}

void TSalPlanForm::AttachSortMenu(QMenu* options) {
    optionsMenu_ = options;
    // The sort menu is the context object, so the connection ends when that menu is destroyed and
    // the captured pointer is not used after that.
    connect(options, &QMenu::aboutToShow, sortMenu_, [options, sort = sortMenu_] {
        QAction* entry = sort->menuAction();
        // One entry serves both menus. If the Options menu already holds it, its position is left
        // alone.
        if (options->actions().contains(entry))
            return;
        // Out of the tree's menu.
        for (QObject* holder : entry->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder); menu && menu != options)
                menu->removeAction(entry);
        const QList<QAction*> items = options->actions();
        // With nine or more items the entry goes before the one at index 8; with eight or fewer
        // the null pointer makes insertAction append it.
        options->insertAction(items.size() > 8 ? items[8] : nullptr, entry);
    });
}

// Builds a new context menu for the selected department; the caller owns it and deletes it after
// use. The sort menu inside survives that, because addMenu does not take ownership and the menu
// belongs to the form.
std::unique_ptr<QMenu> TSalPlanForm::TreeMenu() {
    const QString name = Q(sheet_->Data().selected->Name);
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("New Department (same level as %1)").arg(name), this,
                    [this] { NewDepartment(false); });
    menu->addAction(QStringLiteral("New Sub-Department (under %1)").arg(name), this,
                    [this] { NewDepartment(true); });
    menu->addSeparator();
    // "Sort Table By..." comes back from the Options menu (position 3).
    if (optionsMenu_)
        optionsMenu_->removeAction(sortMenu_->menuAction());
    menu->addMenu(sortMenu_);
    menu->addSeparator();
    // Opens the whole branch below the current item, whereas the hide command collapses just the
    // item itself.
    menu->addAction(QStringLiteral("Show Sub-Departments"), this, [this] {
        if (QTreeWidgetItem* i = tree_->currentItem())
            tree_->expandRecursively(tree_->indexFromItem(i));
    });
    menu->addAction(QStringLiteral("Hide Sub-Departments"), this, [this] {
        if (QTreeWidgetItem* i = tree_->currentItem())
            tree_->collapseItem(i);
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Rename"), this, [this] {
        if (QTreeWidgetItem* i = tree_->currentItem())
            tree_->editItem(i);
    });
    menu->addAction(QStringLiteral("Delete"), this, [this] { DeleteDepartment(); });
    return menu;
}

// EAbort ends printing without a message; other standard exceptions are shown as errors, so
// neither leaves this method.
void TSalPlanForm::PrintScreen() {
    try {
        TSalPlanReport report(*sheet_, movra::base::ProgramFilePath());
        report.Print(this);
    } catch (const movra::base::EAbort&) {
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

// The text comes from the view, so without run and viewState the clipboard stays as it is. The
// separator is reduced to one Latin-1 byte, so it must be a character of that set, such as a tab
// or a comma.
void TSalPlanForm::CopyToClipboard(QChar separator) {
    if (view_)
        QApplication::clipboard()->setText(
            Q(view_->CopyText(static_cast<char>(separator.toLatin1()))));
}

} // namespace movra::views::planning::ui
