#include "mainwindow/ui/TUpdateDialogForm.h"

#include "base/TProgram.h"
#include "platform/ui/TBrowser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace movra::mainwindow::ui {

TUpdateDialogForm::TUpdateDialogForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Error"));
    auto* layout = new QVBoxLayout(this);
    auto* first =
        new QLabel(QStringLiteral("Database date and program date do not match. Files cannot be "
                                  "combined from different quarterly updates."),
                   this);
    first->setWordWrap(true);
    auto* second = new QLabel(
        QStringLiteral("Please download and install the latest update from the Tolvane website."),
        this);
    second->setWordWrap(true);
    const QString page = QString::fromUtf8(base::kUpdatesPage);
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(page.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("updatesLink"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(link, &QLabel::linkActivated, this,
            [](const QString& url) { platform::ui::OpenInBrowser(url); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addWidget(link);
    layout->addWidget(buttons);
}

} // namespace movra::mainwindow::ui
