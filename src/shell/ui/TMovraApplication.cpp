#include "shell/ui/TMovraApplication.h"

#include "shell/TProgram.h"
#include "shell/ui/TExceptForm.h"

namespace movra::shell::ui {

TMovraApplication::TMovraApplication(int& argc, char** argv)
    : QApplication(argc, argv), handler_(kApplicationTitle) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    setOrganizationName(QStringLiteral("Tolvane"));
    handler_.DetailBox = [](const TErrorReport& report) { ShowExceptForm(report); };
}

TMovraApplication::~TMovraApplication() {
    // handler_ ends with this object, so a registration pointing to it is withdrawn; another
    // installed handler stays.
    if (InstalledAppHandler() == &handler_)
        InstallAppHandler(nullptr);
}

bool TMovraApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (TAppHandler* handler = InstalledAppHandler())
            handler->HandleCurrent();
        else
            handler_.HandleCurrent();
        return false;
    }
}

} // namespace movra::shell::ui
