/*
 * Carries out the Description menu over a pane that the main window may not have. The check marks
 * of the menu items hold the wanted state, and the commands bring the pane into line with it.
 * Editing hides the main window while a separate editor runs, then reloads the pane, switching it
 * to the modified text when the position library reports such a file.
 */
#include "mainwindow/ui/TDescriptionCommands.h"

#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "platform/TMessages.h"

#include <QAction>

namespace movra::mainwindow::ui {

using platform::Messages;

// The pane is asked for each time: a view's hook may have given the window one.

void TDescriptionCommands::ShowDescription() {
    QAction* item = menus_.ShowDescriptionItem();
    form_.setFocus();
    // The action's own toggle has flipped the check mark.
    if (item->isChecked()) {
        if (form_.Hooks().OnShowDescription)
            form_.Hooks().OnShowDescription();
        if (TDescriptionPane* pane = form_.DescriptionPane()) {
            pane->Reload();
            pane->ShowAndRaise();
        }
    } else if (TDescriptionPane* pane = form_.DescriptionPane()) {
        pane->HidePane();
    }
    form_.InvalidateChild();
    // On a low screen the pane is brought forward whichever branch ran, and the mark is left off,
    // so the next choice toggles it on and takes the reloading branch again.
    if (ScreenIsLow()) {
        item->setChecked(false);
        if (TDescriptionPane* pane = form_.DescriptionPane())
            pane->ShowAndRaise();
    }
}

void TDescriptionCommands::EditDescription() {
    TDescriptionPane* pane = form_.DescriptionPane();
    const auto dot = form_.child() ? form_.child()->PositionDotCode() : std::nullopt;
    // A code of -1 marks a hybrid position and gets its own message; no view, no code and 0 share
    // the general one below.
    if (dot && *dot == -1)
        return Messages().Information("Hybrid position descriptions cannot be edited.");
    if (!dot || *dot == 0 || !pane || pane->Position() < 0)
        return Messages().Information("No position description to edit.");
    if (pane->ShowsFirstPage())
        return Messages().Information(
            "Please first select the \"Pelt Description\" tab next to the \"Survey "
            "Description\" tab before attempting to edit this description.\r\rThese tabs are at "
            "the top of the position description window.");
    if (!desktop_.HasDescriptionEditor())
        return NotAvailableYet(QStringLiteral("The description editor"));
    const bool paneShown = pane->IsShown();
    form_.hide();
    if (paneShown)
        pane->HidePane();
    const bool ran = desktop_.RunDescriptionEditor();
    // The window comes back before the result is looked at, so an editor that could not be started
    // does not leave it hidden.
    form_.show();
    if (!ran)
        return;
    // Asked for again because the window's events may have been handled while the editor ran.
    pane = form_.DescriptionPane();
    if (services_.positionLibrary.DesModified(pane->Position())) {
        menus_.ShowModifiedItem()->setChecked(true);
        pane->SetShowsModified(true);
    }
    pane->Reload();
}

void TDescriptionCommands::ShowModified() {
    TDescriptionPane* pane = form_.DescriptionPane();
    const bool checked = menus_.ShowModifiedItem()->isChecked();
    const int position = pane ? pane->Position() : -1;
    // A position of -1 stands for no pane or nothing shown. It is ruled out first because the
    // library takes an unsigned 16-bit id: -1 would arrive there as 65535.
    if (checked && !(position >= 0 && services_.positionLibrary.DesModified(position))) {
        Messages().Information("Cannot find a modified description for this position.");
        form_.InvalidateChild();
        return;
    }
    if (pane)
        pane->ShowDes(checked);
    form_.InvalidateChild();
}

void TDescriptionCommands::CopyDescription() {
    if (!form_.DescriptionPane())
        return NotAvailableYet(QStringLiteral("The position description window"));
    form_.DescriptionPane()->CopyAll();
    Messages().Information(kPasteNotice);
}

} // namespace movra::mainwindow::ui
