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
    // Never destroyed: a folder model's watcher still winds down when static objects go, and
    // Qt's exit routines must not find the application half gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace movra::platform::test
