#include "platform/TRunAndWait.h"

#include "platform/TInstanceLock.h"

#include <thread>

namespace movra::platform {

bool TRunAndWait::Start(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& instanceName, const TPump& pump,
                        std::chrono::milliseconds ready) {
    lastError_.clear();
    auto process = std::make_unique<platform::TProcess>();
    try {
        process->Start(program, arguments);
    } catch (const std::exception& e) {
        lastError_ = e.what();
        return false;
    }
    if (!instanceName.empty()) {
        const auto end = std::chrono::steady_clock::now() + ready;
        while (std::chrono::steady_clock::now() < end && process->Running() &&
               !platform::InstanceRunning(instanceName)) {
            if (pump && !pump())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    process_ = std::move(process);
    return true;
}

bool TRunAndWait::Wait(const TPump& pump) {
    if (!process_)
        return true;
    const bool ended = process_->WaitForExit(pump ? pump : TPump([] { return true; }));
    if (ended)
        process_.reset();
    return ended;
}

} // namespace movra::platform
