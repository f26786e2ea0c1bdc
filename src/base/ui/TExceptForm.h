#pragma once
// Detail box of the program-wide error handler: the message, OK, and a "Details" button that
// enlarges the box to show a read-only memo with the exception's description.

#include "base/TAppHandler.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace movra::base::ui {

class TExceptForm : public QDialog {
    Q_OBJECT
public:
    explicit TExceptForm(const TErrorReport& report, QWidget* parent = nullptr);

    QPlainTextEdit* Memo() const { return memo_; }
    QPushButton* DetailsButton() const { return details_; }

public slots:
    void ShowDetails();

private:
    QPlainTextEdit* memo_;
    QPushButton* details_;
};

// Shows the detail box modally (after a beep).
void ShowExceptForm(const TErrorReport& report);

} // namespace movra::base::ui
