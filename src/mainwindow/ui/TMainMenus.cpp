/*
 * Builds the menu bar, ties items to methods of the command objects, and later adjusts their
 * state. Build must run before the other instance methods, which use the bar, the menus and the
 * item pointers it stores. Items are found again in two ways: by caption path in actions_, or by
 * TViewAction for those a view binds or shows itself. State that can change elsewhere is read
 * afresh when a menu is about to open, while EnableAllMenus resets the whole bar at a view switch.
 * A property on the action marks the items that are shown or enabled as a group.
 */
#include "mainwindow/ui/TMainMenus.h"

#include "mainwindow/ui/TDescriptionCommands.h"
#include "mainwindow/ui/TLibraryCommands.h"
#include "mainwindow/ui/TMainCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace movra::mainwindow::ui {

namespace {

// Items tagged so are the table-edit group (Edit and Options menus) and the items that need a
// description (Description menu).
constexpr const char* kTag = "tag";

// Climbs the parents as long as they are menus and stops at the menu bar. "For &Text Files" gives
// "&Edit/&Copy To Clipboard/&Salary Table/For &Text Files". Ampersands are part of the key, so a
// lookup must spell them too.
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

// An action without the property yields 0 and so counts as untagged.
bool Tagged(const QAction* a) {
    return a->property(kTag).toInt() == 1;
}

// Changes the enabled state only; hidden items stay hidden.
void EnableRecursively(QMenu* menu) {
    for (QAction* a : menu->actions()) {
        a->setEnabled(true);
        if (a->menu())
            EnableRecursively(a->menu());
    }
}

} // namespace

// A caption of "-" makes a separator, which gets no name and no path, since several in one menu
// would share a key. A repeated caption in the same menu would replace the earlier entry in
// actions_.
QAction* TMainMenus::AddItem(QMenu* menu, const QString& caption) {
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    if (caption != QLatin1String("-")) {
        a->setObjectName(caption);
        actions_[PathOf(menu, caption)] = a;
    }
    return a;
}

template <class TGroup>
QAction* TMainMenus::AddItem(QMenu* menu, const QString& caption, TGroup& group,
                             void (TGroup::*command)()) {
    QAction* a = AddItem(menu, caption);
    // The group is captured by reference, so it must live as long as the item can be triggered.
    // The checked state that triggered delivers is not passed on; a command that needs it has to
    // read the item.
    connect(a, &QAction::triggered, this, [&group, command] { (group.*command)(); });
    return a;
}

// A top menu's path is its bare title, which is how "&Edit" and "&Description" are looked up
// below.
QMenu* TMainMenus::TopMenu(const QString& title) {
    auto* m = new QMenu(title, bar_);
    bar_->addMenu(m);
    actions_[title] = m->menuAction();
    return m;
}

// The parent passed to the constructor is what PathOf climbs; without it the paths of the
// submenu's items would lose their beginning.
QMenu* TMainMenus::SubMenu(QMenu* parent, const QString& title) {
    auto* m = new QMenu(title, parent);
    parent->addMenu(m);
    actions_[PathOf(parent, m->title())] = m->menuAction();
    return m;
}

