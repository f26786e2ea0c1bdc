#include "platform/ui/TPdfModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

namespace movra::platform::ui {

namespace {

constexpr const char* kModuleName = "libMovraPdf.so";
constexpr const char* kEntryName = "MovraPdfFunctions";

struct TLoaded {
    const TPdfFunctions* functions = nullptr;
    QString error;
};

TLoaded Load() {
    TLoaded l;
    // Beside the program first, as the position library is; then the loader's search path.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    void* h = nullptr;
    if (!ec)
        h = ::dlopen((exe.parent_path() / kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr)
        h = ::dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* why = ::dlerror();
        l.error = QStringLiteral("The PDF library %1 could not be loaded: %2.")
                      .arg(QString::fromLatin1(kModuleName),
                           QString::fromLocal8Bit(why ? why : "unknown error"));
        return l;
    }
    using TEntry = const TPdfFunctions* (*)();
    auto entry = reinterpret_cast<TEntry>(::dlsym(h, kEntryName));
    if (entry == nullptr) {
        l.error = QStringLiteral("The PDF library %1 has no function %2.")
                      .arg(QString::fromLatin1(kModuleName), QString::fromLatin1(kEntryName));
        return l;
    }
    l.functions = entry();
    return l;
}

const TLoaded& Loaded() {
    static const TLoaded loaded = Load();
    return loaded;
}

} // namespace

const TPdfFunctions* PdfModule() {
    return Loaded().functions;
}

QString PdfModuleError() {
    return Loaded().error;
}

} // namespace movra::platform::ui
