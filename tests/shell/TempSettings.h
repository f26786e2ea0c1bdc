/*
 * Gives a test its own scratch folder tree and points the settings, program, data and runtime
 * environment variables into it. The constructor creates the folders before it sets the variables,
 * and the destructor unsets the variables before it deletes the tree, so code that reads them must
 * run within the object's lifetime.
 */
#pragma once
// A private settings store and program folder for one test.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace movra::test {

class TTempSettings {
public:
    TTempSettings() {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/quintrel-test-XXXXXX";
        root_ = ::mkdtemp(pattern);
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
        std::filesystem::create_directories(root_ / "user");
        std::filesystem::create_directories(root_ / "machine");
        std::filesystem::create_directories(root_ / "program");
        std::filesystem::create_directories(root_ / "data");
        std::filesystem::create_directories(root_ / "run");
        std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
        ::setenv("QUINTREL_SETTINGS_DIR", (root_ / "user").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
        ::setenv("QUINTREL_MACHINE_SETTINGS_DIR", (root_ / "machine").c_str(), 1);
        ::setenv("MOVRA_PROGRAM_DIR", (root_ / "program").c_str(), 1);
    }
    ~TTempSettings() {
        ::unsetenv("QUINTREL_SETTINGS_DIR");
        ::unsetenv("QUINTREL_MACHINE_SETTINGS_DIR");
        ::unsetenv("MOVRA_PROGRAM_DIR");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_RUNTIME_DIR");
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path ProgramDir() const { return root_ / "program"; }

private:
    std::filesystem::path root_;
};

} // namespace movra::test
