#pragma once
// What the main window asks of other subsystems. Each member is optional: a command whose
// service is not wired yet answers with the not-available notice. The program wires them as
// the subsystems arrive; tests wire the ones they exercise.

#include "platform/TMessages.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace movra::mainwindow::ui {

class TChildForm;

// The floating position description window as the main window steers it.
class TDescriptionPane {
public:
    virtual ~TDescriptionPane() = default;
    virtual bool HoldsDescription() const = 0;
    // Index of the position shown, or -1 when none.
    virtual int Position() const = 0;
    // True while the first page ("Survey Description") is in front.
    virtual bool ShowsFirstPage() const = 0;
    virtual bool IsShown() const = 0;
    virtual void Reload() = 0;
    // Makes the text area visible, restores the window to normal size and brings it forward.
    virtual void ShowAndRaise() = 0;
    virtual void HidePane() = 0;
    // Shows the description of its position again, the user's modified one when `modified`.
    virtual void ShowDes(bool modified) = 0;
    virtual void SetShowsModified(bool modified) = 0;
    // Copies the whole text as rich text to the clipboard, leaving no selection behind.
    virtual void CopyAll() = 0;
    virtual void SetDesOptions(const std::array<bool, 8>& options) = 0;
};

// A folder chooser request: caption, starting folder, file mask and acceptance test.
struct TFolderRequest {
    QString caption;
    QString startFolder;
    QString mask;
    std::function<bool(const QString& folder)> accept;
    QString downloadLink; // shown as a link when not empty
};

struct TMainServices {
    // Creates the view of a view number; empty: a placeholder naming the view.
    std::function<TChildForm*(int viewNumber, QWidget* parent)> createView;

    // Organization profile.
    std::function<bool()> loadOrgData; // true when a file was loaded
    std::function<void()> saveOrgData;
    std::function<platform::TModalResult()> editOrgData;
    // Updates every organization file of the folder; the number updated.
    std::function<int(const std::string& folder)> updateOrgFolder;
    std::function<platform::TModalResult()> editPayPeriod;
    std::function<void()> flipMeanMedian;

    // User-defined averages.
    std::function<platform::TModalResult()> editUserAverage;
    std::function<void()> restoreUserAverages;
    std::function<bool()> hasDeletedUserAverages;

    // Exchange rate of the current area: rate per U.S. dollar and the currency name.
    std::function<std::pair<double, std::string>()> exchangeRate;
    // Area database view filter, 0..6.
    std::function<int()> areaFilter;
    std::function<void(int)> setAreaFilter;

    // Occupational-survey data of the suite library.
    std::function<bool()> oesDataLoaded;
    std::function<bool(const std::string& folder)> loadOesData;
    std::function<void()> discardOesData;

    // Position library.
    std::function<std::array<bool, 8>()> getDesOptions;
    std::function<bool(int position)> desModified;
    std::function<void()> aboutBox;

    // Engine, hybrid jobs, activity recorder.
    std::function<void()> clearCertAnal;
    std::function<void()> reloadHybridJobs;
    std::function<void()> flushActivity;

    // Other dialogs.
    std::function<void()> proxySetup;
    std::function<void()> requestNewJob;
    std::function<void()> installationInfo;

    // Seams for the desktop (defaults: QFileDialog, the desktop browser, help pages, the
    // description editor run and wait). Tests replace them.
    std::function<std::optional<QString>(const TFolderRequest&)> chooseFolder;
    std::function<bool(const QString& address)> openBrowser;
    std::function<bool(int topic)> showHelp;
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder)>
        startProgram;
    // Runs the description editor and waits for it; false when it could not be started.
    // Default: "MovraPosDes" of the program folder, started detached and waited for.
    std::function<bool()> runDescriptionEditor;
};

} // namespace movra::mainwindow::ui
