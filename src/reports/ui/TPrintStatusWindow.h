#pragma once
// The "Printing Status" window shown while a report prints: the job title, the page being
// printed and a Cancel button.

#include <QDialog>

class QLabel;
class QPushButton;

namespace movra::reports::ui {

class TPrintStatusWindow : public QDialog {
    Q_OBJECT
public:
    explicit TPrintStatusWindow(const QString& title, QWidget* parent = nullptr);

    void SetPage(int page); // shows "Printing Page #" and the number
    QPushButton* CancelButton() const { return cancel_; }

signals:
    void Cancelled();

private:
    QLabel* page_;
    QPushButton* cancel_;
};

} // namespace movra::reports::ui
