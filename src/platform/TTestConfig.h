#pragma once
// The switches through which tests and benchmarks steer the system: one struct, read from the
// environment by one function, once per process. Production code asks TestConfig() and never
// reads these variables itself. In a user's run every switch is unset, and the system behaves
// as documented beside the code that asks. The user's own environment (HOME, XDG_*, LANG,
// LC_*) is no test switch: it is read where it is used.
//
// Each switch: its variable, the field that holds it, what it does, and who sets it.
//
//  - MOVRA_PROGRAM_DIR (programFolder): the program folder (the release files) instead of the
//    folder of the running executable. Set by TTempSettings and the folder tests.
//  - QUINTREL_SETTINGS_DIR (userSettingsFolder): the current user's settings store
//    (registry.ini) lives here instead of $XDG_CONFIG_HOME/Tolvane. Set by TTempSettings and
//    the settings tests.
//  - QUINTREL_MACHINE_SETTINGS_DIR (machineSettingsFolder): the machine-wide store lives here
//    instead of /etc/xdg/Tolvane. Set by TTempSettings and the settings tests.
//  - MOVRA_POS_BLOCK (posBlockName): the name of the shared position block instead of
//    "_MovraGMem", so that parallel runs never meet. Set by TPrivateBlock, the process tests
//    and the benchmarks.
//  - MOVRA_SPLASH_MS (splashMinimum): how long the splash screen stays at least, in ms
//    (0..5000; more is ignored). Set by the process and splash tests.
//  - MOVRA_EVENT_LOG (eventLog): movrawin appends what it did (boxes, activation, start) to
//    this file. Set by the single-instance test.
//  - MOVRA_STARTUP_TIMES (startupTimes): movrawin writes the time each start-up step took to
//    this file and ends as soon as its window, the first view included, has painted. Set by
//    the start-up benchmark and its test.
//  - MOVRA_SCATTER_SEED (scatterSeed): the seed of the scatter graph's statistically
//    distributed dots (a whole number of at most nine digits) instead of one from the clock,
//    so that a run draws the same dots. Set by the scatter graph's tests and benchmark.
//
// An empty value counts as unset; a MOVRA_SPLASH_MS that is no whole number of 0 or more is
// ignored. Folder fields end with '/'.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace movra::platform {

struct TTestConfig {
    std::string programFolder;
    std::string userSettingsFolder;
    std::string machineSettingsFolder;
    std::string posBlockName;
    std::optional<std::chrono::milliseconds> splashMinimum;
    std::string eventLog;
    std::string startupTimes;
    std::optional<std::uint32_t> scatterSeed;

    // The one reader of the switches' environment variables.
    static TTestConfig FromEnvironment();
};

// The switches of this process, read from the environment at the first call.
const TTestConfig& TestConfig();

// Reads the environment again: for tests that set a switch within the process (TEnvScope
// does it for them). Not while another thread may be asking TestConfig().
void ReloadTestConfig();

} // namespace movra::platform
