#pragma once
// The base of every analysis view shown in the main window's tab strip. The main window
// reaches the view only through these operations and through the four view hooks the view
// registers when it is created (TMainForm::Hooks()).

#include <QString>
#include <QWidget>
#include <optional>

namespace movra::mainwindow::ui {

class TChildForm : public QWidget {
    Q_OBJECT
public:
    explicit TChildForm(QWidget* parent = nullptr);

    // Help topic of the view ("&On Current Screen").
    int helpFileId = 6005;

    // Prints the screen. Views without their own say that they cannot.
    virtual void PrintScreen();
    // Puts the view's salary table on the clipboard, columns separated by `separator`. A view
    // without a table leaves the clipboard alone; the command then says it has nothing.
    virtual void CopyToClipboard(QChar /*separator*/) {}
    // Every key event of the main window passes here first; setting `key` to 0 consumes it.
    virtual void FormKeyUp(int& /*key*/, Qt::KeyboardModifiers /*shift*/) {}
    virtual void FormKeyDown(int& /*key*/, Qt::KeyboardModifiers /*shift*/) {}
    // The View menu's survey windows for the view's position. Views without them answer with
    // the not-available notice.
    virtual void CalcSurveyPopulation();
    virtual void ReliabilityStatistics();
    virtual void SalarySurveys();
    // E-mail of the screen, or its PDF export only. Views without their own say so: "E-Mail
    // not available here." for the e-mail, that the export is not available for the PDF.
    virtual void SendEMail(bool exportToPdfOnly);
    // Asked before every tab change; false keeps the view and its tab.
    virtual bool OkToExitChild() { return true; }
    // The main window is closing; the view may save what it holds. Closing goes on whatever
    // the view does.
    virtual void CloseQuery() {}
    // Recompute and redraw (after a change of user-defined averages). Views with figures
    // override it.
    virtual void UpdateScreen() {}
    // Message 1024 is handed to the view.
    virtual void ViewMessage(int /*message*/) {}
    // Occupational code of the view's position: -1 a hybrid job, 0 no description; nullopt
    // when the view has no position.
    virtual std::optional<int> PositionDotCode() const { return std::nullopt; }
};

// Holds a tab until its view exists: names the view it will be and answers the view commands
// with the not-available notice.
class TPlaceholderForm : public TChildForm {
    Q_OBJECT
public:
    TPlaceholderForm(const QString& viewCaption, QWidget* parent = nullptr);
    const QString& ViewCaption() const { return caption_; }

private:
    QString caption_;
};

// The information box of a command whose function has not been built yet.
void NotAvailableYet(const QString& what);

} // namespace movra::mainwindow::ui
