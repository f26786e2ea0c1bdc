#pragma once
// The user-defined averages (areas the user averages from other areas) as the Edit and Help
// menus reach them. Optional (TMainServices): without them the commands answer with the
// not-available notice and "Restore Deleted User-Defined Averages" stays disabled.

#include "platform/TMessages.h"

namespace movra::mainwindow::ui {

class TUserAverages {
public:
    virtual ~TUserAverages() = default;
    // The editor of the user-defined averages; mrOk when the user changed them.
    virtual platform::TModalResult EditUserAverage() = 0;
    // Brings back the averages the user deleted.
    virtual void RestoreUserAverages() = 0;
    virtual bool HasDeletedUserAverages() const = 0;
};

} // namespace movra::mainwindow::ui
