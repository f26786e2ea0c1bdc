#pragma once
// What the main window's commands ask of the position library: the description options its
// Description menu shows, whether a position has a modified description, and the About box.
// Required: the program implements them once over the position library (src/app).

#include "mainwindow/ui/TDesLibrary.h"

namespace movra::mainwindow::ui {

class TPositionLibraryCommands {
public:
    virtual ~TPositionLibraryCommands() = default;
    // The options the library keeps for the description.
    virtual TDesOptions DesOptions() const = 0;
    // Whether the position the description window shows (its id; -1 or 0: none) has a
    // modified description.
    virtual bool DesModified(int position) const = 0;
    // The library's About box with the program's version and edition.
    virtual void AboutBox() = 0;
};

} // namespace movra::mainwindow::ui
