// The main program: one instance per user; a second start brings the running window to the
// front and ends.

#include "platform/Folders.h"
#include "platform/TInstanceLock.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/ui/TLocalMessageListener.h"
#include "platform/ui/TQtMessages.h"
#include "poslib/format/CounterFile.h"
#include "shell/TProgram.h"
#include "shell/TSettingsLists.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/TMovraApplication.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace movra;

namespace {

// The release date of the data beside the program, from its counter file. Stands in for the
// position library's loading until the library loads the position files itself.
double LoadReleaseDate() {
    const auto counter = posformat::ReadCounterFile(platform::ProgramFolder(), "MOVRA", true);
    return posformat::DayNumber(counter->ReleaseDate());
}

// Tests of whole processes follow what the program did through this log.
void NoteEvent(const char* what) {
    if (const char* log = std::getenv("MOVRA_EVENT_LOG")) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

// Frames from later starts and from the system's other programs.
void ListenForMessages(platform::ui::TLocalMessageListener& listener, shell::ui::TMainForm& form) {
    QObject::connect(&listener, &platform::ui::TLocalMessageListener::activateRequested, &form,
                     [&form] {
                         form.ActivateFromOtherInstance();
                         NoteEvent("activate");
                     });
    QObject::connect(&listener, &platform::ui::TLocalMessageListener::messagePosted, &form,
                     [&form](int message) { form.PostedMessage(message); });
    QObject::connect(&listener, &platform::ui::TLocalMessageListener::copyData, &form,
                     [&form](const QByteArray& data) {
                         const auto* bytes =
                             reinterpret_cast<const std::uint8_t*>(data.constData());
                         if (const auto tab = platform::KvrTabIndex(
                                 {bytes, static_cast<std::size_t>(data.size())}))
                             form.SelectTabFromOtherProgram(*tab);
                     });
}

} // namespace

int main(int argc, char** argv) {
    shell::ui::TMovraApplication app(argc, argv);
    platform::ui::TQtMessages messages;
    platform::SetMessages(&messages);

    std::unique_ptr<platform::TInstanceLock> lock;
    try {
        lock = platform::ActivateRunningInstance(shell::kApplicationTitle);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!lock)
        return 0; // the running instance has been asked to come to the front
    platform::ui::TLocalMessageListener listener(*lock);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    shell::TSettingsLists settings;
    shell::ui::TStartupHooks hooks;
    hooks.loadPositionData = LoadReleaseDate;
    std::vector<std::unique_ptr<platform::TProcess>> started;
    hooks.startUpdater = [&started](const std::string& path) {
        auto process = std::make_unique<platform::TProcess>();
        process->Start(path, {});
        started.push_back(std::move(process));
    };

    shell::ui::TMainForm form(settings, hooks, shell::ParseCommandLine(args));
    if (!form.Start())
        return 1;
    ListenForMessages(listener, form);
    form.show();
    NoteEvent("started");
    const int rc = app.exec();
    shell::InstallAppHandler(nullptr);
    return rc;
}
