#pragma once
// The "Geographic List" tab: a thin widget over TAreaTableView. The position's title, the
// table views' grid (views/table/ui/TTableGrid.h) and its context menu (sorting, the row
// operations, find, File > Import, saving the table). Everything shown comes from the
// view-model.

#include "mainwindow/ui/TChildForm.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/geographic/TAreaTableView.h"
#include "views/table/ui/TableViewLayout.h"

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QAction;
class QMenu;
class QTimer;

namespace movra::views::table::ui {
class TTableGrid;
class TTableModel;
} // namespace movra::views::table::ui

namespace movra::views::base::ui {
class TBaseSalaryChart;
class TOrgDataPanelWidget;
} // namespace movra::views::base::ui

namespace movra::reports {
class TReportProcessor;
}

namespace movra::views::geographic::ui {

inline constexpr const char* kAreaListTemplate = "ZuAreaList.prt";
// The individual-profile page printed for the current row's area.
inline constexpr const char* kAreaProfileTemplate = "ZuIndivProf.prt";

// What the tab asks of the main window; each states its default.
struct TAreaListSeams {
    // The view-model's seams (the position finder, the description window, activity).
    base::TViewSeams view;
    // The areas chosen for the current row (the area selection dialog started with `key`,
    // 0 for none): one area, or several in database order; empty when cancelled. Empty: the
    // area database's input dialog.
    std::function<std::vector<TCityDataRec>(QChar key)> chooseAreas;
    // The profile dialog with the focus on a field (tags of TOrgDataPanelWidget). Empty: not
    // available.
    std::function<void(int tag)> editOrgData;
    // The CSV file to import; nullopt when cancelled. Empty: the open dialog titled "Select or
    // Enter CSV File To Import".
    std::function<std::optional<QString>()> chooseImportFile;
    // The file to save the table to (XLSX when it ends in .xlsx, else CSV); nullopt when
    // cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> chooseTableFile;
    // The PDF file of File > Export to PDF; nullopt when cancelled. Empty: the save dialog.
    std::function<std::optional<QString>()> choosePdfFile;
    // Where the printed list's template is. Empty: the program's folder.
    std::string templateFolder;
    // The lines an import did not recognize, in the import-not-found list. Empty: the area
    // database's list window.
    std::function<void(const std::vector<std::string>& lines, const QString& fileName)>
        showNotFound;
    // The ZIP code file of the suite library, when its ZIP data are present. Empty: ZIP codes
    // are not used.
    std::function<std::optional<std::vector<refdata::areas::TZipCodeFileRec>>()> zipRecords;
    // File > Print: the "Areas Printer Setup" dialog and what it prints besides the pages.
    base::ui::TViewPrintSeams print;
    // The pay-period dialog of the header's pay-period switch; true when the user changed it.
    // Empty: the switch does nothing.
    std::function<bool()> editPayPeriod;
    // The table views' remembered sorts for the run. Empty: the tab's own.
    table::TTableRunState* sorts = nullptr;
    // The run's survey data package; the main window's library check initialises it before
    // the population and reliability commands. Null: those commands are not available.
    refdata::survey::TSurveyData* surveyData = nullptr;
    // The survey windows' desktop (browser, help, printer).
    refdata::survey::ui::TSurveyWindowSeams surveyWindows;
};

class TAreaListForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    // `run`, `state`, `table`, `individualPosition` and `messages` must outlive the tab.
    TAreaListForm(session::TRunContext& run, base::TViewRunState& state, TAreaTable& table,
                  engine::TAllPosDataRec& individualPosition, platform::TMessages& messages,
                  TAreaListSeams seams, QWidget* parent = nullptr);
    ~TAreaListForm() override;

    TAreaTableView& View() { return *view_; }
    table::ui::TTableModel& Model();
    table::ui::TTableGrid* Grid() const { return grid_; }
    // The table panel that holds the grid, and the organization-data and graph panels.
    QWidget* TablePanel() const { return tablePanel_; }
    QWidget* Panels() const { return panels_; }
    // The sizes the table views' layout rules give the tab now.
    table::TTableLayout Layout() const;
    QLabel* TitleLabel() const { return title_; }
    QMenu* ContextMenu() const { return menu_; }
    base::ui::TOrgDataPanelWidget* Panel() const { return panel_; }
    base::ui::TBaseSalaryChart* Chart() const { return chart_; }
    // "Organization Data and Graph" checked or not: the panels shown or hidden.
    void OnShowOrgDataAndGraph(bool checked);

