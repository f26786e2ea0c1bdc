#pragma once
// The position library's splash screen, which is also its About box: the product name, the
// edition, the data date, a note that the data are sample data, and the wait label (the
// notice line).
//
// As the About box (RunAboutBox) it is modal and closes on a key pressed and released while
// it is open (a key already down when it opened does not count) or on a left mouse click
// anywhere in the program. A right click on the notice line shows the information box
// "Version: <version>.  DLL: 2.07"; the next left click is then ignored instead of closing.

#include <QDialog>
#include <QSet>
#include <string>

class QLabel;

namespace movra::poslib::ui {

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    // Texts are Windows-1252 bytes; dataDate is a day number from 1899-12-30.
    TSplashForm(const std::string& editionText, double dataDate, QWidget* parent = nullptr);
    ~TSplashForm() override;

    void SetWaitLabel(const QString& text, int fontSize = 0);
    QString WaitLabelText() const;
    QLabel* NoticeLine() const { return waitLabel_; }

    // Shows the form modally as the About box and returns when it closes.
    void RunAboutBox(const std::string& version);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* waitLabel_ = nullptr;
    QLabel* versionLabel_ = nullptr;
    int designedFontSize_ = 0;
    bool aboutMode_ = false;
    bool ignoreNextLeftClick_ = false;
    QSet<int> keysPressedWhileOpen_;
    const QEvent* lastMousePress_ = nullptr;
    quint64 lastMouseTimestamp_ = 0;
    std::string version_;
};

inline constexpr const char* kSampleDataNote = "Sample data built from public reference tables";
inline constexpr const char* kDataUpdatedQuarterly = "(Data Updated Quarterly)";

} // namespace movra::poslib::ui
