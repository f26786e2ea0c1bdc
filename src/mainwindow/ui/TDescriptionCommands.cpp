#include "mainwindow/ui/TDescriptionCommands.h"

#include "base/TProgram.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainCommands.h"
#include "mainwindow/ui/TMainDesktop.h"
#include "mainwindow/ui/TMainForm.h"
#include "mainwindow/ui/TMainMenus.h"
#include "platform/TMessages.h"
#include "platform/TRunAndWait.h"

#include <QAction>
#include <QCoreApplication>
#include <filesystem>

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
    if (ScreenIsLow()) {
        item->setChecked(false);
        if (TDescriptionPane* pane = form_.DescriptionPane())
            pane->ShowAndRaise();
    }
}

void TDescriptionCommands::EditDescription() {
    TDescriptionPane* pane = form_.DescriptionPane();
    const auto dot = form_.child() ? form_.child()->PositionDotCode() : std::nullopt;
    if (dot && *dot == -1)
        return Messages().Information("Hybrid position descriptions cannot be edited.");
    if (!dot || *dot == 0 || !pane || pane->Position() < 0)
        return Messages().Information("No position description to edit.");
    if (pane->ShowsFirstPage())
        return Messages().Information(
            "Please first select the \"Pelt Description\" tab next to the \"Survey "
            "Description\" tab before attempting to edit this description.\r\rThese tabs are at "
            "the top of the position description window.");
    const std::string editor = base::ProgramFilePath("MovraPosDes");
    if (!services_.runDescriptionEditor && !std::filesystem::exists(editor))
        return NotAvailableYet(QStringLiteral("The description editor"));
    const bool paneShown = pane->IsShown();
    form_.hide();
    if (paneShown)
        pane->HidePane();
    bool ran = false;
    if (services_.runDescriptionEditor) {
        ran = services_.runDescriptionEditor();
    } else {
        // The editor reads the current position from the shared position data; this window
        // keeps handling its own events while it waits.
        const platform::TRunAndWait::TPump pump = [] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return !QCoreApplication::closingDown();
        };
        platform::TRunAndWait run;
        ran = run.Start(editor, {}, "Movraposdes", pump);
        if (ran)
            run.Wait(pump);
    }
    form_.show();
    if (!ran)
        return;
    pane = form_.DescriptionPane();
    if (services_.desModified && services_.desModified(pane->Position())) {
        menus_.ShowModifiedItem()->setChecked(true);
        pane->SetShowsModified(true);
    }
    pane->Reload();
}

void TDescriptionCommands::ShowModified() {
    TDescriptionPane* pane = form_.DescriptionPane();
    const bool checked = menus_.ShowModifiedItem()->isChecked();
    const int position = pane ? pane->Position() : -1;
    if (checked && !(position >= 0 && services_.desModified && services_.desModified(position))) {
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
