/*
 * Puts a THybridView on screen in Qt widgets and sends the user's commands to it. Most commands
 * call the view-model and then ShowAll, which copies labels, enabled states, graph and grid
 * content back; when the set of hybrids changes, FillNames refills the name list first. The
 * constructor needs its order: row timer, view-model, widgets, menus, and only then the start and
 * the first fill. Paper, PDF and PNG output share one small report adapter. Closing goes through
 * CloseQuery, which does its work once even though the destructor calls it again.
 */
#include "views/hybrid/ui/THybridForm.h"

#include "base/MyExceptions.h"
#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "mail/ui/ViewAttachments.h"
#include "refdata/survey/SurveyFiles.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "views/base/ui/SaveViewTable.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/ViewQt.h"
#include "views/experience/SurveyCommands.h"
#include "views/experience/ui/SurveyWindows.h"
#include "views/hybrid/HybridExport.h"
#include "views/table/ui/FindItems.h"
#include "views/table/ui/TTableGrid.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace movra::views::hybrid::ui {

using base::ui::Q;

namespace {

// The printed page: the report engine asks the view-model for every variable.
struct THybridReport {
    THybridView& view;
    reports::TReportProcessor proc;
    // Sent along with every variable query. RenderPdf sets it, while printer and PNG output keep
    // false.
    bool toPdf = false;

    THybridReport(THybridView& v, const std::string& folder) : view(v) {
        proc.TemplateFolder = folder;
        proc.TxtFileName = kTemplateName;
        proc.Title = "Printing Hybrid Position";
        proc.Orientation = reports::TOrientation::Landscape;
        proc.CalcTotalPages = true;
        // The callback holds this pointer, so the struct has to stay where it was built; a copy
        // would still answer through the first object. toPdf is read at each call, which lets a
        // caller set it after construction.
        proc.OnVariable = [this](const reports::TVariable& var, reports::TVariableAnswer& a) {
            a.text = movra::base::Cp1252ToUtf8(view.ReportVariable(
                {var.id, var.loopIdx[0], double(var.i[1]), var.name, kTemplateName, toPdf}));
        };
    }
};

} // namespace

// The seams are moved into seams_ first, so the body must read the member and not the emptied
// parameter.
THybridForm::THybridForm(session::TRunContext& run, base::TViewRunState& state,
                         table::TTableRunState& tableState, THybridViewState& hybridState,
                         platform::TMessages& messages, THybridFormSeams seams, QWidget* parent)
    : TChildForm(parent), seams_(std::move(seams)), messages_(messages) {
    helpFileId = kHybridHelpTopic;
    // One timer serves both the view-model's table seams and, in Build, the grid, so it has to
    // exist before either.
    rowTimer_ = new QTimer(this);
    table::TTableSeams tableSeams = table::ui::GridTableSeams(rowTimer_, this);
    // Set before tableSeams is moved into the view-model. A reported row refreshes the whole tab
    // because the graph and other parts depend on the current row.
    tableSeams.rowReported = [this](int) { ShowAll(); };
    view_ = std::make_unique<THybridView>(run, state, messages, seams_.view, tableState,
                                          std::move(tableSeams), hybridState, seams_.hybrid);
    Build();
    BuildMenus();
    // Starting waits until widgets and menus exist: a row reported on the way ends in ShowAll,
    // which uses the buttons, actions, chart and grid without null checks.
    view_->Start();
    FillNames();
    ShowAll();
    grid_->ShowCurrent(false);
}

THybridForm::~THybridForm() {
    // Closes the view-model if nobody did so before; after an earlier close this returns at once.
    CloseQuery();
    // A QPrinter is no QObject and has no parent to free it. The pointer is null if nothing was
    // ever printed, which delete accepts.
    delete printer_;
    // The grid reads the view-model until it is gone: it goes first.
    delete grid_;
    // PlaceDefaultButton and eventFilter test this pointer, so a later call finds no grid instead
    // of a dangling one.
    grid_ = nullptr;
}

