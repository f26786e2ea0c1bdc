/*
 * Shows the Geographic List as a window: the grid of areas with the organization panel and the
 * salary graph of the current row below it, plus the menu, import, export, printing and survey
 * commands that act on the rows. The rows, the position and the calculations belong to the
 * view-model view_; a command here asks the user what is needed, calls view_ and then calls
 * Refresh to draw the result. What the owner supplies through seams_ goes before the built-in
 * dialogs, and some commands only report that they are not available when their seam is empty.
 * view_ needs Start once the widgets exist and Close once at the end, which CloseQuery sees to.
 */
#include "views/geographic/ui/TAreaListForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "mail/ui/ViewAttachments.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/ui/TAreaDialogs.h"
#include "refdata/profile/TOrgData.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "views/base/ui/SaveViewTable.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/experience/SurveyCommands.h"
#include "views/experience/ui/SurveyWindows.h"
#include "views/geographic/AreaListExport.h"
#include "views/table/ui/FindItems.h"
#include "views/table/ui/TTableGrid.h"
#include "views/table/ui/TableViewLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <fstream>
#include <sstream>

namespace movra::views::geographic::ui {

namespace rda = movra::refdata::areas;

namespace {

// The view-model's own texts are Windows-1252, so they pass through here before Qt shows them;
// taken as UTF-8 directly, a character such as "»" would be lost.
QString Q(const std::string& cp1252) {
    return QString::fromStdString(movra::base::Cp1252ToUtf8(cp1252));
}

} // namespace

// Builds the parts in the order of their dependence: timer, view-model, widgets, menu, and only
// then the first calculation. The run, the state, the table, the position and the messages are
// held by reference and must outlive the form.
TAreaListForm::TAreaListForm(session::TRunContext& run, base::TViewRunState& state,
                             TAreaTable& table, engine::TAllPosDataRec& individualPosition,
                             platform::TMessages& messages, TAreaListSeams seams, QWidget* parent)
    : TChildForm(parent), messages_(messages), seams_(std::move(seams)) {
    helpFileId = 6035;
    // One timer serves both the table seams and the grid, so it has to exist before either of them
    // is made.
    rowTimer_ = new QTimer(this);
    table::TTableSeams tableSeams = table::ui::GridTableSeams(rowTimer_, this);
    // The panel and the graph follow the row once the table reports it.
    tableSeams.rowReported = [this](int) { ShowPanels(); };
    // Without sorts from the owner the form's own ownSorts_ is used, and the remembered sort then
    // lasts only as long as this window.
    view_ = std::make_unique<TAreaTableView>(
        run, state, messages, seams_.view, table, individualPosition,
        seams_.sorts ? *seams_.sorts : ownSorts_, std::move(tableSeams));
    // A letter typed in the grid opens the area selection for the current row.
    view_->onLetterTyped = [this](char letter) {
        EnterNewArea(QChar::fromLatin1(letter).toUpper());
    };

    // The title, the table panel with the grid at its top and the panels below are placed by
    // the table views' layout rules (PlaceParts).
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("positionTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title_->setFont(bold);

    tablePanel_ = new QWidget(this);
    tablePanel_->setObjectName(QStringLiteral("tablePanel"));
    // The grid works directly on the view-model by reference, which is why view_ is created before
    // it and the destructor removes the grid first.
    grid_ = new table::ui::TTableGrid(*view_, rowTimer_, tablePanel_);
    grid_->setObjectName(QStringLiteral("areaGrid"));
    grid_->setColumnWidth(acArea, 250);
    for (int c = acSal; c <= acCol; ++c)
        grid_->setColumnWidth(c, 118);

    // The organization panel and the graph show the current row's area; the panel's area is
    // the profile's, which the list does not use (its labels are grey).
    panels_ = new QWidget(this);
    panels_->setObjectName(QStringLiteral("orgDataAndGraph"));
    auto* panels = new QHBoxLayout(panels_);
    panels->setContentsMargins(0, 0, 0, 0);
    panel_ = new base::ui::TOrgDataPanelWidget(panels_);
    connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
        // Tag 1 is the area field. It is answered with a message instead of the editor, because
        // each row of this list brings its own area.
        if (tag == 1)
            return messages_.Information(kOrgAreaNotApplicableText);
        if (!seams_.editOrgData)
            return mainwindow::ui::NotAvailableYet(QStringLiteral("The organization data dialog"));
        seams_.editOrgData(tag);
    });
    chart_ = new base::ui::TBaseSalaryChart(panels_);
    chart_->setMinimumSize(300, 180);
    panels->addWidget(panel_, 1);
    panels->addWidget(chart_, 2);
    // Widths and minimum height are settled before the first PlaceParts, which lays the parts out
    // within them.
    table::ui::ApplyTableWidths(table::TableWidths(view_->Capacity()), Parts());
    table::ui::ApplyTableMinimumHeight(table::kAreaListDesign, Parts());
    PlaceParts();
    connect(grid_, &table::ui::TTableGrid::meanMedianClicked, this, [this] {
        view_->ToggleMeanMedian();
        Refresh();
    });
    connect(grid_, &table::ui::TTableGrid::payPeriodClicked, this, [this] {
        // The table is computed again only when the pay period dialog exists and reports a change;
        // cancelling it costs no recalculation.
        if (seams_.editPayPeriod && seams_.editPayPeriod())
            UpdateScreen();
    });
    // A double click on an area opens the area selection for its row.
    connect(grid_, &table::ui::TTableGrid::positionColumnDoubleClicked, this,
            [this](int) { EnterNewArea(); });

