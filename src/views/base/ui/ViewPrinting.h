#pragma once
// What the views print after their print-setup dialog: a snapshot of the main window, the
// view's report pages, the position's descriptions and the methodology document (a PDF of the
// program folder), in this order, as the dialog's boxes say.

#include "platform/TMessages.h"
#include "views/base/TPrintSetup.h"
#include "views/base/ui/TPrinterSetupDialog.h"

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPrinter;
class QWidget;

namespace movra::views::base::ui {

// The methodology document beside the program.
inline constexpr const char* kMethodologyPdf = "ZuMethodUS.pdf";

// What a view's printing asks of the main window; each states its default.
struct TViewPrintSeams {
    // Whether the position's description was modified and whether the description window
    // shows the modified one. Empty: neither.
    std::function<TDescriptionState()> descriptionState;
    // Prints the standard and/or the modified description on `printer`. Empty: descriptions
    // are not printed.
    std::function<void(bool original, bool modified, QPrinter& printer)> printDescriptions;
    // The dialog's "&Personalize" and "Printer &Setup".
    TPrinterSetupSeams printerSetup;
    // Runs the print-setup dialog modally; its result. Empty: exec().
    std::function<int(TPrinterSetupDialog& dialog)> runPrintSetup;
};

inline TDescriptionState DescriptionStateOf(const TViewPrintSeams& seams) {
    return seams.descriptionState ? seams.descriptionState() : TDescriptionState{};
}

// The position's description (`modified` false) or the user's modified one as the PDF file
// "PositionDescription.pdf" / "ModifiedPositionDescription.pdf" in `folder`, for the e-mail
// dialog; its path, or empty when the seams print no descriptions or, for the modified one, the
// description was not modified.
std::string DescriptionPdf(const TViewPrintSeams& seams, const std::string& folder, bool modified);
// The same as an e-mail attachment's renderer; `seams` must outlive it.
inline std::function<std::string(const std::string& folder)>
DescriptionAttachment(const TViewPrintSeams& seams, bool modified) {
    return [&seams, modified](const std::string& folder) {
        return DescriptionPdf(seams, folder, modified);
    };
}

// Shows the dialog of `setup` for `printer`; true on OK. The boxes are stored either way.
bool RunPrintSetup(TPrintSetup& setup, QPrinter& printer, const TViewPrintSeams& seams,
                   QWidget* parent);

// One report page of the view and the box that asks for it.
using TReportPage = std::pair<TPrintBox, std::function<void(QPrinter& printer)>>;

// Prints what `setup` chose on `printer`: the snapshot of `window` (job titled by
// `tabCaption`), each page whose box is checked, the descriptions (when `hasPosition`), the
// methodology from `methodologyFolder`. Failures are shown through `messages` ("ZuMethodUS.pdf
// failed to print." for the methodology); a cancelled print job stops silently.
void PrintChosen(const TPrintSetup& setup, QPrinter& printer, QWidget& window,
                 const QString& tabCaption, const std::vector<TReportPage>& pages,
                 const TViewPrintSeams& seams, bool hasPosition,
                 const std::string& methodologyFolder, platform::TMessages& messages);

// The print job's title for a tab caption: every "/" replaced by " or ".
QString SnapshotJobName(const QString& tabCaption);

// Prints an image of `window` on `printer`, scaled to fit the page, the job titled by the tab
// caption (SnapshotJobName). False when the printer could not start.
bool PrintScreenSnapshot(QWidget& window, QPrinter& printer, const QString& tabCaption);

// Prints every page of the PDF file `path` on `printer`, each scaled to fit the page. False
// when the file cannot be read or the printer could not start.
bool PrintPdfFile(const QString& path, QPrinter& printer);

} // namespace movra::views::base::ui
