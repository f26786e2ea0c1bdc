/*
 * Shows one position's salaries by experience or size as a grid, a graph with dots and an
 * organization panel, and carries out the tab's commands. The widgets hold no figures of their
 * own: handlers change the view-model and then call ShowAll, which copies its state into every
 * widget and redraws the dots. UpdateScreen has the view-model calculate again before that.
 * Dialogs come in as functions in seams_, and several commands show a notice when theirs is empty.
 * CloseQuery must run while both the view-model and the grid exist, as it stores the position from
 * them.
 */
#include "views/experience/ui/TIndivProfileForm.h"

#include "base/MyExceptions.h"
#include "base/TMyFileStream.h"
#include "base/TProgram.h"
#include "mail/ui/ViewAttachments.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "views/base/ui/SaveViewTable.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/base/ui/ViewQt.h"
#include "views/experience/SurveyCommands.h"
#include "views/experience/TableExport.h"
#include "views/experience/ui/SurveyWindows.h"
#include "views/experience/ui/TIndivProfileModel.h"
#include "views/experience/ui/TIndivProfileReport.h"
#include "views/experience/ui/TScatterDotsItem.h"

#include <QActionGroup>
#include <QChart>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace movra::views::experience::ui {

using base::ui::Q;
using mainwindow::ui::NotAvailableYet;

// The order is fixed: the model and the scatter view refer to the view-model, Build connects to
// all three, and Start must have filled the table before ShowAll reads it. The grid position comes
// last because it needs the rows.
TIndivProfileForm::TIndivProfileForm(session::TRunContext& run, base::TViewRunState& state,
                                     TIndividualPosition& indiv, platform::TMessages& messages,
                                     TIndivProfileSeams seams, QWidget* parent)
    : TChildForm(parent), seams_(std::move(seams)), messages_(messages) {
    setObjectName(QStringLiteral("indivProfileView"));
    helpFileId = 6015;
    view_ = std::make_unique<TIndivProfileView>(run, state, messages, seams_.view, indiv, true);
    model_ = new TIndivProfileModel(*view_, this);
    scatter_ = std::make_unique<TScatterView>(*view_, messages_, seams_.scatter);
    Build();
    view_->Start();
    ShowAll();
    const base::TGridPosition p = view_->RestoreGridPosition(view_->GridRows());
    // Stored rows count from 1 and model rows from 0. A stored row beyond the end falls to the
    // last one: row 9 in a table of 7 selects index 6.
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(std::min(p.currentRow, model_->rowCount()) - 1, 0));
}

// The position is stored first, while grid and view-model are whole. The event filter comes off
// before the grid is deleted, because eventFilter asks grid_ for its viewport at every event it
// receives.
TIndivProfileForm::~TIndivProfileForm() {
    CloseQuery();
    // The model reads the view-model, which goes before the widgets do: the grid goes first
    // (cheaper than taking the model from it), then the model.
    grid_->viewport()->removeEventFilter(this);
    delete grid_;
    grid_ = nullptr;
    delete model_;
    model_ = nullptr;
}

