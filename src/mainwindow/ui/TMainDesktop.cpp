/*
 * Gives the commands access to folders, the browser, help and other programs. Each of these calls
 * uses its seam when one is set and otherwise the platform's own means. Failures come back as
 * false or nullopt, except that OpenWebPage and Help tell the user themselves. The help window is
 * created on first need, reused for later topics and deleted with this object.
 */
#include "mainwindow/ui/TMainDesktop.h"

#include "base/TProgram.h"
#include "mainwindow/ui/THelpWindow.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/TRunAndWait.h"
#include "platform/ui/TBrowser.h"
#include "platform/ui/TChooseFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

namespace movra::mainwindow::ui {

std::optional<QString> TMainDesktop::ChooseFolder(const TFolderRequest& request) const {
    if (seams_.chooseFolder)
        return seams_.chooseFolder(request);
    platform::ui::TChooseFolderRequest chooser;
    chooser.caption = request.caption.toStdString();
    chooser.startFolder = request.startFolder.toStdString();
    chooser.downloadAddress = request.downloadLink.toStdString();
    // An empty mask is turned into "*", so that a request without one matches all names.
    chooser.mask = request.mask.isEmpty() ? std::string("*") : request.mask.toStdString();
    chooser.names = request.names;
    chooser.allFiles = request.allFiles;
    chooser.downloadFor = request.downloadFor;
    // Adapts the request's one-argument test to the chooser's three-argument one, ignoring the
    // file list and the message string. The test is copied into the lambda; without one the
    // chooser's own stays unset.
    if (request.accept)
        chooser.accept = [accept = request.accept](const std::string& folder,
                                                   const std::vector<std::string>&, std::string&) {
            return accept(QString::fromStdString(folder));
        };
    std::string folder;
    if (platform::ui::ChooseFolder(chooser, folder, platform::Messages(),
                                   QApplication::activeWindow()) != platform::mrOk)
        return std::nullopt;
    return QString::fromStdString(folder);
}

void TMainDesktop::OpenWebPage(const QString& address) const {
    const bool opened =
        seams_.openBrowser ? seams_.openBrowser(address) : platform::ui::OpenInBrowser(address);
    if (!opened)
        platform::Messages().Information(
            std::string("Cannot find a web browser on your computer.\n\nPlease visit ") + kWebSite +
            " with your web browser.");
}

void TMainDesktop::Help(int topic) const {
    const std::string folder = ProgramHelpFolder();
    bool shown = false;
    if (seams_.showHelp) {
        shown = seams_.showHelp(topic);
    } else {
        // The QPointer turns null by itself when the window is deleted elsewhere, so a new one is
        // made instead of using a dead pointer.
        if (helpWindow_.isNull())
            helpWindow_ = new THelpWindow; // deleted with the main window
        shown = helpWindow_->ShowTopic(topic, folder);
    }
    if (!shown)
        platform::Messages().Information(HelpMissingText(folder));
}

TMainDesktop::~TMainDesktop() {
    // The window was created without a parent, so nothing else in Qt would delete it. Deleting
    // null is harmless when help was not opened.
    delete helpWindow_.data();
}

bool TMainDesktop::StartProgram(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& folder) const {
    if (seams_.startProgram)
        return seams_.startProgram(program, arguments, folder);
    // A failed start arrives as an exception and is turned into the false that callers test.
    try {
        platform::TProcess process; // the program is left running when it goes
        process.Start(program, arguments, folder);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

std::string DescriptionEditorPath() {
    return base::ProgramFilePath("MovraPosDes");
}

} // namespace

bool TMainDesktop::HasDescriptionEditor() const {
    return seams_.runDescriptionEditor || std::filesystem::exists(DescriptionEditorPath());
}

bool TMainDesktop::RunDescriptionEditor() const {
    if (seams_.runDescriptionEditor)
        return seams_.runDescriptionEditor();
    // The editor reads the current position from the shared position data; this window keeps
    // handling its own events while it waits.
    const platform::TRunAndWait::TPump pump = [] {
        // Handles waiting events for up to 50 milliseconds a turn, so this window keeps
        // repainting; the result turns false once the application is closing down.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !QCoreApplication::closingDown();
    };
    platform::TRunAndWait run;
    const bool ran = run.Start(DescriptionEditorPath(), {}, "Movraposdes", pump);
    // Waits only for an editor that did start. The result tells of the start, not of how the
    // editor ended.
    if (ran)
        run.Wait(pump);
    return ran;
}

bool ScreenIsLow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The limit is inclusive: a height of 480 is low, 481 is not. Without a primary screen the
    // answer is false.
    return screen && screen->geometry().height() <= 480;
}

TWaitCursor::TWaitCursor() {
    // Qt stacks override cursors, so nested wait cursors each take back their own and the outer
    // one stays in force.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace movra::mainwindow::ui