    // The grid's menu: the sort items with the direction, the row operations, import and save.
    menu_ = new QMenu(this);
    // With the custom policy the grid emits a signal in place of a menu of its own. The point is
    // mapped through the viewport, the scrolling area inside the grid's frame and headers.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(grid_->viewport()->mapToGlobal(p)); });
    QMenu* sort = menu_->addMenu(QStringLiteral("S&ort Table"));
    auto* items = new QActionGroup(sort);
    auto* order = new QActionGroup(sort);
    // The menu opens with the sort last used already ticked. Ticking by code does not emit the
    // groups' triggered signal, so building the menu sorts nothing.
    const table::TSortSetting remembered = view_->RememberedSort();
    const std::vector<table::TSortItem> sortItems = view_->SortItems();
    for (std::size_t i = 0; i < sortItems.size(); ++i) {
        QAction* a = sort->addAction(QString::fromStdString(sortItems[i].caption));
        a->setCheckable(true);
        // The action carries its column number for SortBy, while the tick in the next line goes by
        // the item's place in the list. The two differ: "By Area Name" is the first item but sorts
        // by column 1.
        a->setData(sortItems[i].column);
        a->setChecked(int(i) == remembered.itemIndex);
        items->addAction(a);
    }
    sort->addSeparator();
    QAction* ascending = sort->addAction(QStringLiteral("A&scending"));
    QAction* descending = sort->addAction(QStringLiteral("&Descending"));
    for (QAction* a : {ascending, descending}) {
        a->setCheckable(true);
        order->addAction(a);
    }
    (remembered.descending ? descending : ascending)->setChecked(true);
    // Either group runs this, so choosing only a new direction sorts again at once by the ticked
    // column.
    auto sortNow = [this, items, descending] {
        SortBy(items->checkedAction()->data().toInt(), descending->isChecked());
    };
    connect(items, &QActionGroup::triggered, this, sortNow);
    connect(order, &QActionGroup::triggered, this, sortNow);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Enter &New Area")), &QAction::triggered, this,
            [this] { EnterNewArea(); });
    const table::ui::TFindItems find = table::ui::AddFindItems(
        menu_, this,
        {[this] { FindText(); }, [this] { FindNext(); }, [this] { GoToRow(); },
         [this] { GoToFirstRow(); }, [this] { GoToLastRow(); }},
        Qt::WidgetWithChildrenShortcut);
    // A shortcut limited to a widget and its children works only if the action belongs to that
    // widget. Adding the find actions to the form lets their keys work wherever the focus is
    // within it.
    for (QAction* a : find.All())
        addAction(a);
    connect(menu_->addAction(QStringLiteral("Insert Row")), &QAction::triggered, this,
            [this] { InsertRow(); });
    connect(menu_->addAction(QStringLiteral("Delete Row")), &QAction::triggered, this,
            [this] { DeleteRow(); });
    connect(menu_->addAction(QStringLiteral("Clear Entire Table")), &QAction::triggered, this,
            [this] { ClearTable(); });
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Import")), &QAction::triggered, this,
            [this] { Import(); });
    connect(menu_->addAction(QStringLiteral("&Save Table...")), &QAction::triggered, this,
            [this] { SaveTable(); });

    // Comes after all the widgets because a reported row leads to ShowPanels, which uses panel_
    // and chart_. Refresh then draws the computed rows, and the remembered rows are restored on
    // the filled grid.
    view_->Start();
    Refresh();
    // The grid opens on the top row and the current row it showed when it last closed.
    table::ui::ShowRestoredRows(*grid_, *view_);
}

