#pragma once
// The "Salary Planning" tab: the department tree on the left, the sheet's grid with its totals
// strip on the right, over the sheet's view-model (TSalPlanSheet); under them the "Data That
// Affect Salaries" panel, the "Base Salary Graph" of the current row's position and the
// description window's pages, borrowed while the tab is open (TPlanView holds that position).
// The grid is a QTableView over TPlanSheetModel. Enter and Tab move to the next editable cell.
// While the tab is open the main window takes the sheet's size (1039 x 768 at first, then the
// size it had when the tab last closed) and gets its own size back when the tab closes.
// The menus of the tab (File › Import, the ratio options, Sort Table By, the find and go-to
// commands, Insert Row and Delete Row) are merged into the main window's while it is open.

#include "mainwindow/ui/TChildForm.h"
#include "views/planning/TPlanView.h"
#include "views/planning/TSalPlanSheet.h"
#include "views/planning/ui/TPayGradeDialog.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QTableView;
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

// The sheet's 13 columns; rows are the shown rows and the blank entry row.
class TPlanSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TPlanSheetModel(TSalPlanSheet& sheet, QObject* parent = nullptr)
        : QAbstractTableModel(parent), sheet_(sheet) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void Refresh();
    // What the last edit did, for the form to act on.
    TEditResult lastEdit = TEditResult::Unchanged;

private:
    TSalPlanSheet& sheet_;
};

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
    QTableView* Grid() const { return grid_; }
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
    void CallSelectPayGrade();
    void NewDepartment(bool child);
    void RenameDepartment(const QString& name);
    void DeleteDepartment();
    // Refills the tree from the data, selecting the selected department.
    void FillTree();
    void RefreshAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    TPlanSheetModel* model_;
    QTableView* grid_;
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
