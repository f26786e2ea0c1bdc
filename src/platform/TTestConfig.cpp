/*
 * Gathers the switches into one struct kept in a function-local static: the first TestConfig()
 * fills it, later calls return the same object, and ReloadTestConfig() assigns over it in place,
 * so references already handed out see the new values.
 */
#include "platform/TTestConfig.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace movra::platform {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string Folder(const char* name) {
    std::string folder = Variable(name);
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder;
}

// The whole text must be a number: "250" gives 250 ms, while "250ms" leaves ptr short of the end
// and "-5" is below 0, so both give nothing.
std::optional<std::chrono::milliseconds> Milliseconds(const char* name) {
    const std::string text = Variable(name);
    long long ms = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, ms);
    if (text.empty() || ec != std::errc() || ptr != end || ms < 0)
        return std::nullopt;
    return std::chrono::milliseconds(ms);
}

TTestConfig& Current() {
    static TTestConfig config = TTestConfig::FromEnvironment();
    return config;
}

} // namespace

TTestConfig TTestConfig::FromEnvironment() {
    TTestConfig config;
    config.programFolder = Folder("MOVRA_PROGRAM_DIR");
    config.userSettingsFolder = Folder("QUINTREL_SETTINGS_DIR");
    config.machineSettingsFolder = Folder("QUINTREL_MACHINE_SETTINGS_DIR");
    config.posBlockName = Variable("MOVRA_POS_BLOCK");
    config.splashMinimum = Milliseconds("MOVRA_SPLASH_MS");
    config.eventLog = Variable("MOVRA_EVENT_LOG");
    config.startupTimes = Variable("MOVRA_STARTUP_TIMES");
    const std::string seed = Variable("MOVRA_SCATTER_SEED");
    // Nine digits reach at most 999999999, which fits 32 bits, so stoul cannot throw and the cast
    // loses nothing; other text leaves the seed unset.
    if (!seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos &&
        seed.size() <= 9)
        config.scatterSeed = static_cast<std::uint32_t>(std::stoul(seed));
    return config;
}

const TTestConfig& TestConfig() {
    return Current();
}

void ReloadTestConfig() {
    Current() = TTestConfig::FromEnvironment();
}

} // namespace movra::platform
