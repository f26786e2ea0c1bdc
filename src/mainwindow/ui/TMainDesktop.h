#pragma once
// The desktop as the main window's commands reach it: the folder chooser, the web browser, the
// help pages, other programs and the description editor, each through its seam when one is
// set (tests), else the real desktop; and the screen and cursor.

#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::mainwindow::ui {

class THelpWindow;

// The maker's web site; the Internet and Help commands open pages below it.
inline constexpr const char* kWebSite = "https://www.tolvane.example";

// A folder chooser request (platform/ui/TChooseFolder.h): caption, starting folder, file mask,
// the required files and the acceptance test.
struct TFolderRequest {
    QString caption;
    QString startFolder;
    QString mask;
    std::function<bool(const QString& folder)> accept;
    QString downloadLink;           // the download address; the line shows when not empty
    std::vector<std::string> names; // the required files (the search looks for them)
    bool allFiles = false;          // every one of them must be in the folder
    std::string downloadFor;        // names the download's product when `names` do not
};

// The desktop seams. Each is optional: while it is empty the default stated holds.
struct TDesktopSeams {
    // The chosen folder, nullopt when cancelled. Empty: the folder chooser, whose OK closes it
    // only on a folder that passes the request's test.
    std::function<std::optional<QString>(const TFolderRequest&)> chooseFolder;
    // Opens an address; false when no browser could be started. Empty: the desktop's browser.
    std::function<bool(const QString& address)> openBrowser;
    // Shows a help topic; false when it has no page. Empty: the help window over the help
    // pages beside the program.
    std::function<bool(int topic)> showHelp;
    // Starts a program with an argument list (no shell) in `folder` (empty: the current one);
    // false when it could not be started. Empty: started detached and left running.
    std::function<bool(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& folder)>
        startProgram;
    // Runs the description editor and waits for it; false when it could not be started.
    // Empty: "MovraPosDes" of the program folder, started detached and waited for while this
    // program keeps handling its events.
    std::function<bool()> runDescriptionEditor;
};

class TMainDesktop {
public:
    explicit TMainDesktop(const TDesktopSeams& seams) : seams_(seams) {}
    ~TMainDesktop();
    TMainDesktop(const TMainDesktop&) = delete;
    TMainDesktop& operator=(const TMainDesktop&) = delete;

    // The chosen folder, nullopt when the chooser was cancelled. OK closes the chooser only on
    // a folder that passes the request's test.
    std::optional<QString> ChooseFolder(const TFolderRequest& request) const;
    // Opens an address in the desktop's browser; says so when no browser can be started.
    void OpenWebPage(const QString& address) const;
    // Shows the help topic's page; says so when the help pages cannot be found.
    void Help(int topic) const;
    // False when the program could not be started.
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) const;
    // The description editor can be run: its seam is set, or its program is installed.
    bool HasDescriptionEditor() const;
    // Runs the editor and waits for it; false when it could not be started.
    bool RunDescriptionEditor() const;

private:
    const TDesktopSeams& seams_;
    mutable QPointer<THelpWindow> helpWindow_;
};

// The primary screen is 480 pixels high or less: the description window does not fit beside
// the main window.
bool ScreenIsLow();

// The wait cursor while it lives, restored on every way out.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

} // namespace movra::mainwindow::ui
