/*
 * Qt stacks override cursors, so on_ keeps repeated calls from pushing more than one; the
 * destructor pops it if the application still exists.
 */
#include "platform/ui/TQtScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace movra::platform::ui {

TQtScreenCursor::~TQtScreenCursor() {
    SetHourglass(false);
}

void TQtScreenCursor::SetHourglass(bool on) {
    if (on == on_ || !QGuiApplication::instance())
        return;
    on_ = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace movra::platform::ui
