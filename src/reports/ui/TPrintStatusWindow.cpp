/*
 * Builds a small dialog whose page line stays empty until SetPage is called, and whose button only
 * emits Cancelled; stopping the job is left to whoever connects to that signal.
 */
#include "reports/ui/TPrintStatusWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace movra::reports::ui {

TPrintStatusWindow::TPrintStatusWindow(const QString& title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Printing Status"));
    setObjectName(QStringLiteral("PrintStatusWindow"));
    auto* layout = new QVBoxLayout(this);
    // The labels and the button are children of the dialog, which deletes them.
    auto* titleLabel = new QLabel(title, this);
    page_ = new QLabel(this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(titleLabel);
    layout->addWidget(page_);
    layout->addWidget(cancel_, 0, Qt::AlignCenter);
    connect(cancel_, &QPushButton::clicked, this, &TPrintStatusWindow::Cancelled);
}

void TPrintStatusWindow::SetPage(int page) {
    page_->setText(QStringLiteral("Printing Page #") + QString::number(page));
}

} // namespace movra::reports::ui
