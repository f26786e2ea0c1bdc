/*
 * Shows HTML help pages in a top-level window with Back and Contents buttons above a text browser.
 * ShowTopic turns a topic number into a page file through base::HelpPage and loads it; from then
 * on the browser keeps the history that drives Back. Contents works relative to the page on show,
 * so it depends on a topic having been loaded first.
 */
#include "mainwindow/ui/THelpWindow.h"

#include "base/TProgram.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace movra::mainwindow::ui {

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quintrel Help"));
    // An open help window does not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* back = new QPushButton(QStringLiteral("&Back"));
    auto* contents = new QPushButton(QStringLiteral("&Contents"));
    back->setObjectName(QStringLiteral("HelpBack"));
    contents->setObjectName(QStringLiteral("HelpContents"));
    // Disabled at first because there is no history yet; backwardAvailable switches it from then
    // on.
    back->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(contents, &QPushButton::clicked, this, [this] {
        const QUrl index = browser_->source().resolved(QUrl(QStringLiteral("index.html")));
        browser_->setSource(index);
    });
    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(contents);
    bar->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);
    resize(640, 560);
}

bool THelpWindow::ShowTopic(int topic, const std::string& helpFolder) {
    const std::string page = base::HelpPage(helpFolder, topic);
    // Leaves before the window is touched, so a page already open stays as it was.
    if (page.empty())
        return false;
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
    show();
    // The window may already be open behind another, where show() alone would not bring it
    // forward.
    raise();
    activateWindow();
    return true;
}

std::string ProgramHelpFolder() {
    return base::ProgramFilePath("help/");
}

std::string HelpMissingText(const std::string& helpFolder) {
    return "The help pages cannot be found.  They belong in the folder " + helpFolder + ".";
}

} // namespace movra::mainwindow::ui
