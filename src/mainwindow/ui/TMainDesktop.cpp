#include "mainwindow/ui/TMainDesktop.h"

#include "base/TProgram.h"
#include "platform/TMessages.h"
#include "platform/ui/TBrowser.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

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
    if (services_.chooseFolder)
        return services_.chooseFolder(request);
    TFolderDialog dialog(request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void TMainDesktop::OpenWebPage(const QString& address) const {
    const bool opened = services_.openBrowser ? services_.openBrowser(address)
                                              : platform::ui::OpenInBrowser(address);
    if (!opened)
        platform::Messages().Information(
            std::string("Cannot find a web browser on your computer.\n\nPlease visit ") + kWebSite +
            " with your web browser.");
}

void TMainDesktop::Help(int topic) const {
    if (services_.showHelp)
        services_.showHelp(topic);
    else
        base::ShowHelpTopic(topic);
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
