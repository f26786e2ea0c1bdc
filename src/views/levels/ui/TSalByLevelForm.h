#pragma once
// The "Salaries By Level" tab: the widgets over TSalByLevelView. The title box and the code
// labels; the pay-period caption ("Annual Salaries By Level") and the "Definition of Levels"
// button (levelled positions only); the grid with its percentile and mean/median headers,
// the row labels in column 0 (160 pixels) and the line under the level rows; the level hints
// over the labels of the level rows; the annualization basis of non-annual figures; the "Data
// That Affect Salaries" panel below, always shown. No graph.
//
// Printing opens the "Salaries By Level Printer Setup" dialog and prints what it chose: the
// screen snapshot, the page (ZuIndivProf2.prt), the descriptions, the methodology.

#include "mainwindow/ui/TChildForm.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/levels/TSalByLevelView.h"

#include <QPrinter>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace movra::views::base::ui {
class TOrgDataPanelWidget;
}

namespace movra::views::levels::ui {

class TSalByLevelModel;

// What the tab asks of the main window; each states its default.
struct TSalByLevelSeams {
    // The view-model's seams (the position finder, the description window, activity).
    base::TViewSeams view;
    // The profile dialog with the focus on a field (tags of TOrgDataPanelWidget). Empty: not
    // available.
    std::function<void(int tag)> editOrgData;
    // The pay-period dialog; true when the pay period changed. Empty: not available.
    std::function<bool()> editPayPeriod;
    // The file to save the value table to (XLSX when it ends in .xlsx, else CSV); nullopt when
    // cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> chooseTableFile;
    // The PDF file of File > Export to PDF; nullopt when cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> choosePdfFile;
    // Where the printed page's template and the methodology are. Empty: the program's folder.
    std::string templateFolder;
    // The print-setup dialog, the descriptions and the methodology of File > Print.
    base::ui::TViewPrintSeams print;
    // "Definition of Levels": the help topic of the level definitions. Empty: not available.
    std::function<void()> showLevelDefinitions;
    // The run's survey data package; the main window's library check initialises it before
    // the population and reliability commands. Null: those commands are not available.
    refdata::survey::TSurveyData* surveyData = nullptr;
    // The survey windows' desktop (browser, help, printer).
    refdata::survey::ui::TSurveyWindowSeams surveyWindows;
};

class TSalByLevelForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 6025;
    static constexpr int kHintWidth = 300;

    // `run`, `state`, `indiv` and `messages` must outlive the tab.
    TSalByLevelForm(session::TRunContext& run, base::TViewRunState& state,
                    experience::TIndividualPosition& indiv, platform::TMessages& messages,
                    TSalByLevelSeams seams, QWidget* parent = nullptr);
    ~TSalByLevelForm() override;

    TSalByLevelView& View() { return *view_; }
    TSalByLevelModel& Model() { return *model_; }
    QTableView* Grid() const { return grid_; }
    QPushButton* PayPeriodBox() const { return payPeriod_; }
    QPushButton* DefinitionOfLevels() const { return levels_; }
    // The printer the print jobs go to (tests point it at a file).
    QPrinter& Printer() { return printer_; }
    // The level hint (null until first shown; drawn over the tab) and whether it is on show.
    QLabel* Hint() const { return hint_; }
    bool HintShown() const;

    // A typed letter opens the position finder with it (the main window's key hook).
    void OnFormKeyPress(QChar& key);
    void JobPosition();
    void AlternateTitles();
    // The pay-period dialog (the pay-period box, a label of column 0, Options > Customize
    // Table), then the refresh.
    void PayPeriodDialog();
    // A click on a cell: column 0 opens the pay-period dialog.
    void CellClicked(const QModelIndex& index);
    // The hint of the level rows for the mouse at `pos` of the grid's viewport (the global
    // position `global` places it, below and right of the mouse, inside the tab); closed
    // elsewhere.
    void MouseOverGrid(const QPoint& pos, const QPoint& global);
    void CloseHint();
    bool SaveTable();
    bool ExportPdf();

    // TChildForm
    void PrintScreen() override;
    void SendEMail(bool exportToPdfOnly) override;
    void CopyToClipboard(QChar separator) override;
    void CalcSurveyPopulation() override;
    void ReliabilityStatistics() override;
    void SalarySurveys() override;
    void CloseQuery() override;
    void UpdateScreen() override;
    std::optional<int> PositionDotCode() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void ShowAll();
    void HeaderClicked(int section);
    std::string TemplateFolder() const;

    TSalByLevelSeams seams_;
    platform::TMessages& messages_;
    std::unique_ptr<TSalByLevelView> view_;
    TSalByLevelModel* model_ = nullptr;
    QPushButton* title_ = nullptr;
    QLabel* pelt_ = nullptr;
    QLabel* soc_ = nullptr;
    QLabel* valuesIn_ = nullptr;
    QPushButton* payPeriod_ = nullptr;
    QPushButton* levels_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* basis_ = nullptr;
    base::ui::TOrgDataPanelWidget* panel_ = nullptr;
    QLabel* hint_ = nullptr;
    int hintLevel_ = 0;
    QPrinter printer_;
    bool stored_ = false;
};

} // namespace movra::views::levels::ui
