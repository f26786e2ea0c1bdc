/*
 * Finds the suite library's folder and uses it to start the suite's program or load its survey
 * data. FindTrelliqLibrary is the common way in: it tries the known places, then asks the user,
 * and a chosen folder is remembered in trelliq_ for later calls. Changing the location discards
 * loaded survey data, as that belongs to the earlier folder.
 */
#include "mainwindow/ui/TLibraryCommands.h"

#include "base/TProgram.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainForm.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"

namespace movra::mainwindow::ui {

using platform::Messages;

bool TLibraryCommands::OesDataLoaded() const {
    // The survey data service is optional; without it the data counts as not loaded.
    return services_.oesData && services_.oesData->Loaded();
}

bool TLibraryCommands::CheckAndLoadOESData() {
    if (OesDataLoaded())
        return true;
    const auto found = FindTrelliqLibrary({}, true);
    if (!found)
        return false;
    // Tested after the search, so the user may be asked for the library's folder before hearing
    // that the data service is absent.
    if (!services_.oesData) {
        NotAvailableYet(QStringLiteral("The occupational-survey data"));
        return false;
    }
    return services_.oesData->Load(found->folder);
}

std::optional<TTrelliqFind> TLibraryCommands::FindTrelliqLibrary(const std::string& purpose,
                                                                 bool prompt) {
    const auto files = TrelliqFullFileList();
    if (auto found = trelliq_.Locate(files, OesDataLoaded()))
        return found;
    // Without `prompt` the search ends silently; with it the user must first agree to look for the
    // folder and then choose one.
    if (!prompt)
        return std::nullopt;
    if (!Messages().Confirm(TrelliqNotFoundText(purpose)))
        return std::nullopt;
    if (!ChooseTrelliqFolder(files))
        return std::nullopt;
    // ChooseTrelliqFolder has just stored the choice through Configure, so the remembered folder
    // is the new one.
    return TTrelliqFind{trelliq_.Remembered(), true};
}

bool TLibraryCommands::ChooseTrelliqFolder(const std::vector<std::string>& files) {
    TFolderRequest request;
    request.caption = QStringLiteral("Enter folder containing \"Tolvane's Trelliq Library\"");
    request.startFolder = QString::fromStdString(trelliq_.Remembered());
    request.mask = QStringLiteral("*");
    // The suite's folder is told by its data, not by its program (which may be missing): the
    // program only names the product of the download line.
    if (!files.empty())
        request.downloadFor = files.front();
    // The list is captured by value, so the test keeps its own copy for as long as the request
    // lives.
    request.accept = [files](const QString& folder) {
        return TrelliqFolderOk(folder.toStdString(), files);
    };
    request.downloadLink = QString::fromStdString(base::DownloadAddress());
    const auto folder = desktop_.ChooseFolder(request);
    if (!folder)
        return false;
    trelliq_.Configure(folder->toStdString());
    return true;
}

void TLibraryCommands::LoadTrelliq() {
    // A running suite program cannot be told apart from here; the suite keeps its own
    // single instance.
    TWaitCursor wait;
    const auto found = FindTrelliqLibrary({}, true);
    // Stays false on a cancelled search, a find that may not start the program, a missing program
    // file or a failed start; all four end in the same error box.
    bool started = false;
    if (found && found->mayStartProgram) {
        const auto program = platform::FindFileNoCase(found->folder, "tolvane");
        if (program)
            started = desktop_.StartProgram(program->string(), {}, found->folder);
    }
    if (!started)
        Messages().Error("Unable to load Tolvane's Trelliq Library");
}

void TLibraryCommands::TrelliqLocation() {
    const auto found = trelliq_.Locate(TrelliqFullFileList(), OesDataLoaded());
    if (!found) {
        // Nothing to show yet, so this goes straight to the search with its prompt; the result is
        // not needed because a choice is stored on the way.
        FindTrelliqLibrary({}, true);
        return;
    }
    std::string shown = found->folder;
    // The closing slash is cut for display, /opt/trelliq/ becoming /opt/trelliq; the size test
    // keeps a bare "/" from turning empty.
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    if (!Messages().Confirm("Tolvane's Trelliq Library is located at " + shown +
                            "\r\rWould you like to change this location?"))
        return;
    if (!ChooseTrelliqFolder(TrelliqLocationFileList()))
        return;
    // Dropped before the tab is set again, so that the view does not go on with figures read from
    // the earlier folder.
    if (services_.oesData)
        services_.oesData->Discard();
    form_.SetTab0(true, 0, true);
}

} // namespace movra::mainwindow::ui
