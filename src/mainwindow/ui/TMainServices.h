#pragma once
// What the main window asks of the program's other subsystems, each through a small interface
// named by what it serves (one header each, in this folder).
//
// Three kinds, and the rule for each:
//  - Required services are references: the start-up steps, the organization profile's and the
//    area database's commands and the position library's. The program implements each once
//    over its run (src/app); a window cannot be made without them. Tests give fakes that fail
//    on any call they did not expect.
//  - Optional subsystems, those not built yet, are pointers: null means "not given", and the
//    window tests for it before every use. A command of a subsystem not given answers with the
//    not-available notice (NotAvailableYet) and changes nothing; a view the factory does not
//    give is a placeholder naming the view; the run's notices (TRunNotices) go to nobody. No
//    default object stands in for a subsystem that is not given.
//  - The desktop seams (TDesktopSeams) are std::function members: empty, the real desktop
//    answers, as each states; tests replace them.

#include "mainwindow/ui/TAreaCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TOesData.h"
#include "mainwindow/ui/TPositionLibraryCommands.h"
#include "mainwindow/ui/TProfileCommands.h"
#include "mainwindow/ui/TRunNotices.h"
#include "mainwindow/ui/TStartupSteps.h"
#include "mainwindow/ui/TSupportDialogs.h"
#include "mainwindow/ui/TUserAverages.h"
#include "mainwindow/ui/TViewFactory.h"

namespace movra::mainwindow::ui {

// Every object referred to must outlive the main window.
struct TMainServices {
    // Required.
    TStartupSteps& startup;
    TProfileCommands& profile;
    TAreaCommands& areas;
    TPositionLibraryCommands& positionLibrary;

    // Optional: null when not given.
    TViewFactory* views = nullptr;
    TUserAverages* userAverages = nullptr;
    TOesData* oesData = nullptr;
    TRunNotices* runNotices = nullptr;
    TSupportDialogs* supportDialogs = nullptr;

    // The desktop; empty seams take the real one.
    TDesktopSeams desktop{};
};

} // namespace movra::mainwindow::ui
