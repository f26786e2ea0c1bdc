#include "platform/ui/TScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace movra::platform::ui {

int ScaleToScreen(int pixels) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(pixels * dpi / 96.0));
}

} // namespace movra::platform::ui
