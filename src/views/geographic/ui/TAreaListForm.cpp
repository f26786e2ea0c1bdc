#include "views/geographic/ui/TAreaListForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "refdata/areas/AreaPicker.h"
#include "refdata/areas/ui/TAreaDialogs.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/geographic/AreaListExport.h"
#include "views/geographic/ui/TAreaTableModel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QTableView>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

namespace movra::views::geographic::ui {

namespace rda = movra::refdata::areas;

namespace {

QString Q(const std::string& cp1252) {
    return QString::fromStdString(movra::base::Cp1252ToUtf8(cp1252));
}

} // namespace

TAreaListForm::TAreaListForm(session::TRunContext& run, base::TViewRunState& state,
                             TAreaTable& table, engine::TAllPosDataRec& individualPosition,
                             platform::TMessages& messages, TAreaListSeams seams, QWidget* parent)
    : TChildForm(parent), messages_(messages), seams_(std::move(seams)) {
    helpFileId = 6035;
    view_ = std::make_unique<TAreaTableView>(run, state, messages, seams_.view, table,
                                             individualPosition, false);
    model_ = std::make_unique<TAreaTableModel>(*view_);

    auto* top = new QVBoxLayout(this);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("positionTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title_->setFont(bold);
    top->addWidget(title_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("areaGrid"));
    grid_->setModel(model_.get());
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid_->horizontalHeader()->setMinimumHeight(52);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Letters typed open the area selection (OnFormKeyPress); a cell is edited with F2 or a
    // double click.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    grid_->setColumnWidth(acRow, 44);
    grid_->setColumnWidth(acArea, 250);
    for (int c = acSal; c <= acCol; ++c)
        grid_->setColumnWidth(c, 118);
    top->addWidget(grid_, 3);

    // The organization panel and the graph show the current row's area; the panel's area is
    // the profile's, which the list does not use (its labels are grey).
    panels_ = new QWidget(this);
    auto* panels = new QHBoxLayout(panels_);
    panels->setContentsMargins(0, 0, 0, 0);
    panel_ = new base::ui::TOrgDataPanelWidget(panels_);
    connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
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
    top->addWidget(panels_, 2);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return;
                view_->SetCurrentRow(current.row() + 1);
                ShowPanels();
            });

    // The grid's menu: the sort items with the direction, the row operations, import and save.
    menu_ = new QMenu(this);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(grid_->viewport()->mapToGlobal(p)); });
    QMenu* sort = menu_->addMenu(QStringLiteral("S&ort Table"));
    auto* items = new QActionGroup(sort);
    auto* order = new QActionGroup(sort);
    for (const TAreaSortItem& item : kAreaSortItems) {
        QAction* a = sort->addAction(QString::fromLatin1(item.caption));
        a->setCheckable(true);
        a->setData(item.column);
        a->setChecked(item.column == acSal); // the list's remembered item at start
        items->addAction(a);
    }
    sort->addSeparator();
    QAction* ascending = sort->addAction(QStringLiteral("A&scending"));
    QAction* descending = sort->addAction(QStringLiteral("&Descending"));
    for (QAction* a : {ascending, descending}) {
        a->setCheckable(true);
        order->addAction(a);
    }
    ascending->setChecked(true);
    auto sortNow = [this, items, descending] {
        SortBy(items->checkedAction()->data().toInt(), descending->isChecked());
    };
    connect(items, &QActionGroup::triggered, this, sortNow);
    connect(order, &QActionGroup::triggered, this, sortNow);
    menu_->addSeparator();
    connect(menu_->addAction(QStringLiteral("Enter &New Area")), &QAction::triggered, this,
            [this] { EnterNewArea(); });
    QAction* find = menu_->addAction(QStringLiteral("Find Text"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] { FindText(); });
    QAction* findNext = menu_->addAction(QStringLiteral("Find Next"));
    findNext->setShortcut(QKeySequence(Qt::Key_F3));
    connect(findNext, &QAction::triggered, this, [this] { FindNext(); });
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

    view_->Start(1);
    Refresh();
}

TAreaListForm::~TAreaListForm() {
    CloseQuery();
}

