/*
 * Ties the list's view-model to its widgets and menu actions. A command first runs on view_, which
 * holds the rows and the current position; ShowAll then copies the outcome into the panel, the
 * graph, the action states and the grid, while the go-to commands just move the grid. The
 * constructor must make the timer, the view, the widgets and the actions in that order before
 * view_->Start, since ShowAll touches them without null checks. Printing, PDF, PNG and mail each
 * make a short-lived TBenchmarkReport over the same view, and CloseQuery ends the view once.
 */
#include "views/benchmark/ui/TBenchmarkListForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "mail/ui/ViewAttachments.h"
#include "views/base/ui/SaveViewTable.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/base/ui/ViewQt.h"
#include "views/benchmark/BenchmarkExport.h"
#include "views/benchmark/ui/TBenchmarkReport.h"
#include "views/experience/TIndivProfileView.h"
#include "views/experience/ui/TIndivProfileReport.h"
#include "views/table/ui/FindItems.h"
#include "views/table/ui/TTableGrid.h"
#include "views/table/ui/TableViewLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QTimer>

namespace movra::views::benchmark::ui {

using base::ui::Q;

TBenchmarkListForm::TBenchmarkListForm(session::TRunContext& run, base::TViewRunState& state,
                                       table::TTableRunState& tableState, TBenchmarkList& list,
                                       platform::TMessages& messages, TBenchmarkListSeams seams,
                                       QWidget* parent)
    : TChildForm(parent), seams_(std::move(seams)), messages_(messages) {
    // The view and the grid share this timer, so it has to exist before either of them is made.
    helpFileId = 6030;
    rowTimer_ = new QTimer(this);
    table::TTableSeams tableSeams = table::ui::GridTableSeams(rowTimer_, this);
    // A reported row ends in ShowAll, which needs the panel, graph, grid and actions; that is why
    // Build and BuildMenus come before Start.
    tableSeams.rowReported = [this](int) { ShowAll(); };
    // The seams are read from seams_, not from the parameter, which was moved from in the
    // initializer list.
    view_ = std::make_unique<TBenchmarkView>(run, state, messages, seams_.view, tableState,
                                             std::move(tableSeams), list, seams_.benchmark);
    Build();
    BuildMenus();
    view_->Start();
    ShowAll();
    // The grid opens on the top row and the current row it showed when it last closed.
    table::ui::ShowRestoredRows(*grid_, *view_);
}

TBenchmarkListForm::~TBenchmarkListForm() {
    // Runs while view_ is still alive, because members are destroyed after this body. If the tab
    // was closed before, closed_ makes it do nothing.
    CloseQuery();
}

void TBenchmarkListForm::Build() {
    // The table panel with the grid at its top, and the panels below it, are placed by the
    // table views' layout rules (PlaceParts).
    tablePanel_ = new QWidget(this);
    tablePanel_->setObjectName(QStringLiteral("tablePanel"));
    grid_ = new table::ui::TTableGrid(*view_, rowTimer_, tablePanel_);
    grid_->setObjectName(QStringLiteral("benchmarkGrid"));
    grid_->setColumnWidth(1, 300);
    // Columns 2, 3 and 4 share one width; column 1 gets more than twice as much.
    for (int c = 2; c <= 4; ++c)
        grid_->setColumnWidth(c, 130);

    panels_ = new QWidget(this);
    panels_->setObjectName(QStringLiteral("orgDataAndGraph"));
    auto* below = new QHBoxLayout(panels_);
    below->setContentsMargins(0, 0, 0, 0);
    panel_ = new base::ui::TOrgDataPanelWidget(panels_);
    chart_ = new base::ui::TBaseSalaryChart(panels_);
    chart_->setMinimumHeight(180);
    below->addWidget(panel_);
    // The stretch of 1 gives the graph the spare width, so the panel beside it keeps to its own
    // size when the tab grows.
    below->addWidget(chart_, 1);
    // Parts() hands out the member pointers as they are now, so these three calls must stay below
    // the creation of the grid and the panels.
    table::ui::ApplyTableWidths(table::TableWidths(view_->Capacity()), Parts());
    table::ui::ApplyTableMinimumHeight(table::kTableBaseDesign, Parts());
    PlaceParts();

    // No ShowAll follows, as the dialog behind the seam refreshes the views itself.
    connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
        if (seams_.editOrgData)
            seams_.editOrgData(tag);
    });
    connect(grid_, &table::ui::TTableGrid::meanMedianClicked, this, [this] {
        view_->ToggleMeanMedian();
        ShowAll();
    });
    // With an empty seam the test stops at its first half and the click does nothing; a dialog
    // that reports no change also leaves the view as it is.
    connect(grid_, &table::ui::TTableGrid::payPeriodClicked, this, [this] {
        if (seams_.editPayPeriod && seams_.editPayPeriod())
            UpdateScreen();
    });
    // The column number is dropped: a double click in any position column picks a position for the
    // current row.
    connect(grid_, &table::ui::TTableGrid::positionColumnDoubleClicked, this,
            [this](int) { JobPosition(); });
}