// Returns null for an unknown path. The lookups in this class use the result unchecked, so
// changing the caption of the Edit or Description menu means changing them as well.
QAction* TMainMenus::MenuAction(const QString& path) const {
    const auto it = actions_.find(path);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* TMainMenus::ViewAction(TViewAction which) const {
    const auto it = viewActions_.find(which);
    return it == viewActions_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- building

void TMainMenus::Build(QMenuBar* bar, TMainCommands& commands, TDescriptionCommands& description,
                       TLibraryCommands& library) {
    // Stored first, because TopMenu adds to it. The order of the calls below is the order of the
    // menus on the bar.
    bar_ = bar;
    BuildFileMenu(commands);
    BuildEditMenu(commands, description);
    BuildViewMenu(commands);
    BuildOptionsMenu(commands);
    BuildDescriptionMenu(description);
    BuildLibraryMenu(library);
    BuildInternetMenu(commands);
    BuildHelpMenu(commands);
    // Runs last, when the Edit and Options menus exist. The table-edit group stays hidden until
    // TableEditMenusVisible(true) is called.
    TableEditMenusVisible(false);
}

void TMainMenus::BuildFileMenu(TMainCommands& c) {
    QMenu* file = TopMenu(QStringLiteral("&File"));
    AddItem(file, QStringLiteral("&Print"), c, &TMainCommands::Print);
    AddItem(file, QStringLiteral("Expor&t to PDF"), c, &TMainCommands::ExportPdf);
    AddItem(file, QStringLiteral("&E-Mail Current Screen"), c, &TMainCommands::EMail);
    // The personal details printed on the reports.
    viewActions_[TViewAction::PersonalizeReport] =
        AddItem(file, QStringLiteral("Pe&rsonalize Report..."));
    AddItem(file, QStringLiteral("-"));
    AddItem(file, QStringLiteral("&Load Organization Data"), c, &TMainCommands::LoadOrgData);
    AddItem(file, QStringLiteral("&Save Organization Data"), c, &TMainCommands::SaveOrgData);
    AddItem(file, QStringLiteral("&Update Folder"), c, &TMainCommands::UpdateFolder);
    AddItem(file, QStringLiteral("-"));
    AddItem(file, QStringLiteral("E&xit"), c, &TMainCommands::Exit);
}

void TMainMenus::BuildEditMenu(TMainCommands& c, TDescriptionCommands& d) {
    QMenu* edit = TopMenu(QStringLiteral("&Edit"));
    // Has no command of its own here. It is reached through ViewAction, and TMainForm binds it
    // when a placeholder stands in for the view.
    viewActions_[TViewAction::JobPosition] = AddItem(edit, QStringLiteral("&Job / Position"));
    AddItem(edit, QStringLiteral("&Organization Data"), c, &TMainCommands::OrgData);
    AddItem(edit, QStringLiteral("User-Defined Average"), c, &TMainCommands::UserAverage);
    QMenu* copy = SubMenu(edit, QStringLiteral("&Copy To Clipboard"));
    QMenu* table = SubMenu(copy, QStringLiteral("&Salary Table"));
    AddItem(table, QStringLiteral("For &Spreadsheets"), c, &TMainCommands::CopyForSpreadsheets);
    AddItem(table, QStringLiteral("For &Text Files"), c, &TMainCommands::CopyForTextFiles);
    AddItem(copy, QStringLiteral("&Position Description"), d,
            &TDescriptionCommands::CopyDescription);
    // The table-edit group, shown by the views with a table.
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
    // The two separators belong to the group, so hiding it leaves no stray lines in the menu.
    for (QAction* a : {sepBefore, insertRow, deleteRow, clearTable, editCell, sepAfter})
        Tag(a);
}

void TMainMenus::BuildViewMenu(TMainCommands& c) {
    QMenu* view = TopMenu(QStringLiteral("&View"));
    AddItem(view, QStringLiteral("Available &Surveys"), c, &TMainCommands::Surveys);
    AddItem(view, QStringLiteral("Employee &Populations"), c, &TMainCommands::Populations);
    viewActions_[TViewAction::AlternateTitles] =
        AddItem(view, QStringLiteral("&Alternate Titles and Codes"));
    AddItem(view, QStringLiteral("U.S. Dollar Exchange Rate"), c, &TMainCommands::ExchangeRate);
    AddItem(view, QStringLiteral("-"));
    orgGraphItem_ = AddItem(view, QStringLiteral("&Organization Data and Graph"), c,
                            &TMainCommands::OrgDataAndGraph);
    orgGraphItem_->setCheckable(true);
    // Only the starting state: the main window's settings loader sets it again from the registry.
    // setChecked does not emit triggered, so no command runs while the menu is built.
    orgGraphItem_->setChecked(true);
    // TMainForm::SetTab0 reads this item to decide whether view 0 gets a tab, so its state shows
    // in the strip only after SetTab0 has run.
    experienceItem_ = AddItem(view, QStringLiteral("Salaries By Experience/Size"), c,
                              &TMainCommands::ExperienceSize);
    experienceItem_->setCheckable(true);
    experienceItem_->setChecked(true);
    // Starts unchecked, so the strip has no tab for view 4. With the experience item checked that
    // leaves five tabs, and Salary Planning, view 5, stands at position 4.
    hybridItem_ =
        AddItem(view, QStringLiteral("Hybrid Job Detail"), c, &TMainCommands::HybridDetail);
    hybridItem_->setCheckable(true);
    AddItem(view, QStringLiteral("-"));
    AddItem(view, QStringLiteral("&Reliability Statistics"), c, &TMainCommands::Reliability);
    AddItem(view, QStringLiteral("&Methodology"), c, &TMainCommands::Methodology);
}

void TMainMenus::BuildOptionsMenu(TMainCommands& c) {
    optionsMenu_ = TopMenu(QStringLiteral("&Options"));
    meanMedianItem_ = AddItem(optionsMenu_, QStringLiteral("&Mean or Median Salaries"), c,
                              &TMainCommands::MeanMedian);
    // Checked while the figures are medians, so the choice in force can be seen.
    meanMedianItem_->setCheckable(true);
    // A click flips a checkable item by itself, so the mark is set from the real state each time
    // the menu opens.
    connect(optionsMenu_, &QMenu::aboutToShow, this, [this, &c] { c.ShowMeanMedianState(); });
    AddItem(optionsMenu_, QStringLiteral("&Pay Period"), c, &TMainCommands::PayPeriod);
    // Starts hidden and untagged. Neither EnableAllMenus nor TableEditMenusVisible shows it; that
    // takes a caller that gets it through ViewAction.
    QAction* customize = AddItem(optionsMenu_, QStringLiteral("&Customize Table"));
    customize->setVisible(false);
    viewActions_[TViewAction::CustomizeTable] = customize;
    // Created empty and handed out by GraphOptionsMenu().
    graphOptionsMenu_ = SubMenu(optionsMenu_, QStringLiteral("&Graph Options"));
    QMenu* filter = SubMenu(optionsMenu_, QStringLiteral("&Filter Areas"));
    auto* group = new QActionGroup(filter);
    group->setExclusive(true);
    // The position in this list is the filter number given to SetFilter and compared with
    // AreaFilter, so "Show All Areas" is 6. The doubled ampersand shows as a single one.
    static const char* const kFilters[] = {
        "Show Only US Areas", "Show Only Canadian Areas", "Show Only EU Areas",
        "Show Only UK Areas", "Show Only EU && UK Areas", "Show US && Canadian Areas",
        "Show All Areas"};
    // The limit must match the number of captions above.
    for (int i = 0; i < 7; ++i) {
        QAction* a = AddItem(filter, QString::fromLatin1(kFilters[i]));
        a->setCheckable(true);
        group->addAction(a);
        // i is captured by value, so an item keeps its own number after the loop has ended.
        connect(a, &QAction::triggered, this, [&c, i] { c.SetFilter(i); });
        filterItems_.push_back(a);
    }
    connect(filter, &QMenu::aboutToShow, this, &TMainMenus::PrepareFilterMenu);
}

void TMainMenus::BuildDescriptionMenu(TDescriptionCommands& d) {
    QMenu* des = TopMenu(QStringLiteral("&Description"));
    showDescriptionItem_ = AddItem(des, QStringLiteral("&Show Description"), d,
                                   &TDescriptionCommands::ShowDescription);
    showDescriptionItem_->setCheckable(true);
    Tag(AddItem(des, QStringLiteral("&Edit Description"), d,
                &TDescriptionCommands::EditDescription));
    QMenu* options = SubMenu(des, QStringLiteral("&Options"));
    // The tag only makes UpdateDescriptionItems enable or disable this submenu.
    // TableEditMenusVisible does not look in the Description menu, so it cannot bring the hidden
    // entry into view.
    Tag(options->menuAction());
    options->menuAction()->setVisible(false); // carries the option states only
    // SetOptionsMenu pairs these items with the stored options by index, so their order must
    // follow TDesOptions.
    static const char* const kDesOptions[] = {
        "Include &Tolvane Code", "&Industry",        "&Alternate Titles", "&Preparation (SVP)",
        "&Mental Demands",       "&Strength Rating", "&Date Last Updated"};
    for (const char* caption : kDesOptions) {
        QAction* a = AddItem(options, QString::fromLatin1(caption));
        a->setCheckable(true);
        desOptionItems_.push_back(a);
    }
    // Index 1 is "&Industry". It is kept apart because EnableAllMenus switches it off again after
    // enabling everything.
    industryOptionItem_ = desOptionItems_[1];
    AddItem(options, QStringLiteral("-"));
    AddItem(options, QStringLiteral("Include All"));
    AddItem(options, QStringLiteral("Include None"));
    AddItem(options, QStringLiteral("-"));
    QAction* compressed = AddItem(options, QStringLiteral("&Compressed Description"));
    compressed->setCheckable(true);
    // Appended after the seven above, so it answers to option index 7. "Include All" and "Include
    // None" are not in the list, as they carry no state.
    desOptionItems_.push_back(compressed);
    // The trailing blank is part of the caption and so of the path under which the item is found.
    showModifiedItem_ =
        AddItem(des, QStringLiteral("Show Modified "), d, &TDescriptionCommands::ShowModified);
    showModifiedItem_->setCheckable(true);
    connect(des, &QMenu::aboutToShow, this, &TMainMenus::UpdateDescriptionItems);
    // On a low screen the description starts unchecked, which matches the notice TMainForm shows
    // there.
    showDescriptionItem_->setChecked(!ScreenIsLow());
}

void TMainMenus::BuildLibraryMenu(TLibraryCommands& l) {
    QMenu* library = TopMenu(QStringLiteral("&Library"));
    AddItem(library, QStringLiteral("&Load Tolvane's Trelliq Library"), l,
            &TLibraryCommands::LoadTrelliq);
    AddItem(library, QStringLiteral("&Trelliq Location"), l, &TLibraryCommands::TrelliqLocation);
}

void TMainMenus::BuildInternetMenu(TMainCommands& c) {
    QMenu* internet = TopMenu(QStringLiteral("&Internet"));
    AddItem(internet, QStringLiteral("&Visit Tolvane's Web Site"), c, &TMainCommands::VisitWebSite);
    AddItem(internet, QStringLiteral("&Check for Updates"), c, &TMainCommands::CheckForUpdates);
    // Its caption says what a click does, so it is not kept under a path.
    automaticCheckItem_ = internet->addAction(QString());
    automaticCheckItem_->setObjectName(QStringLiteral("automaticCheck"));
    connect(automaticCheckItem_, &QAction::triggered, this, [&c] { c.AutomaticCheck(); });
    AddItem(internet, QStringLiteral("Proxy Server Setup"), c, &TMainCommands::ProxySetup);
    // Refreshed on opening, because the setting may have changed since the caption was written.
    // The call below gives the item its first text, as it was created blank.
    connect(internet, &QMenu::aboutToShow, this, &TMainMenus::UpdateAutomaticCheckCaption);
    UpdateAutomaticCheckCaption();
}

void TMainMenus::BuildHelpMenu(TMainCommands& c) {
    QMenu* help = TopMenu(QStringLiteral("&Help"));
    AddItem(help, QStringLiteral("&On Current Screen"), c, &TMainCommands::HelpCurrent);
    AddItem(help, QStringLiteral("&Contents"), c, &TMainCommands::HelpContents);
    // The View menu has an item with the same caption and command. The two do not collide in
    // actions_ because their paths begin with different menus.
    AddItem(help, QStringLiteral("&Methodology"), c, &TMainCommands::Methodology);
    AddItem(help, QStringLiteral("How to Order/Upgrade"), c, &TMainCommands::HowToOrder);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("Request A New Job"), c, &TMainCommands::RequestNewJob);
    restoreAveragesItem_ = AddItem(help, QStringLiteral("Restore Deleted User-Defined Averages"), c,
                                   &TMainCommands::RestoreAverages);
    AddItem(help, QStringLiteral("Tolvane Software/KVR Course Crosswalk"), c,
            &TMainCommands::Crosswalk);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("Tuto&rial"), c, &TMainCommands::Tutorial);
    AddItem(help, QStringLiteral("Online T&echnical Support"), c, &TMainCommands::TechSupport);
    AddItem(help, QStringLiteral("&Glossary of Compensation and Benefit Terms"), c,
            &TMainCommands::Glossary);
    AddItem(help, QStringLiteral("Installation Information"), c, &TMainCommands::InstallationInfo);
    AddItem(help, QStringLiteral("-"));
    AddItem(help, QStringLiteral("&About"), c, &TMainCommands::About);
    AddItem(help, QStringLiteral("About &Tolvane"), c, &TMainCommands::AboutTolvane);
    // Decides on opening whether "Restore Deleted User-Defined Averages" can be used.
    connect(help, &QMenu::aboutToShow, this, &TMainMenus::PrepareHelpMenu);
}

