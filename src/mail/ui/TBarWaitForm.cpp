#include "mail/ui/TBarWaitForm.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace movra::mail::ui {

namespace {

class TBarWaitForm : public QDialog {
public:
    TBarWaitForm() {
        setWindowTitle(QStringLiteral("Please Wait..."));
        setObjectName(QStringLiteral("TBarWaitForm"));
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        message = new QLabel(this);
        message->setAlignment(Qt::AlignCenter);
        QFont bold = message->font();
        bold.setBold(true);
        message->setFont(bold);
        bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setValue(0);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        layout->addWidget(message);
        layout->addWidget(bar);
        layout->addWidget(cancel, 0, Qt::AlignCenter);
        connect(cancel, &QPushButton::clicked, this, [this] { cancelled = true; });
        setMinimumWidth(320);
    }
    QLabel* message;
    QProgressBar* bar;
    QPushButton* cancel;
    bool cancelled = false;
    QPointer<QWidget> disabled;
};

QPointer<TBarWaitForm>& Window() {
    static QPointer<TBarWaitForm> window;
    return window;
}

} // namespace

void ShowProgress(const QString& message, QWidget* formToDisable, bool showCancel) {
    auto& w = Window();
    if (!w)
        w = new TBarWaitForm();
    w->message->setText(message);
    if (formToDisable) {
        w->disabled = formToDisable;
        formToDisable->setEnabled(false);
    }
    w->cancel->setVisible(showCancel);
    w->show();
    w->repaint();
}

void SetProgress(int value, bool processMessages) {
    auto& w = Window();
    if (!w)
        return;
    if (w->bar->value() != value) {
        w->bar->setValue(value);
        w->repaint();
    }
    if (processMessages)
        QApplication::processEvents();
}

void HideProgress() {
    auto& w = Window();
    if (!w)
        return;
    if (w->disabled)
        w->disabled->setEnabled(true);
    w->hide();
    delete w.data();
    w = nullptr;
    QApplication::processEvents();
}

bool ProgressCancelled() {
    return Window() && Window()->cancelled;
}

QWidget* ProgressWindow() {
    return Window().data();
}

} // namespace movra::mail::ui
