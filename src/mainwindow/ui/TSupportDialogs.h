#pragma once
// The Internet and Help menus' dialogs of the support subsystem: the proxy server set-up,
// "Request A New Job" and "Installation Information". Optional (TMainServices): without it
// each command answers with the not-available notice.

namespace movra::mainwindow::ui {

class TSupportDialogs {
public:
    virtual ~TSupportDialogs() = default;
    virtual void ProxySetup() = 0;
    virtual void RequestNewJob() = 0;
    virtual void InstallationInfo() = 0;
};

} // namespace movra::mainwindow::ui
