#pragma once
// The three run operations of a report processor on Qt devices: a printer (with the print
// dialog, the processor's orientation and title, and a status window whose Cancel aborts the
// job), a PDF file and a PNG picture. Text is measured on the device it is painted on.

#include "reports/TReportProcessor.h"
#include "reports/ui/TQtPagePainter.h"

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace movra::reports::ui {

// Prints on `printer`. With showDialog the print dialog comes first; false is returned when
// the user closes it without printing. Raises EAbort when the status window's Cancel stops
// the job (the job is aborted), EMyException when the job cannot start or the template is
// not valid. The printer's previous orientation is restored in every case.
bool PrintReport(TReportProcessor& proc, QPrinter& printer, QWidget* parent = nullptr,
                 bool showDialog = true, const TCustomPainter& custom = {});

// Writes the report as a PDF file: pages of width x height inches (exchanged in landscape),
// drawn on a letter-size page (8.5 x 11 inches, 11 x 8.5 in landscape). Switches
// CalcTotalPages on for this and later runs, so TOTPAGES is right. The file is replaced only
// when the whole report was written; raises EMyException when it cannot be written.
void PrintToPDF(TReportProcessor& proc, const QString& fileName, const QString& author,
                const QString& producer, int rotation = 0, double width = 8.5, double height = 11,
                const TCustomPainter& custom = {});

// More pages than this do not go into one picture: each page becomes its own file.
inline constexpr int kMaxStackedPages = 16;

// Writes the report as a PNG picture at `dpi`: one image of the page width and all pages
// stacked, or of width x height pixels when they are above 0 (the drawing is not scaled).
// A report longer than kMaxStackedPages pages is written as one picture per page, named
// "<name>-<page>.png" after fileName without its ".png". Returns the files written.
QStringList PrintToPngFile(TReportProcessor& proc, const QString& fileName, int width, int height,
                           const TCustomPainter& custom = {}, double dpi = 96);

} // namespace movra::reports::ui