    // A typed letter opens the area selection for the current row (the main window's key
    // hook).
    void OnFormKeyPress(QChar& key);
    // Edit > "&Job / Position" (the finder for the current row's country) and View >
    // "&Alternate Titles and Codes".
    void JobPosition();
    void AlternateTitles();
    // Edit > "Enter &New Area".
    void EnterNewArea(QChar key = QChar());
    // File > "Import": the CSV file into the table (overwrite or append, as the user says).
    void Import();
    // Saves the table as CSV or as an XLSX workbook, by the file's ending; false when
    // cancelled or not written (the box saying why has been shown).
    bool SaveTable();
    void SortBy(int column, bool descending);
    // "Find Text" (the text asked for when not given) and "Find Next": the next row from the
    // current one whose area or amounts hold the text, asking to restart from the first row
    // when none does; false when nothing was found. "Go to Row", "Go to First Row" and "Go to
    // Last Row" as the table base does them.
    bool FindText(std::optional<QString> text = std::nullopt);
    bool FindNext();
    void GoToRow();
    void GoToFirstRow();
    void GoToLastRow();
    // The "S&ort Table" submenu of the grid's menu, for the main window's Options menu.
    QAction* SortMenuAction() const;
    void InsertRow();
    void DeleteRow();
    void ClearTable();

    // File > Export to PDF: the printed list (template ZuAreaList.prt) as a PDF file; false
    // when cancelled, when the list has no area ("Please select an area first.") or when the
    // file could not be written (the box saying why has been shown).
    bool ExportPdf();

    // ---- TChildForm ----------------------------------------------------------------------
    // File > Print: the "Areas Printer Setup" dialog, then on Printer() what it chose: the
    // snapshot, the list (template ZuAreaList.prt), the individual-profile page of the current
    // row's area (ZuIndivProf.prt; not when the row has no figures), the descriptions, the
    // methodology. "Please select an area first." when the list has no area.
    void PrintScreen() override;
    QPrinter& Printer() { return printer_; }
    // File > E-Mail and Export to PDF of the e-mail dialog "E-Mail Geographic List": the list
    // (ZuAreaList.prt) as GeographicList.pdf and the methodology; the descriptions are not
    // rendered to files here. "Please select an area first." when the list has no area.
    void SendEMail(bool exportToPdfOnly) override;
    void CopyToClipboard(QChar separator) override;
    // The View menu's survey windows for the current row's area ("Please first select a row
    // with data." / "Please select a geographic area first." without one).
    void CalcSurveyPopulation() override;
    void ReliabilityStatistics() override;
    void SalarySurveys() override;
    void UpdateScreen() override;
    void CloseQuery() override;
    std::optional<int> PositionDotCode() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    table::ui::TTableViewParts Parts() const;
    // The parts where the layout rules put them for the main window's height.
    void PlaceParts();
    void Refresh();
    void ShowPanels();
    int CurrentRow() const;
    // The report engine set up for the list's template, the view answering its variables.
    std::unique_ptr<reports::TReportProcessor> ListReport(bool toPdf);
    std::string TemplateFolder() const;
    // The individual-profile page of the current row's area on `printer`: the profile's area
    // is the row's while the page is made.
    void PrintRowProfile(QPrinter& printer);

    platform::TMessages& messages_;
    TAreaListSeams seams_;
    table::TTableRunState ownSorts_;
    std::unique_ptr<TAreaTableView> view_;
    QTimer* rowTimer_ = nullptr;
    QLabel* title_ = nullptr;
    table::ui::TTableGrid* grid_ = nullptr;
    QMenu* menu_ = nullptr;
    QWidget* tablePanel_ = nullptr;
    QWidget* panels_ = nullptr;
    base::ui::TOrgDataPanelWidget* panel_ = nullptr;
    base::ui::TBaseSalaryChart* chart_ = nullptr;
    bool closed_ = false;
    QPrinter printer_;
};

} // namespace movra::views::geographic::ui