void TBenchmarkListForm::BuildMenus() {
    import_ = new QAction(QStringLiteral("Import"), this);
    connect(import_, &QAction::triggered, this, [this] { Import(); });
    industryList_ = new QAction(QStringLiteral("&Positions Within Selected Industry"), this);
    connect(industryList_, &QAction::triggered, this, [this] { PositionsWithinIndustry(); });

    findMenu_ = new QMenu(this);
    // The callbacks are matched by place, not by name: find, find next, go to row, first row, last
    // row. Swapping two would compile and bind the wrong commands.
    findNext_ = table::ui::AddFindItems(findMenu_, this,
                                        {[this] { FindText(); }, [this] { FindNext(); },
                                         [this] { GoToRow(); }, [this] { GoToFirstRow(); },
                                         [this] { GoToLastRow(); }},
                                        Qt::WindowShortcut)
                    .findNext;
    findNext_->setEnabled(false);

    sortMenu_ = new QMenu(QStringLiteral("S&ort Table"), this);
    // A QActionGroup is exclusive by default, so checking one sort item unchecks the previous one.
    sortItems_ = new QActionGroup(this);
    const std::vector<table::TSortItem> items = view_->SortItems();
    const table::TSortSetting remembered = view_->RememberedSort();
    // An action's place in the menu is its index in SortItems, and that index is what Sort
    // receives. Each lambda copies i, but reads descending_ through the form when triggered, as
    // that action is made only after this loop.
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* a = sortMenu_->addAction(Q(items[i].caption));
        a->setCheckable(true);
        a->setChecked(int(i) == remembered.itemIndex);
        sortItems_->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, i] { Sort(int(i), descending_->isChecked()); });
    }
    sortMenu_->addSeparator();
    auto* directions = new QActionGroup(this);
    QAction* ascending = sortMenu_->addAction(QStringLiteral("A&scending"));
    descending_ = sortMenu_->addAction(QStringLiteral("&Descending"));
    // Choosing a direction sorts again by the checked item. With no item checked, indexOf gives -1
    // and std::max turns it into 0, the first item. The setChecked calls in this function emit
    // toggled but not triggered, so restoring the remembered setting does not start a sort.
    for (QAction* a : {ascending, descending_}) {
        a->setCheckable(true);
        directions->addAction(a);
        connect(a, &QAction::triggered, this, [this] {
            const int item = int(sortItems_->actions().indexOf(sortItems_->checkedAction()));
            Sort(std::max(item, 0), descending_->isChecked());
        });
    }
    (remembered.descending ? descending_ : ascending)->setChecked(true);
}

// Only reads from the view, so a command must finish its changes there before calling this. It
// also runs when the view reports a row, not just after commands.
void TBenchmarkListForm::ShowAll() {
    panel_->Show(view_->Panel());
    chart_->SetGraph(view_->Graph(), QString());
    industryList_->setEnabled(view_->IndustryListEnabled());
    findNext_->setEnabled(view_->FindNextEnabled());
    grid_->Refresh();
}

std::string TBenchmarkListForm::TemplateFolder() const {
    return seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
}

// ---- commands ------------------------------------------------------------------------------

void TBenchmarkListForm::Import() {
    // Stays empty when the user cancels, whichever way the file is asked for, and then nothing is
    // imported.
    std::optional<QString> file;
    if (seams_.chooseImportFile) {
        file = seams_.chooseImportFile();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QStringLiteral("Select or Enter CSV File To Import"), QString(),
            QStringLiteral("Comma Separated Value (CSV) File (*.csv)"));
        // Qt's dialog returns an empty string on cancel; it must not become a file name.
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (file)
        ImportFile(*file);
}

