#pragma once
// The start-up benchmark's clock: the time each start-up step took, from the start of main to
// the first paint of the window with its first view, written to the file the benchmark names
// (MOVRA_STARTUP_TIMES, platform/TTestConfig.h). Off in a user's run.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace movra::app {

class TStartupTimes {
public:
    // On when the benchmark names a file.
    TStartupTimes();
    bool On() const { return !file_.empty(); }
    // Notes that `step` is done: it took the time since the step before.
    void Mark(const char* step);
    // Writes "step<TAB>milliseconds" a line, the last line "total". False when the file could
    // not be written.
    bool Write() const;

private:
    using TClock = std::chrono::steady_clock;
    std::string file_;
    TClock::time_point start_ = TClock::now();
    TClock::time_point last_ = start_;
    std::vector<std::pair<std::string, double>> steps_;
};

} // namespace movra::app