table::ui::TTableModel& TAreaListForm::Model() {
    return grid_->Model();
}

TAreaListForm::~TAreaListForm() {
    // Closes the view for an owner that never asked; after an earlier CloseQuery this does
    // nothing.
    CloseQuery();
    // The grid reads the view-model until it goes: it goes first.
    delete grid_;
    grid_ = nullptr;
}

// Draws what view_ holds now without asking for a new calculation; UpdateScreen is the call for
// that. Commands that change rows, the position or the sort end here.
void TAreaListForm::Refresh() {
    title_->setText(Q(view_->PositionName()));
    grid_->Refresh();
    ShowPanels();
}

void TAreaListForm::ShowPanels() {
    panel_->Show(view_->Panel());
    // The grey is applied after each Show, so the area label keeps it whenever the panel is filled
    // for another row.
    panel_->SetTextColor(1, Qt::gray);
    chart_->SetGraph(view_->Graph(), QStringLiteral("Base Salaries"));
}

// Hiding or showing the panels changes the height the form needs, so the minimum is set again
// before the parts are placed.
void TAreaListForm::OnShowOrgDataAndGraph(bool checked) {
    panels_->setVisible(checked);
    table::ui::ApplyTableMinimumHeight(table::kAreaListDesign, Parts());
    PlaceParts();
}

table::ui::TTableViewParts TAreaListForm::Parts() const {
    table::ui::TTableViewParts p;
    // Parts is const so that Layout can be too, but the layout functions need the form as a
    // changeable widget; nothing is altered here.
    p.view = const_cast<TAreaListForm*>(this);
    p.title = title_;
    p.tablePanel = tablePanel_;
    p.grid = grid_;
    p.panels = panels_;
    return p;
}

table::TTableLayout TAreaListForm::Layout() const {
    return table::ui::CurrentTableLayout(table::kAreaListDesign, Parts());
}

void TAreaListForm::PlaceParts() {
    table::ui::PlaceTableView(Layout(), Parts());
}

void TAreaListForm::resizeEvent(QResizeEvent* event) {
    TChildForm::resizeEvent(event);
    PlaceParts();
}

int TAreaListForm::CurrentRow() const {
    return view_->CurrentRow();
}

// Focus on the grid itself still lets a letter open the area selection; only a widget inside the
// grid, such as a cell editor, keeps its letters.
void TAreaListForm::OnFormKeyPress(QChar& key) {
    // While a cell is being edited the letters are the cell's.
    const QWidget* focus = QApplication::focusWidget();
    if (!key.isLetter() || (focus && focus != grid_ && grid_->isAncestorOf(focus)))
        return;
    const QChar k = key.toUpper();
    // The caller's key is blanked to mark it as used, so the capital has to be copied out first.
    key = QChar();
    EnterNewArea(k);
}

