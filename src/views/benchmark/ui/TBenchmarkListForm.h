#pragma once
// The "Benchmark List" tab: the table grid (views/table/ui/TTableGrid.h) over TBenchmarkView,
// with the "Data That Affect Salaries" panel and the "Base Salary Graph" of the current row's
// position below it. Its own menu items (File > "Import", View > "&Positions Within Selected
// Industry", the find and go-to items, Options > "S&ort Table") are actions of the form, which
// the program places into the main window's menus (they go with the form); the Edit menu's
// table items are bound by the program to InsertRow, DeleteRow, ClearTable and EditCell.
// Everything shown comes from the view-model.

#include "mainwindow/ui/TChildForm.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/benchmark/TBenchmarkView.h"
#include "views/table/ui/TableViewLayout.h"

#include <QPointer>
#include <QPrinter>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTimer;

namespace movra::views::base::ui {
class TBaseSalaryChart;
class TOrgDataPanelWidget;
} // namespace movra::views::base::ui
namespace movra::views::table::ui {
class TTableGrid;
}

namespace movra::views::benchmark::ui {

// What the tab asks of the main window; each states its default.
struct TBenchmarkListSeams {
    base::TViewSeams view;
    TBenchmarkSeams benchmark;
    // The profile dialog with the focus on a field; it refreshes the views itself. Empty: not
    // available.
    std::function<void(int tag)> editOrgData;
    // The pay-period dialog; true when the pay period changed. Empty: not available.
    std::function<bool()> editPayPeriod;
    // The CSV file to import; nullopt when cancelled. Empty: the open dialog "Select or Enter
    // CSV File To Import".
    std::function<std::optional<QString>()> chooseImportFile;
    // The file to save the list to (XLSX when it ends in .xlsx, else CSV), and the PDF file of
    // the printed page; nullopt when cancelled. Empty: the save dialogs.
    std::function<std::optional<QString>()> chooseTableFile;
    std::function<std::optional<QString>()> choosePdfFile;
    // Where the printed pages' templates (and the methodology) are. Empty: the program's
    // folder.
    std::string templateFolder;
    // The "Benchmark Printer Setup" dialog, the descriptions and the methodology of File >
    // Print.
    base::ui::TViewPrintSeams print;
};

class TBenchmarkListForm : public mainwindow::ui::TChildForm {
    Q_OBJECT
public:
    // Every reference must outlive the tab.
    TBenchmarkListForm(session::TRunContext& run, base::TViewRunState& state,
                       table::TTableRunState& tableState, TBenchmarkList& list,
                       platform::TMessages& messages, TBenchmarkListSeams seams,
                       QWidget* parent = nullptr);
    ~TBenchmarkListForm() override;

    TBenchmarkView& View() { return *view_; }
    table::ui::TTableGrid* Grid() const { return grid_; }
    // The table panel that holds the grid, and the organization-data and graph panels.
    QWidget* TablePanel() const { return tablePanel_; }
    QWidget* Panels() const { return panels_; }
    // The sizes the table views' layout rules give the tab now.
    table::TTableLayout Layout() const;
    // The printer the print jobs go to (tests point it at a file).
    QPrinter& Printer() { return printer_; }

    // The form's menu items, for the program to place in the main window's menus.
    QAction* ImportAction() const { return import_; }
    QAction* IndustryListAction() const { return industryList_; }
    QMenu* FindMenu() const { return findMenu_; }
    QMenu* SortMenu() const { return sortMenu_; }
    QAction* FindNextAction() const { return findNext_; }

    // The commands.
    void Import();
    void ImportFile(const QString& fileName);
    void PositionsWithinIndustry();
    void InsertRow();
    void DeleteRow();
    void ClearTable();
    void EditCell();
    void FindText();
    void FindNext();
    void GoToRow();
    void GoToFirstRow();
    void GoToLastRow();
    // Sorts by the sort item of `itemIndex` in the checked direction.
    void Sort(int itemIndex, bool descending);
    void JobPosition();
    bool SaveTable();
    bool ExportPdf();
    // PNG pictures of the printed pages (screenshots, tests); the files written.
    QStringList PrintToPng(const QString& fileName);
    void OnShowOrgDataAndGraph(bool checked);

    // TChildForm
    void PrintScreen() override;
    void SendEMail(bool exportToPdfOnly) override;
    void CopyToClipboard(QChar separator) override;
    void CloseQuery() override;
    void UpdateScreen() override;
    std::optional<int> PositionDotCode() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build();
    table::ui::TTableViewParts Parts() const;
    // The parts where the layout rules put them for the main window's height.
    void PlaceParts();
    void BuildMenus();
    void ShowAll(); // every widget from the view-model
    std::string TemplateFolder() const;
    // The "Salaries By Experience/Size" page of the current row's position on `printer`.
    void PrintIndividualProfile(QPrinter& printer);

    TBenchmarkListSeams seams_;
    platform::TMessages& messages_;
    QTimer* rowTimer_ = nullptr;
    std::unique_ptr<TBenchmarkView> view_;
    table::ui::TTableGrid* grid_ = nullptr;
    base::ui::TOrgDataPanelWidget* panel_ = nullptr;
    base::ui::TBaseSalaryChart* chart_ = nullptr;
    QWidget* tablePanel_ = nullptr;
    QWidget* panels_ = nullptr;
    QAction* import_ = nullptr;
    QAction* industryList_ = nullptr;
    QAction* findNext_ = nullptr;
    QMenu* findMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QActionGroup* sortItems_ = nullptr;
    QAction* descending_ = nullptr;
    bool closed_ = false;
    QPrinter printer_;
};

} // namespace movra::views::benchmark::ui