// Makes the widgets and their connections but fills in hardly any values; ShowAll does that once
// the view has started.
void TIndivProfileForm::Build() {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);

    // The position: title box, codes, currency.
    auto* posRow = new QHBoxLayout;
    title_ = new QPushButton(this);
    title_->setObjectName(QStringLiteral("positionTitle"));
    title_->setFlat(true);
    QFont tf = title_->font();
    tf.setPointSize(12);
    tf.setBold(true);
    title_->setFont(tf);
    connect(title_, &QPushButton::clicked, this, &TIndivProfileForm::JobPosition);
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

    // Sub-tabs and the pay-period caption.
    auto* tabRow = new QHBoxLayout;
    subTabs_ = new QTabBar(this);
    subTabs_->setObjectName(QStringLiteral("subTabs"));
    for (int t = 0; t < 3; ++t)
        subTabs_->addTab(Q(SubTabCaption(t)));
    // Connected only after the tabs are in: QTabBar makes the first tab added the current one and
    // signals it, which a connected handler would take for a choice of tab 0.
    subTabs_->setCurrentIndex(view_->SubTab());
    connect(subTabs_, &QTabBar::currentChanged, this, [this](int t) {
        if (t < 0 || t == view_->SubTab())
            return;
        view_->SetSubTab(t);
        ShowAll();
    });
    payPeriod_ = new QPushButton(this);
    payPeriod_->setObjectName(QStringLiteral("payPeriodCaption"));
    // A changed pay period needs new figures, so this goes through UpdateScreen and not just
    // ShowAll.
    connect(payPeriod_, &QPushButton::clicked, this, [this] {
        if (!seams_.editPayPeriod)
            return NotAvailableYet(QStringLiteral("The pay period dialog"));
        if (seams_.editPayPeriod())
            UpdateScreen();
    });
    tabRow->addWidget(subTabs_);
    tabRow->addStretch();
    tabRow->addWidget(payPeriod_);
    top->addLayout(tabRow);

    // The grid.
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("salaryGrid"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With the focus, the grid would take typed letters for its own row search; on this form a
    // letter starts the choice of a position (OnFormKeyPress).
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setMinimumHeight(110);
    // Wheel events of a scrolling widget arrive at its viewport, so the filter has to sit there
    // and not on the grid.
    grid_->viewport()->installEventFilter(this);
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TIndivProfileForm::HeaderClicked);
    connect(grid_, &QTableView::clicked, this, &TIndivProfileForm::CellClicked);
    // With this policy Qt builds the context menu from the actions added to the grid, in the order
    // they are added below.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    QAction* saveTable = new QAction(QStringLiteral("Save &Table As..."), grid_);
    saveTable->setObjectName(QStringLiteral("saveTable"));
    connect(saveTable, &QAction::triggered, this, [this] { SaveTable(); });
    grid_->addAction(saveTable);
    // The group is exclusive: checking one direction clears the other.
    auto* sortGroup = new QActionGroup(grid_);
    for (const bool descending : {true, false}) {
        QAction* a = new QAction(descending ? QStringLiteral("Sort: &Descending Salaries")
                                            : QStringLiteral("Sort: &Ascending Salaries"),
                                 grid_);
        a->setCheckable(true);
        a->setChecked(view_->Descending() == descending);
        sortGroup->addAction(a);
        // Only the model is refreshed, so the graph keeps the dots it has. ShowAll would draw them
        // again with a new seed.
        connect(a, &QAction::triggered, this, [this, descending] {
            view_->SetDescending(descending);
            model_->Refresh();
        });
        grid_->addAction(a);
    }
    top->addWidget(grid_, 2);

    average_ = new QLabel(this);
    average_->setObjectName(QStringLiteral("averageLine"));
    basis_ = new QLabel(this);
    basis_->setObjectName(QStringLiteral("annualizationBasis"));
    basis_->setWordWrap(true);
    QPalette muted = basis_->palette();
    muted.setColor(QPalette::WindowText, QColor(64, 64, 64));
    basis_->setPalette(muted);
    top->addWidget(average_);
    top->addWidget(basis_);

    // The panels.
    panels_ = new QWidget(this);
    auto* panels = new QHBoxLayout(panels_);
    panels->setContentsMargins(0, 0, 0, 0);
    panel_ = new base::ui::TOrgDataPanelWidget(panels_);
    connect(panel_, &base::ui::TOrgDataPanelWidget::editRequested, this, [this](int tag) {
        if (!seams_.editOrgData)
            return NotAvailableYet(QStringLiteral("The organization data dialog"));
        seams_.editOrgData(tag);
    });
    auto* graphBox = new QWidget(panels_);
    auto* graphLayout = new QVBoxLayout(graphBox);
    graphLayout->setContentsMargins(0, 0, 0, 0);
    graphTitle_ = new QPushButton(graphBox);
    graphTitle_->setObjectName(QStringLiteral("graphTitle"));
    graphTitle_->setFlat(true);
    chart_ = new base::ui::TBaseSalaryChart(graphBox);
    chart_->setMinimumSize(320, 220);
    chart_->chart()->setMargins(QMargins(2, 2, 18, 2));
    // The dots are an item inside the chart, so they share its scene; DotHintAt relies on this
    // when it compares mouse and dot positions.
    dotsItem_ = new TScatterDotsItem(chart_->chart());
    // Without tracking, Qt reports mouse moves only while a button is held down, and no hint would
    // appear on hovering.
    chart_->viewport()->setMouseTracking(true);
    chart_->viewport()->installEventFilter(this);
    auto* graphHead = new QHBoxLayout;
    graphHead->addWidget(graphTitle_, 1);
    dotsButton_ = new QPushButton(QStringLiteral("Show Dots"), graphBox);
    dotsButton_->setObjectName(QStringLiteral("dotsButton"));
    bigButton_ = new QPushButton(QStringLiteral("Big Graph"), graphBox);
    bigButton_->setObjectName(QStringLiteral("bigGraphButton"));
    smallButton_ = new QPushButton(QStringLiteral("Small Graph"), graphBox);
    smallButton_->setObjectName(QStringLiteral("smallGraphButton"));
    for (QPushButton* b : {dotsButton_, bigButton_, smallButton_}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        graphHead->addWidget(b);
    }
    // ToggleDots has already drawn and shown its messages. DrawScatter(false) only passes the
    // result on; with true the dots would be made, and a refusal shown, a second time.
    connect(dotsButton_, &QPushButton::clicked, this, [this] {
        if (scatter_->ToggleDots())
            DrawScatter(false);
    });
    connect(bigButton_, &QPushButton::clicked, this, [this] {
        if (scatter_->ShowBigGraph(true))
            DrawScatter(false);
    });
    // The result is not looked at because leaving the big graph is never refused.
    connect(smallButton_, &QPushButton::clicked, this, [this] {
        scatter_->ShowBigGraph(false);
        DrawScatter(false);
    });
    graphLayout->addLayout(graphHead);
    graphLayout->addWidget(chart_, 1);
    panels->addWidget(panel_, 1);
    panels->addWidget(graphBox, 2);
    top->addWidget(panels_, 3);

    percentilesMenu_ = new QMenu(QStringLiteral("P&ercentiles"), this);
    percentilesMenu_->setObjectName(QStringLiteral("percentilesMenu"));
    for (const bool low : {true, false}) {
        QMenu* range = percentilesMenu_->addMenu(low ? QStringLiteral("&Low Range")
                                                     : QStringLiteral("&High Range"));
        range->setObjectName(low ? QStringLiteral("lowRangeMenu")
                                 : QStringLiteral("highRangeMenu"));
        // Filled as it opens (so that the current choice is the checked one), not before:
        // the tab is built at every switch.
        connect(range, &QMenu::aboutToShow, this,
                [this, range, low] { FillPercentileChoices(range, low); });
    }
    connect(graphTitle_, &QPushButton::clicked, this, [this] {
        GraphOptionsMenu()->popup(graphTitle_->mapToGlobal(graphTitle_->rect().bottomLeft()));
    });
    connect(chart_, &base::ui::TBaseSalaryChart::optionsRequested, this,
            [this](const QPoint& at) { GraphOptionsMenu()->popup(at); });
}

