/*
 * Turns the boxes ticked in the print-setup dialog into print jobs, and writes a position's
 * description to a PDF for mailing. RunPrintSetup comes first, because closing the dialog stores
 * the boxes that PrintChosen then reads from the same TPrintSetup. The snapshot and the
 * methodology each open their own painter on the shared printer and go through DrawFitted, while
 * report pages and descriptions are left to callbacks that receive the printer. Failure travels as
 * a false result up to PrintChosen, which turns it into a message.
 */
#include "views/base/ui/ViewPrinting.h"

#include "base/MyExceptions.h"
#include "platform/ui/TPdfModule.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>
#include <filesystem>

namespace movra::views::base::ui {

namespace {

// `image` centred on the page at the largest size that keeps its proportions.
void DrawFitted(QPainter& painter, QPrinter& printer, const QImage& image) {
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // A 1000 x 2000 image on a 4800 x 6000 printable area becomes 3000 x 6000 and starts at x =
    // 900.
    const QSizeF size = QSizeF(image.size()).scaled(page.size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((page.width() - size.width()) / 2, 0), size);
    painter.drawImage(target, image);
}

} // namespace

std::string DescriptionPdf(const TViewPrintSeams& seams, const std::string& folder, bool modified) {
    // The modified state is asked for only when the modified description is wanted; the standard
    // one needs just the callback.
    if (!seams.printDescriptions || (modified && !DescriptionStateOf(seams).modified))
        return {};
    const std::string path =
        folder + (modified ? "/ModifiedPositionDescription.pdf" : "/PositionDescription.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setCreator(QStringLiteral("Quintrel"));
    // Exactly one of the two flags is true, so the file holds a single description.
    seams.printDescriptions(!modified, modified, printer);
    std::error_code ec;
    // The error_code overload makes a failed lookup yield an empty path instead of an exception.
    return std::filesystem::exists(path, ec) ? path : std::string();
}

bool RunPrintSetup(TPrintSetup& setup, QPrinter& printer, const TViewPrintSeams& seams,
                   QWidget* parent) {
    TPrinterSetupDialog dialog(setup, printer, seams.printerSetup, parent);
    const int result = seams.runPrintSetup ? seams.runPrintSetup(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

void PrintChosen(const TPrintSetup& setup, QPrinter& printer, QWidget& window,
                 const QString& tabCaption, const std::vector<TReportPage>& pages,
                 const TViewPrintSeams& seams, bool hasPosition,
                 const std::string& methodologyFolder, platform::TMessages& messages) {
    // One try block spans all the steps, so an exception from any of them skips those that follow;
    // a false result only adds a message and the next step still runs.
    try {
        if (setup.Checked(TPrintBox::ScreenSnapshot) &&
            !PrintScreenSnapshot(window, printer, tabCaption))
            messages.Error("The screen snapshot could not be printed.");
        for (const auto& [box, print] : pages)
            if (setup.Checked(box))
                print(printer);
        const bool original = setup.Checked(TPrintBox::PositionDescription);
        const bool modified = setup.Checked(TPrintBox::ModifiedDescription);
        if ((original || modified) && hasPosition && seams.printDescriptions)
            seams.printDescriptions(original, modified, printer);
        if (setup.Checked(TPrintBox::Methodology)) {
            const auto file = std::filesystem::path(methodologyFolder) / kMethodologyPdf;
            if (!PrintPdfFile(QString::fromStdString(file.string()), printer))
                messages.Error(std::string(kMethodologyPdf) + " failed to print.");
        }
    } catch (const movra::base::EAbort&) {
    } catch (const std::exception& e) {
        messages.Error(e.what());
    }
}

QString SnapshotJobName(const QString& tabCaption) {
    QString name = tabCaption;
    return name.replace(QLatin1Char('/'), QStringLiteral(" or "));
}

bool PrintScreenSnapshot(QWidget& window, QPrinter& printer, const QString& tabCaption) {
    const QImage image = window.grab().toImage();
    // The title has to be set before begin(), which starts the job.
    printer.setDocName(SnapshotJobName(tabCaption));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    DrawFitted(painter, printer, image);
    return painter.end();
}

bool PrintPdfFile(const QString& path, QPrinter& printer) {
    const platform::ui::TPdfFunctions* pdf = platform::ui::PdfModule();
    if (pdf == nullptr)
        return false;
    // The document is created as a child of this local object, so every return below also deletes
    // it.
    QObject owner;
    QPdfDocument* doc = pdf->newDocument(&owner);
    if (!pdf->load(doc, path) || pdf->pageCount(doc) < 1)
        return false;
    printer.setDocName(path);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpi = printer.resolution();
    // begin() has already opened the first sheet, hence newPage() only from the second page on.
    for (int p = 0; p < pdf->pageCount(doc); ++p) {
        if (p > 0 && !printer.newPage())
            return false;
        const QSizeF points = pdf->pagePointSize(doc, p);
        // A point is 1/72 inch: a 612 x 792 point page at 600 dpi is rendered at 5100 x 6600
        // pixels, the printer's own resolution.
        const QImage page = pdf->render(doc, p, (points * dpi / 72.0).toSize());
        if (page.isNull())
            return false;
        DrawFitted(painter, printer, page);
    }
    return painter.end();
}

} // namespace movra::views::base::ui
