#pragma once
// What the main window tells the run's hybrid jobs, the certified analysis and the activity
// recorder. Optional (TMainServices): without it nobody is told.

namespace movra::mainwindow::ui {

class TRunNotices {
public:
    virtual ~TRunNotices() = default;
    // The hybrid jobs changed on disk (another program's private message 1027).
    virtual void ReloadHybridJobs() = 0;
    // A view is about to be built: the certified analysis of the last one is cleared.
    virtual void ClearCertAnal() = 0;
    // A view has been built: what the activity recorder holds is written.
    virtual void FlushActivity() = 0;
};

} // namespace movra::mainwindow::ui
