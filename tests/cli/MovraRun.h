#pragma once
// Running the built `movra` program as a process: its exit status, standard output and
// standard error.
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace movra::cli::test {

struct TRun {
    // Stays -1 when popen fails or there is no normal exit; real exit codes are 0 to 255.
    int status = -1;
    std::string out, err;
};

// `s` in single quotes for the shell.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote closes the string, adds an escaped quote and reopens it.
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline TRun RunMovra(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    std::string cmd = Quote(MOVRA_CLI_PATH);
    for (const auto& a : args)
        cmd += " " + Quote(a);
    const fs::path errFile =
        fs::temp_directory_path() / fmt::format("movra-run-{}.err", ::getpid());
    cmd += " 2>" + Quote(errFile.string());
    TRun r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    // Waits for the command to end, so the error file is complete before it is read.
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    std::error_code ec;
    fs::remove(errFile, ec);
    return r;
}

// The same without a shell: each argument is passed as it is, so a list of arguments longer
// than one shell command may be (thousands of --id) runs too.
inline TRun RunMovraDirect(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    static int serial = 0;
    const fs::path base =
        fs::temp_directory_path() / fmt::format("movra-direct-{}-{}", ::getpid(), serial++);
    const std::string outFile = base.string() + ".out", errFile = base.string() + ".err";
    // Everything the child needs is made before the fork.
    std::vector<std::string> all{MOVRA_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    TRun r;
    const pid_t pid = ::fork();
    if (pid < 0)
        return r;
    if (pid == 0) {
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0)
        ;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    auto slurp = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::error_code ec;
        fs::remove(path, ec);
        return ss.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

} // namespace movra::cli::test