// Gets the areas from the owner's chooser or from the area dialog, then enters them: a single area
// goes into the current row, several go after the last row with data. Cancelling or choosing
// nothing leaves the table as it was.
void TAreaListForm::EnterNewArea(QChar key) {
    std::vector<TCityDataRec> areas;
    if (seams_.chooseAreas)
        areas = seams_.chooseAreas(key);
    else {
        rda::TAreaDBase& db = view_->Run().AreaDBase();
        int idx = -1;
        rda::TAreaKind kind = rda::TAreaKind::Cities;
        std::vector<rda::TPickedArea> chosen;
        rda::ui::TAreaDialogServices services;
        services.messages = &messages_;
        if (rda::ui::InputArea(this, db, rda::TAreaKind::Cities, key, idx, kind, &chosen,
                               services) != platform::mrOk)
            return;
        // Only a choice of two or more is read from the chosen list. For one area the dialog's
        // index and kind decide whether it is a user average or a city. An index without a city
        // record is skipped.
        if (chosen.size() > 1) {
            for (const auto& p : chosen)
                if (const TCityDataRec* rec = db.cities.Rec(p.index))
                    areas.push_back(*rec);
        } else if (kind == rda::TAreaKind::UserAverages && db.userAves) {
            areas.push_back(db.userAves->GetDataRec(idx));
        } else if (const TCityDataRec* rec = db.cities.Rec(idx)) {
            areas.push_back(*rec);
        }
    }
    if (areas.empty())
        return;
    // Selecting the row in the view first makes it the row that EnterArea fills.
    const int row = CurrentRow();
    view_->SetCurrentRow(row);
    int next = row;
    // For example, an area entered in row 4 moves the selection to row 5 if that has no name. It
    // stays on row 4 if row 5 is named or the area was refused. The capacity test comes before the
    // look at row + 1, so the last row never reads past the table.
    if (areas.size() == 1) {
        // The selection moves on to the next row when that one is empty.
        if (view_->EnterArea(areas.front()) && row < kAreaListCapacity &&
            !RowHasName(view_->Table().Row(row + 1)))
            next = row + 1;
    } else {
        view_->EnterAreas(areas);
        // EnterAreas makes the last row it added the current one, and its result can be ignored
        // here because it has already shown the message about a full table.
        next = view_->CurrentRow();
    }
    // The cell is selected before the redraw and scrolled to after it, so the grid scrolls over
    // its new contents.
    view_->SelectCell(acArea, next, false);
    Refresh();
    grid_->ShowCurrent();
}

void TAreaListForm::JobPosition() {
    if (!seams_.view.choosePosition)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Choosing a position"));
    // The 0 opens the finder without a first letter. Anything but OK leaves the position, and so
    // the drawing, unchanged.
    if (view_->ChoosePosition(0) == platform::mrOk)
        Refresh();
}

void TAreaListForm::AlternateTitles() {
    view_->AltTitlesClick();
    Refresh();
}

