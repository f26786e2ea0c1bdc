/*
 * Routes Qt's event delivery through one try block, so an exception from a handler ends in an
 * error handler and the event loop goes on. The constructor gives its own handler the detail box
 * but does not install it.
 */
#include "base/ui/TMovraApplication.h"

#include "base/TProgram.h"
#include "base/ui/TExceptForm.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace movra::base::ui {

TMovraApplication::TMovraApplication(int& argc, char** argv)
    : QApplication(argc, argv), handler_(kApplicationTitle, platform::Messages()) {
    setApplicationName(QString::fromUtf8(kApplicationTitle));
    // No display name: the desktop would add it to every window caption, and the captions
    // are the system's own.
    setOrganizationName(QStringLiteral("Tolvane"));
    handler_.DetailBox = [](const TErrorReport& report) { ShowExceptForm(report); };
}

TMovraApplication::~TMovraApplication() {
    // Another handler installed meanwhile is left in place; this one must go, since the member
    // dies with the object.
    if (InstalledAppHandler() == &handler_)
        InstallAppHandler(nullptr);
}

bool TMovraApplication::notify(QObject* receiver, QEvent* event) {
    // Hint texts stay visible for 10 seconds.
    if (event->type() == QEvent::ToolTip && receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (!widget->toolTip().isEmpty()) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), widget->toolTip(), widget, {}, kHintMilliseconds);
            return true;
        }
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // HandleCurrent takes no argument, so it must be called inside the catch block, while the
        // exception is still current.
        if (TAppHandler* handler = InstalledAppHandler())
            handler->HandleCurrent();
        else
            handler_.HandleCurrent();
        return false;
    }
}

} // namespace movra::base::ui
