#pragma once
// What the main window's commands ask of the position library: the description options its
// Description menu shows, whether a position has a modified description, the About box and
// the "Enter New Job" finder.
// Required: the program implements them once over the position library (src/app).

#include "mainwindow/ui/TDesLibrary.h"

#include <cstdint>
#include <optional>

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
    // "Enter New Job" for the library's current position, listing the organization's
    // country: the id of the chosen position, which has become the current position; nullopt
    // when the user cancelled.
    virtual std::optional<std::uint16_t> ChooseNewPosition() = 0;
};

} // namespace movra::mainwindow::ui