// ---------------------------------------------------------------- enabling rules

void TMainMenus::EnableAllMenus() {
    // Enables everything first and then applies the exceptions. The order must stay so, or the
    // sweep would undo them.
    for (QAction* a : bar_->actions()) {
        a->setEnabled(true);
        if (a->menu())
            EnableRecursively(a->menu());
    }
    industryOptionItem_->setEnabled(false);
    UpdateDescriptionItems();
}

// Without a pane, or with one that holds no description, the tagged items are disabled. Runs when
// the menu opens and at the end of EnableAllMenus, which has just enabled them.
void TMainMenus::UpdateDescriptionItems() {
    const TDescriptionPane* pane = form_.DescriptionPane();
    const bool holds = pane && pane->HoldsDescription();
    for (QAction* a : MenuAction(QStringLiteral("&Description"))->menu()->actions())
        if (Tagged(a))
            a->setEnabled(holds);
}

// Looks at the direct items of the two menus and not into their submenus. Untagged items keep
// their visibility.
void TMainMenus::TableEditMenusVisible(bool vis) {
    for (QMenu* menu : {MenuAction(QStringLiteral("&Edit"))->menu(), optionsMenu_})
        for (QAction* a : menu->actions())
            if (Tagged(a))
                a->setVisible(vis);
}

