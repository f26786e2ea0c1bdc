/*
 * Shows the figures and texts of the view-model and turns clicks, keys and menu commands into
 * calls on it. Most changes follow one path: an action alters the view-model, then ShowAll copies
 * its whole state back into the widgets, so no widget keeps figures of its own. Dialogs and survey
 * windows are reached through the seams given at construction, and several commands tell the user
 * so when theirs is empty. Print, e-mail and PDF export build the same report from the same
 * view-model. CloseQuery hands the position back once, whether the main window or the destructor
 * calls it first.
 */
#include "views/levels/ui/TSalByLevelForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "mail/ui/ViewAttachments.h"
#include "views/base/ui/SaveViewTable.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/base/ui/ViewQt.h"
#include "views/experience/SurveyCommands.h"
#include "views/experience/ui/SurveyWindows.h"
#include "views/experience/ui/TIndivProfileReport.h"
#include "views/levels/LevelsExport.h"
#include "views/levels/ui/TSalByLevelModel.h"

#include <QActionGroup>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace movra::views::levels::ui {

using base::ui::Q;
using experience::ui::TIndivProfileReport;
using mainwindow::ui::NotAvailableYet;

// The order of the body matters: the model keeps a reference to the view, Build puts the model on
// the grid, and ShowAll writes to widgets that Build has made. The view gets its seams from seams_
// because the parameter has already been moved from.
TSalByLevelForm::TSalByLevelForm(session::TRunContext& run, base::TViewRunState& state,
                                 experience::TIndividualPosition& indiv,
                                 platform::TMessages& messages, TSalByLevelSeams seams,
                                 QWidget* parent)
    : TChildForm(parent), seams_(std::move(seams)), messages_(messages) {
    setObjectName(QStringLiteral("salByLevelView"));
    helpFileId = kHelpTopic;
    view_ = std::make_unique<TSalByLevelView>(run, state, messages, seams_.view, indiv, true);
    view_->PostNewPositionActivity = true;
    model_ = new TSalByLevelModel(*view_, this);
    Build();
    view_->Start();
    ShowAll();
}

// The grid and the model are children of the form, so Qt would delete them only after the members,
// view_ among them, are gone. Detaching and deleting the model here means that it never outlives
// the view it refers to. CloseQuery goes first because it still reads the grid's rows.
TSalByLevelForm::~TSalByLevelForm() {
    CloseQuery();
    grid_->setModel(nullptr);
    delete model_;
}

// Creates and connects the widgets but leaves the texts that depend on the position empty; ShowAll
// fills them. It runs once, before the view is started.
void TSalByLevelForm::Build() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);

    auto* posRow = new QHBoxLayout;
    title_ = new QPushButton(this);
    title_->setObjectName(QStringLiteral("positionTitle"));
    title_->setFlat(true);
    QFont tf = title_->font();
    tf.setPointSize(12);
    tf.setBold(true);
    title_->setFont(tf);
    connect(title_, &QPushButton::clicked, this, &TSalByLevelForm::JobPosition);
    pelt_ = new QLabel(this);
    soc_ = new QLabel(this);
    valuesIn_ = new QLabel(this);
    posRow->addWidget(title_, 1);
    posRow->addWidget(pelt_);
    posRow->addSpacing(12);
    posRow->addWidget(soc_);
    posRow->addSpacing(12);
    posRow->addWidget(valuesIn_);
    top->addLayout(posRow);

    auto* captionRow = new QHBoxLayout;
    levels_ = new QPushButton(QStringLiteral("Definition of Levels"), this);
    levels_->setObjectName(QStringLiteral("definitionOfLevels"));
    connect(levels_, &QPushButton::clicked, this, [this] {
        if (!seams_.showLevelDefinitions)
            return NotAvailableYet(QStringLiteral("The definition of levels"));
        seams_.showLevelDefinitions();
    });
    payPeriod_ = new QPushButton(this);
    payPeriod_->setObjectName(QStringLiteral("payPeriodCaption"));
    connect(payPeriod_, &QPushButton::clicked, this, &TSalByLevelForm::PayPeriodDialog);
    captionRow->addWidget(levels_);
    captionRow->addStretch();
    captionRow->addWidget(payPeriod_);
    top->addLayout(captionRow);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("salaryGrid"));
    grid_->setModel(model_);
    // The view does not take ownership of a delegate, so the grid is made its parent.
    grid_->setItemDelegate(new TSalByLevelDelegate(grid_));
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Column 0 is set after the general Stretch mode, which would otherwise override it, and after
    // setModel, since a header has no sections to address before it has a model. The other three
    // columns share the remaining width.
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    grid_->horizontalHeader()->resizeSection(0, 160);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events come only while a button is held down, and the level hints
    // need them while the mouse just passes over.
    grid_->setMouseTracking(true);
    grid_->viewport()->setMouseTracking(true);
    // Mouse and wheel events of a table go to its viewport, not to the table itself, so the filter
    // has to sit there.
    grid_->viewport()->installEventFilter(this);
    grid_->setWordWrap(false);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TSalByLevelForm::HeaderClicked);
    connect(grid_, &QTableView::clicked, this, &TSalByLevelForm::CellClicked);
    // With this policy the grid's own action list is its context menu, so adding saveTable below
    // is enough to show it.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* saveTable = new QAction(QStringLiteral("Save &Table As..."), grid_);
    saveTable->setObjectName(QStringLiteral("saveTable"));
    connect(saveTable, &QAction::triggered, this, [this] { SaveTable(); });
    grid_->addAction(saveTable);
    top->addWidget(grid_);

    basis_ = new QLabel(this);
    basis_->setObjectName(QStringLiteral("annualizationBasis"));
    basis_->setWordWrap(true);
    QPalette muted = basis_->palette();
    muted.setColor(QPalette::WindowText, QColor(64, 64, 64));
    basis_->setPalette(muted);
    top->addWidget(basis_);

    panel_ = new base::ui::TOrgDataPanelWidget(this);
    connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
        if (!seams_.editOrgData)
            return NotAvailableYet(QStringLiteral("The organization data dialog"));
        seams_.editOrgData(tag);
    });
    top->addWidget(panel_, 2);
}

