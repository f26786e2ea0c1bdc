/*
 * Starts a child in its own process group, follows it with waitpid and can end the whole group.
 * Reap is where a child's end is recorded in exitCode_; Running calls it without blocking, and
 * WaitForExit and Terminate poll through Running. ExitCode only reads the stored value, so it
 * stays empty until one of those has noticed the end. An object starts at most one child, and
 * destroying it leaves that child running.
 */
#include "platform/TProcess.h"

#include "platform/AsciiText.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace movra::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Owns the spawn attributes and file actions, so they are released also when Start throws.
class TSpawnSetup {
public:
    TSpawnSetup() {
        ::posix_spawnattr_init(&attr);
        ::posix_spawn_file_actions_init(&actions);
    }
    ~TSpawnSetup() {
        ::posix_spawnattr_destroy(&attr);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
};

} // namespace

TProcess::~TProcess() {
    // Nothing was started, or the child is already collected; its pid may then belong to another
    // process.
    if (pid_ <= 0 || exitCode_)
        return;
    Reap(false);
    if (!exitCode_) {
        // Still running: a detached waiter collects it when it ends, so it leaves no zombie.
        std::thread([pid = pid_] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
}

void TProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder) {
    if (pid_ > 0)
        throw EProcessError("This process object has already started " + program + ".");
    if (program.empty())
        throw EProcessError("No program to start.");
    TSpawnSetup setup;
    // A blocked mask and ignored signals survive exec, so the child gets an empty mask and default
    // handling. Process group 0 means a new group numbered like the child's pid, which Terminate
    // relies on.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&setup.attr, &none);
    ::posix_spawnattr_setsigdefault(&setup.attr, &all);
    ::posix_spawnattr_setpgroup(&setup.attr, 0);
    ::posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                POSIX_SPAWN_SETSIGDEF);
    ::posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!folder.empty())
        ::posix_spawn_file_actions_addchdir_np(&setup.actions, folder.c_str());

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);

    pid_t pid = -1;
    // A name without a slash is looked up in PATH; one with a slash is used as a path.
    const bool searchPath = program.find('/') == std::string::npos;
    const int rc = searchPath ? ::posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attr,
                                               argv.data(), environ)
                              : ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr,
                                              argv.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0)
        throw EProcessError("Cannot start " + program + ": " + std::strerror(rc));
    pid_ = pid;
    exitCode_.reset();
}

// Does nothing once a code is stored, so a pid that has been collected is never waited for again.
void TProcess::Reap(bool wait) {
    if (pid_ <= 0 || exitCode_)
        return;
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(pid_, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    // An exit with 3 gives 3; death by signal 9 gives 128 + 9 = 137, as shells report it.
    if (r == pid_)
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    else if (r < 0)
        exitCode_ = -1; // not our child any more (reaped elsewhere)
}

bool TProcess::Running() {
    Reap(false);
    return pid_ > 0 && !exitCode_;
}

std::optional<int> TProcess::ExitCode() const {
    return exitCode_;
}

// Calls `pump` once per round, and an empty one just waits. When it returns false the wait stops,
// and the result tells whether the child has ended by then. A process never started gives false.
bool TProcess::WaitForExit(const std::function<bool()>& pump, std::chrono::milliseconds interval) {
    while (Running()) {
        if (pump && !pump())
            return !Running();
        std::this_thread::sleep_for(interval);
    }
    return pid_ > 0;
}

// The negative pid signals the whole group, including the child's own children that stayed in it.
// Only the direct child is watched: if it ends within `grace`, no SIGKILL follows.
void TProcess::Terminate(std::chrono::milliseconds grace) {
    if (!Running())
        return;
    ::kill(-pid_, SIGTERM);
    const auto deadline = Clock::now() + grace;
    while (Running() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (Running()) {
        ::kill(-pid_, SIGKILL);
        Reap(true);
    }
}

bool OpenWithDesktop(const std::string& target, const std::string& opener) {
    std::string argument;
    const auto startsNoCase = [&](std::string_view prefix) {
        // Needs at least one character after the prefix, and `prefix` itself must be lower case,
        // since only the target is lowered.
        if (target.size() <= prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (AsciiLower(target[i]) != prefix[i])
                return false;
        return true;
    };
    if (startsNoCase("http://") || startsNoCase("https://")) {
        // No blanks or controls: the opener gets exactly one URL.
        for (char c : target)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F)
                return false;
        argument = target;
    } else {
        std::error_code ec;
        const auto path = std::filesystem::absolute(target, ec);
        if (ec || target.empty() || !std::filesystem::is_regular_file(path, ec))
            return false;
        argument = path.string(); // absolute, so never taken for an option
    }
    try {
        // The object ends with this block while the opener may still run; its destructor arranges
        // the collecting. True means the opener was started, not that it showed the target.
        TProcess process;
        process.Start(opener, {argument});
        return true;
    } catch (const EProcessError&) {
        return false;
    }
}

} // namespace movra::platform
