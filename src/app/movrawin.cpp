// The main program: one instance per user; a second start brings the running window to the
// front and ends.

#include "ActivityServices.h"
#include "HeapReuse.h"
#include "PosnarServices.h"
#include "ProfileServices.h"
#include "SupportServices.h"
#include "SurveyServices.h"
#include "TStartupTimes.h"
#include "ViewServices.h"
#include "base/TAppHandler.h"
#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "base/ui/TMovraApplication.h"
#include "engine/TCalcSettings.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TPosDes.h"
#include "platform/Folders.h"
#include "platform/TInstanceLock.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/TTestConfig.h"
#include "platform/ui/TLocalMessageListener.h"
#include "platform/ui/TQtMessages.h"
#include "platform/ui/TQtScreenCursor.h"
#include "posnar/Posnar.h"
#include "posnar/PosnarDialogs.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

using namespace movra;

namespace {

// The id of the library's current position (the first position when none is set), 0 when
// the release holds no positions.
std::uint16_t CurrentPositionId() {
    const poslib::TPosSharedData* block = posnar::GetPosDataPointer();
    if (block->count == 0)
        return 0;
    const std::uint16_t index =
        block->currentPos >= 1 && block->currentPos <= block->count ? block->currentPos : 1;
    return block->recs[index - 1].id;
}

// The splash screen goes when the main window is first activated.
class TFreeSplashOnActivate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
            posnar::FreeSplashScreen();
        return QObject::eventFilter(watched, event);
    }
};

