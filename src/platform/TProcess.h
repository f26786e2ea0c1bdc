#pragma once
// Starting other programs: never through a shell, always with an argument list.

#include "platform/MovraError.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace movra::platform {

class EProcessError : public EMovraError {
public:
    using EMovraError::EMovraError;
};

// One started program. It runs detached in a process group of its own (a terminal's Ctrl+C or
// the end of this process does not reach it); this object only reaps it and may end it.
class TProcess {
public:
    TProcess() = default;
    ~TProcess(); // a running program is left running (and reaped when it ends)
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // Starts `program` (a path, or a name looked up in PATH) with `arguments` (not including the
    // program itself) in `folder` (empty: the current folder). Raises EProcessError naming the
    // program when it cannot be started. A TProcess starts one program only.
    void Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& folder = {});

    pid_t Pid() const { return pid_; }
    bool Running();                      // false once the program has ended
    std::optional<int> ExitCode() const; // exit status, or 128 + signal; nullopt while running

    // Waits until the program ends, calling `pump` every `interval` so that the caller keeps
    // handling its own events. `pump` returns false when the caller is shutting down; the wait
    // then stops. True when the program ended.
    bool WaitForExit(const std::function<bool()>& pump,
                     std::chrono::milliseconds interval = std::chrono::milliseconds(50));

    // Asks the program's group to end (SIGTERM), and kills it when it has not ended after `grace`.
    void Terminate(std::chrono::milliseconds grace = std::chrono::seconds(2));

private:
    void Reap(bool wait);

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

// Hands `target` to the desktop's opener (xdg-open, or `opener` in tests) with an argument
// list. Only an existing file (made absolute) or an http/https URL is accepted; anything else
// returns false without starting anything. True when the opener was started.
bool OpenWithDesktop(const std::string& target, const std::string& opener = "xdg-open");

} // namespace movra::platform