void TMainMenus::PrepareFilterMenu() {
    const int current = services_.areas.AreaFilter();
    for (std::size_t i = 0; i < filterItems_.size(); ++i) {
        filterItems_[i]->setEnabled(true);
        // The list index is the filter number: with filter 2 in force, the third item, "Show Only
        // EU Areas", is checked. Setting the mark does not emit triggered, so SetFilter is not
        // called from here.
        filterItems_[i]->setChecked(static_cast<int>(i) == current);
    }
}

void TMainMenus::PrepareHelpMenu() {
    // Without the user averages service there is nothing to restore, and the item is disabled.
    restoreAveragesItem_->setEnabled(services_.userAverages &&
                                     services_.userAverages->HasDeletedUserAverages());
}

// Copies the position library's options one way, into the check marks and into the pane if there
// is one. TMainForm calls it when its window is activated.
void TMainMenus::SetOptionsMenu() {
    const TDesOptions options = services_.positionLibrary.DesOptions();
    // Bounded by both sizes, so a difference in length leaves the surplus items or options alone.
    for (std::size_t i = 0; i < desOptionItems_.size() && i < options.size(); ++i)
        desOptionItems_[i]->setChecked(options[i]);
    if (TDescriptionPane* pane = form_.DescriptionPane())
        pane->SetDesOptions(options);
}