void TAreaListForm::Refresh() {
    title_->setText(Q(view_->PositionName()));
    model_->Refresh();
    ShowPanels();
}

void TAreaListForm::ShowPanels() {
    panel_->Show(view_->Panel());
    panel_->SetTextColor(1, Qt::gray);
    chart_->SetGraph(view_->Graph(), QStringLiteral("Base Salaries"));
}

void TAreaListForm::OnShowOrgDataAndGraph(bool checked) {
    panels_->setVisible(checked);
}

int TAreaListForm::CurrentRow() const {
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() + 1 : view_->CurrentRow();
}

void TAreaListForm::OnFormKeyPress(QChar& key) {
    // While a cell is being edited the letters are the cell's.
    const QWidget* focus = QApplication::focusWidget();
    if (!key.isLetter() || (focus && focus != grid_ && grid_->isAncestorOf(focus)))
        return;
    const QChar k = key.toUpper();
    key = QChar();
    EnterNewArea(k);
}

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
    const int row = CurrentRow();
    view_->SetCurrentRow(row);
    int next = row;
    if (areas.size() == 1) {
        // The selection moves on to the next row when that one is empty.
        if (view_->EnterArea(areas.front()) && row < kAreaListCapacity &&
            !RowHasName(view_->Table().Row(row + 1)))
            next = row + 1;
    } else {
        view_->EnterAreas(areas);
        next = view_->CurrentRow();
    }
    Refresh();
    grid_->setCurrentIndex(model_->index(next - 1, acArea));
}

void TAreaListForm::JobPosition() {
    if (!seams_.view.choosePosition)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Choosing a position"));
    if (view_->ChoosePosition(0) == platform::mrOk)
        Refresh();
}

void TAreaListForm::AlternateTitles() {
    view_->AltTitlesClick();
    Refresh();
}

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
    bool overwrite = true;
    if (view_->LastRowWithData() > 0) {
        platform::TMessageRequest ask;
        ask.caption = kImportOverwriteTitle;
        ask.text = kImportOverwriteText;
        ask.kind = platform::TMsgDlgType::mtConfirmation;
        ask.buttons = platform::mbYes | platform::mbNo | platform::mbCancel;
        ask.buttonCaptions = {"Overwrite", "Append"};
        const platform::TModalResult answer = messages_.Show(ask);
        if (answer != platform::mrYes && answer != platform::mrNo)
            return;
        overwrite = answer == platform::mrYes;
    }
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
    const TAreaImportResult r = view_->ImportCsv(text.view(), overwrite, zips ? &*zips : nullptr);
    Refresh();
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
    static const QString kCsv = QStringLiteral("CSV files (*.csv)");
    static const QString kXlsx = QStringLiteral("Excel Workbook (*.xlsx)");
    std::optional<QString> file;
    if (seams_.chooseTableFile)
        file = seams_.chooseTableFile();
    else {
        QString filter = kCsv;
        QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Save Table"),
                                                      QStringLiteral("GeographicList.csv"),
                                                      kCsv + QStringLiteral(";;") + kXlsx, &filter);
        const bool hasEnding = chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ||
                               chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        if (!chosen.isEmpty() && !hasEnding)
            chosen += filter == kXlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (!file)
        return false;
    try {
        const TAreaExportTable table = ExportAreaTable(*view_);
        const bool workbook = file->endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        movra::base::SaveFileAtomic(file->toStdString(),
                                    workbook ? ExportAreaXlsx(table) : ExportAreaCsv(table));
    } catch (const std::exception& e) {
        messages_.Error(e.what());
        return false;
    }
    return true;
}

void TAreaListForm::SortBy(int column, bool descending) {
    view_->SortTable(column, descending);
    Refresh();
}

QAction* TAreaListForm::SortMenuAction() const {
    return menu_->actions().front();
}

bool TAreaListForm::FindText(std::optional<QString> text) {
    if (!text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, QStringLiteral("Find Text"),
                                                    QStringLiteral("Please enter text to find:"),
                                                    QLineEdit::Normal, findText_, &ok);
        if (!ok)
            return false;
        text = typed;
    }
    if (text->trimmed().isEmpty())
        return false;
    findText_ = *text;
    return FindNext();
}

