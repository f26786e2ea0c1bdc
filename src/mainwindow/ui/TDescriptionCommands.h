#pragma once
// The Description menu's commands over the floating description window (TDescriptionPane):
// showing and hiding it, running the description editor, showing the user's modified
// description, and copying the description.

#include "mainwindow/ui/TMainServices.h"

namespace movra::mainwindow::ui {

class TMainDesktop;
class TMainForm;
class TMainMenus;

class TDescriptionCommands {
public:
    TDescriptionCommands(TMainForm& form, const TMainServices& services, TMainMenus& menus,
                         const TMainDesktop& desktop)
        : form_(form), services_(services), menus_(menus), desktop_(desktop) {}

    void ShowDescription();
    void EditDescription();
    void ShowModified();
    void CopyDescription();

private:
    TMainForm& form_;
    const TMainServices& services_;
    TMainMenus& menus_;
    const TMainDesktop& desktop_;
};

} // namespace movra::mainwindow::ui
