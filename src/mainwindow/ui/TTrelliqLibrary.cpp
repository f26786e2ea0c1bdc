/*
 * Finds a folder holding the Trelliq data and builds the texts shown when there is none. Locate
 * tries its candidate folders in a fixed order and passes each one to TrelliqFolderOk, which
 * checks the files and the release date. Locate and Configure share the remembered folder and its
 * flag, so a folder the user picked can be reused by a later search. The file lists decide how
 * much a folder must contain to be accepted.
 */
#include "mainwindow/ui/TTrelliqLibrary.h"

#include "base/TProgram.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/SiblingFolders.h"
#include "platform/TRegistry.h"
#include "posformat/CounterFile.h"

#include <filesystem>
#include <system_error>
#include <tuple>

namespace movra::mainwindow::ui {

namespace fs = std::filesystem;

namespace {

// Ends the folder in exactly one slash: "/data//" gives "/data/", and "/" stays as it is. An empty
// string becomes "/", so callers must test for empty first.
std::string WithSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool IsFolder(const fs::path& p) {
    // The error_code overload makes a missing or unreadable path answer false instead of throwing.
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::optional<posformat::TCounterRecord> CounterIn(const fs::path& folder, const char* sub,
                                                   const char* name) {
    const auto dir = platform::FindFileNoCase(folder, sub);
    if (!dir || !IsFolder(*dir))
        return std::nullopt;
    return posformat::ReadCounterFile(*dir, name, false);
}

} // namespace

// The first entry must stay in place: TrelliqFolderOk starts at index 1, so a file put first would
// not be checked.
std::vector<std::string> TrelliqFullFileList() {
    return {"tolvane", "tq/zuoesdata.dat", "tq/zuoesareas.dat", "tq/zusocdes.idx",
            "tq/zusocdes.dat"};
}

std::vector<std::string> TrelliqLocationFileList() {
    return {"tolvane", "tq/zuoesdata.dat", "tq/zuoesareas.dat"};
}

bool TrelliqFolderOk(const std::string& folder, const std::vector<std::string>& files,
                     const TTrelliqDate& required) {
    // Any exception below, such as one from reading the counter file, rejects this candidate and
    // lets the search go on to the next.
    try {
        if (folder.empty())
            return false;
        const fs::path dir = WithSlash(folder);
        if (!IsFolder(dir))
            return false;
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (platform::FindFileNoCase(dir, files[i]))
                continue;
            // A file missing from its listed place may lie in "sub" under its bare name:
            // "tq/zusocdes.idx" is then looked for as "sub/zusocdes.idx".
            const std::string bare = fs::path(files[i]).filename().string();
            if (!platform::FindFileNoCase(dir, "sub/" + bare))
                return false;
        }
        // The counter file in "tq" wins; the one in "sub" is read only when the first gives no
        // record. With neither, the release date is unknown and the folder is refused.
        auto counter = CounterIn(dir, "tq", "Tolvanetq");
        if (!counter)
            counter = CounterIn(dir, "sub", "Movra");
        if (!counter)
            return false;
        const auto date = counter->ReleaseDate();
        // Tuples compare year first, then month, then day, so 2021-01-05 passes a required
        // 2020-12-31. An equal date passes too.
        return std::tie(date.year, date.month, date.day) >=
               std::tie(required.year, required.month, required.day);
    } catch (...) {
        return false;
    }
}

TTrelliqLibrary::TTrelliqLibrary() {
    platform::TSiblingSearch installed;
    installed.belowInstallRoots = {"Tolvane", "Tolvane/Trelliq", "tolvane", "tolvane/trelliq"};
    installed.belowSharedRoots = installed.belowInstallRoots;
    installFolders = platform::SiblingFolders(installed);
    // Mounted volumes and the user's own folder may hold a copy of the library's data.
    platform::TSiblingSearch copies;
    copies.belowVolumes = {"Tolvane",
                           "Tolvane/Trelliq",
                           "Program Files/Tolvane/Trelliq",
                           "Program Files (x86)/Tolvane/Trelliq",
                           "Program Files/Tolvane",
                           "Program Files (x86)/Tolvane",
                           ""};
    copies.belowHome = copies.belowVolumes;
    scanFolders = platform::SiblingFolders(copies);
}

std::optional<TTrelliqFind> TTrelliqLibrary::Locate(const std::vector<std::string>& files,
                                                    bool oesLoaded) {
    auto found = [this](const std::string& folder, bool trusted) {
        remembered_ = WithSlash(folder);
        rememberedTrusted_ = trusted;
        return TTrelliqFind{remembered_, trusted};
    };
    // The remembered folder is checked again, since its files may have gone or this call may need
    // a longer list. If it fails, the full search follows.
    if (oesLoaded && !remembered_.empty() && TrelliqFolderOk(remembered_, files))
        return found(remembered_, rememberedTrusted_);
    try {
        platform::TRegistry reg;
        if (reg.OpenKeyReadOnly(base::kSuiteKey)) {
            const std::string location = reg.ReadString("Location").value_or("");
            if (!location.empty() && TrelliqFolderOk(location, files))
                return found(location, true);
        }
    } catch (...) {
        // an unreadable settings store is no location
    }
    for (const auto& folder : installFolders)
        if (TrelliqFolderOk(folder, files))
            return found(folder, true);
    for (const auto& folder : scanFolders)
        if (TrelliqFolderOk(folder, files))
            return found(folder, false);
    // Last resort is the parent of the program's folder. The path is normalized before it is
    // remembered, so no inner ".." is kept.
    const std::string parent = base::ProgramFilePath("..");
    if (TrelliqFolderOk(parent, files))
        return found(fs::path(parent).lexically_normal().string(), true);
    return std::nullopt;
}

std::string TTrelliqLibrary::Configure(const std::string& folder) {
    fs::path p = fs::path(folder).lexically_normal();
    std::string text = p.string();
    // With a trailing slash, filename() would be empty and the "sub" test below would miss.
    // "/data/Trelliq/sub/" thus ends up as "/data/Trelliq/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    p = text;
    const std::string last = platform::AsciiLowerCopy(p.filename().string());
    if (last == "sub" && p.has_parent_path())
        p = p.parent_path();
    const std::string result = WithSlash(p.string());
    platform::TRegistry reg;
    if (reg.OpenKey(base::kSuiteKey, true))
        reg.WriteString("Location", result);
    // Remembered even when the settings key could not be opened, so the choice still holds for
    // this object.
    remembered_ = result;
    rememberedTrusted_ = true;
    return result;
}

std::string TrelliqDateText(const TTrelliqDate& date) {
    // Keeps the month within 1 to 12 for MonthName: 5 stays 5, 0 becomes 12 and 13 becomes 1. The
    // year is not adjusted.
    return std::string(base::MonthName(static_cast<unsigned>((date.month + 11) % 12 + 1))) + ", " +
           std::to_string(date.year);
}

std::string TrelliqNotFoundText(const std::string& purpose, const TTrelliqDate& date) {
    std::string text;
    // The purpose completes a sentence after "to", so it must be a verb phrase without a final
    // period.
    if (!purpose.empty())
        text = "Cannot find \"Tolvane's Trelliq Library\".\r\rYou must have \"Tolvane's Trelliq "
               "Library\" dated " +
               TrelliqDateText(date) +
               " or later in your DVD drive or installed to your hard disk to " + purpose;
    else
        text = "Cannot find \"Tolvane's Trelliq Library\" dated " + TrelliqDateText(date) +
               " or later.";
    return text + "\r\rWould you like to download or search manually for \"Tolvane's Trelliq "
                  "Library\" data?";
}

} // namespace movra::mainwindow::ui