// Lays the tab out from top to bottom. The handlers of the name list, the buttons and the grid's
// clicks are connected last, when every widget they touch exists.
void THybridForm::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Hybrid Name:"), this));
    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("hybridNames"));
    names_->setMinimumWidth(300);
    top->addWidget(names_);
    new_ = new QPushButton(QStringLiteral("New"), this);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    top->addWidget(new_);
    top->addWidget(delete_);
    top->addStretch(1);
    layout->addLayout(top);

    // The grid takes a reference to the view-model, which is why the constructor creates view_
    // before it calls Build.
    grid_ = new table::ui::TTableGrid(*view_, rowTimer_, this);
    grid_->setObjectName(QStringLiteral("hybridGrid"));
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 320);
    for (int c = 2; c <= 4; ++c)
        grid_->setColumnWidth(c, 140);
    // The header and the nine rows; the graph takes the rest of the height.
    grid_->setFixedHeight(grid_->horizontalHeader()->height() +
                          kHybridCapacity * grid_->verticalHeader()->defaultSectionSize() +
                          2 * grid_->frameWidth() + 2);
    // A Qt scroll area gets its mouse events on the viewport, so a filter on the grid widget alone
    // would miss releases over the cells.
    grid_->viewport()->installEventFilter(this);
    grid_->horizontalHeader()->installEventFilter(this);
    // Connected before the bottom bar exists, so PlaceDefaultButton has to accept a null
    // bottomBar_.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { PlaceDefaultButton(); });
    // The labels follow every redraw of the header, so a weight typed into the grid shows in
    // the totals at once (not only when the row change is reported).
    connect(&grid_->Model(), &QAbstractItemModel::headerDataChanged, this,
            [this] { ShowLabels(); });
    layout->addWidget(grid_);

    bottomBar_ = new QWidget(this);
    auto* bottom = new QHBoxLayout(bottomBar_);
    bottom->setContentsMargins(0, 0, 0, 0);
    default_ = new QPushButton(QStringLiteral("Default"), bottomBar_);
    // The fixed width keeps the layout from stretching the button, as its centre is worked out
    // from width().
    default_->setFixedWidth(default_->sizeHint().width());
    // Starts with no width; PlaceDefaultButton widens it to push the button to the right. The
    // layout owns it once it is added.
    defaultSpace_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    bottom->addSpacerItem(defaultSpace_);
    bottom->addWidget(default_);
    bottom->addStretch(1);
    weightLabel_ = new QLabel(bottomBar_);
    salaryLabel_ = new QLabel(bottomBar_);
    for (QLabel* l : {weightLabel_, salaryLabel_}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        bottom->addWidget(l);
        bottom->addSpacing(20);
    }
    layout->addWidget(bottomBar_);

    graphPanel_ = new QWidget(this);
    auto* graph = new QVBoxLayout(graphPanel_);
    graph->setContentsMargins(0, 4, 0, 0);
    graphTitle_ = new QLabel(QString::fromLatin1(kGraphTitle), graphPanel_);
    graphTitle_->setObjectName(QStringLiteral("graphTitle"));
    QFont bold = graphTitle_->font();
    bold.setBold(true);
    graphTitle_->setFont(bold);
    graphTitle_->setAlignment(Qt::AlignCenter);
    chart_ = new base::ui::TBaseSalaryChart(graphPanel_);
    chart_->setMinimumHeight(180);
    graph->addWidget(graphTitle_);
    graph->addWidget(chart_, 1);
    layout->addWidget(graphPanel_, 1);
    layout->addStretch(0); // takes the height while the graph is hidden

    connect(names_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // FillNames changes the index too, and only a choice by the user may reach SelectIndex.
        if (filling_)
            return;
        view_->SelectIndex(index);
        ShowAll();
    });
    connect(new_, &QPushButton::clicked, this, [this] { NewHybrid(); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteHybrid(); });
    connect(default_, &QPushButton::clicked, this, [this] { DefaultWeights(); });
    connect(grid_, &table::ui::TTableGrid::meanMedianClicked, this, [this] {
        view_->ToggleMeanMedian();
        ShowAll();
    });
    connect(grid_, &table::ui::TTableGrid::payPeriodClicked, this, [this] {
        // A missing dialog or a false answer leaves the screen alone; a changed pay period needs
        // the values worked out again, not just redrawn.
        if (seams_.editPayPeriod && seams_.editPayPeriod())
            UpdateScreen();
    });
    connect(grid_, &table::ui::TTableGrid::positionColumnDoubleClicked, this,
            [this](int) { JobPosition(); });
}

