/*
 * Collects the time of each start-up step and writes them as tab-separated lines to the file named
 * in the test configuration.
 */
#include "TStartupTimes.h"

#include "platform/TTestConfig.h"

#include <cstdio>

namespace movra::app {

namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

TStartupTimes::TStartupTimes() : file_(platform::TestConfig().startupTimes) {}

void TStartupTimes::Mark(const char* step) {
    if (!On())
        return;
    const auto now = TClock::now();
    // Each step gets the time since the previous mark.
    steps_.emplace_back(step, Milliseconds(now - last_));
    last_ = now;
}

bool TStartupTimes::Write() const {
    std::FILE* f = std::fopen(file_.c_str(), "w");
    if (f == nullptr)
        return false;
    for (const auto& [step, ms] : steps_)
        std::fprintf(f, "%s\t%.3f\n", step.c_str(), ms);
    // The total ends at the last mark, not at this call.
    std::fprintf(f, "total\t%.3f\n", Milliseconds(last_ - start_));
    // Buffered output may fail only on closing, so this result counts too.
    return std::fclose(f) == 0;
}

} // namespace movra::app
