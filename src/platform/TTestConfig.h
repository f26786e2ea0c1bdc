#pragma once
// The switches through which tests and benchmarks steer the system: one struct, read from the
// environment by one function, once per process. Production code asks TestConfig() and never
// reads these variables itself. In a user's run every switch is unset, and the system behaves
// as documented beside the code that asks. The user's own environment (HOME, XDG_*, LANG,
// LC_*) is no test switch: it is read where it is used.
//
//  variable                       field                  what it does                  set by
//  MOVRA_PROGRAM_DIR              programFolder          the program folder (release TTempSettings,
//                                                        files) instead of the folder  folder tests
//                                                        of the running executable
//  QUINTREL_SETTINGS_DIR          userSettingsFolder     the current user's settings TTempSettings,
//                                                        store (registry.ini) lives    settings
//                                                        tests here instead of
//                                                        $XDG_CONFIG_HOME/Tolvane
//  QUINTREL_MACHINE_SETTINGS_DIR  machineSettingsFolder  the machine-wide store lives
//  TTempSettings,
//                                                        here instead of               settings
//                                                        tests /etc/xdg/Tolvane
//  MOVRA_POS_BLOCK                posBlockName           the name of the shared TPrivateBlock,
//                                                        position block instead of     process
//                                                        tests,
//                                                        "_MovraGMem", so that         benchmarks
//                                                        parallel runs never meet
//  MOVRA_SPLASH_MS                splashMinimum          how long the splash screen    process and
//                                                        stays at least, in ms         splash tests
//                                                        (0..5000; more is ignored)
//  MOVRA_EVENT_LOG                eventLog               movrawin appends what it did
//  single-instance
//                                                        (boxes, activation, start)    test
//                                                        to this file
//
// An empty value counts as unset; a MOVRA_SPLASH_MS that is no whole number of 0 or more is
// ignored. Folder fields end with '/'.

#include <chrono>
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

    // The one reader of the switches' environment variables.
    static TTestConfig FromEnvironment();
};

// The switches of this process, read from the environment at the first call.
const TTestConfig& TestConfig();

// Reads the environment again: for tests that set a switch within the process (TEnvScope
// does it for them). Not while another thread may be asking TestConfig().
void ReloadTestConfig();

} // namespace movra::platform