// Reads a CSV file into the table in four steps: choose the file, ask whether to overwrite or
// append, import, and offer the list of areas not found. Leaving during the first two steps
// changes nothing.
void TAreaListForm::Import() {
    std::optional<QString> file;
    if (seams_.chooseImportFile)
        file = seams_.chooseImportFile();
    else {
        const QString chosen = QFileDialog::getOpenFileName(
            this, QStringLiteral("Select or Enter CSV File To Import"), {},
            QStringLiteral("Comma Separated Value (CSV) File (*.csv)"));
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (!file)
        return;
    // An empty table has nothing to lose, so the question is skipped and the import starts at row
    // 1.
    bool overwrite = true;
    if (view_->LastRowWithData() > 0) {
        platform::TMessageRequest ask;
        ask.caption = kImportOverwriteTitle;
        ask.text = kImportOverwriteText;
        ask.kind = platform::TMsgDlgType::mtConfirmation;
        ask.buttons = platform::mbYes | platform::mbNo | platform::mbCancel;
        // The two captions replace Yes and No in that order, which is why mrYes means overwrite
        // below; Cancel keeps its own.
        ask.buttonCaptions = {"Overwrite", "Append"};
        const platform::TModalResult answer = messages_.Show(ask);
        if (answer != platform::mrYes && answer != platform::mrNo)
            return;
        overwrite = answer == platform::mrYes;
    }
    // Binary mode passes the bytes on unchanged, line ends included, so their handling is left to
    // the import.
    std::ifstream in(file->toStdString(), std::ios::binary);
    if (!in) {
        messages_.Information(kImportCannotOpenText);
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<std::vector<rda::TZipCodeFileRec>> zips;
    if (seams_.zipRecords)
        zips = seams_.zipRecords();
    // The import reads the stream's own buffer and the optional's own vector, without copies; both
    // live until the end of this method. A null pointer says that there are no ZIP code records.
    const TAreaImportResult r = view_->ImportCsv(text.view(), overwrite, zips ? &*zips : nullptr);
    Refresh();
    // The rows are drawn before the question, so the user sees the result while answering. If no
    // row was imported, the list of missing names is not offered.
    if (r.imported > 0 && !r.notFound.empty() && messages_.Confirm(kImportViewNotFoundText)) {
        const QString name = QFileInfo(*file).fileName();
        if (seams_.showNotFound)
            seams_.showNotFound(r.notFound, name);
        else {
            rda::ui::TAreaDialogServices services;
            services.messages = &messages_;
            rda::ui::ShowImportNotFound(this, r.notFound, name.toStdString(), services);
        }
    }
}

bool TAreaListForm::SaveTable() {
    return base::ui::SaveViewTable(
        this, seams_.chooseTableFile, QStringLiteral("GeographicList.csv"),
        [this](bool workbook) {
            // The table is taken from the view when the file is written, and one export feeds both
            // formats.
            const TAreaExportTable table = ExportAreaTable(*view_);
            return workbook ? ExportAreaXlsx(table) : ExportAreaCsv(table);
        },
        messages_);
}

void TAreaListForm::SortBy(int column, bool descending) {
    view_->SortTable(column, descending);
    Refresh();
}

// Relies on "Sort Table" being the first entry added to menu_; an entry placed before it would be
// returned instead.
QAction* TAreaListForm::SortMenuAction() const {
    return menu_->actions().front();
}

// Without a text the view asks for one; a text of blanks only searches nothing and gives false.
// Any other text is searched as given, with its outer blanks, in the Windows-1252 form the find
// compares.
bool TAreaListForm::FindText(std::optional<QString> text) {
    std::optional<int> row;
    if (!text)
        row = view_->FindTextClick();
    else if (!text->trimmed().isEmpty())
        row = view_->Find(movra::base::Utf8ToCp1252(text->toStdString()));
    if (row)
        grid_->ShowCurrent(true);
    Refresh();
    return row.has_value();
}

bool TAreaListForm::FindNext() {
    const std::optional<int> row = view_->FindNextClick();
    if (row)
        grid_->ShowCurrent(true);
    Refresh();
    return row.has_value();
}

// The view decides whether the row is centred; a cancelled or refused request returns nothing and
// the grid stays where it is.
void TAreaListForm::GoToRow() {
    if (const auto g = view_->GoToRowClick())
        grid_->ShowCurrent(g->centre);
}

void TAreaListForm::GoToFirstRow() {
    view_->GoToFirstRow();
    grid_->ShowCurrent(true);
}

void TAreaListForm::GoToLastRow() {
    grid_->ShowCurrent(view_->GoToLastRow().centre);
}

void TAreaListForm::InsertRow() {
    if (view_->InsertRowClick())
        Refresh();
}

void TAreaListForm::DeleteRow() {
    if (view_->DeleteRowClick())
        Refresh();
}

void TAreaListForm::ClearTable() {
    if (view_->ClearTableClick())
        Refresh();
}

std::string TAreaListForm::TemplateFolder() const {
    return seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
}

// Prepares the list report for the printer, the PDF file and the e-mail alike; toPdf reaches the
// view with every variable. The callback uses this form, so the processor must not outlive it.
std::unique_ptr<reports::TReportProcessor> TAreaListForm::ListReport(bool toPdf) {
    auto proc = std::make_unique<reports::TReportProcessor>();
    proc->TemplateFolder = TemplateFolder();
    proc->TxtFileName = kAreaListTemplate;
    proc->Title = "Printing Geographic List";
    proc->CalcTotalPages = true;
    proc->OnVariable = [this, toPdf](const reports::TVariable& v, reports::TVariableAnswer& a) {
        a.text = movra::base::Cp1252ToUtf8(view_->ReportVariable(
            {v.id, v.loopIdx[0], double(v.i[1]), v.name, kAreaListTemplate, toPdf}));
    };
    return proc;
}

void TAreaListForm::PrintRowProfile(QPrinter& printer) {
    // The page's variables read the profile's area: the row's stands in for it meanwhile,
    // and the profile's own comes back however the printing ends.
    refdata::profile::TOrgData& profile = view_->Run().Profile();
    // The copy of the city is taken here, before the row's area overwrites it, and the destructor
    // puts it back even when printing throws.
    struct TRestore {
        refdata::profile::TOrgData& profile;
        TCityDataRec city;
        ~TRestore() { profile.Data.City = city; }
    } restore{profile, profile.Data.City};
    const int row = view_->CurrentRow();
    profile.Data.City = view_->Table().Row(row).Data;
    // Must follow the change of area, so that anything it takes from the profile's city is the
    // row's.
    view_->InitCalcSalary();

    reports::TReportProcessor proc;
    proc.TemplateFolder = TemplateFolder();
    proc.TxtFileName = kAreaProfileTemplate;
    proc.Title = "Printing Individual Profile";
    proc.Orientation = reports::TOrientation::Landscape;
    proc.CalcTotalPages = true;
    proc.OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
        a.text = movra::base::Cp1252ToUtf8(view_->ReportVariable(
            {v.id, v.loopIdx[0], double(v.i[1]), v.name, kAreaProfileTemplate, false}));
    };
    // The graph of the row, drawn into the page's area at screen proportions.
    const reports::ui::TCustomPainter graph = [this](QPainter& painter,
                                                     const reports::TCustomOp& op) {
        if (op.id != 0 || view_->Graph().empty)
            return;
        const QRectF area(op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1);
        // The chart is laid out in 96 dpi units and enlarged. On a 600 dpi printer the scale is
        // 6.25, so an area 3000 dots wide gives a chart 480 wide, drawn back to 3000 with text in
        // proportion. At 96 dpi or less the scale stays 1.
        const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
        const double scale = dpi > 96 ? dpi / 96 : 1;
        const QSizeF logical(area.width() / scale, area.height() / scale);
        base::ui::TBaseSalaryChart chart;
        chart.SetGraph(view_->Graph(), QStringLiteral("Base Salaries"));
        const QRectF scene(QPointF(0, 0), logical);
        // This chart is never shown, so no resize lays it out; its geometry and scene have to be
        // set by hand before rendering.
        chart.chart()->setGeometry(scene);
        chart.scene()->setSceneRect(scene);
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        chart.scene()->render(&painter, scene, scene);
        painter.restore();
    };
    reports::ui::PrintReport(proc, printer, this, false, graph);
}

// Checks that there is a row, lets the user choose in the print setup, and hands over the pages as
// callbacks that run only if chosen.
void TAreaListForm::PrintScreen() {
    if (view_->LastRowWithData() == 0)
        return messages_.Information(kPrintNeedsAreaText);
    base::TPrintSetup setup = base::TPrintSetup::Areas(view_->RunState().print,
                                                       base::ui::DescriptionStateOf(seams_.print));
    if (!base::ui::RunPrintSetup(setup, printer_, seams_.print, this))
        return;
    view_->SetCurrentRow(CurrentRow());
    std::vector<base::ui::TReportPage> pages = {
        {base::TPrintBox::GeographicList, [this](QPrinter& printer) {
             const auto proc = ListReport(false);
             reports::ui::PrintReport(*proc, printer, this, false);
         }}};
    // The individual profile needs a current row with data, so it is left out of the pages when
    // the view has none.
    if (!view_->NoData())
        pages.emplace_back(base::TPrintBox::IndividualProfile,
                           [this](QPrinter& printer) { PrintRowProfile(printer); });
    QWidget& window = *this->window();
    base::ui::PrintChosen(setup, printer_, window, QStringLiteral("Geographic List"), pages,
                          seams_.print, view_->ThePosition.name.len != 0, TemplateFolder(),
                          messages_);
}

void TAreaListForm::SendEMail(bool exportToPdfOnly) {
    if (view_->LastRowWithData() == 0)
        return messages_.Information(kPrintNeedsAreaText);
    view_->SetCurrentRow(CurrentRow());
    // One file per check box: the list, the position description, the modified description
    // and the methodology; the descriptions are not rendered to files here.
    mail::ui::SendViewAttachments(
        mail::ui::kEmailAreaList, exportToPdfOnly,
        {[this](const std::string& folder) {
             // The page is written into the folder handed in, and its path is returned as the
             // attachment.
             const std::string page = folder + "/GeographicList.pdf";
             const auto proc = ListReport(true);
             reports::ui::PrintToPDF(*proc, QString::fromStdString(page),
                                     QStringLiteral("Tolvane Halvorn"), QStringLiteral("Quintrel"));
             return page;
         },
         base::ui::DescriptionAttachment(seams_.print, false),
         base::ui::DescriptionAttachment(seams_.print, true), mail::ui::MethodologyAttachment},
        this, messages_);
}

// Returns false for an empty table before any file is asked for; otherwise the result is that of
// the export.
bool TAreaListForm::ExportPdf() {
    if (view_->LastRowWithData() == 0) {
        messages_.Information(kPrintNeedsAreaText);
        return false;
    }
    return base::ui::ExportViewPdf(
        this, seams_.choosePdfFile, QStringLiteral("GeographicList.pdf"),
        [&](const QString& file) {
            const auto proc = ListReport(true);
            reports::ui::PrintToPDF(*proc, file, QStringLiteral("Tolvane Halvorn"),
                                    QStringLiteral("Quintrel"));
        },
        messages_);
}

void TAreaListForm::CopyToClipboard(QChar separator) {
    QGuiApplication::clipboard()->setText(
        Q(view_->CopyText(static_cast<char>(separator.toLatin1()))));
}

void TAreaListForm::CalcSurveyPopulation() {
    // A row is asked for first, so the user hears about a missing selection before hearing that
    // the command is not available.
    if (view_->NoData())
        return messages_.Information(kSelectRowText);
    if (!seams_.surveyData)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Employee Populations"));
    // The row's area is passed along as an own copy, because the survey would otherwise have only
    // the profile's area to go by.
    const TCityDataRec area = view_->Table().Row(view_->CurrentRow()).Data;
    const auto rtf = experience::SurveyPopulationOf(
        *view_, *seams_.surveyData,
        movra::base::ProgramFilePath(refdata::survey::kSurvPopTemplateName), messages_, {}, &area);
    if (!rtf)
        return;
    refdata::survey::ui::TSurveyPopulationForm window(*rtf, this);
    window.exec();
}

void TAreaListForm::ReliabilityStatistics() {
    if (view_->NoData())
        return messages_.Information(kSelectRowText);
    const TCityDataRec area = view_->Table().Row(view_->CurrentRow()).Data;
    // The survey data pointer is handed on even when it is null, unlike in CalcSurveyPopulation,
    // which has to dereference it.
    experience::ui::ShowReliabilityStatistics(*view_, seams_.surveyData, messages_,
                                              seams_.surveyWindows, this, &area);
}

void TAreaListForm::SalarySurveys() {
    if (view_->NoData())
        return messages_.Information(kSelectAreaText);
    const TCityDataRec area = view_->Table().Row(view_->CurrentRow()).Data;
    experience::ui::ShowAvailableSurveys(*view_, messages_, seams_.surveyWindows, this, &area);
}

// For changes that affect every row, such as another pay period: the view computes all rows again
// before they are drawn.
void TAreaListForm::UpdateScreen() {
    view_->UpdateScreen();
    Refresh();
}

void TAreaListForm::CloseQuery() {
    if (closed_)
        return;
    // Set before Close, so a second call, from the destructor for instance, cannot hand the
    // position back or mark the profile twice.
    closed_ = true;
    view_->Close();
}

// An empty position name means that no position is chosen; the code is then withheld rather than
// returned as a number without meaning.
std::optional<int> TAreaListForm::PositionDotCode() const {
    if (view_->ThePosition.name.len == 0)
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::geographic::ui
