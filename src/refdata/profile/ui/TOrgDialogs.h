#pragma once
// The organization profile's dialogs, as the main window calls them:
//   EditOrgData       "Data That Affect Salaries" (name, area, industry, size, planning date)
//   EditPlanningDate  "Planning Date Salary Adjustments" (trend rates and planning date)
//   EditPayPeriod     "Pay Period"
//   OpenProfile / SaveProfileAs  the *.ZUL file dialogs (default extension "ZUL")
// Each returns true when the profile (or the pay period) was changed or a file was loaded or
// saved. Boxes go through platform::Messages().

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace movra::refdata::profile {
class TOrgData;
}

namespace movra::refdata::profile::ui {

// The area dialogs the profile dialog's "&Browse" and "&Averages" open: the chosen area's
// full name as the profile records it (Windows-1252), nullopt on Cancel. `averages` is given
// the area shown. Empty: the button is disabled (the area is typed by its full name).
struct TOrgAreaPickers {
    std::function<std::optional<std::string>(QWidget* parent)> browse;
    std::function<std::optional<std::string>(QWidget* parent, const std::string& shown)> averages;
};

// `positionLevel`: as for EditPlanningDate, for the dialog's "Adjustments".
bool EditOrgData(TOrgData& org, QWidget* parent = nullptr, int positionLevel = 0,
                 const TOrgAreaPickers& pickers = {});
// `positionLevel` is the current position's salary level (0 = slWage); the grid starts on
// that row (at most the fifth).
bool EditPlanningDate(TOrgData& org, QWidget* parent = nullptr, int positionLevel = 0);
bool EditPayPeriod(TOrgData& org, QWidget* parent = nullptr);
// Asks to save a modified profile first; false when nothing was loaded.
bool OpenProfile(TOrgData& org, QWidget* parent = nullptr);
bool SaveProfileAs(TOrgData& org, QWidget* parent = nullptr);

// A wait box for a slow load (the area database's wait-box option): a non-empty text shows a
// small window with it, painted before the call returns; an empty text closes it. `parent`
// gives the window to centre on, when there is one.
std::function<void(const std::string& text)> WaitBoxHook(std::function<QWidget*()> parent = {});

// Makes the profile's save and open requests (also those of the exit question) use the
// desktop's file dialogs over `parent`. OpenProfile and SaveProfileAs do this when the
// profile has no file dialogs yet.
void InstallProfileFileDialogs(TOrgData& org, QWidget* parent = nullptr);

} // namespace movra::refdata::profile::ui
