// A halt raised while the main program's event loop runs ends the loop with the failing
// status and shows no box beyond the one the failing part showed itself.
#include "base/TAppHandler.h"
#include "base/ui/TMovraApplication.h"
#include "engine/TCalcSalary.h"
#include "platform/TMessages.h"

#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace movra;

namespace {

// An object whose event handler meets a missing release file.
class THaltingReceiver : public QObject {
protected:
    void customEvent(QEvent*) override {
        platform::Messages().Error("movrawin.geo cannot be found.  Program will abort.");
        throw engine::EEngineHalt("movrawin.geo cannot be found.");
    }
};

} // namespace

TEST(AppHalt, AHaltInAnEventHandlerEndsTheLoopWithTheFailingStatus) {
    int argc = 1;
    char name[] = "movrawin";
    char* argv[] = {name, nullptr};
    movra::base::ui::TMovraApplication app(argc, argv);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    // As the main program wires it.
    app.Handler().OnHalt = [] { QCoreApplication::exit(movra::base::kHaltExitStatus); };
    movra::base::InstallAppHandler(&app.Handler());

    THaltingReceiver receiver;
    bool ranAfterHalt = false;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QTimer::singleShot(200, [&] { ranAfterHalt = true; });
    QTimer::singleShot(10'000, [] { QCoreApplication::exit(99); }); // never hang

    const int status = app.exec();
    EXPECT_EQ(status, movra::base::kHaltExitStatus);
    EXPECT_TRUE(app.Handler().Halted());
    EXPECT_FALSE(ranAfterHalt);
    EXPECT_EQ(script.Texts(),
              std::vector<std::string>{"movrawin.geo cannot be found.  Program will abort."});
    movra::base::InstallAppHandler(nullptr);
}