bool TAreaListForm::FindNext() {
    if (findText_.isEmpty())
        return false;
    const std::string t = movra::base::Utf8ToCp1252(findText_.toStdString());
    int row = view_->FindText(t, CurrentRow() + 1);
    while (row < 0) {
        if (!messages_.Confirm("The text \"" + t +
                               "\" was not found.  Restart from the beginning?")) {
            findText_.clear();
            return false;
        }
        row = view_->FindText(t, 1);
    }
    grid_->setCurrentIndex(model_->index(row - 1, acArea));
    return true;
}

void TAreaListForm::InsertRow() {
    view_->InsertRow(CurrentRow());
    Refresh();
}

void TAreaListForm::DeleteRow() {
    view_->DeleteRow(CurrentRow());
    Refresh();
}

void TAreaListForm::ClearTable() {
    if (!messages_.Confirm("Clear entire table?"))
        return;
    view_->ClearTable();
    Refresh();
}

std::unique_ptr<reports::TReportProcessor> TAreaListForm::ListReport(bool toPdf) {
    auto proc = std::make_unique<reports::TReportProcessor>();
    proc->TemplateFolder =
        seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
    proc->TxtFileName = kAreaListTemplate;
    proc->Title = "Printing Geographic List";
    proc->CalcTotalPages = true;
    proc->OnVariable = [this, toPdf](const reports::TVariable& v, reports::TVariableAnswer& a) {
        a.text = movra::base::Cp1252ToUtf8(view_->ReportVariable(
            {v.id, v.loopIdx[0], double(v.i[1]), v.name, kAreaListTemplate, toPdf}));
    };
    return proc;
}

void TAreaListForm::PrintScreen() {
    if (view_->LastRowWithData() == 0)
        return messages_.Information(kPrintNeedsAreaText);
    try {
        const auto proc = ListReport(false);
        QPrinter printer;
        reports::ui::PrintReport(*proc, printer, this, true);
    } catch (const movra::base::EAbort&) {
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

void TAreaListForm::SendEMail(bool exportToPdfOnly) {
    if (!exportToPdfOnly)
        return TChildForm::SendEMail(false);
    ExportPdf();
}

bool TAreaListForm::ExportPdf() {
    if (view_->LastRowWithData() == 0) {
        messages_.Information(kPrintNeedsAreaText);
        return false;
    }
    std::optional<QString> file;
    if (seams_.choosePdfFile)
        file = seams_.choosePdfFile();
    else {
        const QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export to PDF"),
                                                            QStringLiteral("GeographicList.pdf"),
                                                            QStringLiteral("PDF files (*.pdf)"));
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (!file)
        return false;
    try {
        const auto proc = ListReport(true);
        reports::ui::PrintToPDF(*proc, *file, QStringLiteral("Tolvane Halvorn"),
                                QStringLiteral("Quintrel"));
    } catch (const std::exception& e) {
        messages_.Error(e.what());
        return false;
    }
    return true;
}

void TAreaListForm::CopyToClipboard(QChar separator) {
    QGuiApplication::clipboard()->setText(
        Q(view_->CopyText(static_cast<char>(separator.toLatin1()))));
}

void TAreaListForm::CalcSurveyPopulation() {
    if (view_->NoData())
        return messages_.Information(kSelectRowText);
    mainwindow::ui::NotAvailableYet(QStringLiteral("Employee Populations"));
}

void TAreaListForm::ReliabilityStatistics() {
    if (view_->NoData())
        return messages_.Information(kSelectRowText);
    mainwindow::ui::NotAvailableYet(QStringLiteral("Reliability Statistics"));
}

void TAreaListForm::SalarySurveys() {
    if (view_->NoData())
        return messages_.Information(kSelectAreaText);
    mainwindow::ui::NotAvailableYet(QStringLiteral("Available Surveys"));
}

void TAreaListForm::UpdateScreen() {
    view_->UpdateScreen();
    Refresh();
}

void TAreaListForm::CloseQuery() {
    if (closed_)
        return;
    closed_ = true;
    view_->Close();
}

std::optional<int> TAreaListForm::PositionDotCode() const {
    if (view_->ThePosition.name.len == 0)
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::geographic::ui
