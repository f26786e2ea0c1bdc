#pragma once
// Runs another program of the system (the description editor) and waits for it while the
// caller keeps handling its own events.

#include "platform/TProcess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace movra::platform {

class TRunAndWait {
public:
    // The caller's event pump; returns false when the caller is shutting down.
    using TPump = std::function<bool()>;

    // Starts `program` detached and waits up to `ready` until it is ready for input, which is
    // when it holds the instance lock `instanceName` (empty: not waited for). False when the
    // program cannot be started (the reason in LastError()).
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& instanceName, const TPump& pump,
               std::chrono::milliseconds ready = std::chrono::seconds(10));

    // Waits until the started program ends or the caller is shutting down. True when it ended.
    bool Wait(const TPump& pump);

    const std::string& LastError() const { return lastError_; }

private:
    std::unique_ptr<platform::TProcess> process_;
    std::string lastError_;
};

} // namespace movra::platform
