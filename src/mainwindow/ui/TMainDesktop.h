#pragma once
// The desktop as the main window's commands reach it: the folder chooser, the web browser and
// the help pages, each through its seam in TMainServices when one is wired (tests), else the
// real desktop; and the screen and cursor.

#include "mainwindow/ui/TMainServices.h"

#include <QString>
#include <optional>

namespace movra::mainwindow::ui {

// The maker's web site; the Internet and Help commands open pages below it.
inline constexpr const char* kWebSite = "https://www.tolvane.example";

class TMainDesktop {
public:
    explicit TMainDesktop(const TMainServices& services) : services_(services) {}

    // The chosen folder, nullopt when the chooser was cancelled. OK closes the chooser only on
    // a folder that passes the request's test.
    std::optional<QString> ChooseFolder(const TFolderRequest& request) const;
    // Opens an address in the desktop's browser; says so when no browser can be started.
    void OpenWebPage(const QString& address) const;
    void Help(int topic) const;

private:
    const TMainServices& services_;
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
