/*
 * Builds one shell command from the program's path and the arguments, runs it and hands back what
 * it wrote. Standard output comes through the pipe, while standard error goes to a temporary file
 * that is read back and then deleted.
 */
#pragma once
// Running the built `movra` program as a process: its exit status, standard output and
// standard error.
#include <cstdio>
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

} // namespace movra::cli::test
