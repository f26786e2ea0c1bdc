/*
 * Opens libcurl at run time and fills a table of function pointers for the sender to call through.
 * Curl and CurlLoadError both go through Loaded, whose static runs Load on the first call. The
 * outcome, good or bad, is kept for the life of the process, so a failed load is not tried again.
 */
#include "mail/CurlLibrary.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

namespace movra::mail {

namespace {

// The soname of the libcurl the program was built against.
constexpr const char* kCurlLibrary = "libcurl.so.4";

struct TLoaded {
    TCurlApi api{};
    bool ok = false;
    std::string error;
};

// F is deduced from the table's field, whose type comes from curl's own declaration, so the cast
// yields the matching signature. A wrong name shows up only at run time.
template <typename F> bool Bind(void* handle, const char* name, F& out, std::string& error) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        error = std::string(kCurlLibrary) + " has no function " + name + ".";
        return false;
    }
    out = reinterpret_cast<F>(symbol);
    return true;
}

TLoaded Load() {
    TLoaded l;
    // Never closed: libcurl keeps global state for the whole process once initialized.
    void* h = ::dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        // dlerror clears its message when read, so it is called once and the pointer kept; it may
        // be null.
        const char* why = ::dlerror();
        l.error = std::string("The e-mail library ") + kCurlLibrary +
                  " could not be loaded: " + (why ? why : "unknown error") + ".";
        return l;
    }
    TCurlApi& a = l.api;
    std::string& e = l.error;
    // The chain stops at the first missing function, so the error names that one, and global_init
    // is called only when the whole table is filled.
    l.ok = Bind(h, "curl_global_init", a.global_init, e) &&
           Bind(h, "curl_easy_init", a.easy_init, e) &&
           Bind(h, "curl_easy_cleanup", a.easy_cleanup, e) &&
           Bind(h, "curl_easy_setopt", a.easy_setopt, e) &&
           Bind(h, "curl_easy_perform", a.easy_perform, e) &&
           Bind(h, "curl_easy_getinfo", a.easy_getinfo, e) &&
           Bind(h, "curl_easy_strerror", a.easy_strerror, e) &&
           Bind(h, "curl_slist_append", a.slist_append, e) &&
           Bind(h, "curl_slist_free_all", a.slist_free_all, e) &&
           Bind(h, "curl_mime_init", a.mime_init, e) && Bind(h, "curl_mime_free", a.mime_free, e) &&
           Bind(h, "curl_mime_addpart", a.mime_addpart, e) &&
           Bind(h, "curl_mime_data", a.mime_data, e) &&
           Bind(h, "curl_mime_filename", a.mime_filename, e) &&
           Bind(h, "curl_mime_type", a.mime_type, e) &&
           Bind(h, "curl_mime_encoder", a.mime_encoder, e);
    if (l.ok && a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.error = std::string("The e-mail library ") + kCurlLibrary + " could not be initialized.";
    }
    return l;
}

const TLoaded& Loaded() {
    static const TLoaded loaded = Load(); // thread-safe, once
    return loaded;
}

} // namespace

const TCurlApi* Curl() {
    const TLoaded& l = Loaded();
    // The pointer leads into the static result and stays valid; callers do not free it.
    return l.ok ? &l.api : nullptr;
}

const char* CurlLoadError() {
    return Loaded().error.c_str();
}

} // namespace movra::mail