void TBenchmarkListForm::ImportFile(const QString& fileName) {
    QFile f(fileName);
    // Opened without the Text flag, so line ends reach the import exactly as they are in the file.
    if (!f.open(QIODevice::ReadOnly)) {
        messages_.Error("Cannot open the file " + fileName.toStdString());
        return;
    }
    // The import gets a view into these bytes, not a copy, so the array has to live until
    // ImportCsv returns.
    const QByteArray bytes = f.readAll();
    view_->ImportCsv(fileName.toStdString(), std::string_view(bytes.constData(), bytes.size()));
    ShowAll();
}

void TBenchmarkListForm::PositionsWithinIndustry() {
    if (view_->PositionsWithinIndustry())
        ShowAll();
}

// A false answer means nothing is to be refreshed. After an insertion UpdateRow goes first,
// because ShowAll shows whatever the view holds at that moment; DeleteRow and ClearTable keep the
// same order.
void TBenchmarkListForm::InsertRow() {
    if (view_->InsertRowClick()) {
        view_->UpdateRow();
        ShowAll();
    }
}

void TBenchmarkListForm::DeleteRow() {
    if (view_->DeleteRowClick()) {
        view_->UpdateRow();
        ShowAll();
    }
}

void TBenchmarkListForm::ClearTable() {
    if (view_->ClearTableClick()) {
        view_->UpdateRow();
        ShowAll();
    }
}

void TBenchmarkListForm::EditCell() {
    grid_->EditCell();
}

// ShowAll runs even when nothing is found, since the search can change whether Find Next is
// enabled; the grid moves to the current row only on a hit.
void TBenchmarkListForm::FindText() {
    if (view_->FindTextClick())
        grid_->ShowCurrent(true);
    ShowAll();
}

void TBenchmarkListForm::FindNext() {
    if (view_->FindNextClick())
        grid_->ShowCurrent(true);
    ShowAll();
}

// No value means there is no row to go to, and the grid stays where it is. Otherwise the view
// decides whether the row is centred.
void TBenchmarkListForm::GoToRow() {
    if (const auto g = view_->GoToRowClick())
        grid_->ShowCurrent(g->centre);
}

void TBenchmarkListForm::GoToFirstRow() {
    view_->GoToFirstRow();
    grid_->ShowCurrent(true);
}

// Unlike the first row, which is asked for centred, the last row follows the view's own choice of
// centring.
void TBenchmarkListForm::GoToLastRow() {
    const table::TGoTo g = view_->GoToLastRow();
    grid_->ShowCurrent(g.centre);
}

// Both the item actions and the direction actions end here, so an index and a direction always
// arrive together. The row is updated after the sort and before the widgets are filled.
void TBenchmarkListForm::Sort(int itemIndex, bool descending) {
    view_->SortTheTable(itemIndex, descending);
    view_->UpdateRow();
    ShowAll();
}

void TBenchmarkListForm::JobPosition() {
    // Without a chooser the user gets a notice and the view is not touched.
    if (!seams_.view.choosePosition)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Choosing a position"));
    view_->GetPos(0);
    ShowAll();
}

bool TBenchmarkListForm::SaveTable() {
    return base::ui::SaveViewTable(
        this, seams_.chooseTableFile, QStringLiteral("BenchmarkList.csv"),
        [this](bool workbook) {
            // The rows are collected inside the callback, so they are those the view holds when
            // the file's content is asked for. The flag picks between the workbook and the CSV
            // form of the same data.
            const TBenchmarkExport t = ExportBenchmark(*view_);
            return workbook ? BenchmarkXlsx(t) : BenchmarkCsv(t);
        },
        messages_);
}

// Checks that printing is possible before showing the setup, and prints only if the setup is
// accepted. The setup starts from the print settings in the run state, and the chosen boxes select
// which of the two page handlers run.
void TBenchmarkListForm::PrintScreen() {
    if (!view_->CheckCanPrint())
        return;
    base::TPrintSetup setup = base::TPrintSetup::Benchmark(
        view_->RunState().print, base::ui::DescriptionStateOf(seams_.print));
    if (!base::ui::RunPrintSetup(setup, printer_, seams_.print, this))
        return;
    const std::string folder = TemplateFolder();
    // The first handler holds the local folder by reference, so the handlers may run only during
    // this call and must not be stored.
    base::ui::PrintChosen(setup, printer_, *window(), QStringLiteral("Benchmark List"),
                          {{base::TPrintBox::BenchmarkList,
                            [this, &folder](QPrinter& printer) {
                                TBenchmarkReport(*view_, folder).PrintOn(printer, this);
                            }},
                           {base::TPrintBox::IndividualProfile,
                            [this](QPrinter& printer) { PrintIndividualProfile(printer); }}},
                          seams_.print, !view_->NoData(), folder, messages_);
}

