#pragma once
// Scratch folders, environment overrides and a private settings store for tests. Every test
// program has this folder on its include path.

#include "platform/TTestConfig.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace movra::test {

// A fresh private (0700) folder, removed with everything in it at the end of the scope.
class TTempDir {
public:
    explicit TTempDir(std::string_view prefix = "quintrel-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }

    void Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void Write(const std::string& name, std::string_view text) const {
        Write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

private:
    std::filesystem::path path_;
};

using TTempFolder = TTempDir;

// Sets (or with nullopt unsets) one environment variable for the scope. The process's test
// switches (platform/TTestConfig.h) are read again both times, so a switch set here holds for
// the scope.
class TEnvScope {
public:
    TEnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
        platform::ReloadTestConfig();
    }
    ~TEnvScope() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
        platform::ReloadTestConfig();
    }
    TEnvScope(const TEnvScope&) = delete;
    TEnvScope& operator=(const TEnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A private settings store (user and machine), program folder, data home and runtime folder
// for one test: the system's folders all point into one scratch folder.
class TTempSettings {
public:
    TTempSettings() {
        for (const char* sub : {"user", "machine", "program", "data", "run", "cache"})
            std::filesystem::create_directories(dir_.Path() / sub);
        std::filesystem::permissions(dir_.Path() / "run", std::filesystem::perms::owner_all);
    }
    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path ProgramDir() const { return dir_.Path() / "program"; }

private:
    TTempDir dir_{"quintrel-settings"};
    TEnvScope user_{"QUINTREL_SETTINGS_DIR", (dir_.Path() / "user").string()};
    TEnvScope machine_{"QUINTREL_MACHINE_SETTINGS_DIR", (dir_.Path() / "machine").string()};
    TEnvScope program_{"MOVRA_PROGRAM_DIR", (dir_.Path() / "program").string()};
    TEnvScope data_{"XDG_DATA_HOME", (dir_.Path() / "data").string()};
    TEnvScope runtime_{"XDG_RUNTIME_DIR", (dir_.Path() / "run").string()};
    TEnvScope cache_{"XDG_CACHE_HOME", (dir_.Path() / "cache").string()};
};

} // namespace movra::test
