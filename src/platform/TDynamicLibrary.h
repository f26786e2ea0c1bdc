#pragma once
// A shared library opened by its soname when first needed, for libraries that only a few
// commands use: a program that linked them would load and relocate them, and every library
// they need, at each start before its window shows. Once opened it stays open for the rest of
// the process.

#include <string>

namespace movra::platform {

class TDynamicLibrary {
public:
    // Opens `soname` (a name the loader finds, e.g. "libzip.so.4").
    explicit TDynamicLibrary(const char* soname);
    TDynamicLibrary(const TDynamicLibrary&) = delete;
    TDynamicLibrary& operator=(const TDynamicLibrary&) = delete;

    // True while the library is open and every function asked for was found.
    bool Ok() const { return error_.empty(); }
    // Why not: the message names the library and the loader's reason or the missing function.
    const std::string& Error() const { return error_; }

    // Sets `out` to the library's function `name`; a missing one leaves Ok() false.
    template <typename F> void Bind(const char* name, F& out) {
        out = reinterpret_cast<F>(Symbol(name));
    }

private:
    void* Symbol(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace movra::platform
