#pragma once
// The floating position description window as the main window steers it. The window is given
// one by the program (TMainForm::SetDescriptionPane); until then the Description commands have
// no window to steer.

#include "mainwindow/ui/TDesLibrary.h"

namespace movra::mainwindow::ui {

class TDescriptionPane {
public:
    virtual ~TDescriptionPane() = default;
    virtual bool HoldsDescription() const = 0;
    // Index of the position shown, or -1 when none.
    virtual int Position() const = 0;
    // True while the first page ("Survey Description") is in front.
    virtual bool ShowsFirstPage() const = 0;
    virtual bool IsShown() const = 0;
    virtual void Reload() = 0;
    // Makes the text area visible, restores the window to normal size and brings it forward.
    virtual void ShowAndRaise() = 0;
    virtual void HidePane() = 0;
    // Shows the description of its position again, the user's modified one when `modified`.
    virtual void ShowDes(bool modified) = 0;
    virtual void SetShowsModified(bool modified) = 0;
    // Copies the whole text as rich text to the clipboard, leaving no selection behind.
    virtual void CopyAll() = 0;
    virtual void SetDesOptions(const TDesOptions& options) = 0;
};

} // namespace movra::mainwindow::ui