// Makes a second view-model just for this page, over the same run and run state as the list. It is
// a local that outlives the temporary report reading it.
void TBenchmarkListForm::PrintIndividualProfile(QPrinter& printer) {
    // The page of the current row's position; a frozen or empty row has none to print.
    if (view_->NoData())
        return;
    experience::TIndividualPosition position;
    position.rec = view_->ThePosition;
    experience::TIndivProfileView profile(view_->Run(), view_->RunState(), messages_, {}, position,
                                          false);
    // The profile has to be started before the report asks it for values.
    profile.Start();
    experience::ui::TIndivProfileReport(profile, TemplateFolder()).PrintOn(printer, this);
}

void TBenchmarkListForm::SendEMail(bool exportToPdfOnly) {
    // File > Export to PDF writes the list alone; E-Mail offers it and the methodology.
    if (exportToPdfOnly) {
        // ExportPdf makes its own CheckCanPrint, so this path leaves before the check below and
        // the user is not told twice.
        ExportPdf();
        return;
    }
    if (!view_->CheckCanPrint())
        return;
    // Each attachment is a function that writes its file into the given folder and returns the
    // path; the list's PDF is therefore written before its path is handed back.
    mail::ui::SendViewAttachments(
        mail::ui::kEmailBenchmarkList, false,
        {[this](const std::string& folder) {
             const std::string list = folder + "/ZuBenchmarkList.pdf";
             TBenchmarkReport(*view_, TemplateFolder()).ToPdf(QString::fromStdString(list));
             return list;
         },
         mail::ui::MethodologyAttachment},
        this, messages_);
}

bool TBenchmarkListForm::ExportPdf() {
    if (!view_->CheckCanPrint())
        return false;
    return base::ui::ExportViewPdf(
        this, seams_.choosePdfFile, QStringLiteral("ZuBenchmarkList.pdf"),
        [&](const QString& file) { TBenchmarkReport(*view_, TemplateFolder()).ToPdf(file); },
        messages_);
}

// Goes straight to the report, without the CheckCanPrint that printing and the PDF export make
// first.
QStringList TBenchmarkListForm::PrintToPng(const QString& fileName) {
    return TBenchmarkReport(*view_, TemplateFolder()).ToPng(fileName);
}

// Only a tab (character 9) is passed on as such; another separator, such as a semicolon, becomes a
// space.
void TBenchmarkListForm::CopyToClipboard(QChar separator) {
    QGuiApplication::clipboard()->setText(Q(view_->CopyText(separator == QChar(9) ? '\t' : ' ')));
}

void TBenchmarkListForm::CloseQuery() {
    if (closed_)
        return;
    // Set before Close, so that a call arriving while the view is closing returns at once.
    closed_ = true;
    view_->Close();
}

void TBenchmarkListForm::UpdateScreen() {
    view_->UpdateScreen();
    ShowAll();
}

// Visibility changes first, so that the minimum height and the layout are then worked out with the
// panels in their new state.
void TBenchmarkListForm::OnShowOrgDataAndGraph(bool checked) {
    panels_->setVisible(checked);
    table::ui::ApplyTableMinimumHeight(table::kTableBaseDesign, Parts());
    PlaceParts();
}

table::ui::TTableViewParts TBenchmarkListForm::Parts() const {
    table::ui::TTableViewParts p;
    // The parts struct takes a plain pointer; the cast lets the const Layout() use the same parts
    // as the code that moves them.
    p.view = const_cast<TBenchmarkListForm*>(this);
    p.tablePanel = tablePanel_;
    p.grid = grid_;
    p.panels = panels_;
    return p;
}

table::TTableLayout TBenchmarkListForm::Layout() const {
    return table::ui::CurrentTableLayout(table::kTableBaseDesign, Parts());
}

// Works the layout out afresh at each call, so it can be repeated after a resize or a change of
// the panels.
void TBenchmarkListForm::PlaceParts() {
    table::ui::PlaceTableView(Layout(), Parts());
}

void TBenchmarkListForm::resizeEvent(QResizeEvent* event) {
    TChildForm::resizeEvent(event);
    PlaceParts();
}

std::optional<int> TBenchmarkListForm::PositionDotCode() const {
    // With no data there is no position to take a code from, so the caller gets no value rather
    // than a leftover one.
    if (view_->NoData())
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::benchmark::ui