// Built at first use and kept afterwards as a child of the form, so a tab whose menu is never
// opened does not pay for it.
QMenu* TIndivProfileForm::GraphOptionsMenu() {
    if (!graphMenu_)
        BuildGraphMenu();
    return graphMenu_;
}

void TIndivProfileForm::BuildGraphMenu() {
    graphMenu_ = new QMenu(this);
    // The actions below keep this reference for as long as the menu lives, so the run state must
    // outlive the form.
    base::TGraphOptions& o = view_->RunState().graph;
    // Every tick with the state it shows: the menu lives as long as the tab, while the state
    // changes elsewhere too (Default Values, Customize Table, another tab's menu), so each
    // tick is set again whenever the menu opens.
    auto ticks = std::make_shared<std::vector<std::pair<QAction*, std::function<bool()>>>>();
    // Makes a checkable entry from a function that reads its state and one that applies a click.
    // It listens to triggered, which only a user's choice sends: when the ticks are set from the
    // state, nothing is applied and no redraw starts.
    auto check = [this, ticks](const QString& text, std::function<bool()> state, auto apply) {
        QAction* a = graphMenu_->addAction(text);
        a->setCheckable(true);
        ticks->emplace_back(a, std::move(state));
        connect(a, &QAction::triggered, this, [this, apply](bool checked) {
            apply(checked);
            view_->GraphOptionsChanged();
            ShowAll();
        });
        return a;
    };
    check(
        QStringLiteral("&Show Values on Y-Axis"), [&o] { return o.showValuesOnY; },
        [&o](bool c) { o.showValuesOnY = c; });
    // Ticking one of the three value entries goes through CheckYValue, while clearing one just
    // resets its own flag. Should CheckYValue change another of the three, the menu shows it at
    // its next opening.
    check(
        QStringLiteral("&Mean/Median"), [&o] { return o.meanMedian; },
        [&o](bool c) {
            if (c)
                o.CheckYValue(base::vcMiddle);
            else
                o.meanMedian = false;
        });
    check(
        QStringLiteral("Range Mi&nimum"), [&o] { return o.rangeMin; },
        [&o](bool c) {
            if (c)
                o.CheckYValue(base::vcLow);
            else
                o.rangeMin = false;
        });
    check(
        QStringLiteral("Range Ma&ximum"), [&o] { return o.rangeMax; },
        [&o](bool c) {
            if (c)
                o.CheckYValue(base::vcHigh);
            else
                o.rangeMax = false;
        });
    QAction* defaults = graphMenu_->addAction(QStringLiteral("&Default Values"));
    // Changes several options at once but leaves the ticks alone; they are read from the state
    // again when the menu next opens.
    connect(defaults, &QAction::triggered, this, [this, &o] {
        o.SetDefaultValues();
        view_->GraphOptionsChanged();
        ShowAll();
    });
    check(
        QStringLiteral("&Fit All Graphs"), [&o] { return o.fitAll; },
        [&o](bool c) { o.fitAll = c; });
    graphMenu_->addSeparator();
    QAction* log = check(
        QStringLiteral("&Use Logarithmic X-Axis"), [&o] { return o.useLogXAxis; },
        [&o](bool c) { o.useLogXAxis = c; });
    // The name is how the opening handler below finds this one entry among the menu's children.
    log->setObjectName(QStringLiteral("useLogXAxis"));
    QAction* custom = graphMenu_->addAction(QStringLiteral("&Customize X-Axis Values"));
    connect(custom, &QAction::triggered, this, [this] { CustomizeTable(0); });
    // Not made with check: the choice goes through SetCustomizedXAxis on the view and not through
    // a graph option, but its tick is registered like the others.
    QAction* show = graphMenu_->addAction(QStringLiteral("Show Customized &X-Axis"));
    show->setCheckable(true);
    ticks->emplace_back(show, [this] { return view_->RunState().customizedXAxis; });
    connect(show, &QAction::triggered, this, [this](bool c) {
        view_->SetCustomizedXAxis(c);
        ShowAll();
    });
    // Holds the shared list by value, so the list lives on in the menu's connection after this
    // method has returned.
    const auto tick = [ticks] {
        for (const auto& [action, state] : *ticks)
            action->setChecked(state());
    };
    tick();
    // First all entries follow the view's general state, then the logarithmic axis is narrowed to
    // executive positions. In the other order the loop would enable it again.
    connect(graphMenu_, &QMenu::aboutToShow, this, [this, tick] {
        tick();
        for (QAction* a : graphMenu_->actions())
            a->setEnabled(view_->GraphOptionsEnabled());
        if (QAction* l = graphMenu_->findChild<QAction*>(QStringLiteral("useLogXAxis")))
            l->setEnabled(view_->GraphOptionsEnabled() && view_->ExecPos());
    });
}

