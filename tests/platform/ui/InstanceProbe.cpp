// A tiny program for the single-instance test: the first copy takes the instance lock, listens
// and notes every Activate it receives; a later copy activates it and ends with code 0.
// Usage: platform_instance_probe <instance name> <report file> [patience in ms]
#include "platform/TInstanceLock.h"
#include "platform/ui/TLocalMessageListener.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4)
        return 2;
    const std::string name = argv[1];
    const std::string report = argv[2];
    const auto note = [&](const char* line) {
        std::ofstream(report, std::ios::app) << line << "\n";
    };
    auto lock = movra::platform::ActivateRunningInstance(name);
    if (!lock) {
        note("activated the running instance");
        return 0;
    }
    QCoreApplication app(argc, argv);
    movra::platform::TServerLimits limits;
    if (argc == 4)
        limits.patience = std::chrono::milliseconds(std::atoi(argv[3]));
    movra::platform::ui::TLocalMessageListener listener(*lock, limits);
    QObject::connect(&listener, &movra::platform::ui::TLocalMessageListener::activateRequested,
                     [&] { note("activate requested"); });
    note("listening");
    QTimer::singleShot(60000, &app, [&] { app.exit(3); }); // never outlive a broken test
    return app.exec();
}
