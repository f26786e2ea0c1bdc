/*
 * Runs a report processor against a printer, a PDF writer or images. Each operation describes its
 * page as a TDeviceInfo, measures text on the device it paints on, and passes a sink that receives
 * the finished pages and paints them. The sinks start a new sheet, shift the drawing or save a
 * picture between pages. Order matters at the end of a job: the painter has to finish before a
 * file is committed or an image saved. Failures leave as exceptions, after the output has been
 * cancelled or aborted where a job was open.
 */
#include "reports/ui/TReportOutput.h"

#include "base/MyExceptions.h"
#include "reports/ui/TPrintStatusWindow.h"
#include "reports/ui/TQtTextMeasurer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <cmath>

namespace movra::reports::ui {

namespace {

// Paints each finished page; `beforePage` runs before every page but the first.
class TPaintingSink : public IPageSink {
public:
    // A null painter makes the sink count pages without drawing, which is how the picture output
    // learns the report's length.
    TPaintingSink(QPainter* painter, const TCustomPainter& custom) : painter_(painter) {
        pagePainter_.customPainter = custom;
    }
    void PageDone(const TPage& page, std::span<const TFontSpec> fonts) override {
        // The device already stands on its first page when painting begins, so a page break there
        // would leave an empty sheet.
        if (count_ > 0 && beforePage)
            beforePage(count_);
        if (painter_)
            pagePainter_.Paint(*painter_, page, fonts, offset ? offset(count_) : QPointF());
        ++count_;
    }
    int Count() const { return count_; }

    // Both hooks are optional and get the zero-based index of the page about to be painted.
    std::function<void(int index)> beforePage;
    std::function<QPointF(int index)> offset;
    QPainter* painter_;

private:
    TQtPagePainter pagePainter_;
    int count_ = 0;
};

// Puts back the hooks a run operation borrows from the processor.
struct THookScope {
    explicit THookScope(TReportProcessor& p) : proc(p), idle(p.OnIdle), started(p.OnPageStarted) {}
    ~THookScope() {
        proc.OnIdle = idle;
        proc.OnPageStarted = started;
    }
    TReportProcessor& proc;
    std::function<void()> idle;
    std::function<void(int)> started;
};

// The size is in device pixels: at 600 dpi 5100 x 6600, in landscape 6600 x 5100.
TDeviceInfo LetterPage(double dpi, TOrientation orientation) {
    TDeviceInfo d;
    d.dpiX = d.dpiY = dpi;
    const bool landscape = orientation == TOrientation::Landscape;
    d.pageWidth = static_cast<int>(std::lround((landscape ? 11.0 : 8.5) * dpi));
    d.pageHeight = static_cast<int>(std::lround((landscape ? 8.5 : 11.0) * dpi));
    return d;
}

// The result goes into element text of the XMP packet, where a bare '<' or '&' in a name would
// break the XML.
QString XmlEscaped(const QString& s) {
    return s.toHtmlEscaped();
}

} // namespace

void PrintToPDF(TReportProcessor& proc, const QString& fileName, const QString& author,
                const QString& producer, int rotation, double width, double height,
                const TCustomPainter& custom) {
    (void)rotation; // landscape pages are written as landscape pages, never rotated
    constexpr int kDpi = 600;
    // Writes to a temporary file that replaces the target at commit, so an existing file survives
    // a failed run.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw base::EMyException("Cannot write " + fileName.toStdString() + ": " +
                                 file.errorString().toStdString());
    QPdfWriter writer(&file);
    writer.setResolution(kDpi);
    writer.setTitle(QString::fromStdString(proc.Title));
    writer.setCreator(producer);
    const QString xmp =
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                       "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                       "xmlns:pdf='http://ns.adobe.com/pdf/1.3/'><dc:creator><rdf:Seq><rdf:li>") +
        XmlEscaped(author) + QStringLiteral("</rdf:li></rdf:Seq></dc:creator><pdf:Producer>") +
        XmlEscaped(producer) +
        QStringLiteral("</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>"
                       "<?xpacket end='w'?>");
    writer.setDocumentXmpMetadata(xmp.toUtf8());
    // No margins, so the painter's origin is the corner of the sheet, as the page size given to
    // the processor assumes.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Inch),
                                     proc.Orientation == TOrientation::Landscape
                                         ? QPageLayout::Landscape
                                         : QPageLayout::Portrait,
                                     QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw base::EMyException("Cannot write " + fileName.toStdString());
    proc.CalcTotalPages = true;
    TQtTextMeasurer measurer(&writer);
    TPaintingSink sink(&painter, custom);
    sink.beforePage = [&](int) { writer.newPage(); };
    try {
        proc.Run(LetterPage(kDpi, proc.Orientation), measurer, sink);
    } catch (...) {
        // The painter is ended while the writer and file still exist; cancelling then keeps the
        // target as it was.
        painter.end();
        file.cancelWriting();
        throw;
    }
    // Ending the painter writes the rest of the PDF, so it has to come before the commit.
    painter.end();
    if (!file.commit())
        throw base::EMyException("Cannot write " + fileName.toStdString() + ": " +
                                 file.errorString().toStdString());
}

