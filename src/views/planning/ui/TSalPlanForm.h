#pragma once
// The "Salary Planning" tab: the department tree on the left, the sheet's grid with its totals
// strip on the right, over the sheet's view-model (TSalPlanSheet). The grid is a plain
// QTableView over TPlanSheetModel, kept thin so that it can move onto the table view base.
// The menus of the tab (File › Import, the ratio options, Sort Table By, the find and go-to
// commands, Insert Row and Delete Row) are merged into the main window's while it is open.

#include "mainwindow/ui/TChildForm.h"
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
}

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

    void CalcSurveyPopulation() override;
    void ReliabilityStatistics() override;
    void SalarySurveys() override;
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
    std::vector<QPointer<QAction>> merged_;
    bool filling_ = false;
};

} // namespace movra::views::planning::ui