// Redraws everything from the view's present state without recalculating; callers change the view
// first. The model is refreshed before the height is worked out, because a new position can change
// the number of rows.
void TSalByLevelForm::ShowAll() {
    CloseHint();
    model_->Refresh();
    const QString title = Q(view_->PositionTitle());
    title_->setText(title);
    title_->setToolTip(title);
    pelt_->setText(Q(view_->PeltLabel()));
    soc_->setText(Q(view_->SocLabel()));
    valuesIn_->setText(Q(view_->ValuesInLabel()));
    payPeriod_->setText(Q(view_->PayPeriodCaption()));
    levels_->setVisible(view_->DefinitionOfLevelsVisible());
    // Every row shows: the grid is as tall as its rows.
    int height = grid_->horizontalHeader()->height() + 2 * grid_->frameWidth();
    // For example, a header of 24 pixels, a frame of 1 and three rows of 30 give 24 + 2 + 90 = 116
    // pixels.
    for (int r = 0; r < model_->rowCount(); ++r)
        height += grid_->rowHeight(r);
    grid_->setFixedHeight(height);
    const std::string basis = view_->AnnualizationBasis();
    basis_->setText(Q(basis));
    basis_->setVisible(!basis.empty());
    panel_->Show(view_->Panel());
}

// Returning true for the wheel keeps the grid from scrolling. Move and leave events are only
// observed and go on to the base class, so the grid still handles them.
bool TSalByLevelForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->viewport()) {
        switch (event->type()) {
        case QEvent::Wheel: // the few rows always show
            return true;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            MouseOverGrid(m->position().toPoint(), m->globalPosition().toPoint());
            break;
        }
        case QEvent::Leave:
            CloseHint();
            break;
        default:
            break;
        }
    }
    return TChildForm::eventFilter(watched, event);
}

// Model rows count from 0 and view rows from 1, so the top data row is asked for as row 1. In the
// levelled layout the first three labels thus give levels 1 to 3; empty space and other cells give
// 0, which closes the hint.
void TSalByLevelForm::MouseOverGrid(const QPoint& pos, const QPoint& global) {
    const QModelIndex index = grid_->indexAt(pos);
    const int level = index.isValid() ? view_->HintLevelAt(index.column(), index.row() + 1) : 0;
    if (level == 0)
        return CloseHint();
    // While the mouse stays on one label the hint stays where it first appeared instead of
    // following each move.
    if (level == hintLevel_ && HintShown())
        return;
    if (!hint_) {
        // Drawn over the tab, above every other widget of it.
        hint_ = new QLabel(this);
        hint_->setObjectName(QStringLiteral("levelHint"));
        hint_->setWordWrap(true);
        hint_->setFixedWidth(kHintWidth);
        hint_->setMargin(6);
        hint_->setFrameShape(QFrame::Box);
        hint_->setAutoFillBackground(true);
        // If the label took mouse events, sliding onto it would send the viewport a leave event,
        // which closes the hint, and it would flicker.
        hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette p = hint_->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 225));
        hint_->setPalette(p);
    }
    hintLevel_ = level;
    hint_->setText(Q(view_->SalByLevelText(level)));
    // The size must be settled before the clamping below, which uses the hint's width and height.
    hint_->adjustSize();
    // Just below and right of the mouse, kept inside the tab.
    QPoint at = mapFromGlobal(global) + QPoint(12, 16);
    // In a tab 800 wide with the hint 300 wide, a wanted x of 612 becomes 500. In a tab 250 wide
    // the limit is -50, and the outer max brings it back to 0, so the start of the text stays
    // visible.
    at.setX(std::max(0, std::min(at.x(), width() - hint_->width())));
    at.setY(std::max(0, std::min(at.y(), height() - hint_->height())));
    hint_->move(at);
    hint_->raise();
    hint_->show();
}

