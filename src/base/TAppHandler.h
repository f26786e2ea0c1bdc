#pragma once
// The program-wide reporter of exceptions that reach the event loop.
//
//  - EAbort is ignored (it cancels an operation silently);
//  - EMyException, or any message beginning with "#>", is shown as its text alone (the marker
//    removed) in an error box;
//  - EHalt (a part of the program has shown why it cannot go on) shows nothing more and ends
//    the program through the OnHalt hook: the main program leaves its event loop with
//    kHaltExitStatus, and the close-time savers do not run, so no file is saved over with
//    half-done state;
//  - anything else opens the detail box: the message, and a memo with the exception's
//    description and the last system error. That includes the system's errors that are no
//    EMyException (the platform errors, the stream errors, ...: platform/MovraError.h).
// The Qt programs route QApplication::notify through HandlerProc; the detail box is a widget
// of theirs reached through the DetailBox hook (without one the text goes to the handler's
// message sink as an error box).

#include "platform/TMessages.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace movra::base {

struct TErrorReport {
    enum class TKind { Ignored, Plain, Detailed, Halt };
    TKind kind = TKind::Ignored;
    std::string caption;                  // detail box: "Error in " + application title
    std::string message;                  // the text to show
    std::vector<std::string> detailLines; // detail box memo
};

// What the handler does with `error`; `savedErrno` is the system's last error code taken
// before anything else ran.
TErrorReport ClassifyException(std::exception_ptr error, int savedErrno,
                               const std::string& applicationTitle, const std::string& moduleName);

// The status a program ends with after a halt.
inline constexpr int kHaltExitStatus = 1;

class TAppHandler {
public:
    // Boxes go to `messages` (not owned; it outlives the handler).
    TAppHandler(std::string applicationTitle, platform::TMessages& messages);

    void HandlerProc(std::exception_ptr error);
    // Reports the exception being handled (call from a catch block).
    void HandleCurrent() { HandlerProc(std::current_exception()); }

    std::function<void(const TErrorReport&)> DetailBox;
    // Ends the program after a halt (the Qt programs leave their event loop). Without it the
    // halt is only noted; Halted() tells a caller outside the event loop to stop.
    std::function<void()> OnHalt;
    bool Halted() const { return halted_; }

private:
    std::string title_;
    platform::TMessages& messages_;
    bool halted_ = false;
};

// The handler installed for the running program (null when none).
TAppHandler* InstalledAppHandler();
void InstallAppHandler(TAppHandler* handler);

} // namespace movra::base
