#pragma once
// The "Salary Planning" tab: the department tree on the left, the sheet's grid with its totals
// strip on the right, over the sheet's view-model (TSalPlanSheet); under them the "Data That
// Affect Salaries" panel, the "Base Salary Graph" of the current row's position and the
// description window's pages, borrowed while the tab is open (TPlanView holds that position).
// The grid is the grid of every table view (TTableGrid) over the sheet as a table
// (TPlanTable): Enter and Tab move to the next editable cell, Shift+Tab back, the arrows leave
// the cell editor at its edges and Escape gives the cell its text back; F2 or a double click
// on a grade opens the pay grade dialog, a letter or digit typed on a title (or a double click
// there) the position finder.
// While the tab is open the main window takes the sheet's size (1039 x 768 at first, then the
// size it had when the tab last closed) and gets its own size back when the tab closes.
// The menus of the tab (File › Import, the ratio options, the find and go-to commands, Insert
// Row and Delete Row) are merged into the main window's while it is open. "Sort Table By..."
// moves into the main Options menu (position 8) when that menu opens, and back into the
// department tree's menu (position 3) when that one opens.

#include "mainwindow/ui/TChildForm.h"
#include "views/planning/TPlanTable.h"
#include "views/planning/TPlanView.h"
#include "views/planning/TSalPlanSheet.h"
#include "views/planning/ui/TPayGradeDialog.h"
#include "views/table/ui/TTableGrid.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QMenu;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace movra::mainwindow::ui {
class TMainForm;
class TPosDes;
} // namespace movra::mainwindow::ui

namespace movra::views::base::ui {
class TBaseSalaryChart;
class TOrgDataPanelWidget;
} // namespace movra::views::base::ui

namespace movra::views::planning::ui {

struct TSalPlanSeams {
    TSalPlanSeams() = default;
    views::planning::TSalPlanSeams sheet;
    TPayGradeDialogSeams grades;
    // The position finder's choice as a title; nullopt for Cancel. Empty: no finder.
    std::function<std::optional<std::string>(char firstLetter)> choosePosition;
    // The label above the grid for an international area: "Values in " + the country's
    // currency name; empty for a U.S. area. Empty function: no label.
    std::function<std::string()> currencyLabel;
    // The run and the view state of the program: with them the tab shows the organization
    // panel and the graph of the current row's position, and Copy To Clipboard copies the
    // sheet. Null: neither.
    session::TRunContext* run = nullptr;
    views::base::TViewRunState* viewState = nullptr;
    // The profile dialog with the focus on a field (tags of TOrgDataPanelWidget). Empty: none.
    std::function<void(int tag)> editOrgData;
    // The description window, whose pages the tab shows inside itself while it is open.
    // Null: no description panel.
    mainwindow::ui::TPosDes* description = nullptr;
    // The window that takes the sheet's size while the tab is open. Null: the main window.
    QWidget* window = nullptr;
};

class TSalPlanForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    // `form` (optional) is the main window whose menus the tab merges into.
    TSalPlanForm(TSalPlanData& data, TPlanPricer& pricer, refdata::profile::TOrgData& org,
                 platform::TMessages& messages, TSalPlanSeams seams,
                 mainwindow::ui::TMainForm* form = nullptr, QWidget* parent = nullptr);
    ~TSalPlanForm() override;

    TSalPlanSheet& Sheet() { return *sheet_; }
    table::ui::TTableGrid* Grid() const { return grid_; }
    TPlanTable& Table() { return *table_; }
    // "Sort Table By...", which moves between the Options menu and the tree's menu.
    QMenu* SortMenu() const { return sortMenu_; }
    // The department tree's right-click menu, as it opens (with the sort submenu in it).
    std::unique_ptr<QMenu> TreeMenu();
    // The Options menu the sort submenu moves into when it opens (the main window's).
    void AttachSortMenu(QMenu* options);
    QTableWidget* TotalsStrip() const { return totals_; }
    QTreeWidget* Tree() const { return tree_; }
    QCheckBox* SubDepartments() const { return subs_; }
    QCheckBox* FlaggedOnly() const { return flagged_; }
    TPayGradeDialog& GradeDialog() { return *gradeDialog_; }
    // Null without the run (TSalPlanSeams::run).
    TPlanView* View() const { return view_.get(); }
    base::ui::TOrgDataPanelWidget* OrgPanel() const { return panel_; }
    base::ui::TBaseSalaryChart* Chart() const { return chart_; }
    QWidget* DescriptionPanel() const { return descPanel_; }

    void UpdateScreen() override;
    void CopyToClipboard(QChar separator) override;
    // File › Print: the printed sheet (template ZuSalPlan.prt beside the program).
    void PrintScreen() override;

    // The commands of the tab's menus and keys.
    void InsertRow();
    void DeleteRow();
    void Import();
    void FindText();
    void FindNext();
    void GoToRow();
    // The pay grade dialog on the current row's grade; the grade stored (a shown row and OK).
    std::optional<int> CallSelectPayGrade();
    void NewDepartment(bool child);
    void RenameDepartment(const QString& name);
    void DeleteDepartment();
    // Refills the tree from the data, selecting the selected department.
    void FillTree();
    void RefreshAll();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The rows follow the sheet; the grid redrawn.
    void RefreshGrid();
    // Keys of the cell editor: F2 on a grade, the finder's keys on a title.
    table::ui::TEditorKeyAnswer EditorKey(int col, int row, const QKeyEvent& key);
    void LayOutPanels();
    void BuildMenus();
    void SelectCell(int row, int col);
    void UpdateTotalsStrip();
    void TreeSelectionChanged();
    // The panel and the graph follow the current row's position.
    void ShowRowPanels(int row);
    void BuildPanels(QWidget* parent, QLayout* into);
    void ReturnDescription();

    std::unique_ptr<TSalPlanSheet> sheet_;
    platform::TMessages& messages_;
    TSalPlanSeams seams_;
    QPointer<mainwindow::ui::TMainForm> form_;
    table::TTableRunState sorts_;
    std::unique_ptr<TPlanTable> table_;
    table::ui::TTableGrid* grid_;
    QMenu* sortMenu_ = nullptr;
    QPointer<QMenu> optionsMenu_;
    QWidget* panels_ = nullptr;
    QTableWidget* totals_;
    QTreeWidget* tree_;
    QCheckBox* subs_;
    QCheckBox* flagged_;
    QLabel* currency_;
    std::unique_ptr<TPayGradeDialog> gradeDialog_;
    std::unique_ptr<TPlanView> view_;
    base::ui::TOrgDataPanelWidget* panel_ = nullptr;
    base::ui::TBaseSalaryChart* chart_ = nullptr;
    QWidget* descPanel_ = nullptr;
    QPointer<mainwindow::ui::TPosDes> borrowed_; // the description window lending its pages
    bool desWasVisible_ = false;
    QPointer<QWidget> window_; // the window that takes the sheet's size
    QSize mainSize_;           // its size and place before the tab opened
    QPoint mainPos_;
    bool orgGraphWasChecked_ = true;
    std::vector<QPointer<QAction>> merged_;
    bool filling_ = false;
};

} // namespace movra::views::planning::ui
