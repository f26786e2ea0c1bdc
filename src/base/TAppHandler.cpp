#include "base/TAppHandler.h"

#include "base/MyExceptions.h"

#include <cerrno>
#include <cstring>
#include <cxxabi.h>
#include <fmt/format.h>
#include <memory>
#include <typeinfo>

namespace movra::base {

namespace {

std::string Demangled(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string WithoutControls(std::string text) {
    for (auto& c : text)
        if (static_cast<unsigned char>(c) < 32)
            c = ' ';
    return text;
}

TAppHandler* gInstalled = nullptr;

} // namespace

TErrorReport ClassifyException(std::exception_ptr error, int savedErrno,
                               const std::string& applicationTitle, const std::string& moduleName) {
    TErrorReport report;
    if (!error)
        return report;
    std::string message;
    std::string className = "unknown exception";
    bool expected = false;
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return report;
    } catch (const EHalt& e) {
        report.kind = TErrorReport::TKind::Halt;
        report.message = e.what();
        return report;
    } catch (const EMyException& e) {
        message = e.what();
        expected = true;
    } catch (const std::exception& e) {
        message = e.what();
        className = Demangled(typeid(e));
    } catch (...) {
        message = "Unknown error";
    }

    if (expected || message.starts_with("#>")) {
        report.kind = TErrorReport::TKind::Plain;
        report.message = message.starts_with("#>") ? message.substr(2) : message;
        return report;
    }
    report.kind = TErrorReport::TKind::Detailed;
    report.caption = "Error in " + applicationTitle;
    report.message = message;
    report.detailLines = {
        WithoutControls(
            fmt::format("Exception {} in module {}. {}", className, moduleName, message)),
        "",
        fmt::format("Error: {} - {}", savedErrno,
                    savedErrno ? std::strerror(savedErrno) : "Success"),
    };
    return report;
}

TAppHandler::TAppHandler(std::string applicationTitle, platform::TMessages& messages)
    : title_(std::move(applicationTitle)), messages_(messages) {}

void TAppHandler::HandlerProc(std::exception_ptr error) {
    const int savedErrno = errno;
    const TErrorReport report = ClassifyException(error, savedErrno, title_, "movrawin");
    switch (report.kind) {
    case TErrorReport::TKind::Ignored:
        return;
    case TErrorReport::TKind::Halt:
        halted_ = true;
        if (OnHalt)
            OnHalt();
        return;
    case TErrorReport::TKind::Plain:
        messages_.Error(report.message);
        return;
    case TErrorReport::TKind::Detailed:
        if (DetailBox) {
            DetailBox(report);
        } else {
            messages_.Beep();
            messages_.Show({.caption = report.caption,
                            .text = report.message,
                            .kind = platform::TMsgDlgType::mtError});
        }
        return;
    }
}

TAppHandler* InstalledAppHandler() {
    return gInstalled;
}
void InstallAppHandler(TAppHandler* handler) {
    gInstalled = handler;
}

} // namespace movra::base
