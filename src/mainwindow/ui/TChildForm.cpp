/*
 * Gives views their fallback replies to the print, e-mail, export and survey commands, each an
 * information box. A view overrides those it supports; the placeholder overrides none of them and
 * shows a label naming the view to come.
 */
#include "mainwindow/ui/TChildForm.h"

#include "platform/TMessages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace movra::mainwindow::ui {

TChildForm::TChildForm(QWidget* parent) : QWidget(parent) {}

void TChildForm::PrintScreen() {
    NotAvailableYet(QStringLiteral("Printing this screen"));
}

void TChildForm::SendEMail(bool exportToPdfOnly) {
    if (exportToPdfOnly)
        NotAvailableYet(QStringLiteral("Export to PDF of this screen"));
    else
        platform::Messages().Information("E-Mail not available here.");
}

void TChildForm::CalcSurveyPopulation() {
    NotAvailableYet(QStringLiteral("Employee Populations"));
}

void TChildForm::ReliabilityStatistics() {
    NotAvailableYet(QStringLiteral("Reliability Statistics"));
}

void TChildForm::SalarySurveys() {
    NotAvailableYet(QStringLiteral("Available Surveys"));
}

// The text must work as the start of a sentence: "Printing this screen" becomes "Printing this
// screen is not available in this version."
void NotAvailableYet(const QString& what) {
    platform::Messages().Information(
        (what + QStringLiteral(" is not available in this version.")).toStdString());
}

TPlaceholderForm::TPlaceholderForm(const QString& viewCaption, QWidget* parent)
    : TChildForm(parent), caption_(viewCaption) {
    setObjectName(QStringLiteral("placeholderView"));
    // The label has this form as parent and is deleted with it.
    auto* label =
        new QLabel(QStringLiteral("The \"%1\" view will be shown here.").arg(viewCaption), this);
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

} // namespace movra::mainwindow::ui
