#pragma once
// The main window: caption, geometry, status bar with its three panels, the start-up sequence
// run by its creation, and the close sequence that writes the settings back. The tab strip
// and the menus grow here as the views arrive.

#include "shell/TProgram.h"
#include "shell/TSettingsLists.h"

#include <QMainWindow>
#include <functional>

class QLabel;

namespace movra::shell::ui {

// Steps of start-up that other subsystems provide; each is optional until its module exists.
struct TStartupHooks {
    // Loads (or attaches to) the position data; returns the data date as a day number.
    std::function<double()> loadPositionData;
    // Builds the first view (tab index given); the organization profile is initialized first.
    std::function<void(int tabIndex)> initializeProfileAndView;
    // Starts the update program at `path` (argument list, no shell).
    std::function<void(const std::string& path)> startUpdater;
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(TSettingsLists& settings, TStartupHooks hooks, TCommandLine commandLine);
    ~TMainForm() override;

    // Runs the start-up sequence. False when the program must end (the error has been
    // reported, or the release check failed).
    bool Start();

    // Status bar panels: data date, organization name and organization file.
    void SetStatusTexts(const QString& dataDate, const QString& organization, const QString& file);
    QString StatusText(int panel) const;

    bool ViewOrgGraphChecked() const { return viewOrgGraph_; }
    int SelectedTab() const { return selectedTab_; }
    const std::string& DownloadAddressOfRelease() const { return downloadAddress_; }
    // Brings the window to the front (a second start asked for it).
    void ActivateFromOtherInstance();
    // Another program asked for a tab (its "KVR" copy-data text).
    void SelectTabFromOtherProgram(int tab);
    // Private messages 1024..1029 from other processes or Parts.
    void PostedMessage(int message);

    // Run count kept for the low-resolution notice.
    static constexpr const char* kRunCountValue = "Run Count";

signals:
    void tabSelected(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RegisterSettings();
    void CheckRelease(double dataDate);
    void LowResolutionNotice();
    void UpdateStatusHint();

    TSettingsLists& settings_;
    TStartupHooks hooks_;
    TCommandLine commandLine_;
    QLabel* panels_[3] = {};
    bool viewOrgGraph_ = true;
    bool closeEnabled_ = false;
    bool started_ = false;
    int selectedTab_ = 0;
    std::string downloadAddress_;
};

// The main window's caption: "Quintrel®" + " - " + the edition text.
QString MainCaption();
// The data date as the status bar writes it: "mmmm d, yyyy".
QString LongDateText(double dayNumber);

} // namespace movra::shell::ui
