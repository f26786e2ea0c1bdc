#pragma once
// The main menu: builds the menu bar (captions as stored, "&" marking the accelerator,
// shortcuts, check marks), connects each item to its command, keeps the items by their
// caption path and the items views bind, and applies the enabling rules: the table-edit group,
// the items that need a description, the filter, help and automatic-check states, and the
// merging of a view's own menus.

#include "mainwindow/ui/TMainServices.h"

#include <QObject>
#include <QString>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace movra::mainwindow::ui {

class TDescriptionCommands;
class TLibraryCommands;
class TMainCommands;
class TMainForm;

// Menu items a view binds to its own commands (connect with the view as context, so the
// binding ends with the view).
enum class TViewAction {
    JobPosition,
    AlternateTitles,
    InsertRow,
    DeleteRow,
    ClearTable,
    EditTableCell,
    CustomizeTable,
    PersonalizeReport,
};

class TMainMenus : public QObject {
    Q_OBJECT
public:
    TMainMenus(TMainForm& form, const TMainServices& services) : form_(form), services_(services) {}

    // Fills `bar` once, its items connected to the commands.
    void Build(QMenuBar* bar, TMainCommands& commands, TDescriptionCommands& description,
               TLibraryCommands& library);

    // Items by their stored caption path ("&Edit/&Copy To Clipboard/&Salary Table"); null
    // for no such item.
    QAction* MenuAction(const QString& path) const;
    QAction* ViewAction(TViewAction which) const;
    QMenu* GraphOptionsMenu() const { return graphOptionsMenu_; }
    QMenu* OptionsMenu() const { return optionsMenu_; }
    // The check items the window and the commands read and set.
    QAction* OrgGraphItem() const { return orgGraphItem_; }
    QAction* MeanMedianItem() const { return meanMedianItem_; }
    QAction* ExperienceItem() const { return experienceItem_; }
    QAction* HybridItem() const { return hybridItem_; }
    QAction* ShowDescriptionItem() const { return showDescriptionItem_; }
    QAction* ShowModifiedItem() const { return showModifiedItem_; }

    // A new view: every item enabled but the industry description option, then the
    // description rule.
    void EnableAllMenus();
    // The Description items tagged as needing one follow the description window.
    void UpdateDescriptionItems();
    void TableEditMenusVisible(bool vis);
    // The description options from the position library, to the items and the window.
    void SetOptionsMenu();
    void UpdateAutomaticCheckCaption();

    // Views merge their own menus: the items move, in order, to the end of `menuTo` (or into
    // it at `pos`). They stay owned by the view's menu, so they leave the main menu with the
    // view.
    static void AddToMainMenu(QMenu* menuFrom, QMenu* menuTo);
    static void InsInMainMenu(QMenu* menuFrom, QMenu* menuTo, int pos);

private:
    void BuildFileMenu(TMainCommands& commands);
    void BuildEditMenu(TMainCommands& commands, TDescriptionCommands& description);
    void BuildViewMenu(TMainCommands& commands);
    void BuildOptionsMenu(TMainCommands& commands);
    void BuildDescriptionMenu(TDescriptionCommands& description);
    void BuildLibraryMenu(TLibraryCommands& library);
    void BuildInternetMenu(TMainCommands& commands);
    void BuildHelpMenu(TMainCommands& commands);

    QMenu* TopMenu(const QString& title);
    QMenu* SubMenu(QMenu* parent, const QString& title);
    // An item named by its caption ("-": a separator), kept under its path.
    QAction* AddItem(QMenu* menu, const QString& caption);
    template <class TGroup>
    QAction* AddItem(QMenu* menu, const QString& caption, TGroup& group, void (TGroup::*command)());
    void PrepareFilterMenu();
    void PrepareHelpMenu();

    TMainForm& form_;
    const TMainServices& services_;
    QMenuBar* bar_ = nullptr;

    std::map<QString, QAction*> actions_;
    std::map<TViewAction, QAction*> viewActions_;
    std::vector<QAction*> desOptionItems_;
    std::vector<QAction*> filterItems_;
    QMenu* graphOptionsMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* orgGraphItem_ = nullptr;
    QAction* meanMedianItem_ = nullptr;
    QAction* experienceItem_ = nullptr;
    QAction* hybridItem_ = nullptr;
    QAction* showDescriptionItem_ = nullptr;
    QAction* showModifiedItem_ = nullptr;
    QAction* automaticCheckItem_ = nullptr;
    QAction* restoreAveragesItem_ = nullptr;
    QAction* industryOptionItem_ = nullptr;
};

} // namespace movra::mainwindow::ui
