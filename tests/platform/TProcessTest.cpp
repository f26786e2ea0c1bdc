/*
 * Starts real programs through TProcess and OpenWithDesktop and judges them by what they leave
 * behind: exit codes, process state and files in a scratch folder. WaitForExit takes a callback
 * that it calls while it waits, and the tests count those calls. Output written by a detached
 * program can arrive late, so ReadWhenThere and a polling loop wait for it with an upper bound.
 */
#include "platform/TProcess.h"

#include "PlatformTestSupport.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace movra::platform;
using movra::platform::test::TTempDir;

namespace {

// Polls for up to 5 seconds (500 times 10 ms), then gives the writer 20 ms more to fill a file
// that has only just been created. If the file never appears the stream doesn't open and the
// result is an empty string, so the caller's comparison fails and nothing hangs.
std::string ReadWhenThere(const std::filesystem::path& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(TProcess, ArgumentsReachTheProgramVerbatimAndItsExitCodeComesBack) {
    TTempDir dir;
    TProcess p;
    // Blanks, quotes and shell syntax in arguments stay plain text.
    p.Start("/bin/sh",
            {"-c", "printf '%s|' \"$@\" > out; exit 3", "sh", "a b", "$(echo no); rm -rf x", "'"},
            dir.Str());
    // The shell takes the word after the script as $0, so "$@" begins with "a b", and printf
    // repeats its format for each argument. That gives the three pieces ending in "|" expected
    // below.
    EXPECT_EQ(::getpgid(p.Pid()), p.Pid()); // a process group of its own
    int pumps = 0;
    EXPECT_TRUE(p.WaitForExit([&] { return ++pumps, true; }, std::chrono::milliseconds(5)));
    EXPECT_EQ(p.ExitCode(), 3);
    EXPECT_EQ(ReadWhenThere(dir.Path() / "out"), "a b|$(echo no); rm -rf x|'|");
}

TEST(TProcess, TheWaitKeepsPumpingAndStopsWhenTheCallerEnds) {
    TProcess p;
    p.Start("sleep", {"30"}); // found through PATH
    int pumps = 0;
    // The callback returns true for calls 1 to 4 and false on call 5 (5 < 5), which ends the wait
    // while the program still runs.
    EXPECT_FALSE(p.WaitForExit([&] { return ++pumps < 5; }, std::chrono::milliseconds(5)));
    EXPECT_EQ(pumps, 5);
    EXPECT_TRUE(p.Running());
    p.Terminate(std::chrono::milliseconds(2000));
    EXPECT_FALSE(p.Running());
    // A death by signal is reported the way a shell does it, as 128 plus the signal number: 128 +
    // 15 = 143.
    EXPECT_EQ(p.ExitCode(), 128 + SIGTERM);
}

TEST(TProcess, AProgramThatCannotStartIsNamed) {
    TProcess p;
    try {
        p.Start("/nonexistent/MovraPosDes", {});
        FAIL() << "no error";
    } catch (const EProcessError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/MovraPosDes"), std::string::npos);
    }
}

TEST(OpenWithDesktop, OnlyExistingFilesAndWebAddressesAreHandedOn) {
    TTempDir dir;
    const auto opener = dir.Path() / "opener";
    // The script writes under a .tmp name and renames afterwards, so a file without that ending is
    // complete. $$ is the process id, which gives each start its own file.
    std::ofstream(opener)
        << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.$$.tmp\" && mv \"$0.$$.tmp\" \"$0.$$\"\n";
    ::chmod(opener.c_str(), 0700);
    const auto document = dir.Path() / "report.pdf";
    std::ofstream(document) << "%PDF";

    struct Case {
        std::string target;
        bool accepted;
    };
    const Case cases[] = {
        {document.string(), true},
        {"https://example.com/a?b=c", true},
        {"HTTP://example.com", true},
        {"", false},
        {(dir.Path() / "missing.pdf").string(), false},
        {dir.Str(), false}, // a folder
        {"ftp://example.com/x", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://example.com/a b", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(OpenWithDesktop(c.target, opener.string()), c.accepted);
    }
    // The opener got each accepted target as one argument.
    std::vector<std::string> seen;
    for (int i = 0; i < 500; ++i) { // wait for the three openers to finish
        int done = 0;
        // The prefix includes the dot, so the script "opener" itself isn't counted, only files
        // such as "opener.4711".
        for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
            done += e.path().filename().string().rfind("opener.", 0) == 0 &&
                    e.path().extension() != ".tmp";
        if (done >= 3)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("opener.", 0) == 0 && e.path().extension() != ".tmp")
            seen.push_back(ReadWhenThere(e.path()));
    std::vector<std::string> expected{"HTTP://example.com", document.string(),
                                      "https://example.com/a?b=c"};
    // Neither the folder listing nor the finishing order of the openers is fixed, so both lists
    // are sorted before they are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}
