#pragma once
// The help window: the program's HTML help pages (help/ in the program folder, found through
// its topic map, base::HelpPage) in a window of their own. Links between pages stay in the
// window; addresses on the web open in the browser.

#include <QWidget>
#include <string>

class QTextBrowser;

namespace movra::mainwindow::ui {

class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);
    // Shows the page of `topic` from `helpFolder` (with a trailing '/'), or the contents page
    // when the topic has none; false when the folder holds no help.
    bool ShowTopic(int topic, const std::string& helpFolder);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_ = nullptr;
};

// The help folder beside the program.
std::string ProgramHelpFolder();
// The box when the help pages cannot be found.
std::string HelpMissingText(const std::string& helpFolder);

} // namespace movra::mainwindow::ui
