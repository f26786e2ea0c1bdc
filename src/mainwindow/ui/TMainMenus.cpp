// The main menu: captions as stored ("&" marks the accelerator), shortcuts, check marks, the
// items views bind, and the enabling rules.

#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace movra::mainwindow::ui {

namespace {

constexpr const char* kTag = "tag";

QString PathOf(QMenu* menu, const QString& caption) {
    QStringList parts{caption};
    for (QObject* o = menu; o; o = o->parent()) {
        auto* m = qobject_cast<QMenu*>(o);
        if (!m)
            break;
        parts.prepend(m->title());
    }
    return parts.join(QLatin1Char('/'));
}

void Tag(QAction* a) {
    a->setProperty(kTag, 1);
}

void EnableRecursively(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        a->setEnabled(true);
        if (a->menu())
            EnableRecursively(a->menu());
    }
}

} // namespace

QAction* TMainForm::AddItem(QMenu* menu, const QString& caption, void (TMainForm::*command)()) {
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    if (caption != QLatin1String("-")) {
        a->setObjectName(caption);
        actions_[PathOf(menu, caption)] = a;
    }
    if (command)
        connect(a, &QAction::triggered, this, command);
    return a;
}

QAction* TMainForm::MenuAction(const QString& path) const {
    const auto it = actions_.find(path);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* TMainForm::ViewAction(TViewAction which) const {
    const auto it = viewActions_.find(which);
    return it == viewActions_.end() ? nullptr : it->second;
}

void TMainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto top = [this, bar](const QString& title) {
        auto* m = new QMenu(title, bar);
        bar->addMenu(m);
        actions_[title] = m->menuAction();
        return m;
    };

    QMenu* file = top(QStringLiteral("&File"));
    AddItem(file, QStringLiteral("&Print"), &TMainForm::CmdPrint);
    AddItem(file, QStringLiteral("Expor&t to PDF"), &TMainForm::CmdExportPdf);
    AddItem(file, QStringLiteral("&E-Mail Current Screen"), &TMainForm::CmdEMail);
    AddItem(file, QStringLiteral("-"));
    AddItem(file, QStringLiteral("&Load Organization Data"), &TMainForm::CmdLoadOrgData);
    AddItem(file, QStringLiteral("&Save Organization Data"), &TMainForm::CmdSaveOrgData);
    AddItem(file, QStringLiteral("&Update Folder"), &TMainForm::CmdUpdateFolder);
    AddItem(file, QStringLiteral("-"));
    AddItem(file, QStringLiteral("E&xit"), &TMainForm::CmdExit);

    QMenu* edit = top(QStringLiteral("&Edit"));
    viewActions_[TViewAction::JobPosition] = AddItem(edit, QStringLiteral("&Job / Position"));
    AddItem(edit, QStringLiteral("&Organization Data"), &TMainForm::CmdOrgData);
    AddItem(edit, QStringLiteral("User-Defined Average"), &TMainForm::CmdUserAverage);
    auto* copy = new QMenu(QStringLiteral("&Copy To Clipboard"), edit);
    edit->addMenu(copy);
    actions_[PathOf(edit, copy->title())] = copy->menuAction();
    auto* table = new QMenu(QStringLiteral("&Salary Table"), copy);
    copy->addMenu(table);
    actions_[PathOf(copy, table->title())] = table->menuAction();
    AddItem(table, QStringLiteral("For &Spreadsheets"), &TMainForm::CmdCopyForSpreadsheets);
    AddItem(table, QStringLiteral("For &Text Files"), &TMainForm::CmdCopyForTextFiles);
    AddItem(copy, QStringLiteral("&Position Description"), &TMainForm::CmdCopyDescription);
    QAction* sepBefore = AddItem(edit, QStringLiteral("-"));
    QAction* insertRow = AddItem(edit, QStringLiteral("Insert Row"));
    insertRow->setShortcut(QKeySequence(Qt::Key_Insert));
    QAction* deleteRow = AddItem(edit, QStringLiteral("Delete Row"));
    deleteRow->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QAction* clearTable = AddItem(edit, QStringLiteral("Clear Entire Table"));
    QAction* editCell = AddItem(edit, QStringLiteral("&Edit Table Cell"));
    editCell->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QAction* sepAfter = AddItem(edit, QStringLiteral("-"));
    viewActions_[TViewAction::InsertRow] = insertRow;
    viewActions_[TViewAction::DeleteRow] = deleteRow;
    viewActions_[TViewAction::ClearTable] = clearTable;
    viewActions_[TViewAction::EditTableCell] = editCell;
    for (QAction* a : {sepBefore, insertRow, deleteRow, clearTable, editCell, sepAfter}) {
        Tag(a);
        tableEditItems_.push_back(a);
    }

    QMenu* view = top(QStringLiteral("&View"));
    AddItem(view, QStringLiteral("Available &Surveys"), &TMainForm::CmdSurveys);
    AddItem(view, QStringLiteral("Employee &Populations"), &TMainForm::CmdPopulations);
    viewActions_[TViewAction::AlternateTitles] =
        AddItem(view, QStringLiteral("&Alternate Titles and Codes"));
    AddItem(view, QStringLiteral("U.S. Dollar Exchange Rate"), &TMainForm::CmdExchangeRate);
    AddItem(view, QStringLiteral("-"));
    orgGraphItem_ = AddItem(view, QStringLiteral("&Organization Data and Graph"),
                            &TMainForm::CmdOrgDataAndGraph);
    orgGraphItem_->setCheckable(true);
    orgGraphItem_->setChecked(true);
    experienceItem_ =
        AddItem(view, QStringLiteral("Salaries By Experience/Size"), &TMainForm::CmdExperienceSize);
    experienceItem_->setCheckable(true);
    experienceItem_->setChecked(true);
    hybridItem_ = AddItem(view, QStringLiteral("Hybrid Job Detail"), &TMainForm::CmdHybridDetail);
    hybridItem_->setCheckable(true);
    AddItem(view, QStringLiteral("-"));
    AddItem(view, QStringLiteral("&Reliability Statistics"), &TMainForm::CmdReliability);
    AddItem(view, QStringLiteral("&Methodology"), &TMainForm::CmdMethodology);

    optionsMenu_ = top(QStringLiteral("&Options"));
    AddItem(optionsMenu_, QStringLiteral("&Mean or Median Salaries"), &TMainForm::CmdMeanMedian);
    AddItem(optionsMenu_, QStringLiteral("&Pay Period"), &TMainForm::CmdPayPeriod);
    QAction* customize = AddItem(optionsMenu_, QStringLiteral("&Customize Table"));
    customize->setVisible(false);
    viewActions_[TViewAction::CustomizeTable] = customize;
    graphOptionsMenu_ = new QMenu(QStringLiteral("&Graph Options"), optionsMenu_);
    optionsMenu_->addMenu(graphOptionsMenu_);
    actions_[PathOf(optionsMenu_, graphOptionsMenu_->title())] = graphOptionsMenu_->menuAction();
    auto* filter = new QMenu(QStringLiteral("&Filter Areas"), optionsMenu_);
    optionsMenu_->addMenu(filter);
    actions_[PathOf(optionsMenu_, filter->title())] = filter->menuAction();
    filterGroup_ = new QActionGroup(filter);
    filterGroup_->setExclusive(true);
    static const char* const kFilters[] = {
        "Show Only US Areas", "Show Only Canadian Areas", "Show Only EU Areas",
        "Show Only UK Areas", "Show Only EU && UK Areas", "Show US && Canadian Areas",
        "Show All Areas"};
    for (int i = 0; i < 7; ++i) {
        QAction* a = AddItem(filter, QString::fromLatin1(kFilters[i]));
        a->setCheckable(true);
        filterGroup_->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { SetFilter(i); });
        filterItems_.push_back(a);
    }
    connect(filter, &QMenu::aboutToShow, this, &TMainForm::PrepareFilterMenu);

    QMenu* des = top(QStringLiteral("&Description"));
    showDescriptionItem_ =
        AddItem(des, QStringLiteral("&Show Description"), &TMainForm::CmdShowDescription);
    showDescriptionItem_->setCheckable(true);
    QAction* editDes =
        AddItem(des, QStringLiteral("&Edit Description"), &TMainForm::CmdEditDescription);
    Tag(editDes);
    auto* desOptions = new QMenu(QStringLiteral("&Options"), des);
    des->addMenu(desOptions);
    actions_[PathOf(des, desOptions->title())] = desOptions->menuAction();
    Tag(desOptions->menuAction());
    desOptions->menuAction()->setVisible(false); // carries the option states only
    static const char* const kDesOptions[] = {
        "Include &Tolvane Code", "&Industry",        "&Alternate Titles", "&Preparation (SVP)",
        "&Mental Demands",       "&Strength Rating", "&Date Last Updated"};
    for (const char* caption : kDesOptions) {
        QAction* a = AddItem(desOptions, QString::fromLatin1(caption));
        a->setCheckable(true);
        desOptionItems_.push_back(a);
    }
    industryOptionItem_ = desOptionItems_[1];
    AddItem(desOptions, QStringLiteral("-"));
    AddItem(desOptions, QStringLiteral("Include All"));
    AddItem(desOptions, QStringLiteral("Include None"));
    AddItem(desOptions, QStringLiteral("-"));
    QAction* compressed = AddItem(desOptions, QStringLiteral("&Compressed Description"));
    compressed->setCheckable(true);
    desOptionItems_.push_back(compressed);
    showModifiedItem_ = AddItem(des, QStringLiteral("Show Modified "), &TMainForm::CmdShowModified);
    showModifiedItem_->setCheckable(true);
    connect(des, &QMenu::aboutToShow, this, &TMainForm::UpdateDescriptionItems);
    showDescriptionItem_->setChecked(!ScreenIsLow());

    QMenu* library = top(QStringLiteral("&Library"));
    AddItem(library, QStringLiteral("&Load Tolvane's Trelliq Library"), &TMainForm::CmdLoadTrelliq);
    AddItem(library, QStringLiteral("&Trelliq Location"), &TMainForm::CmdTrelliqLocation);

    QMenu* internet = top(QStringLiteral("&Internet"));
    AddItem(internet, QStringLiteral("&Visit Tolvane's Web Site"), &TMainForm::CmdVisitWebSite);
    AddItem(internet, QStringLiteral("&Check for Updates"), &TMainForm::CmdCheckForUpdates);
    automaticCheckItem_ = internet->addAction(QString());
    automaticCheckItem_->setObjectName(QStringLiteral("automaticCheck"));
    connect(automaticCheckItem_, &QAction::triggered, this, &TMainForm::CmdAutomaticCheck);
    AddItem(internet, QStringLiteral("Proxy Server Setup"), &TMainForm::CmdProxySetup);
    connect(internet, &QMenu::aboutToShow, this, &TMainForm::UpdateAutomaticCheckCaption);
    UpdateAutomaticCheckCaption();

    QMenu* help = top(QStringLiteral("&Help"));
    AddItem(help, QStringLiteral("&On Current Screen"), &TMainForm::CmdHelpCurrent);
    AddItem(help, QStringLiteral("&Contents"), &TMainForm::CmdHelpContents);
    AddItem(help, QStringLiteral("&Methodology"), &TMainForm::CmdMethodology);
    AddItem(help, QStringLiteral("How to Order/Upgrade"), &TMainForm::CmdHowToOrder);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("Request A New Job"), &TMainForm::CmdRequestNewJob);
    restoreAveragesItem_ = AddItem(help, QStringLiteral("Restore Deleted User-Defined Averages"),
                                   &TMainForm::CmdRestoreAverages);
    AddItem(help, QStringLiteral("Tolvane Software/KVR Course Crosswalk"),
            &TMainForm::CmdCrosswalk);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("Tuto&rial"), &TMainForm::CmdTutorial);
    AddItem(help, QStringLiteral("Online T&echnical Support"), &TMainForm::CmdTechSupport);
    AddItem(help, QStringLiteral("&Glossary of Compensation and Benefit Terms"),
            &TMainForm::CmdGlossary);
    AddItem(help, QStringLiteral("Installation Information"), &TMainForm::CmdInstallationInfo);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("&About"), &TMainForm::CmdAbout);
    AddItem(help, QStringLiteral("About &Tolvane"), &TMainForm::CmdAboutTolvane);
    connect(help, &QMenu::aboutToShow, this, &TMainForm::PrepareHelpMenu);

    TableEditMenusVisible(false);
}

