#pragma once
// The progress window shown while reports are rendered ("Please Wait..."): one at a time, from
// ShowProgress to HideProgress. The form that started the work is disabled meanwhile, and
// Cancel (when shown) sets a flag that long operations read to stop.

#include <QString>

class QWidget;

namespace movra::mail::ui {

// Creates the window when none is open (bar at 0, the cancel flag cleared), sets its centred
// bold message, disables `formToDisable` (when given), shows or hides Cancel, and paints it.
void ShowProgress(const QString& message, QWidget* formToDisable = nullptr,
                  bool showCancel = false);
// Moves the bar to `value` (0..100) when it differs, repaints, and handles pending events when
// asked.
void SetProgress(int value, bool processMessages = false);
// Enables the disabled form again, closes the window and handles pending events.
void HideProgress();
// Cancel was pressed since the window was opened.
bool ProgressCancelled();
// The open window, or null (tests).
QWidget* ProgressWindow();

// Shows the progress window for its lifetime, and hides it on every way out.
class TProgressScope {
public:
    TProgressScope(const QString& message, QWidget* formToDisable, bool showCancel = false) {
        ShowProgress(message, formToDisable, showCancel);
    }
    ~TProgressScope() { HideProgress(); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;
};

} // namespace movra::mail::ui
