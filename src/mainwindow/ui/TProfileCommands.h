#pragma once
// The organization profile's commands as the main window's File, Edit and Options menus carry
// them out. Required: the profile exists for the whole run; the program implements them once
// over its run (src/app).

#include "platform/TMessages.h"

#include <string>

namespace movra::mainwindow::ui {

class TProfileCommands {
public:
    virtual ~TProfileCommands() = default;
    // The open-file dialog and the file chosen loaded; true when a file was loaded.
    virtual bool LoadOrgData() = 0;
    // The save-as dialog and the profile saved to the file chosen.
    virtual void SaveOrgData() = 0;
    // The organization data dialog; mrOk when the user changed the profile.
    virtual platform::TModalResult EditOrgData() = 0;
    // Updates every organization file of the folder to this release; the number updated.
    virtual int UpdateOrgFolder(const std::string& folder) = 0;
    // The pay period dialog; mrOk when the user changed the pay period.
    virtual platform::TModalResult EditPayPeriod() = 0;
    // Mean salaries become median ones and back.
    virtual void FlipMeanMedian() = 0;
    // Figures are survey medians (the check mark of "&Mean or Median Salaries").
    virtual bool MedianShown() const = 0;
};

} // namespace movra::mainwindow::ui