// isVisible is also false while the tab itself is hidden, so a hint counts as shown only when the
// user can see it.
bool TSalByLevelForm::HintShown() const {
    return hint_ && hint_->isVisible();
}

void TSalByLevelForm::CloseHint() {
    hintLevel_ = 0;
    if (hint_)
        hint_->hide();
}

// Column 2 switches between mean and median at once, columns 1 and 3 offer the low and high
// percentiles in a menu, and column 0 does nothing. Without data no header reacts.
void TSalByLevelForm::HeaderClicked(int section) {
    if (view_->NoData())
        return;
    if (section == 2) {
        view_->ToggleMeanMedian();
        ShowAll();
        return;
    }
    if (section != 1 && section != 3)
        return;
    const bool low = section == 1;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("percentileMenu"));
    auto* group = new QActionGroup(&menu);
    const auto items = experience::TIndivProfileView::PercentileChoices(low);
    const int current = low ? view_->LoPct() : view_->HiPct();
    // The view numbers its percentile choices from 1, the list from 0: a current value of 3 ticks
    // the entry at index 2, and each action carries its number for use after the menu closes.
    for (int i = 0; i < 8; ++i) {
        QAction* a = menu.addAction(Q(items[std::size_t(i)]));
        a->setCheckable(true);
        a->setChecked(i + 1 == current);
        a->setData(i + 1);
        group->addAction(a);
    }
    const QPoint at = grid_->horizontalHeader()->mapToGlobal(
        QPoint(grid_->horizontalHeader()->sectionViewportPosition(section),
               grid_->horizontalHeader()->height()));
    // exec gives null when the menu is dismissed, which leaves the percentile as it was. The
    // chosen action belongs to the menu, so it is read while the menu still exists.
    if (QAction* chosen = menu.exec(at)) {
        if (low)
            view_->SetLoPct(chosen->data().toInt());
        else
            view_->SetHiPct(chosen->data().toInt());
        ShowAll();
    }
}

void TSalByLevelForm::CellClicked(const QModelIndex& index) {
    if (index.isValid() && index.column() == 0)
        PayPeriodDialog();
}

// A false result from the dialog means nothing changed, so the figures are recalculated only after
// a true one.
void TSalByLevelForm::PayPeriodDialog() {
    CloseHint();
    if (!seams_.editPayPeriod)
        return NotAvailableYet(QStringLiteral("The pay period dialog"));
    if (seams_.editPayPeriod())
        UpdateScreen();
}

// Takes only the unaccented letters A to Z; any other key is left untouched for the caller.
void TSalByLevelForm::OnFormKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter)
        return;
    // Clearing the key marks it as used. This comes before the check for the finder, so a letter
    // is consumed even when no finder is available.
    key = QChar();
    // A lower-case 'c' becomes 99 - 97 + 65 = 67, which is 'C'. The letter test above keeps the
    // value within the range of char.
    const char upper = static_cast<char>(c >= u'a' ? c - u'a' + u'A' : c);
    if (!seams_.view.choosePosition)
        return NotAvailableYet(QStringLiteral("Choosing a position"));
    if (view_->GetPos(upper) == platform::mrOk)
        ShowAll();
}

// Opens the same finder as a typed letter, with 0 in place of the letter; a result other than mrOk
// leaves the tab as it is.
void TSalByLevelForm::JobPosition() {
    if (!seams_.view.choosePosition)
        return NotAvailableYet(QStringLiteral("Choosing a position"));
    if (view_->GetPos(0) == platform::mrOk)
        ShowAll();
}

void TSalByLevelForm::AlternateTitles() {
    view_->AltTitlesClick();
    ShowAll();
}

std::string TSalByLevelForm::TemplateFolder() const {
    return seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
}

// The table is taken from the view inside the callback, which is told whether to give workbook or
// CSV content.
bool TSalByLevelForm::SaveTable() {
    return base::ui::SaveViewTable(
        this, seams_.chooseTableFile, QStringLiteral("SalariesByLevel.csv"),
        [this](bool workbook) {
            const base::TExportTable table = ExportTable(*view_);
            return workbook ? base::TableXlsx(table, kLevelsSheetName) : base::TableCsv(table);
        },
        messages_);
}