// Copies the view-model's present state to the widgets without calculating the table. The graph is
// set before the dots are drawn, because the big graph's legend names the chart's curves and the
// dots are placed by the same axes.
void TIndivProfileForm::ShowAll() {
    model_->Refresh();
    SetTitleText(Q(view_->PositionTitle()));
    pelt_->setText(Q(view_->PeltLabel()));
    soc_->setText(Q(view_->SocLabel()));
    valuesIn_->setText(Q(view_->ValuesInLabel()));
    average_->setText(Q(view_->AverageLine()));
    const std::string basis = view_->AnnualizationBasis();
    basis_->setText(Q(basis));
    basis_->setVisible(!basis.empty());
    payPeriod_->setText(Q(view_->PayPeriodCaption()));
    graphTitle_->setText(Q(view_->GraphTitle()));
    graphTitle_->setEnabled(view_->GraphOptionsEnabled());
    {
        // The tab bar follows the view here, so its signal is held back; it is meant for the
        // user's choices.
        const QSignalBlocker block(subTabs_);
        subTabs_->setCurrentIndex(view_->SubTab());
    }
    panel_->Show(view_->Panel());
    chart_->SetGraph(view_->Graph(), Q(view_->LeftAxisTitle(true)));
    // An executive position must leave the big graph before DrawDots reads the flags. The drawing
    // is quiet, as a refresh is not a request for dots.
    scatter_->PositionRefreshed();
    scatter_->DrawDots(false);
    DrawScatter(false);
}