// The grid receives the same QAction objects that the main menus use, so enabling or disabling one
// in ShowAll shows in both places.
void THybridForm::BuildMenus() {
    findMenu_ = new QMenu(this);
    findNext_ = table::ui::AddFindItems(findMenu_, this,
                                        {[this] { FindText(); }, [this] { FindNext(); },
                                         [this] { GoToRow(); }, [this] { GoToFirstRow(); },
                                         [this] { GoToLastRow(); }},
                                        Qt::WindowShortcut)
                    .findNext;
    // Off until the view-model says otherwise; ShowAll sets it from FindNextEnabled.
    findNext_->setEnabled(false);
    saveTable_ = new QAction(QStringLiteral("Save &Table As..."), this);
    saveTable_->setObjectName(QStringLiteral("saveTable"));
    connect(saveTable_, &QAction::triggered, this, [this] { SaveTable(); });
    // The grid's context menu offers them too (and carries their shortcuts outside the main
    // window).
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->addActions(findMenu_->actions());
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    grid_->addAction(separator);
    grid_->addAction(saveTable_);
}

void THybridForm::FillNames() {
    // Adding the first item to an empty combo box already selects it. Without the flag, a
    // view-model standing at index 2 would be told to select 0 during the fill, and the
    // SelectedIndex call below would then return 0.
    filling_ = true;
    names_->clear();
    for (const std::string& n : view_->Names())
        names_->addItem(Q(n));
    names_->setCurrentIndex(view_->SelectedIndex());
    filling_ = false;
}

void THybridForm::ShowAll() {
    if (view_->ReselectCell) {
        // The request is cleared before it is served, so it moves the selection once. The zero
        // timer runs from the event loop, after the Refresh below, and is dropped if the form goes
        // first.
        view_->ReselectCell = false;
        QTimer::singleShot(0, this, [this] { grid_->ShowCurrent(false); });
    }
    ShowLabels();
    delete_->setEnabled(!view_->Names().empty());
    findNext_->setEnabled(view_->FindNextEnabled());
    // The same condition guards SaveTable itself, so the action and the command agree.
    saveTable_->setEnabled(view_->Selected() != nullptr);
    if (seams_.printEnabled)
        seams_.printEnabled(view_->PrintEnabled());
    chart_->SetGraph(view_->Graph(), QString());
    grid_->Refresh();
}

void THybridForm::ShowLabels() {
    // Build connects the header signal to this method before it creates the labels.
    if (!weightLabel_ || !salaryLabel_)
        return; // still being built
    const engine::TWeightLabel w = view_->WeightLabel();
    weightLabel_->setText(Q(w.text));
    // An empty style sheet takes the red away again and returns the label to its normal colour.
    weightLabel_->setStyleSheet(w.red ? QStringLiteral("color: red") : QString());
    const THybridSalaryLabel s = view_->SalaryLabel();
    salaryLabel_->setText(Q(s.text));
    salaryLabel_->setStyleSheet(s.red ? QStringLiteral("color: red") : QString());
}

