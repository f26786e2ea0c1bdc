#pragma once
// One QApplication for a GUI test program (created on first use, offscreen under ctest).

#include <QApplication>

namespace movra::platform::test {

inline QApplication& TestApp() {
    // Offscreen unless the run asks for a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "platform_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace movra::platform::test