// The start-up benchmark's end: once the window, its first view included, has painted, the
// step times are written and the program ends.
class TQuitAfterFirstPaint : public QObject {
public:
    TQuitAfterFirstPaint(QObject* parent, movra::app::TStartupTimes& times)
        : QObject(parent), times_(times) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && !done_) {
            done_ = true;
            // Queued: the paint of this update request is done when the timer fires.
            QTimer::singleShot(0, this, [this] {
                times_.Mark("first view painted");
                QCoreApplication::exit(times_.Write() ? 0 : 1);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    movra::app::TStartupTimes& times_;
    bool done_ = false;
};

// Runs `then` once the window has painted for the first time, or after `latestMs` should no
// paint come (a window that starts hidden or minimized).
class TOnceAfterFirstPaint : public QObject {
public:
    TOnceAfterFirstPaint(QWidget* window, int latestMs, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
        QTimer::singleShot(latestMs, this, [this] { Run(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Queued: the paint of this update request is done when the timer fires.
        if (event->type() == QEvent::UpdateRequest && !queued_) {
            queued_ = true;
            QTimer::singleShot(0, this, [this] { Run(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Run() {
        if (std::exchange(done_, true))
            return;
        then_();
    }

    std::function<void()> then_;
    bool queued_ = false;
    bool done_ = false;
};

// Tests of whole processes follow what the program did through this log.
void NoteEvent(const char* what) {
    if (const std::string& log = platform::TestConfig().eventLog; !log.empty()) {
        if (std::FILE* f = std::fopen(log.c_str(), "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

// Boxes are shown as usual and noted in the event log.
class TLoggedMessages : public platform::ui::TQtMessages {
public:
    platform::TModalResult Show(const platform::TMessageRequest& request) override {
        NoteEvent(("box: " + request.text).c_str());
        return TQtMessages::Show(request);
    }
};

// Frames from later starts and from the system's other programs.
void ListenForMessages(platform::ui::TLocalMessageListener& listener,
                       movra::mainwindow::ui::TMainForm& form) {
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
    movra::app::ReuseFreedHeapMemory();
    movra::app::TStartupTimes startupTimes;
    movra::base::ui::TMovraApplication app(argc, argv);
    // A part that finds one of the system's data files missing or damaged shows its box and
    // halts: the program leaves its event loop with a failing status, and the close-time
    // savers do not run (no file is saved over with half-done state).
    app.Handler().OnHalt = [] { QCoreApplication::exit(movra::base::kHaltExitStatus); };
    TLoggedMessages messages;
    platform::SetMessages(&messages);

    std::unique_ptr<platform::TInstanceLock> lock;
    try {
        lock = platform::ActivateRunningInstance(movra::base::kApplicationTitle);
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

    platform::ui::TQtScreenCursor cursor;
    platform::SetScreenCursor(&cursor);
    const posnar::THostSinkScope librarySink(messages, &cursor); // the library's boxes too

    movra::base::TSettingsLists settings;
    engine::TCalcSettings calcSettings;
    calcSettings.Install(settings);
    const movra::base::TCommandLine commandLine = movra::base::ParseCommandLine(args);
    // The run loads (or attaches to) the position data of the library with its splash screen
    // when the window starts.
    app::TProfileServices profile(settings, calcSettings, commandLine.profileFile, messages);
    if (startupTimes.On()) {
        startupTimes.Mark("application and instance lock");
        profile.stepDone = [&startupTimes](const char* step) { startupTimes.Mark(step); };
    }
    app::TPosnarServices library;
    app::TViewServices views(profile, settings, messages);
    // The survey area list is loaded once the run is open (a missing list fails the start).
    app::TSurveyServices survey(messages);
    views.surveyData = &survey.Data();
    // The activity recorder hears the views and the profile, and is flushed at every switch.
    app::TActivityServices activity;
    views.postActivity = [&activity](const std::string& key, const std::string& value, bool flush) {
        activity.PostFromView(key, value, flush);
    };
    profile.onRunOpened = [&views, &activity, &survey](session::TRunContext& run) {
        run.Profile().hooks.activity = [&activity](const auto& values) {
            activity.PostFromProfile(values);
        };
        views.RunOpened(run);
        survey.RunOpened(run);
    };
    profile.flushActivity = [&activity] { activity.Flush(); };
    app::TSupportServices support(messages);
    movra::mainwindow::ui::TMainForm form(settings, commandLine,
                                          {.startup = profile,
                                           .profile = profile,
                                           .areas = profile,
                                           .positionLibrary = library,
                                           .views = &views,
                                           .userAverages = &profile,
                                           .oesData = &survey,
                                           .runNotices = &profile,
                                           .supportDialogs = &support});
    profile.SetForm(&form);
    support.SetForm(&form);
    views.SetForm(&form);
    activity.SetForm(&form);
    // The library's hybrid editor tells this window (message 1027) in this process.
    static movra::mainwindow::ui::TMainForm* postTo = &form;
    posnar::SetMessagePoster([](int message) { postTo->PostMessage(message); });
    // One description window for the whole run; it belongs to the main window. Until the main
    // window has painted, the descriptions the views ask for are not read: the start shows the
    // current position's right after that paint (which is what the window would end up
    // showing), so that reading and laying out the description and placing its window do
    // not hold back the main window's first paint.
    auto* description = new movra::mainwindow::ui::TPosDes(form, library);
    auto startShowsDescription = std::make_shared<bool>(true);
    views.showDescription = [description, startShowsDescription](std::uint16_t id) {
        if (!*startShowsDescription)
            description->ShowDes(id, false);
    };
    views.description = description;
    // The views open the library's "Enter New Job" over its current position.
    views.choosePosition = [](const engine::TAllPosDataRec&, char firstLetter, bool execOnly,
                              std::uint8_t country,
                              bool levelsOnly) -> std::optional<std::uint16_t> {
        poslib::TPosDataRec rec = posnar::GetCurrentPos();
        const auto key = static_cast<char16_t>(static_cast<unsigned char>(firstLetter));
        if (posnar::GetNewPosition(rec, key, execOnly, levelsOnly, country) != platform::mrOk)
            return std::nullopt;
        return rec.id;
    };
    startupTimes.Mark("main window built");
    if (!form.Start()) {
        posnar::FreeSplashScreen();
        return 1;
    }
    ListenForMessages(listener, form);
    form.installEventFilter(new TFreeSplashOnActivate(&form));
    // The views show their position's description as they are built (once the start has
    // shown the first); the placeholder views leave that to the start here.
    new TOnceAfterFirstPaint(&form, 200, [startShowsDescription, description, &app, &form] {
        *startShowsDescription = false;
        // The main window keeps the focus and stays above, as when the description window was
        // shown before it.
        description->setAttribute(Qt::WA_ShowWithoutActivating, true);
        try {
            description->ShowDes(CurrentPositionId(), false);
        } catch (...) {
            if (movra::base::TAppHandler* handler = movra::base::InstalledAppHandler())
                handler->HandleCurrent();
        }
        description->setAttribute(Qt::WA_ShowWithoutActivating, false);
        form.raise();
        NoteEvent((QStringLiteral("description: ") + description->windowTitle() +
                   QStringLiteral(" | ") + description->TextArea().document()->firstBlock().text())
                      .toStdString()
                      .c_str());
        if (!app.Handler().Halted())
            NoteEvent("started");
    });
    if (startupTimes.On()) {
        startupTimes.Mark("first view built");
        form.installEventFilter(new TQuitAfterFirstPaint(&form, startupTimes));
    }
    form.show();
    // A halt before the event loop (which it could not leave) ends the program at once.
    int rc = movra::base::kHaltExitStatus;
    if (!app.Handler().Halted())
        rc = app.exec();
    posnar::FreeSplashScreen();
    posnar::SetMessagePoster(nullptr);
    platform::SetScreenCursor(nullptr);
    movra::base::InstallAppHandler(nullptr);
    return rc;
}
