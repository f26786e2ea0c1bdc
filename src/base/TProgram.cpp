/*
 * Answers questions about the installation and the start: where files lie, which product runs,
 * whether the user folder can be written, whether an update check is due, and which updater or
 * help page to use. The functions keep no state between calls; settings are read afresh from the
 * registry and the file system each time. The argument-free overloads supply the running program's
 * name or today's date and pass it to the version that does the work. Updater and help lookups
 * return an empty string when they find nothing, and callers test for that.
 */
#include "base/TProgram.h"

#include "base/MyExceptions.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "platform/AsciiText.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/TProcess.h"
#include "platform/TRegistry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

namespace movra::base {

namespace fs = std::filesystem;

namespace {

// If the link cannot be read, the fallback name leads ProductCode() to "Zu".
std::string RunningProgramName() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("movrawin") : exe.filename().string();
}

// The regular-file test matters because folders usually carry execute permission as well.
bool IsExecutableFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

// Normalizing removes the parent step textually: "/opt/app/../" gives "/opt/tq/TolvaneUpdate". An
// empty location is refused at once, before the slash is added, as it would otherwise become the
// root folder.
std::string AcceptedUpdater(std::string location) {
    if (location.empty())
        return {};
    if (location.back() != '/')
        location += '/';
    const fs::path candidate = fs::path(location) / kUpdaterRelativePath;
    if (platform::FolderWritable(location) && IsExecutableFile(candidate))
        return candidate.lexically_normal().string();
    return {};
}

} // namespace