// The hint is closed first so that it does not appear in the screen snapshot. Cancelling the setup
// prints nothing.
void TSalByLevelForm::PrintScreen() {
    CloseHint();
    base::TPrintSetup setup = base::TPrintSetup::SalsByLevel(
        view_->RunState().print, base::ui::DescriptionStateOf(seams_.print));
    if (!base::ui::RunPrintSetup(setup, printer_, seams_.print, this))
        return;
    const std::string folder = TemplateFolder();
    base::ui::PrintChosen(setup, printer_, *window(), QStringLiteral("Salaries By Level"),
                          {{base::TPrintBox::SalsByLevel,
                            [this, &folder](QPrinter& printer) {
                                TIndivProfileReport(*view_, folder,
                                                    experience::ui::kIndivProfileNoGraphTemplate,
                                                    "Printing Salaries by Level")
                                    .PrintOn(printer, this);
                            }}},
                          seams_.print, !view_->NoData(), folder, messages_);
}

void TSalByLevelForm::SendEMail(bool exportToPdfOnly) {
    CloseHint();
    // One file per check box: the page, the position description, the modified description
    // (when there is one) and the methodology.
    mail::ui::SendViewAttachments(
        mail::ui::kEmailSalsByLevel, exportToPdfOnly,
        {[this](const std::string& folder) {
             // The callback writes the page into the folder it is given and returns the full path
             // for the attachment.
             const std::string page = folder + "/ZuSalsByLevel.pdf";
             TIndivProfileReport(*view_, TemplateFolder(),
                                 experience::ui::kIndivProfileNoGraphTemplate,
                                 "Printing Salaries by Level")
                 .ToPdf(QString::fromStdString(page));
             return page;
         },
         base::ui::DescriptionAttachment(seams_.print, false),
         base::ui::DescriptionAttachment(seams_.print, true), mail::ui::MethodologyAttachment},
        this, messages_);
}

bool TSalByLevelForm::ExportPdf() {
    return base::ui::ExportViewPdf(
        this, seams_.choosePdfFile, QStringLiteral("ZuSalsByLevel.pdf"),
        [&](const QString& file) {
            TIndivProfileReport(*view_, TemplateFolder(),
                                experience::ui::kIndivProfileNoGraphTemplate,
                                "Printing Salaries by Level")
                .ToPdf(file);
        },
        messages_);
}

// Only a tab is passed on as such; any other separator, a comma for instance, becomes a space.
void TSalByLevelForm::CopyToClipboard(QChar separator) {
    QGuiApplication::clipboard()->setText(Q(view_->CopyText(separator == QChar(9) ? '\t' : ' ')));
}

// The template is looked up in the program's folder, not through TemplateFolder, so the
// templateFolder seam has no effect here. The window runs modally, so the text it shows outlives
// it.
void TSalByLevelForm::CalcSurveyPopulation() {
    if (!seams_.surveyData)
        return NotAvailableYet(QStringLiteral("Employee Populations"));
    const auto rtf = experience::SurveyPopulationOf(
        *view_, *seams_.surveyData,
        movra::base::ProgramFilePath(refdata::survey::kSurvPopTemplateName), messages_);
    if (!rtf)
        return;
    refdata::survey::ui::TSurveyPopulationForm window(*rtf, this);
    window.exec();
}

void TSalByLevelForm::ReliabilityStatistics() {
    CloseHint();
    experience::ui::ShowReliabilityStatistics(*view_, seams_.surveyData, messages_,
                                              seams_.surveyWindows, this);
}

void TSalByLevelForm::SalarySurveys() {
    experience::ui::ShowAvailableSurveys(*view_, messages_, seams_.surveyWindows, this);
}

// The stored_ flag makes a second call do nothing, so changes made to the view after the first
// call are not stored.
void TSalByLevelForm::CloseQuery() {
    if (stored_)
        return;
    stored_ = true;
    CloseHint();
    view_->StoreIndividualPosition();
    // rowAt(0) is the top visible row counted from 0, and -1 when there is none, so the stored row
    // is 1 for the first row and 0 for an empty grid.
    view_->StoreGridPosition({grid_->rowAt(0) + 1, 1});
}

// Recalculates in the view before redrawing; ShowAll alone would show the old figures.
void TSalByLevelForm::UpdateScreen() {
    view_->UpdateScreen();
    ShowAll();
}

std::optional<int> TSalByLevelForm::PositionDotCode() const {
    if (view_->NoData())
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::levels::ui
