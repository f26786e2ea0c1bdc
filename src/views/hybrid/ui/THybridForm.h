#pragma once
// The "Hybrid Jobs" tab: a top bar with "Hybrid Name:", the sorted name list and the buttons
// "New" and "Delete"; the table grid (views/table/ui/TTableGrid.h) over THybridView; a bottom
// bar with the weighting-total and hybrid-salary labels and the "Default" button, kept centred
// under the weight column; below it the graph panel "Base Salary Graph of Highlighted
// Position" (the current row's component). The find and go-to items and "Save &Table As..."
// are actions of the form, which the program places into the main window's menus (they go
// with the form); the grid's context menu holds them too. Printing renders ZuHybrid.prt (11 x
// 8.5 inches). Everything shown comes from the view-model.

#include "mainwindow/ui/TChildForm.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/hybrid/THybridView.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QPrinter;
class QLabel;
class QPushButton;
class QSpacerItem;
class QTimer;

namespace movra::views::base::ui {
class TBaseSalaryChart;
}
namespace movra::views::table::ui {
class TTableGrid;
}

namespace movra::views::hybrid::ui {

// What the tab asks of the main window; each states its default.
struct THybridFormSeams {
    base::TViewSeams view;
    THybridViewSeams hybrid;
    // File > Print's dialog and what it prints beside the page.
    base::ui::TViewPrintSeams print;
    // The file of the PDF export, and the file to save the table to (XLSX when it ends in
    // .xlsx, else CSV); nullopt when cancelled. Empty: the save dialogs.
    std::function<std::optional<QString>()> choosePdfFile;
    std::function<std::optional<QString>()> chooseTableFile;
    // The survey data package of the View menu's survey windows (the highlighted component's);
    // null: they are not available. The windows' own seams.
    refdata::survey::TSurveyData* surveyData = nullptr;
    refdata::survey::ui::TSurveyWindowSeams surveyWindows;
    // The pay-period dialog (a click on the salary column's pay-period line); true when the
    // pay period changed. Empty: not available.
    std::function<bool()> editPayPeriod;
    // Enables or disables the main menu's "&Print" (the selected hybrid has components). Empty:
    // nothing to tell.
    std::function<void(bool enabled)> printEnabled;
    // Where the printed page's template (and the methodology) is. Empty: the program's folder.
    std::string templateFolder;
};

class THybridForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    // Every reference must outlive the tab; the run must hold its hybrid list.
    THybridForm(session::TRunContext& run, base::TViewRunState& state,
                table::TTableRunState& tableState, THybridViewState& hybridState,
                platform::TMessages& messages, THybridFormSeams seams, QWidget* parent = nullptr);
    ~THybridForm() override;

    THybridView& View() { return *view_; }
    table::ui::TTableGrid* Grid() const { return grid_; }
    QComboBox* NameList() const { return names_; }
    QLabel* WeightLabel() const { return weightLabel_; }
    QLabel* SalaryLabel() const { return salaryLabel_; }
    QPushButton* DefaultButton() const { return default_; }
    base::ui::TBaseSalaryChart* Chart() const { return chart_; }
    QWidget* GraphPanel() const { return graphPanel_; }
    QLabel* GraphTitle() const { return graphTitle_; }
    // The printer the print jobs go to (tests point it at a file).
    QPrinter& Printer();

    // The form's menu items, for the program to place in the main window's menus.
    QMenu* FindMenu() const { return findMenu_; }
    QAction* FindNextAction() const { return findNext_; }
    QAction* SaveTableAction() const { return saveTable_; }

    // The commands.
    void NewHybrid();
    void DeleteHybrid();
    void DefaultWeights();
    void DeleteRow();
    void ClearTable();
    void EditCell();
    void JobPosition();
    void FindText();
    void FindNext();
    void GoToRow();
    void GoToFirstRow();
    void GoToLastRow();
    bool SaveTable();
    // View > "Organization Data and Graph": the graph panel shown or hidden.
    void OnShowOrgDataAndGraph(bool checked);
    bool ExportPdf();
    // The tab's printed page as a PDF file; a failure raises.
    void RenderPdf(const QString& file);
    void SetPdfFileChooser(std::function<std::optional<QString>()> choose) {
        seams_.choosePdfFile = std::move(choose);
    }
    // PNG pictures of the printed page (screenshots, tests); the files written.
    QStringList PrintToPng(const QString& fileName);

    // TChildForm
    void PrintScreen() override;
    void SendEMail(bool exportToPdfOnly) override;
    void CopyToClipboard(QChar separator) override;
    bool OkToExitChild() override { return view_->OkToExitChild(); }
    void CloseQuery() override;
    // The survey windows of the highlighted component.
    void CalcSurveyPopulation() override;
    void ReliabilityStatistics() override;
    void SalarySurveys() override;
    void UpdateScreen() override;
    std::optional<int> PositionDotCode() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    void BuildMenus();
    void ShowAll();
    // The weighting-total and hybrid-salary labels from the view-model.
    void ShowLabels();
    // Centres "Default" under the weight column as the grid now lays it out.
    void PlaceDefaultButton();
    void FillNames();
    std::string TemplateFolder() const;

    THybridFormSeams seams_;
    platform::TMessages& messages_;
    QTimer* rowTimer_ = nullptr;
    std::unique_ptr<THybridView> view_;
    table::ui::TTableGrid* grid_ = nullptr;
    QComboBox* names_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* default_ = nullptr;
    QLabel* weightLabel_ = nullptr;
    QLabel* salaryLabel_ = nullptr;
    QSpacerItem* defaultSpace_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    QWidget* graphPanel_ = nullptr;
    QLabel* graphTitle_ = nullptr;
    base::ui::TBaseSalaryChart* chart_ = nullptr;
    QMenu* findMenu_ = nullptr;
    QAction* findNext_ = nullptr;
    QAction* saveTable_ = nullptr;
    bool closed_ = false;
    bool filling_ = false;
    QPrinter* printer_ = nullptr;
};

} // namespace movra::views::hybrid::ui
