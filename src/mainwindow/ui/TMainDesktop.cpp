#include "mainwindow/ui/TMainDesktop.h"

#include "base/TProgram.h"
#include "mainwindow/ui/THelpWindow.h"
#include "platform/TMessages.h"
#include "platform/TProcess.h"
#include "platform/TRunAndWait.h"
#include "platform/ui/TBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <filesystem>

namespace movra::mainwindow::ui {

namespace {

// The folder chooser with an acceptance test: OK closes it only on a folder that passes.
class TFolderDialog : public QFileDialog {
public:
    explicit TFolderDialog(const TFolderRequest& request) : request_(request) {
        setWindowTitle(request.caption);
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::ShowDirsOnly, false);
        if (!request.mask.isEmpty())
            setNameFilter(request.mask);
        if (!request.startFolder.isEmpty())
            setDirectory(request.startFolder);
        if (!request.downloadLink.isEmpty()) {
            auto* link = new QLabel(QStringLiteral("<a href=\"%1\">Download</a>")
                                        .arg(request.downloadLink.toHtmlEscaped()),
                                    this);
            link->setOpenExternalLinks(false);
            connect(link, &QLabel::linkActivated, this,
                    [](const QString& address) { platform::ui::OpenInBrowser(address); });
            if (auto* grid = layout())
                grid->addWidget(link);
        }
    }
    void accept() override {
        const QStringList files = selectedFiles();
        if (files.isEmpty() || (request_.accept && !request_.accept(files.front())))
            return;
        QFileDialog::accept();
    }

private:
    TFolderRequest request_;
};

} // namespace

std::optional<QString> TMainDesktop::ChooseFolder(const TFolderRequest& request) const {
    if (seams_.chooseFolder)
        return seams_.chooseFolder(request);
    TFolderDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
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
        if (helpWindow_.isNull())
            helpWindow_ = new THelpWindow; // deleted with the main window
        shown = helpWindow_->ShowTopic(topic, folder);
    }
    if (!shown)
        platform::Messages().Information(HelpMissingText(folder));
}

TMainDesktop::~TMainDesktop() {
    delete helpWindow_.data();
}

bool TMainDesktop::StartProgram(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& folder) const {
    if (seams_.startProgram)
        return seams_.startProgram(program, arguments, folder);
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
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !QCoreApplication::closingDown();
    };
    platform::TRunAndWait run;
    const bool ran = run.Start(DescriptionEditorPath(), {}, "Movraposdes", pump);
    if (ran)
        run.Wait(pump);
    return ran;
}

bool ScreenIsLow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->geometry().height() <= 480;
}

TWaitCursor::TWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace movra::mainwindow::ui