QStringList PrintToPngFile(TReportProcessor& proc, const QString& fileName, int width, int height,
                           const TCustomPainter& custom, double dpi) {
    // QImage keeps its resolution in dots per metre: 96 dpi gives 3780.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    const TDeviceInfo device = LetterPage(dpi, proc.Orientation);
    // A one-pixel image is enough to measure text at the target resolution before the size of the
    // real picture is known.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(dpm);
    probe.setDotsPerMeterY(dpm);

    // First run: the report's extent.
    int pages = 0;
    {
        TQtTextMeasurer measurer(&probe);
        TPaintingSink counter(nullptr, custom);
        proc.Run(device, measurer, counter);
        // A report without pages still yields one blank picture.
        pages = std::max(1, counter.Count());
    }

    auto newImage = [&](int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        // QImage reports a size it cannot allocate by being null, and painting on it would draw
        // nothing.
        if (img.isNull())
            throw base::EMyException("Picture too large: " + std::to_string(w) + " x " +
                                     std::to_string(h));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        return img;
    };
    auto save = [](const QImage& img, const QString& name) {
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !img.save(&file, "PNG") || !file.commit())
            throw base::EMyException("Cannot write " + name.toStdString());
    };

    QStringList written;
    const bool stacked = pages <= kMaxStackedPages;
    if (stacked) {
        // Three letter pages at 96 dpi make 816 x 3168 pixels. A given height replaces the stacked
        // total, and what falls outside is cut off.
        QImage img = newImage(width > 0 ? width : device.pageWidth,
                              height > 0 ? height : device.pageHeight * pages);
        QPainter painter(&img);
        TQtTextMeasurer measurer(&img);
        TPaintingSink sink(&painter, custom);
        sink.offset = [&](int index) { return QPointF(0, index * device.pageHeight); };
        proc.Run(device, measurer, sink);
        // The image may be saved once nothing paints on it any more.
        painter.end();
        save(img, fileName);
        written << fileName;
        return written;
    }
    QString base = fileName;
    // "Report.PNG" gives "Report-1.png", "Report-2.png" and so on.
    if (base.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        base.chop(4);
    // One image serves the pages in turn, so the measurer's device stays the same; here a given
    // height is that of a single page.
    QImage img =
        newImage(width > 0 ? width : device.pageWidth, height > 0 ? height : device.pageHeight);
    TQtTextMeasurer measurer(&img);
    TQtPagePainter pagePainter;
    pagePainter.customPainter = custom;
    struct TPerPageSink : IPageSink {
        std::function<void(const TPage&, std::span<const TFontSpec>)> done;
        void PageDone(const TPage& p, std::span<const TFontSpec> f) override { done(p, f); }
    } sink;
    int index = 0;
    sink.done = [&](const TPage& page, std::span<const TFontSpec> fonts) {
        img.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&img);
            pagePainter.Paint(painter, page, fonts);
        }
        const QString name =
            base + QLatin1Char('-') + QString::number(++index) + QStringLiteral(".png");
        // Each file is complete once saved, so when a later page fails, the earlier ones remain on
        // disk.
        save(img, name);
        written << name;
    };
    proc.Run(device, measurer, sink);
    return written;
}

bool PrintReport(TReportProcessor& proc, QPrinter& printer, QWidget* parent, bool showDialog,
                 const TCustomPainter& custom) {
    const auto previous = printer.pageLayout().orientation();
    // Declared before the painter, so on any way out the orientation is put back after the painter
    // is gone and the job has ended.
    struct TRestore {
        QPrinter& printer;
        QPageLayout::Orientation orientation;
        ~TRestore() { printer.setPageOrientation(orientation); }
    } restore{printer, previous};
    printer.setPageOrientation(proc.Orientation == TOrientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    if (showDialog) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    printer.setDocName(QString::fromStdString(proc.Title));
    // The painter's origin is then the corner of the printable area, not of the paper; the offsets
    // below tell the processor how far the two are apart.
    printer.setFullPage(false);

    QPainter painter;
    if (!painter.begin(&printer))
        throw base::EMyException("The print job could not be started");
    // Zoom scales the drawing alone; the page size and resolution given to the processor stay
    // those of the printer.
    if (proc.Zoom != 100 && proc.Zoom > 0)
        painter.scale(proc.Zoom / 100.0, proc.Zoom / 100.0);

    TDeviceInfo device;
    device.dpiX = device.dpiY = printer.resolution();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    device.pageWidth = paper.width();
    device.pageHeight = paper.height();
    device.offsetLeft = page.left() - paper.left();
    device.offsetTop = page.top() - paper.top();
    // QRect's right and bottom are the last pixel inside, on both rectangles, so the difference is
    // the margin itself: 5099 - 4999 = 100.
    device.offsetRight = paper.right() - page.right();
    device.offsetBottom = paper.bottom() - page.bottom();

    // The hooks set below refer to local variables, so they must not outlive this call; the scope
    // object puts the former ones back on return and on an exception.
    THookScope hooks(proc);
    TPrintStatusWindow status(QString::fromStdString(proc.Title), parent);
    QObject::connect(&status, &TPrintStatusWindow::Cancelled, &status, [&] { proc.Cancel(); });
    status.show();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // The event loop does not run during Run, so repainting the status window and clicks on Cancel
    // depend on this hook. The caller's own hook still runs first.
    proc.OnIdle = [&, idle = hooks.idle] {
        if (idle)
            idle();
        // Handling events at most once in 25 ms keeps frequent idle calls from slowing the job.
        if (sinceEvents.elapsed() >= 25) {
            QApplication::processEvents();
            sinceEvents.restart();
        }
    };
    proc.OnPageStarted = [&, started = hooks.started](int n) {
        status.SetPage(n);
        if (started)
            started(n);
    };

    TQtTextMeasurer measurer(&printer);
    TPaintingSink sink(&painter, custom);
    sink.beforePage = [&](int) { printer.newPage(); };
    try {
        proc.Run(device, measurer, sink);
    } catch (...) {
        // Aborting has to come while the job is still open; ending the painter first would
        // complete the job and send it.
        printer.abort();
        painter.end();
        throw;
    }
    painter.end(); // ends the job (EndPrintJob has no separate meaning for QPrinter)
    return true;
}

} // namespace movra::reports::ui