// With errorMes the dots are made anew and refusals are shown; without it the existing dots are
// just handed to the chart. The buttons are set afterwards because DrawDots may have changed the
// flags.
void TIndivProfileForm::DrawScatter(bool errorMes) {
    if (errorMes)
        scatter_->DrawDots(true);
    const base::TGraph& g = view_->Graph();
    dotsItem_->SetDots(scatter_->Dots(), g.xMin, g.xMax, g.yMin, g.yMax);
    dotsButton_->setText(QString::fromStdString(scatter_->DotsCaption()));
    ApplyBigGraph();
}

// Brings the form in line with the program-wide flag and may be called repeatedly in either state.
// A new tab can start in the big graph when the flag was left on.
void TIndivProfileForm::ApplyBigGraph() {
    const bool big = ScatterFlags().bigGraph;
    bigButton_->setVisible(!big);
    smallButton_->setVisible(big);
    dotsButton_->setVisible(!big);
    QChart* c = chart_->chart();
    if (big) {
        // The list doubles as the mark that the widgets are already hidden. Only those visible at
        // this moment are recorded, so a line hidden for its own reasons, such as an empty
        // annualization basis, does not appear on the way back.
        if (hiddenForBig_.empty()) {
            for (QObject* o : children()) {
                auto* w = qobject_cast<QWidget*>(o);
                // isVisibleTo asks whether the widget would show if the form did, which also works
                // from the constructor, before the form is on the screen.
                if (w && w != panels_ && w->isVisibleTo(this)) {
                    w->hide();
                    hiddenForBig_.push_back(w);
                }
            }
            // The organization panel sits inside panels_ next to the graph, so the loop over the
            // form's own children does not reach it.
            if (panel_->isVisibleTo(this)) {
                panel_->hide();
                hiddenForBig_.push_back(panel_);
            }
        }
        c->setTitle(Q(view_->PositionTitle()));
        const auto names = scatter_->CurveLegend();
        const auto series = c->series();
        // The curves in the order the graph adds them: middle, low, high.
        const std::array<std::string, 3> curveNames = {names[0], names[2], names[1]};
        // The chart may hold fewer than three curves, so the names stop at whichever count is
        // smaller.
        for (int i = 0; i < series.size() && i < 3; ++i)
            series[i]->setName(QString::fromStdString(curveNames[static_cast<std::size_t>(i)]));
        c->legend()->setAlignment(Qt::AlignRight);
        c->legend()->show();
        // Room right of the curves' legend for the wider lines of the dot kinds below it.
        c->setMargins(QMargins(2, 2, 150, 2));
        dotsItem_->SetLegend(scatter_->LegendDotKinds());
    } else {
        for (QWidget* w : hiddenForBig_)
            w->show();
        hiddenForBig_.clear();
        c->setTitle({});
        c->legend()->hide();
        // The same margins as Build sets for the small graph; the two places must agree.
        c->setMargins(QMargins(2, 2, 18, 2));
        dotsItem_->SetLegend({});
    }
}

// Finds the dot under a point of the chart's viewport, highlights it and returns its hint lines.
// The highlight is set before the test for a miss, so moving off a dot passes the negative index
// on as well.
QString TIndivProfileForm::DotHintAt(const QPoint& chartPos) {
    const int i = dotsItem_->DotAt(chart_->mapToScene(chartPos));
    dotsItem_->SetHighlight(i);
    if (i < 0)
        return {};
    // Distances are measured between drawn positions and not between years and salaries, whose
    // scales differ too much for a common limit.
    const auto hint = scatter_->HintOf(i, [this](const TScatterDot& a, const TScatterDot& b) {
        const QPointF p = dotsItem_->ScenePos(a), q = dotsItem_->ScenePos(b);
        return std::hypot(p.x() - q.x(), p.y() - q.y());
    });
    if (!hint)
        return {};
    QStringList lines;
    for (const auto& l : *hint)
        lines << QString::fromStdString(l);
    return lines.join(QLatin1Char('\n'));
}