void THybridForm::PlaceDefaultButton() {
    if (!grid_ || !bottomBar_)
        return;
    // Column 2 holds the weights. Its middle is mapped from the viewport to the form and then to
    // the bar, because the two widgets are siblings with different origins. With the starting
    // widths and no scrolling it lies at 40 + 320 + 70 = 430 in the viewport.
    const QPoint inForm = grid_->viewport()->mapTo(
        this, QPoint(grid_->columnViewportPosition(2) + grid_->columnWidth(2) / 2, 0));
    const int centre = bottomBar_->mapFrom(this, inForm).x();
    // A centre at 430 and a button 80 wide give a spacer of 390. A centre at 30 would give -10, so
    // the button stops at the left edge.
    const int left = std::max(0, centre - default_->width() / 2);
    if (defaultSpace_->sizeHint().width() == left)
        return;
    defaultSpace_->changeSize(left, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Qt applies a spacer's new size only after its layout has been invalidated.
    bottomBar_->layout()->invalidate();
}

bool THybridForm::eventFilter(QObject* watched, QEvent* event) {
    // "Default" follows the weight column whenever a mouse button is released over the grid
    // (a column may have been resized or the grid scrolled).
    if (event->type() == QEvent::MouseButtonRelease && grid_ &&
        (watched == grid_->viewport() || watched == grid_->horizontalHeader()))
        QTimer::singleShot(0, this, [this] { PlaceDefaultButton(); });
    // The event is passed on, so the grid still handles the release; the delayed call then
    // measures the columns as they stand afterwards.
    return TChildForm::eventFilter(watched, event);
}

void THybridForm::showEvent(QShowEvent* event) {
    TChildForm::showEvent(event);
    // Needed here because positions measured before the first show may not reflect the final
    // layout.
    PlaceDefaultButton();
}

void THybridForm::resizeEvent(QResizeEvent* event) {
    TChildForm::resizeEvent(event);
    PlaceDefaultButton();
}

void THybridForm::OnShowOrgDataAndGraph(bool checked) {
    graphPanel_->setVisible(checked);
}

QPrinter& THybridForm::Printer() {
    // Created on first use.
    if (!printer_)
        printer_ = new QPrinter; // the printer chosen stays for the tab's life
    return *printer_;
}

std::string THybridForm::TemplateFolder() const {
    return seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
}

// ---- commands ------------------------------------------------------------------------------

void THybridForm::NewHybrid() {
    // On false the tab stays as it is. Otherwise the names are refilled first so that the list
    // shows the new selection, and the grid is moved to the current cell after its refresh.
    if (view_->NewHybrid()) {
        FillNames();
        ShowAll();
        grid_->ShowCurrent(false);
    }
}

void THybridForm::DeleteHybrid() {
    if (view_->DeleteHybrid()) {
        // Refilling also takes over whichever hybrid the view-model has selected after the
        // deletion.
        FillNames();
        ShowAll();
    }
}

void THybridForm::DefaultWeights() {
    view_->DefaultWeights();
    ShowAll();
}

void THybridForm::DeleteRow() {
    // A false answer means that nothing was deleted, so neither the recalculation nor the redraw
    // is run.
    if (view_->DeleteRowClick()) {
        view_->UpdateScreen();
        ShowAll();
    }
}

void THybridForm::ClearTable() {
    if (view_->ClearTableClick()) {
        view_->UpdateScreen();
        ShowAll();
    }
}

void THybridForm::EditCell() {
    grid_->EditCell();
}

void THybridForm::JobPosition() {
    view_->OpenFinder(0);
    // Runs whatever came of the finder, since OpenFinder's outcome is not examined here.
    ShowAll();
    grid_->ShowCurrent(false);
    // Gives the keyboard back to the grid after the finder.
    grid_->setFocus();
}

void THybridForm::FindText() {
    // The grid moves only on a hit, but ShowAll follows in both cases because a search can change
    // whether Find Next is enabled.
    if (view_->FindTextClick())
        grid_->ShowCurrent(true);
    ShowAll();
}

void THybridForm::FindNext() {
    if (view_->FindNextClick())
        grid_->ShowCurrent(true);
    ShowAll();
}

void THybridForm::GoToRow() {
    // An empty result means there is no row to go to. Otherwise the view-model also decides
    // whether the row is centred.
    if (const auto g = view_->GoToRowClick())
        grid_->ShowCurrent(g->centre);
    ShowAll();
}

void THybridForm::GoToFirstRow() {
    view_->GoToFirstRow();
    grid_->ShowCurrent(true);
    ShowAll();
}

void THybridForm::GoToLastRow() {
    const table::TGoTo g = view_->GoToLastRow();
    // Unlike GoToFirstRow, which always asks for centring, this takes the choice from the
    // view-model.
    grid_->ShowCurrent(g.centre);
    ShowAll();
}

bool THybridForm::SaveTable() {
    if (!view_->Selected())
        return false;
    return base::ui::SaveViewTable(
        this, seams_.chooseTableFile, QStringLiteral("HybridJobs.csv"),
        [this](bool workbook) {
            // The export is built when the callback runs, so it holds the table as it stands then.
            // The flag picks XLSX when true and CSV when false.
            const THybridExport t = ExportHybrid(*view_);
            return workbook ? HybridXlsx(t) : HybridCsv(t);
        },
        messages_);
}

void THybridForm::PrintScreen() {
    if (!view_->PrintEnabled())
        return;
    QPrinter& printer = Printer();
    base::TPrintSetup setup = base::TPrintSetup::HybridPositions();
    // False ends the command before anything is printed. The setup is read only after this call,
    // once it holds the user's choices.
    if (!base::ui::RunPrintSetup(setup, printer, seams_.print, this))
        return;
    // The methodology is the area's (the shared step knows only the North American one): it
    // is printed here, after the rest.
    const bool methodology = setup.Checked(base::TPrintBox::Methodology);
    // The box is cleared only after its state has been kept above; the other way round the
    // methodology would never be printed.
    setup.SetChecked(base::TPrintBox::Methodology, false);
    const std::string folder = TemplateFolder();
    base::ui::PrintChosen(setup, printer, *window(), QStringLiteral("Hybrid Jobs"),
                          {{base::TPrintBox::HybridPosition,
                            [this, &folder](QPrinter& p) {
                                // The folder is captured by reference, so this callback must run
                                // before PrintScreen returns.
                                THybridReport r(*view_, folder);
                                reports::ui::PrintReport(r.proc, p, this, false, {});
                            }}},
                          seams_.print, false, folder, messages_);
    if (methodology) {
        const std::string name = view_->MethodologyFile();
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        // A failure here is reported by file name and does not affect the pages already sent.
        if (!base::ui::PrintPdfFile(QString::fromStdString(file.string()), printer))
            messages_.Error(name + " failed to print.");
    }
}

void THybridForm::SendEMail(bool exportToPdfOnly) {
    // File > Export to PDF writes the list alone; E-Mail offers it in the dialog.
    if (exportToPdfOnly) {
        ExportPdf();
        return;
    }
    if (!view_->PrintEnabled())
        return;
    mail::ui::SendViewAttachments(mail::ui::kEmailHybridPositions, false,
                                  {[this](const std::string& folder) {
                                      const std::string list = folder + "/ZuHybridPositions.pdf";
                                      // The file has to be written before its path is returned as
                                      // the attachment. If rendering raises, no path is returned.
                                      RenderPdf(QString::fromStdString(list));
                                      return list;
                                  }},
                                  this, messages_);
}

bool THybridForm::ExportPdf() {
    // False also tells the caller that there was nothing to export.
    if (!view_->PrintEnabled())
        return false;
    return base::ui::ExportViewPdf(
        this, seams_.choosePdfFile, QStringLiteral("ZuHybridPositions.pdf"),
        [&](const QString& file) { RenderPdf(file); }, messages_);
}

void THybridForm::RenderPdf(const QString& file) {
    THybridReport r(*view_, TemplateFolder());
    // Must be set before PrintToPDF, which asks for the variables while it renders.
    r.toPdf = true;
    reports::ui::PrintToPDF(r.proc, file, QStringLiteral("Tolvane Halvorn"),
                            QStringLiteral("Quintrel"), 0, 8.5, 11, {});
}

QStringList THybridForm::PrintToPng(const QString& fileName) {
    // toPdf stays false, so the view-model answers as it does for the printer.
    THybridReport r(*view_, TemplateFolder());
    return reports::ui::PrintToPngFile(r.proc, fileName, 0, 0, {});
}

void THybridForm::CopyToClipboard(QChar separator) {
    // Only a tab (character 9) is kept as the separator; a comma, for instance, becomes a space.
    QGuiApplication::clipboard()->setText(Q(view_->CopyText(separator == QChar(9) ? '\t' : ' ')));
}

void THybridForm::CalcSurveyPopulation() {
    // The missing row is reported before the missing survey package, so the user hears first about
    // what they can change.
    if (view_->NoData())
        return messages_.Information(kSelectRowFirst);
    if (!seams_.surveyData)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Employee Populations"));
    const auto rtf = experience::SurveyPopulationOf(
        *view_, *seams_.surveyData,
        movra::base::ProgramFilePath(refdata::survey::kSurvPopTemplateName), messages_);
    // No text means no window.
    if (!rtf)
        return;
    // The window runs modally on the stack, so the text it is given lives longer than it does.
    refdata::survey::ui::TSurveyPopulationForm window(*rtf, this);
    window.exec();
}

void THybridForm::ReliabilityStatistics() {
    // The engine takes the highlighted component (ReliabilityWindowOf prepares it).
    if (view_->NoData())
        return messages_.Information(kSelectRowFirst);
    // The survey package may be null here; it is passed on as it is, not tested as in
    // CalcSurveyPopulation.
    experience::ui::ShowReliabilityStatistics(*view_, seams_.surveyData, messages_,
                                              seams_.surveyWindows, this);
}

void THybridForm::SalarySurveys() {
    experience::ui::ShowAvailableSurveys(*view_, messages_, seams_.surveyWindows, this);
}

void THybridForm::CloseQuery() {
    if (closed_)
        return;
    // Set before Close, so a call that comes back here during closing returns at once.
    closed_ = true;
    view_->Close();
}

void THybridForm::UpdateScreen() {
    view_->UpdateScreen();
    ShowAll();
}

std::optional<int> THybridForm::PositionDotCode() const {
    // Without data ThePosition describes no chosen job, so no code is given.
    if (view_->NoData())
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::hybrid::ui