// `name` is appended with no separator added. The size test keeps the root "/" from being cut to
// nothing.
std::string ProgramFilePath(std::string_view name, bool withoutTrailingDelimiter) {
    std::string path = platform::ProgramFolder();
    path += name;
    if (withoutTrailingDelimiter && path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "movrawin.exe" becomes "MOVRAWIN.EXE", loses its last four characters and matches "Zu". An
// unlisted name comes back in lower case with its extension: "Other.exe" gives "other.exe".
std::string ProductCode(std::string_view programFileName) {
    struct TRow {
        const char* file;
        const char* code;
    };
    static constexpr std::array kCodes{
        TRow{"MOVRAWIN", "Zu"}, TRow{"MOVRAPOSDES", "Zu"},   TRow{"LOMBAWIN", "Lb"},
        TRow{"TRELLIQ", "Tq"},  TRow{"TOLVANEUPDATE", "Tu"},
    };
    std::string name = platform::AsciiUpperCopy(programFileName);
    if (name.size() > 4 && name.ends_with(".EXE"))
        name.resize(name.size() - 4);
    for (const auto& row : kCodes)
        if (name == row.file)
            return row.code;
    return platform::AsciiLowerCopy(programFileName);
}

std::string ProductCode() {
    return ProductCode(RunningProgramName());
}

// Day 43101 gives "01/01/2018". Zero padding keeps the text at a fixed width for four-digit years.
std::string DataDateText(double dayNumber) {
    const auto d = DayNumberToDate(dayNumber);
    return fmt::format("{:02}/{:02}/{:04}", static_cast<unsigned>(d.month()),
                       static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
}

// Keeps the digits in their order, so "01/01/2018" adds "01012018". The cast is needed because
// isdigit() is undefined for negative char values.
std::string DownloadAddress(std::string_view releaseDate) {
    std::string digits;
    for (char c : releaseDate)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    return std::string(kDownloadServer) + digits;
}

// Looks at the first argument only. ".ZUL" may stand anywhere in it, while the two keywords must
// match whole; case does not matter to either. The profile name keeps its original spelling
// because file names can be case-sensitive.
TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine cmd;
    if (args.empty())
        return cmd;
    const std::string first = platform::AsciiUpperCopy(args.front());
    if (first.find(".ZUL") != std::string::npos)
        cmd.profileFile = args.front();
    if (first == "STARTLW")
        cmd.startLw = true;
    else if (first == "EXECCOMP")
        cmd.execComp = true;
    return cmd;
}

// Readiness is tested before write access, so a drive that does not answer ends as a silent EAbort
// and not as the permission message.
platform::TResult<> CheckUserFolderWritable() {
    using TResult = platform::TResult<>;
    std::string folder;
    try {
        folder = platform::UserFolder();
    } catch (const std::exception&) {
        // Carries the caught exception on with its own type, which callers can still test.
        return TResult::Failure(std::current_exception());
    }
    if (!platform::DriveReady(folder))
        return TResult::Failure(EAbort());
    if (platform::FolderWritable(folder))
        return {};
    return TResult::Failure(
        EMyException(std::string("The ") + kApplicationTitle +
                     " does not have full control permission to the folder " + folder +
                     ".\rFull control permission is required to run this program.\r\r"
                     "Please contact your system administrator for assistance."));
}

bool ProgramFolderWritable(platform::TMessages& messages) {
    const platform::TResult<> writable = CheckUserFolderWritable();
    writable.IfFailed([&](const std::exception& e) {
        // EAbort shows no box but still makes the result false.
        if (dynamic_cast<const EAbort*>(&e) == nullptr)
            messages.Error(e.what());
    });
    return writable.Ok();
}

// A key that cannot be opened means due, and so does a missing date while updates are not
// disabled. Otherwise "true" in DisableUpdates wins over the date. An exception on the way means
// not due.
bool UpdateCheckDue(std::chrono::year_month_day today) {
    try {
        platform::TRegistry reg;
        if (!reg.OpenKey(kSuiteKey, true))
            return true;
        const std::string update = reg.ReadString("BrevmarkUpdate").value_or("");
        const std::string disable = reg.ReadString("DisableUpdates").value_or("false");
        if (update.empty() && disable == "false")
            return true;
        if (disable == "true")
            return false;
        const auto due = ParseShortDate(update, LocaleDateOrder());
        // Strictly later: with 10 March stored, 10 March is not due and 11 March is. A date that
        // cannot be parsed gives false.
        return due && std::chrono::sys_days{today} > std::chrono::sys_days{*due};
    } catch (...) {
        return false;
    }
}

bool UpdateCheckDue() {
    return UpdateCheckDue(Today());
}

// The machine-wide key is read only when the user's Location is empty. A Location that is set but
// refused leads straight to the parent of the program folder.
std::string UpdaterPath() {
    std::string location;
    {
        platform::TRegistry user;
        if (user.OpenKeyReadOnly(kSuiteKey))
            location = user.ReadString("Location").value_or("");
    }
    if (location.empty()) {
        platform::TRegistry machine(platform::TRootKey::LocalMachine);
        // The first key that opens is the one used, even if it holds no Location.
        const bool opened = machine.OpenKeyReadOnly("\\Software\\Wow6432Node\\Tolvane\\Trelliq") ||
                            machine.OpenKeyReadOnly("\\Software\\Tolvane\\Trelliq");
        if (opened)
            location = machine.ReadString("Location").value_or("");
    }
    if (std::string path = AcceptedUpdater(location); !path.empty())
        return path;
    return AcceptedUpdater(ProgramFilePath("../"));
}

// Callers test only for a result above 32, the old ShellExecute convention; 42 has no further
// meaning. A name of blanks alone counts as empty.
int OpenDocument(std::string_view file) {
    file = platform::TrimAsciiWhitespace(file);
    if (file.empty())
        return 0;
    return platform::OpenWithDesktop(std::string(file)) ? 42 : 2;
}

// The "=" in the key keeps topic 12 from matching a line "120=...". If the map cannot be opened,
// the loop ends at once and the index is tried.
std::string HelpPage(const std::string& helpFolder, int context) {
    std::ifstream map(helpFolder + "topics.map");
    std::string line;
    const std::string key = std::to_string(context) + "=";
    // A name the file system turns down (too long, say) is no page.
    const auto isPage = [](const std::string& path) {
        std::error_code ec;
        return fs::is_regular_file(path, ec);
    };
    while (std::getline(map, line)) {
        // getline() removes only the line feed; a carriage return left on the page name would keep
        // the file from being found.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with(key)) {
            const std::string page = line.substr(key.size());
            // Pages are plain names inside the help folder. A zero byte would end the name the
            // file system checks before the name handed on.
            if (!page.empty() &&
                page.find_first_of(std::string_view("/\0", 2)) == std::string::npos &&
                page.find("..") == std::string::npos && isPage(helpFolder + page))
                return helpFolder + page;
            // The first line for the topic decides: if its page is refused, later lines are not
            // searched and the index is used.
            break;
        }
    }
    return isPage(helpFolder + "index.html") ? helpFolder + "index.html" : std::string();
}

// False also when a page exists but the desktop's opener could not be started.
bool ShowHelpTopic(int context) {
    const std::string page = HelpPage(ProgramFilePath("help/"), context);
    return !page.empty() && platform::OpenWithDesktop(page);
}

bool ShowTrelliqHelpTopic(int context) {
    const std::string page = HelpPage(ProgramFilePath("tq/help/"), context);
    return !page.empty() && platform::OpenWithDesktop(page);
}

} // namespace movra::base