// Without observations the scatter view has already shown its message, so there is nothing left to
// do here.
void TIndivProfileForm::SurveyParticipants() {
    const auto p = scatter_->SurveyParticipants();
    if (!p)
        return;
    auto window = std::make_unique<base::ui::TBaseListViewForm>(this);
    window->setObjectName(QStringLiteral("surveyParticipantsForm"));
    window->setWindowTitle(QString::fromStdString(p->caption));
    base::TListViewModel model;
    model.topText = p->topText;
    model.bottomText = p->bottomText;
    model.columns = p->columns;
    model.rows = p->rows;
    window->SetModel(std::move(model));
    ShowModal(*window);
}

void TIndivProfileForm::OnShowOrgDataAndGraph(bool checked) {
    panels_->setVisible(checked);
}

void TIndivProfileForm::SetTitleText(const QString& title, bool force) {
    // 12 points, 10 when that does not fit, then shortened with an ellipsis; measured when
    // the title or the room changed.
    if (title == fullTitle_ && !force)
        return;
    // The full text is kept apart because the button may hold a shortened one, from which a wider
    // window could not restore the rest.
    fullTitle_ = title;
    QFont f = title_->font();
    f.setPointSize(12);
    // Leaves 16 pixels for the button's edges and never goes below 200, as the width means little
    // before the first layout: 480 gives 464, 100 gives 200.
    const int room = std::max(title_->width() - 16, 200);
    if (QFontMetrics(f).horizontalAdvance(title) > room)
        f.setPointSize(10);
    title_->setFont(f);
    title_->setText(QFontMetrics(f).elidedText(title, Qt::ElideRight, room));
    title_->setToolTip(title);
}

void TIndivProfileForm::resizeEvent(QResizeEvent* event) {
    TChildForm::resizeEvent(event);
    // The title is the same as before, so without force the method would return at once and keep
    // the old shortening.
    SetTitleText(fullTitle_, true);
}

// Mouse moves over the chart are only observed and go on to the base class, while a wheel turn
// over the grid ends here.
bool TIndivProfileForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chart_->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QString hint = DotHintAt(at);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(chart_->viewport()->mapToGlobal(at), hint, chart_->viewport());
    }
    // The grid ignores the mouse wheel: its few rows always show.
    if (watched == grid_->viewport() && event->type() == QEvent::Wheel)
        return true;
    return TChildForm::eventFilter(watched, event);
}

// Column 2, the middle value, switches between mean and median at once. Columns 1 and 3 open the
// percentile choices of the low and the high range; column 0 has no action.
void TIndivProfileForm::HeaderClicked(int section) {
    if (view_->NoData())
        return;
    if (section == 2) {
        view_->ToggleMeanMedian();
        ShowAll();
        return;
    }
    if (section != 1 && section != 3)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("percentileMenu"));
    FillPercentileChoices(&menu, section == 1);
    // Puts the menu at the lower left corner of the header section that was clicked.
    const QPoint at = grid_->horizontalHeader()->mapToGlobal(
        QPoint(grid_->horizontalHeader()->sectionViewportPosition(section),
               grid_->horizontalHeader()->height()));
    // Returns when the menu has closed, so the local menu is still there while the chosen entry is
    // handled.
    menu.exec(at);
}

// Serves both the header's temporary menu and the lasting Percentiles submenus, so it has to clear
// what an earlier opening left behind.
void TIndivProfileForm::FillPercentileChoices(QMenu* menu, bool low) {
    // clear() removes the menu's actions but not their groups, which are separate children;
    // without this loop one more group would remain after each opening.
    for (auto* old : menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        delete old;
    menu->clear();
    auto* group = new QActionGroup(menu);
    const auto items = TIndivProfileView::PercentileChoices(low);
    const int current = low ? view_->LoPct() : view_->HiPct();
    for (int i = 0; i < 8; ++i) {
        QAction* a = menu->addAction(Q(items[std::size_t(i)]));
        a->setCheckable(true);
        // The view counts percentile choices from 1 and the texts from 0: a current value of 3
        // checks the third entry, items[2], and choosing that entry sets 3 again.
        a->setChecked(i + 1 == current);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, low, index = i + 1] {
            // The Percentiles submenus can be opened without data, unlike the header's menu, so
            // the test is made at the choice itself.
            if (view_->NoData())
                return;
            if (low)
                view_->SetLoPct(index);
            else
                view_->SetHiPct(index);
            ShowAll();
        });
    }
}

