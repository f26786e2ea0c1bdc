#pragma once
// The steps of the main window's start-up that the run provides. Required: the program
// implements them once over its run (src/app); the window calls them in order from Start().

namespace movra::mainwindow::ui {

class TStartupSteps {
public:
    virtual ~TStartupSteps() = default;
    // Loads (or attaches to) the position data and makes the run; the data date as a day number
    // (days since 1899-12-30). Its errors end the start-up (the window reports them).
    virtual double LoadPositionData() = 0;
    // Initializes the organization profile (which fills the status bar) before the first view,
    // the one of tab `firstTab`, is built.
    virtual void InitializeProfile(int firstTab) = 0;
};

} // namespace movra::mainwindow::ui
