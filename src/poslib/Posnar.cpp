// Library load and unload: the library reports exceptions of its own dialogs through the same
// handler as the programs, installed while the library is loaded.

#include "shell/TAppHandler.h"
#include "shell/TProgram.h"

#include <memory>

namespace movra::poslib {

namespace {

std::unique_ptr<shell::TAppHandler> gLibraryHandler;
shell::TAppHandler* gPreviousHandler = nullptr;

__attribute__((constructor)) void LibraryLoaded() {
    gLibraryHandler = std::make_unique<shell::TAppHandler>(shell::kApplicationTitle);
    gPreviousHandler = shell::InstalledAppHandler();
    if (!gPreviousHandler)
        shell::InstallAppHandler(gLibraryHandler.get());
}

__attribute__((destructor)) void LibraryUnloaded() {
    if (shell::InstalledAppHandler() == gLibraryHandler.get())
        shell::InstallAppHandler(gPreviousHandler);
    gLibraryHandler.reset();
}

} // namespace

} // namespace movra::poslib
