/*
 * Lays out the error box once, in the constructor, with the detail text already in a memo that
 * stays hidden. ShowExceptForm runs the box modally from the stack, so the call returns only when
 * the user has closed it, and ShowDetails changes the open box in place.
 */
#include "base/ui/TExceptForm.h"

#include "platform/ui/TScreen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace movra::base::ui {

TExceptForm::TExceptForm(const TErrorReport& report, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(report.caption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    auto* label = new QLabel(QString::fromStdString(report.message), this);
    label->setObjectName(QStringLiteral("message"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(label, 1);
    layout->addLayout(top);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    details_ = new QPushButton(QStringLiteral("Details"), this);
    buttons->addWidget(ok);
    buttons->addWidget(details_);
    layout->addLayout(buttons);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("details"));
    memo_->setReadOnly(true);
    QStringList lines;
    for (const auto& line : report.detailLines)
        lines << QString::fromStdString(line);
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
    // Hidden before the first show, the memo takes no room in the layout, so the box opens small.
    memo_->hide();
    layout->addWidget(memo_);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(details_, &QPushButton::clicked, this, &TExceptForm::ShowDetails);
    setMinimumWidth(platform::ui::ScaleToScreen(400));
}

// Works one way: the button is disabled once the memo shows. The height grows to at least the
// scaled 218, and a box already taller keeps its height.
void TExceptForm::ShowDetails() {
    memo_->show();
    details_->setEnabled(false);
    resize(width(), std::max(height(), platform::ui::ScaleToScreen(218)));
}

void ShowExceptForm(const TErrorReport& report) {
    QApplication::beep();
    // With no active window the parent is null and the box stands alone.
    TExceptForm form(report, QApplication::activeWindow());
    form.exec();
}

} // namespace movra::base::ui