void TMainMenus::UpdateAutomaticCheckCaption() {
    // The caption names what a click will do, not the present state: while the check is disabled
    // it reads "Enable".
    automaticCheckItem_->setText(AutomaticUpdateCheckDisabled()
                                     ? QStringLiteral("Enable Automatic Check for Updates")
                                     : QStringLiteral("Disable Automatic Check for Updates"));
}

// ---------------------------------------------------------------- views' menus

void TMainMenus::AddToMainMenu(QMenu* menuFrom, QMenu* menuTo) {
    // The list is taken before the loop because removeAction changes the menu's own. Moving an
    // action this way does not change its owner, so it disappears from the main menu when the
    // view's side deletes it. actions_ is not updated, so MenuAction does not find moved items by
    // path.
    const auto items = menuFrom->actions();
    for (QAction* a : items) {
        menuFrom->removeAction(a);
        menuTo->addAction(a);
    }
}

void TMainMenus::InsInMainMenu(QMenu* menuFrom, QMenu* menuTo, int pos) {
    const auto items = menuFrom->actions();
    for (QAction* a : items) {
        menuFrom->removeAction(a);
        // Read again for each item, since the insertion before it has shifted the positions.
        const auto existing = menuTo->actions();
        if (pos >= 0 && pos < existing.size())
            menuTo->insertAction(existing[pos], a);
        else
            menuTo->addAction(a);
        // Keeps the items in their order. Inserting X and Y at 1 into A, B, C puts X before B,
        // then Y at 2, again before B: A, X, Y, B, C. A position past the end appends.
        ++pos;
    }
}

} // namespace movra::mainwindow::ui
