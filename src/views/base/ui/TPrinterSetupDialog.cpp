/*
 * Shows the current printer and a check box for each entry of a print setup, with buttons leading
 * to the printer's own dialog and to the personal details. A click on a box goes straight into
 * setup_, not into a copy, so Cancel does not take it back. Both done and the destructor call
 * Store, whatever the result, so setup_ must outlive the dialog, as must the printer.
 */
#include "views/base/ui/TPrinterSetupDialog.h"

#include "views/base/ui/ViewQt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace movra::views::base::ui {

QString PrinterPanelText(const QString& printerName) {
    return QStringLiteral("Printer:  ") +
           (printerName.isEmpty() ? QStringLiteral("(no printer)") : printerName);
}

TPrinterSetupDialog::TPrinterSetupDialog(TPrintSetup& setup, QPrinter& printer,
                                         TPrinterSetupSeams seams, QWidget* parent)
    : QDialog(parent), setup_(setup), printerDevice_(printer), seams_(std::move(seams)) {
    setObjectName(QStringLiteral("printerSetupDialog"));
    setWindowTitle(Q(setup_.Caption()));
    auto* top = new QVBoxLayout(this);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelLayout = new QHBoxLayout(panel);
    printer_ = new QLabel(panel);
    printer_->setObjectName(QStringLiteral("currentPrinter"));
    panelLayout->addWidget(printer_);
    top->addWidget(panel);

    for (const auto& b : setup_.Boxes()) {
        auto* box = new QCheckBox(Q(PrintBoxCaption(b.box)), this);
        box->setChecked(b.checked);
        box->setEnabled(b.enabled);
        const TPrintBox id = b.box;
        // clicked reports the user's clicks, not changes made by setChecked in code. The lambda
        // copies id because b is gone once the loop ends.
        connect(box, &QCheckBox::clicked, this,
                [this, id](bool checked) { setup_.SetChecked(id, checked); });
        boxes_[id] = box;
        top->addWidget(box);
    }
    top->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    // The action role leaves the dialog open after a click, unlike OK and Cancel.
    QPushButton* printerSetup =
        buttons->addButton(QStringLiteral("Printer &Setup"), QDialogButtonBox::ActionRole);
    printerSetup->setObjectName(QStringLiteral("printerSetupButton"));
    QPushButton* personalize =
        buttons->addButton(QStringLiteral("&Personalize"), QDialogButtonBox::ActionRole);
    personalize->setObjectName(QStringLiteral("personalizeButton"));
    // Without a personalize callback the button is shown but disabled.
    personalize->setEnabled(static_cast<bool>(seams_.personalize));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(printerSetup, &QPushButton::clicked, this, [this] {
        if (seams_.printerSetup) {
            seams_.printerSetup(printerDevice_, this);
        } else {
            QPrintDialog dialog(&printerDevice_, this);
            dialog.exec();
        }
        // The name is read again even when the printer dialog was cancelled, which then shows the
        // same one.
        ShowCurrentPrinter();
    });
    connect(personalize, &QPushButton::clicked, this, [this] {
        if (seams_.personalize)
            seams_.personalize(this);
    });
    top->addWidget(buttons);
    setMinimumWidth(360);
    ShowCurrentPrinter();
}

// This covers a dialog destroyed without having passed through done.
TPrinterSetupDialog::~TPrinterSetupDialog() {
    setup_.Store();
}

QCheckBox* TPrinterSetupDialog::Box(TPrintBox box) const {
    const auto it = boxes_.find(box);
    return it == boxes_.end() ? nullptr : it->second;
}

void TPrinterSetupDialog::ShowCurrentPrinter() {
    printer_->setText(PrinterPanelText(printerDevice_.printerName()));
}

// OK, Cancel and Escape all come through here, so the setup is stored before the caller gets the
// result.
void TPrinterSetupDialog::done(int result) {
    setup_.Store();
    QDialog::done(result);
}

void TPrinterSetupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // The dialog is centred across and set a third of the way down the free height: 400 by 340
        // on an area of 1920 by 1040 at the origin goes to x 760, y 233. A dialog taller than the
        // area starts at its top edge. The move follows the base call, which may place the dialog
        // itself.
        const QRect s = screen->availableGeometry();
        const QSize size = frameGeometry().size();
        move(s.x() + (s.width() - size.width()) / 2,
             s.y() + std::max(0, s.height() - size.height()) / 3);
    }
}

} // namespace movra::views::base::ui
