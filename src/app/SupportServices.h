#pragma once
// The Internet and Help menus' support dialogs: "Request A New Job" and "Installation
// Information" (the proxy server set-up is not built yet and says so).

#include "mainwindow/ui/TSupportDialogs.h"

class QWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::app {

class TSupportServices final : public mainwindow::ui::TSupportDialogs {
public:
    explicit TSupportServices(platform::TMessages& messages) : messages_(messages) {}
    // The window the dialogs open over.
    void SetForm(QWidget* form) { form_ = form; }

    void ProxySetup() override;
    void RequestNewJob() override;
    void InstallationInfo() override;

private:
    platform::TMessages& messages_;
    QWidget* form_ = nullptr;
};

} // namespace movra::app
