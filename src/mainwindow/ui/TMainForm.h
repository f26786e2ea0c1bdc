#pragma once
// The main window: caption, geometry, status bar with its three panels, the tab strip over
// the view table with exactly one view at a time, the main menu and its commands, the private
// messages 1024..1029, the start-up sequence run by its creation, and the close sequence that
// writes the settings back.
//
// The class is split over several files: TMainForm.cpp (start-up, status bar, messages,
// close), TMainMenus.cpp (building the menus), TMainTabs.cpp (tabs and the view switch),
// TMainCommands.cpp (the menu commands) and TTrelliqLibrary.cpp (the suite library).

#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainServices.h"
#include "mainwindow/ui/TTrelliqLibrary.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QTabBar;
class QVBoxLayout;

namespace movra::mainwindow::ui {

// Steps of start-up that other subsystems provide; each is optional until its module exists.
struct TStartupHooks {
    // Loads (or attaches to) the position data; returns the data date as a day number.
    std::function<double()> loadPositionData;
    // Initializes the organization profile before the first view (tab index given) is built.
    std::function<void(int tabIndex)> initializeProfileAndView;
    // Starts the update program at `path` (argument list, no shell).
    std::function<void(const std::string& path)> startUpdater;
};

// The hooks a view registers when it is created; all four are cleared at every view switch
// before the next view is created. An empty hook is not called.
struct TViewHooks {
    std::function<void(QChar& key)> OnFormKeyPress; // setting key to 0 consumes it
    std::function<void()> OnUpdateScreen;
    std::function<void()> OnShowDescription;
    std::function<void(bool checked)> OnShowOrgDataAndGraph;
};

// The view table: caption of each view number.
inline constexpr int kViewCount = 6;
QString ViewCaption(int viewNumber);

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
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(base::TSettingsLists& settings, TStartupHooks hooks, base::TCommandLine commandLine,
              TMainServices services = {});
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
    platform::TModalResult ChangeOrgData();
    void TableEditMenusVisible(bool vis);
    // Views merge their own menus: the items move, in order, to the end of `menuTo` (or into it
    // at `pos`). They stay owned by the view's menu, so they leave the main menu with the view.
    void AddToMainMenu(QMenu* menuFrom, QMenu* menuTo);
    void InsInMainMenu(QMenu* menuFrom, QMenu* menuTo, int pos);
    void InvalidateChild();
    bool CheckAndLoadOESData();
    void SetOptionsMenu();
    // The pane lives as long as the main window (it is one of its children).
    void SetDescriptionPane(TDescriptionPane* pane) { descriptionPane_ = pane; }
    TDescriptionPane* DescriptionPane() const { return descriptionPane_; }
    // Opens an address in the desktop's browser; says so when no browser can be started.
    void OpenWebPage(const QString& address);
    TTrelliqLibrary& TrelliqLibrary() { return trelliq_; }

    // Menus, found by their stored caption path ("&Edit/&Copy To Clipboard/&Salary Table").
    QAction* MenuAction(const QString& path) const;
    QAction* ViewAction(TViewAction which) const;
    QMenu* GraphOptionsMenu() const { return graphOptionsMenu_; }
    QMenu* OptionsMenu() const { return optionsMenu_; }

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

    // TMainMenus.cpp
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const QString& caption, void (TMainForm::*command)() = nullptr);
    void EnableAllMenus();
    void UpdateDescriptionItems();

    // TMainTabs.cpp
    void TabControl1Change();
    void OnTabChanged(int index);
    void ApplyResizeRule();

    // TMainCommands.cpp
    void CmdPrint();
    void CmdExportPdf();
    void CmdEMail();
    void CmdLoadOrgData();
    void CmdSaveOrgData();
    void CmdUpdateFolder();
    void CmdExit();
    void CmdOrgData();
    void CmdUserAverage();
    void CmdCopyForSpreadsheets();
    void CmdCopyForTextFiles();
    void CmdCopyDescription();
    void CmdSurveys();
    void CmdPopulations();
    void CmdExchangeRate();
    void CmdOrgDataAndGraph();
    void CmdExperienceSize();
    void CmdHybridDetail();
    void CmdReliability();
    void CmdMethodology();
    void CmdMeanMedian();
    void CmdPayPeriod();
    void CmdShowDescription();
    void CmdEditDescription();
    void CmdShowModified();
    void CmdLoadTrelliq();
    void CmdTrelliqLocation();
    void CmdVisitWebSite();
    void CmdCheckForUpdates();
    void CmdAutomaticCheck();
    void CmdProxySetup();
    void CmdHelpCurrent();
    void CmdHelpContents();
    void CmdHowToOrder();
    void CmdRequestNewJob();
    void CmdRestoreAverages();
    void CmdCrosswalk();
    void CmdTutorial();
    void CmdTechSupport();
    void CmdGlossary();
    void CmdInstallationInfo();
    void CmdAbout();
    void CmdAboutTolvane();
    void SetFilter(int position);
    void PrepareFilterMenu();
    void PrepareHelpMenu();
    void UpdateAutomaticCheckCaption();
    void Help(int topic);
    // The suite library: finds it (with the chooser when `prompt`); the folder or nullopt.
    std::optional<TTrelliqFind> FindTrelliqLibrary(const std::string& purpose, bool prompt);
    bool ChooseTrelliqFolder(const std::vector<std::string>& files);
    std::optional<QString> ChooseFolder(const TFolderRequest& request);
    bool ScreenIsLow() const;

    base::TSettingsLists& settings_;
    TStartupHooks startup_;
    base::TCommandLine commandLine_;
    TMainServices services_;
    TViewHooks hooks_;
    TTrelliqLibrary trelliq_;
    TDescriptionPane* descriptionPane_ = nullptr;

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

    std::map<QString, QAction*> actions_;
    std::map<TViewAction, QAction*> viewActions_;
    std::vector<QAction*> tableEditItems_;
    std::vector<QAction*> desOptionItems_;
    std::vector<QAction*> filterItems_;
    QActionGroup* filterGroup_ = nullptr;
    QMenu* graphOptionsMenu_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* orgGraphItem_ = nullptr;
    QAction* experienceItem_ = nullptr;
    QAction* hybridItem_ = nullptr;
    QAction* showDescriptionItem_ = nullptr;
    QAction* showModifiedItem_ = nullptr;
    QAction* automaticCheckItem_ = nullptr;
    QAction* restoreAveragesItem_ = nullptr;
    QAction* industryOptionItem_ = nullptr;

    bool closeEnabled_ = false;
    bool started_ = false;
    std::string downloadAddress_;
};

// The main window's caption: "Quintrel®" + " - " + the edition text.
QString MainCaption();
// The data date as the status bar writes it: "mmmm d, yyyy".
QString LongDateText(double dayNumber);
// The exchange rate line: "1 US Dollar = 1,234.5000 Euro".
QString ExchangeRateText(double rate, const std::string& currency);

} // namespace movra::mainwindow::ui
