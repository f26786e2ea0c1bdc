#pragma once
// The "Salaries By Experience/Size" tab: the widgets over TIndivProfileView. The title box,
// the code labels and the average line; the three sub-tabs; the pay-period caption; the grid
// (a QTableView over TIndivProfileModel) with its percentile and mean/median headers; the
// annualization basis of non-annual figures; the "Data That Affect Salaries" panel and the
// "Base Salary Graph" with its options menu. Everything shown comes from the view-model.

#include "mainwindow/ui/TChildForm.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/experience/TIndivProfileView.h"
#include "views/experience/TScatterView.h"

#include <QPrinter>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTableView;

namespace movra::views::base::ui {
class TBaseSalaryChart;
class TOrgDataPanelWidget;
} // namespace movra::views::base::ui

namespace movra::views::experience::ui {

class TIndivProfileModel;
class TScatterDotsItem;

// What the tab asks of the main window; each states its default.
struct TIndivProfileSeams {
    // The view-model's seams (the position finder, the description window, activity).
    base::TViewSeams view;
    // The profile dialog with the focus on a field (tags of TOrgDataPanelWidget); it refreshes
    // the views itself when the user changes the profile. Empty: not available.
    std::function<void(int tag)> editOrgData;
    // The pay-period dialog; true when the pay period changed. Empty: not available.
    std::function<bool()> editPayPeriod;
    // The file to save the value table to (an XLSX workbook when it ends in .xlsx, else CSV);
    // nullopt when cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> chooseTableFile;
    // The PDF file of File > Export to PDF; nullopt when cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> choosePdfFile;
    // Where the printed page's template is. Empty: the program's folder.
    std::string templateFolder;
    // The "Customize Table" dialog for the position, its list started at `startRow`; true when
    // the values were stored. Empty: not available.
    std::function<bool(const engine::TAllPosDataRec& pos, int startRow)> customizeTable;
    // The print-setup dialog, the descriptions and the methodology of File > Print.
    base::ui::TViewPrintSeams print;
    // The run's survey data package; the main window's library check initialises it before
    // the population and reliability commands. Null: those commands are not available.
    refdata::survey::TSurveyData* surveyData = nullptr;
    // The survey windows' desktop (browser, help, printer).
    refdata::survey::ui::TSurveyWindowSeams surveyWindows;
    // The scatter graph's survey data and position check (TScatterView.h).
    TScatterSeams scatter;
    // Shows a modal window of the view. Empty: exec(). Tests look at the window instead.
    std::function<void(QDialog& window)> showModal;
};

class TIndivProfileForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    // `run`, `state`, `indiv` and `messages` must outlive the tab.
    TIndivProfileForm(session::TRunContext& run, base::TViewRunState& state,
                      TIndividualPosition& indiv, platform::TMessages& messages,
                      TIndivProfileSeams seams, QWidget* parent = nullptr);
    ~TIndivProfileForm() override;

