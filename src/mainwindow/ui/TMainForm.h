#pragma once
// The main window: caption, geometry, status bar with its three panels, the tab strip over
// the view table with exactly one view at a time, the private messages 1024..1029, the
// start-up sequence run by its creation, and the close sequence that writes the settings back.
//
// The window composes the parts it owns: the main menu (TMainMenus), the commands the menu
// items carry out (TMainCommands, TDescriptionCommands, TLibraryCommands) and the desktop
// they reach (TMainDesktop). Its menu and command operations below are theirs, kept here for
// the views and the program.

#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TDescriptionCommands.h"
#include "mainwindow/ui/TDescriptionPane.h"
#include "mainwindow/ui/TLibraryCommands.h"
#include "mainwindow/ui/TMainCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainMenus.h"
#include "mainwindow/ui/TMainServices.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTabBar;
class QVBoxLayout;

namespace movra::mainwindow::ui {

// The hooks a view registers when it is created: optional seams by design, since a view
// registers only those it handles. All four are cleared at every view switch before the next
// view is created. Empty, a hook is not called and the window does what it does without it.
struct TViewHooks {
    // A typed character, before the window's own handling. Setting it to 0 consumes it.
    // Empty: every character goes on.
    std::function<void(QChar& key)> OnFormKeyPress;
    // Something the view shows changed (profile loaded, mean or median, pay period). Empty:
    // the view is not told.
    std::function<void()> OnUpdateScreen;
    // The description window is being shown. Empty: it shows what it holds.
    std::function<void()> OnShowDescription;
    // "Organization Data and Graph" was checked or unchecked. Empty: the view is not told.
    std::function<void(bool checked)> OnShowOrgDataAndGraph;
};

// The view table: caption of each view number.
inline constexpr int kViewCount = 6;
QString ViewCaption(int viewNumber);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(base::TSettingsLists& settings, base::TCommandLine commandLine,
              TMainServices services);
    ~TMainForm() override;

    // Runs the start-up sequence. False when the program must end (the error has been
    // reported, or the release check failed).
    bool Start();

    // Status bar panels: data date, organization name and organization file.
    void SetStatusTexts(const QString& dataDate, const QString& organization, const QString& file);
    QString StatusText(int panel) const;

    bool ViewOrgGraphChecked() const;
    // Position of the selected tab.
    int SelectedTab() const;
    const std::string& DownloadAddressOfRelease() const { return downloadAddress_; }
    // Brings the window to the front (a second start asked for it).
    void ActivateFromOtherInstance();
    // Another program asked for a tab position (its "KVR" copy-data text).
    void SelectTabFromOtherProgram(int tab);
    // Handles a private message 1024..1029 now.
    void PostedMessage(int message);
    // Queues a private message; it is handled once the current event has been processed.
    void PostMessage(int message);

    // Tabs and views.
    void SetTab0(bool reCreate, int idx, bool setIdx);
    TChildForm* child() const { return child_; }
    TViewHooks& Hooks() { return hooks_; }
    QTabBar* TabBar() const { return tabs_; }
    QStringList TabCaptions() const;
    int ViewNumberAt(int position) const;
    QString ScreenName() const;
    int LastTabIndex() const { return lastTabIndex_; }
    bool RecreatingChildForm() const { return recreatingChildForm_; }
    bool InTabControl1Change() const { return inTabControl1Change_; }
    // The user (or a program) picks another tab position: asks the view, then switches.
    bool SelectTab(int position);

    // Operations other subsystems use.
    platform::TModalResult ChangeOrgData() { return commands_.ChangeOrgData(); }
    void TableEditMenusVisible(bool vis) { menus_.TableEditMenusVisible(vis); }
    // Views merge their own menus (TMainMenus::AddToMainMenu).
    void AddToMainMenu(QMenu* menuFrom, QMenu* menuTo) {
        TMainMenus::AddToMainMenu(menuFrom, menuTo);
    }
    void InsInMainMenu(QMenu* menuFrom, QMenu* menuTo, int pos) {
        TMainMenus::InsInMainMenu(menuFrom, menuTo, pos);
    }
    // Redraws the view and every widget in it.
    void InvalidateChild();
    bool CheckAndLoadOESData() { return library_.CheckAndLoadOESData(); }
    void SetOptionsMenu() { menus_.SetOptionsMenu(); }
    // The pane lives as long as the main window (it is one of its children).
    void SetDescriptionPane(TDescriptionPane* pane) { descriptionPane_ = pane; }
    TDescriptionPane* DescriptionPane() const { return descriptionPane_; }
    void OpenWebPage(const QString& address) { desktop_.OpenWebPage(address); }
    void ShowHelp(int topic) { desktop_.Help(topic); }
    TTrelliqLibrary& TrelliqLibrary() { return library_.Library(); }

    // Menus, found by their stored caption path ("&Edit/&Copy To Clipboard/&Salary Table").
    TMainMenus& Menus() { return menus_; }
    QAction* MenuAction(const QString& path) const { return menus_.MenuAction(path); }
    QAction* ViewAction(TViewAction which) const { return menus_.ViewAction(which); }
    QMenu* GraphOptionsMenu() const { return menus_.GraphOptionsMenu(); }
    QMenu* OptionsMenu() const { return menus_.OptionsMenu(); }

    // Run count kept for the low-resolution notice.
    static constexpr const char* kRunCountValue = "Run Count";

signals:
    void tabSelected(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterSettings();
    void CheckRelease(double dataDate);
    void LowResolutionNotice();
    void UpdateStatusHint();

    // Tabs and the view switch.
    void TabControl1Change();
    void OnTabChanged(int index);
    void ApplyResizeRule();

    base::TSettingsLists& settings_;
    base::TCommandLine commandLine_;
    TMainServices services_;
    TViewHooks hooks_;
    TDescriptionPane* descriptionPane_ = nullptr;

    // The parts the window composes; they keep references to the window and its services.
    TMainDesktop desktop_{services_.desktop};
    TMainMenus menus_{*this, services_};
    TLibraryCommands library_{*this, services_, desktop_};
    TDescriptionCommands description_{*this, services_, menus_, desktop_};
    TMainCommands commands_{*this, services_, menus_, desktop_, library_};

    QLabel* panels_[3] = {};
    QTabBar* tabs_ = nullptr;
    QWidget* viewArea_ = nullptr;
    QVBoxLayout* viewLayout_ = nullptr;
    QPointer<TChildForm> child_;
    int lastTabIndex_ = -1;
    bool recreatingChildForm_ = false;
    bool inTabControl1Change_ = false;
    bool revertingTab_ = false;
    bool pendingSwitch_ = false;

    bool closeEnabled_ = false;
    bool started_ = false;
    std::string downloadAddress_;
};

// The main window's caption: "Quintrel®" + " - " + the edition text.
QString MainCaption();
// The data date as the status bar writes it: "mmmm d, yyyy".
QString LongDateText(double dayNumber);
} // namespace movra::mainwindow::ui