// Only the experience or size column opens the customizing dialog, starting at the row clicked,
// counted from 0.
void TIndivProfileForm::CellClicked(const QModelIndex& index) {
    if (index.isValid() && index.column() == 0)
        CustomizeTable(index.row());
}

void TIndivProfileForm::CustomizeTable(int startRow) {
    if (!seams_.customizeTable)
        return NotAvailableYet(QStringLiteral("Customize Table"));
    if (view_->NoData())
        return;
    // An accepted dialog also turns the customized axis on, since the values just entered would
    // otherwise not be in use. After a cancelled one nothing is redrawn.
    if (seams_.customizeTable(view_->ThePosition, startRow)) {
        view_->SetCustomizedXAxis(true);
        ShowAll();
    }
}

// Takes the unaccented letters A to Z and leaves other keys unchanged for the caller. A letter is
// consumed by clearing the key, even when no position can be chosen.
void TIndivProfileForm::OnFormKeyPress(QChar& key) {
    const char16_t c = key.unicode();
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (!letter)
        return;
    key = QChar();
    // Lower case is moved to upper case by its distance from 'a': 'd' is 3 on and becomes 'D'.
    const char upper = static_cast<char>(c >= u'a' ? c - u'a' + u'A' : c);
    if (!seams_.view.choosePosition)
        return NotAvailableYet(QStringLiteral("Choosing a position"));
    if (view_->GetPos(upper) == platform::mrOk)
        ShowAll();
}

bool TIndivProfileForm::SaveTable() {
    return base::ui::SaveViewTable(
        this, seams_.chooseTableFile, QStringLiteral("IndividualProfile.csv"),
        [this](bool workbook) {
            // The table is taken when the content is asked for, and both formats are written from
            // it, so they carry the same figures.
            const TExportTable table = ExportTable(*view_);
            return workbook ? ExportXlsx(table) : ExportCsv(table);
        },
        messages_);
}

void TIndivProfileForm::JobPosition() {
    if (!seams_.view.choosePosition)
        return NotAvailableYet(QStringLiteral("Choosing a position"));
    // Zero stands for no starting letter, in contrast to the typed letter of OnFormKeyPress.
    if (view_->GetPos(0) == platform::mrOk)
        ShowAll();
}

void TIndivProfileForm::AlternateTitles() {
    view_->AltTitlesClick();
    ShowAll();
}

// Made at first use and kept, so the settings chosen in the print dialog still hold when the pages
// are printed, and for the next printing from this tab.
QPrinter& TIndivProfileForm::Printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

std::string TIndivProfileForm::TemplateFolder() const {
    return seams_.templateFolder.empty() ? movra::base::ProgramFilePath() : seams_.templateFolder;
}

void TIndivProfileForm::PrintScreen() {
    base::TPrintSetup setup = base::TPrintSetup::IndivProfile(
        view_->RunState().print, base::ui::DescriptionStateOf(seams_.print));
    // A false result ends the command before anything is printed.
    if (!base::ui::RunPrintSetup(setup, Printer(), seams_.print, this))
        return;
    const std::string folder = TemplateFolder();
    // Makes the printing function for one template. The folder is captured by reference, which
    // holds because PrintChosen is called while this method still runs.
    auto page = [this, &folder](const char* name, const char* title) {
        return [this, &folder, name, title](QPrinter& printer) {
            TIndivProfileReport(*view_, folder, name, title).PrintOn(printer, this);
        };
    };
    base::ui::PrintChosen(setup, Printer(), *window(),
                          QStringLiteral("Salaries By Experience/Size"),
                          {{base::TPrintBox::IndividualProfile,
                            page(kIndivProfileTemplate, "Printing Individual Profile")},
                           {base::TPrintBox::ProfileWithoutGraph,
                            page(kIndivProfileNoGraphTemplate, "Printing profile without graph")}},
                          seams_.print, !view_->NoData(), folder, messages_);
}

