#pragma once
// The print-setup dialog a view opens from File > Print: the current printer in the panel at
// the top ("Printer:  " and its name), the option boxes of the view's TPrintSetup, "Printer
// &Setup" (the system's printer dialog for the printer the report will go to), "&Personalize"
// (the "Personalize Report" dialog), OK (default) and Cancel (Escape). Closing it, by OK or
// Cancel alike, stores the boxes into the run's options (TPrintSetup::Store). The view prints
// only after OK. It opens centred horizontally on the screen, with one third of the height the
// dialog leaves free above it.

#include "views/base/TPrintSetup.h"

#include <QDialog>
#include <functional>
#include <map>

class QCheckBox;
class QLabel;
class QPrinter;

namespace movra::views::base::ui {

struct TPrinterSetupSeams {
    // "&Personalize": the "Personalize Report" dialog. Empty: the button is disabled.
    std::function<void(QWidget* parent)> personalize;
    // "Printer &Setup": the system's printer dialog on `printer`. Empty: QPrintDialog.
    std::function<void(QPrinter& printer, QWidget* parent)> printerSetup;
};

class TPrinterSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `setup` and `printer` must outlive the dialog.
    TPrinterSetupDialog(TPrintSetup& setup, QPrinter& printer, TPrinterSetupSeams seams = {},
                        QWidget* parent = nullptr);
    ~TPrinterSetupDialog() override;

    // The box of an option (null when the dialog has none).
    QCheckBox* Box(TPrintBox box) const;
    QLabel* PrinterLabel() const { return printer_; }
    // "Printer:  " + the current printer's name.
    void ShowCurrentPrinter();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TPrintSetup& setup_;
    QPrinter& printerDevice_;
    TPrinterSetupSeams seams_;
    QLabel* printer_ = nullptr;
    std::map<TPrintBox, QCheckBox*> boxes_;
};

// The text of the printer panel for a printer name (none: "(no printer)").
QString PrinterPanelText(const QString& printerName);

} // namespace movra::views::base::ui
