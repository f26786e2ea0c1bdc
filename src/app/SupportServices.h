#pragma once
// The Internet and Help menus' support dialogs: "Request A New Job" and "Installation
// Information" (the proxy server set-up is not built yet and says so).

#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TSupportDialogs.h"

class QWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::app {

class TSupportServices final : public mainwindow::ui::TSupportDialogs {
public:
    // Installs the help pages as the e-mail dialogs' help for its lifetime.
    explicit TSupportServices(platform::TMessages& messages);
    ~TSupportServices() override;
    // The window the dialogs open over.
    void SetForm(QWidget* form) { form_ = form; }

    void ProxySetup() override;
    void RequestNewJob() override;
    void InstallationInfo() override;

private:
    platform::TMessages& messages_;
    QWidget* form_ = nullptr;
    mainwindow::ui::TDesktopSeams noSeams_{};
    mainwindow::ui::TMainDesktop help_{noSeams_};
};

} // namespace movra::app