void TIndivProfileForm::SendEMail(bool exportToPdfOnly) {
    // One file per check box of the dialog: the page with its graph, the page without it, the
    // position description, the modified description (when there is one) and the methodology.
    // A file that cannot be made stays empty and its box disabled.
    mail::ui::SendViewAttachments(
        mail::ui::kEmailIndivProfile, exportToPdfOnly,
        {[this](const std::string& folder) {
             const std::string profile = folder + "/ZuIndividualProfile.pdf";
             TIndivProfileReport(*view_, TemplateFolder()).ToPdf(QString::fromStdString(profile));
             return profile;
         },
         [this](const std::string& folder) {
             const std::string page = folder + "/ZuIndividualProfileNoGraph.pdf";
             TIndivProfileReport(*view_, TemplateFolder(), kIndivProfileNoGraphTemplate,
                                 "Printing profile without graph")
                 .ToPdf(QString::fromStdString(page));
             return page;
         },
         base::ui::DescriptionAttachment(seams_.print, false),
         base::ui::DescriptionAttachment(seams_.print, true), mail::ui::MethodologyAttachment},
        this, messages_);
}

bool TIndivProfileForm::ExportPdf() {
    return base::ui::ExportViewPdf(
        this, seams_.choosePdfFile, QStringLiteral("ZuIndividualProfile.pdf"),
        [&](const QString& file) { TIndivProfileReport(*view_, TemplateFolder()).ToPdf(file); },
        messages_);
}

void TIndivProfileForm::CopyToClipboard(QChar separator) {
    // Only a tab is passed on as such; whatever else is asked for, a comma for example, becomes a
    // blank.
    QGuiApplication::clipboard()->setText(Q(view_->CopyText(separator == QChar(9) ? '\t' : ' ')));
}

// The single way the form's own windows are run, so a function supplied in the seams replaces the
// modal loop for all of them.
void TIndivProfileForm::ShowModal(QDialog& window) {
    if (seams_.showModal)
        seams_.showModal(window);
    else
        window.exec();
}

void TIndivProfileForm::CalcSurveyPopulation() {
    // Tested first because the data is dereferenced in the call below. An empty result there ends
    // the command without opening a window.
    if (!seams_.surveyData)
        return NotAvailableYet(QStringLiteral("Employee Populations"));
    const auto rtf = SurveyPopulationOf(
        *view_, *seams_.surveyData,
        movra::base::ProgramFilePath(refdata::survey::kSurvPopTemplateName), messages_);
    if (!rtf)
        return;
    refdata::survey::ui::TSurveyPopulationForm window(*rtf, this);
    ShowModal(window);
}

void TIndivProfileForm::ReliabilityStatistics() {
    // The null row area means the profile's own area; this tab has no rows that stand for areas.
    // ShowModal is passed on so that these windows too obey the seam.
    ShowReliabilityStatistics(*view_, seams_.surveyData, messages_, seams_.surveyWindows, this,
                              nullptr, [this](QDialog& w) { ShowModal(w); });
}

void TIndivProfileForm::SalarySurveys() {
    ShowAvailableSurveys(*view_, messages_, seams_.surveyWindows, this, nullptr,
                         [this](QDialog& w) { ShowModal(w); });
}

// Runs once however often it is called: the destructor calls it again after an ordinary closing,
// and the second call must not store anything anew.
void TIndivProfileForm::CloseQuery() {
    if (stored_)
        return;
    stored_ = true;
    view_->StoreIndividualPosition();
    const QModelIndex current = grid_->currentIndex();
    // Both rows are stored counting from 1, as the constructor expects them. Without a current
    // cell row 1 is stored; with no row at the top, rowAt gives -1 and the first number becomes 0.
    view_->StoreGridPosition({grid_->rowAt(0) + 1, current.isValid() ? current.row() + 1 : 1});
}

// For changes made outside the tab, such as a new profile or pay period: calculates first, then
// shows.
void TIndivProfileForm::UpdateScreen() {
    view_->UpdateScreen();
    ShowAll();
}

// No value means that there is no position at all; a hybrid position does give a value, its code
// of -1.
std::optional<int> TIndivProfileForm::PositionDotCode() const {
    if (view_->NoData())
        return std::nullopt;
    return view_->ThePosition.dotCode;
}

} // namespace movra::views::experience::ui