void TMainForm::EnableAllMenus() {
    for (QAction* a : menuBar()->actions()) {
        a->setEnabled(true);
        if (a->menu())
            EnableRecursively(a->menu());
    }
    industryOptionItem_->setEnabled(false);
    UpdateDescriptionItems();
}

void TMainForm::UpdateDescriptionItems() {
    const bool holds = descriptionPane_ && descriptionPane_->HoldsDescription();
    QMenu* des = MenuAction(QStringLiteral("&Description"))->menu();
    for (QAction* a : des->actions())
        if (a->property(kTag).toInt() == 1)
            a->setEnabled(holds);
}

void TMainForm::TableEditMenusVisible(bool vis) {
    for (QMenu* menu : {MenuAction(QStringLiteral("&Edit"))->menu(), optionsMenu_})
        for (QAction* a : menu->actions())
            if (a->property(kTag).toInt() == 1)
                a->setVisible(vis);
}

void TMainForm::AddToMainMenu(QMenu* menuFrom, QMenu* menuTo) {
    const auto items = menuFrom->actions();
    for (QAction* a : items) {
        menuFrom->removeAction(a);
        menuTo->addAction(a);
    }
}

void TMainForm::InsInMainMenu(QMenu* menuFrom, QMenu* menuTo, int pos) {
    const auto items = menuFrom->actions();
    for (QAction* a : items) {
        menuFrom->removeAction(a);
        const auto existing = menuTo->actions();
        if (pos >= 0 && pos < existing.size())
            menuTo->insertAction(existing[pos], a);
        else
            menuTo->addAction(a);
        ++pos;
    }
}

void TMainForm::PrepareFilterMenu() {
    const int current = services_.areaFilter ? services_.areaFilter() : 6;
    for (std::size_t i = 0; i < filterItems_.size(); ++i) {
        filterItems_[i]->setEnabled(true);
        filterItems_[i]->setChecked(static_cast<int>(i) == current);
    }
}

void TMainForm::PrepareHelpMenu() {
    restoreAveragesItem_->setEnabled(services_.hasDeletedUserAverages &&
                                     services_.hasDeletedUserAverages());
}

void TMainForm::SetOptionsMenu() {
    if (!services_.getDesOptions)
        return;
    const auto options = services_.getDesOptions();
    for (std::size_t i = 0; i < desOptionItems_.size() && i < options.size(); ++i)
        desOptionItems_[i]->setChecked(options[i]);
    if (descriptionPane_)
        descriptionPane_->SetDesOptions(options);
}

} // namespace movra::mainwindow::ui
