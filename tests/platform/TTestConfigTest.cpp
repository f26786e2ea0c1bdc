/*
 * Checks how environment variables become a TTestConfig, both read directly by FromEnvironment and
 * through the copy that TestConfig keeps until ReloadTestConfig is called. The fixture saves the
 * variables before each test, and restores them and reloads afterwards, so that no test value
 * stays in the environment or in the kept copy.
 */
#include "platform/TTestConfig.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>

namespace movra::platform {
namespace {

// The position in this list is also the index into saved_. A variable that a test sets but that is
// missing here would keep its test value for the tests that follow.
constexpr const char* kSwitches[] = {
    "MOVRA_PROGRAM_DIR",  "QUINTREL_SETTINGS_DIR", "QUINTREL_MACHINE_SETTINGS_DIR",
    "MOVRA_POS_BLOCK",    "MOVRA_SPLASH_MS",       "MOVRA_EVENT_LOG",
    "MOVRA_STARTUP_TIMES"};

// Sets the switches raw (without reloading), and puts them back at the end.
class TTestConfigTest : public ::testing::Test {
protected:
    TTestConfigTest() {
        // The text is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional records that the variable was not set at all, which differs from set but
        // empty.
        for (std::size_t i = 0; i < std::size(kSwitches); ++i)
            if (const char* value = std::getenv(kSwitches[i]))
                saved_[i] = value;
    }
    ~TTestConfigTest() override {
        for (std::size_t i = 0; i < std::size(kSwitches); ++i)
            if (saved_[i])
                ::setenv(kSwitches[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kSwitches[i]);
        // Must come after the loop: reloading earlier would keep the test's values in the shared
        // copy.
        ReloadTestConfig();
    }
    static void Set(const char* name, const char* value) { ::setenv(name, value, 1); }

private:
    std::optional<std::string> saved_[std::size(kSwitches)];
};

TEST_F(TTestConfigTest, EveryVariableReachesItsField) {
    Set("MOVRA_PROGRAM_DIR", "/opt/q");
    Set("QUINTREL_SETTINGS_DIR", "/tmp/user/");
    Set("QUINTREL_MACHINE_SETTINGS_DIR", "/tmp/machine");
    Set("MOVRA_POS_BLOCK", "_MovraGMemTest");
    Set("MOVRA_SPLASH_MS", "250");
    Set("MOVRA_EVENT_LOG", "/tmp/events.log");
    Set("MOVRA_STARTUP_TIMES", "/tmp/times.txt");
    const TTestConfig c = TTestConfig::FromEnvironment();
    // Folders get a closing slash when they lack one, so "/opt/q" becomes "/opt/q/" while
    // "/tmp/user/" stays as it is. The two file paths are taken unchanged.
    EXPECT_EQ(c.programFolder, "/opt/q/");
    EXPECT_EQ(c.userSettingsFolder, "/tmp/user/");
    EXPECT_EQ(c.machineSettingsFolder, "/tmp/machine/");
    EXPECT_EQ(c.posBlockName, "_MovraGMemTest");
    EXPECT_EQ(c.splashMinimum, std::chrono::milliseconds(250));
    EXPECT_EQ(c.eventLog, "/tmp/events.log");
    EXPECT_EQ(c.startupTimes, "/tmp/times.txt");

    for (const char* name : kSwitches)
        Set(name, "");
    const TTestConfig empty = TTestConfig::FromEnvironment();
    // An empty variable counts as not given. The slash must not be added here, or "" would turn
    // into "/", the root folder.
    EXPECT_EQ(empty.programFolder, "");
    EXPECT_EQ(empty.userSettingsFolder, "");
    EXPECT_EQ(empty.machineSettingsFolder, "");
    EXPECT_EQ(empty.posBlockName, "");
    EXPECT_EQ(empty.splashMinimum, std::nullopt);
    EXPECT_EQ(empty.eventLog, "");
    EXPECT_EQ(empty.startupTimes, "");
}

TEST_F(TTestConfigTest, SplashTimeIsAWholeNumberOfZeroOrMore) {
    // The whole text has to be the number: "12x" is not read as 12, and the leading blank in " 5"
    // is refused although many standard conversions would skip it. Zero is a valid time and
    // differs from nullopt.
    const struct {
        const char* text;
        std::optional<std::chrono::milliseconds> ms;
    } cases[] = {
        {"0", std::chrono::milliseconds(0)},
        {"5000", std::chrono::milliseconds(5000)},
        {"9000", std::chrono::milliseconds(9000)}, // the splash screen caps it, not the switch
        {"-1", std::nullopt},
        {"12x", std::nullopt},
        {"x", std::nullopt},
        {" 5", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Set("MOVRA_SPLASH_MS", c.text);
        EXPECT_EQ(TTestConfig::FromEnvironment().splashMinimum, c.ms);
    }
}

TEST_F(TTestConfigTest, ReadOnceUntilReloaded) {
    Set("MOVRA_POS_BLOCK", "first");
    ReloadTestConfig();
    EXPECT_EQ(TestConfig().posBlockName, "first");
    Set("MOVRA_POS_BLOCK", "second");
    // The environment already says "second", but the kept copy answers until the next reload.
    EXPECT_EQ(TestConfig().posBlockName, "first");
    ReloadTestConfig();
    EXPECT_EQ(TestConfig().posBlockName, "second");
}

} // namespace
} // namespace movra::platform