    TIndivProfileView& View() { return *view_; }
    TScatterView& Scatter() { return *scatter_; }
    TScatterDotsItem* DotsItem() const { return dotsItem_; }
    QPushButton* DotsButton() const { return dotsButton_; }
    QPushButton* BigGraphButton() const { return bigButton_; }
    QPushButton* SmallGraphButton() const { return smallButton_; }
    // View > "Survey Participants": the list window of the position's observations.
    void SurveyParticipants();
    // The hint of the dot under a point of the chart widget; empty when none.
    QString DotHintAt(const QPoint& chartPos);
    TIndivProfileModel& Model() { return *model_; }
    QTableView* Grid() const { return grid_; }
    base::ui::TBaseSalaryChart* Chart() const { return chart_; }
    QTabBar* SubTabs() const { return subTabs_; }
    // The graph's options menu (the graph title's button and a right click on the graph); made
    // when it is first asked for, since most visits to the tab never open it.
    QMenu* GraphOptionsMenu();
    // Options > "P&ercentiles" > "&Low Range" / "&High Range": the choices of the percentile
    // headers. The main window merges it into its Options menu while the tab lives.
    QMenu* PercentilesMenu() const { return percentilesMenu_; }
    // A typed letter opens the position finder with it (the main window's key hook).
    void OnFormKeyPress(QChar& key);
    // Edit > "&Job / Position" and "&Alternate Titles and Codes".
    void JobPosition();
    // Options > Customize Table, the graph menu's "Customize X-Axis Values" and a click on
    // the first column: the dialog, then the table on the customized values.
    void CustomizeTable(int startRow);
    // A click on a cell of the grid: the first column opens Customize Table at its row.
    void CellClicked(const QModelIndex& index);
    void AlternateTitles();
    // Saves the value table as CSV or as an XLSX workbook, by the file's ending (the grid's
    // context menu); false when cancelled or when the file could not be written (the box saying
    // why has been shown).
    bool SaveTable();
    // "Organization Data and Graph" checked or not: the panels shown or hidden, the grid
    // taking the room.
    void OnShowOrgDataAndGraph(bool checked);

    // The printer the print jobs go to (tests point it at a file). Made at its first use: a
    // printer asks the print system for its destinations, which a tab switch need not wait for.
    QPrinter& Printer();

    // TChildForm
    // The print-setup dialog of the individual profile, then what it chose.
    void PrintScreen() override;
    // E-mail of the printed page, or its export: the page rendered with the progress window,
    // then the dialog "E-Mail Individual Profile" (or "Export to PDF").
    void SendEMail(bool exportToPdfOnly) override;
    // The PDF of the printed page; false when cancelled or when it could not be written (the
    // box saying why has been shown).
    bool ExportPdf();
    void CopyToClipboard(QChar separator) override;
    void CalcSurveyPopulation() override;
    void ReliabilityStatistics() override;
    void SalarySurveys() override;
    void CloseQuery() override;
    void UpdateScreen() override;
    std::optional<int> PositionDotCode() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetTitleText(const QString& title, bool force = false);
    std::string TemplateFolder() const;
    void Build();
    void BuildGraphMenu();
    void ShowAll(); // every widget from the view-model
    void HeaderClicked(int section);
    // The eight choices of one percentile, the current one checked; a choice recalculates.
    void FillPercentileChoices(QMenu* menu, bool low);
    void ShowModal(QDialog& window);
    // The dots, the buttons and the big-graph layout after the curves were drawn.
    void DrawScatter(bool errorMes);
    void ApplyBigGraph();

    TIndivProfileSeams seams_;
    platform::TMessages& messages_;
    std::unique_ptr<TIndivProfileView> view_;
    TIndivProfileModel* model_ = nullptr;
    QPushButton* title_ = nullptr;
    QLabel* pelt_ = nullptr;
    QLabel* soc_ = nullptr;
    QLabel* valuesIn_ = nullptr;
    QLabel* average_ = nullptr;
    QTabBar* subTabs_ = nullptr;
    QPushButton* payPeriod_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* basis_ = nullptr;
    base::ui::TOrgDataPanelWidget* panel_ = nullptr;
    QPushButton* graphTitle_ = nullptr;
    base::ui::TBaseSalaryChart* chart_ = nullptr;
    QMenu* graphMenu_ = nullptr;
    QMenu* percentilesMenu_ = nullptr;
    QWidget* panels_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TScatterView> scatter_;
    TScatterDotsItem* dotsItem_ = nullptr;
    QPushButton* dotsButton_ = nullptr;
    QPushButton* bigButton_ = nullptr;
    QPushButton* smallButton_ = nullptr;
    std::vector<QWidget*> hiddenForBig_; // what big-graph mode hid, to show again
    bool stored_ = false;
    QString fullTitle_; // the title the box was last fitted to
};

} // namespace movra::views::experience::ui
