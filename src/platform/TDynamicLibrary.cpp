/*
 * Resolves a library's functions at run time and keeps the first failure as text. The handle is
 * never closed here, so bound pointers outlive the object.
 */
#include "platform/TDynamicLibrary.h"

#include <dlfcn.h>

namespace movra::platform {

TDynamicLibrary::TDynamicLibrary(const char* soname) : soname_(soname) {
    // RTLD_NOW makes unresolved references fail here, not at a later call.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = ::dlerror();
        error_ = "The library " + soname_ +
                 " could not be loaded: " + (why ? why : "unknown error") + ".";
    }
}

void* TDynamicLibrary::Symbol(const char* name) {
    if (handle_ == nullptr)
        return nullptr;
    void* symbol = ::dlsym(handle_, name);
    if (symbol == nullptr && error_.empty())
        error_ = "The library " + soname_ + " has no function " + name + ".";
    return symbol;
}

} // namespace movra::platform
