// movra-methodology: renders a methodology page (HTML) into the PDF document the program
// prints and attaches ("ZuMethodUS.pdf", "ZuMethodUK.pdf").
//
//   movra-methodology PAGE.html OUT.pdf
//
// Letter pages with one-inch margins, the page number at the foot of each page.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "movra-methodology: %s\n", text.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return Fail(QStringLiteral("usage: movra-methodology PAGE.html OUT.pdf"));
    QFile page(QString::fromLocal8Bit(argv[1]));
    if (!page.open(QIODevice::ReadOnly))
        return Fail(page.fileName() + QStringLiteral(": ") + page.errorString());
    const QString html = QString::fromUtf8(page.readAll());

    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString partial = out + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setCreator(QStringLiteral("Quintrel"));
        pdf.setTitle(QStringLiteral("Quintrel Methodology"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&pdf))
            return Fail(partial + QStringLiteral(": cannot be written"));
        const QRectF area = pdf.pageLayout().paintRectPixels(pdf.resolution());
        const qreal footer = pdf.resolution() * 0.4;
        // The document is laid out at the page's width in points and scaled to the device.
        const qreal scale = pdf.resolution() / 72.0;
        QTextDocument doc;
        QFont font(QStringLiteral("DejaVu Sans"), 10);
        doc.setDefaultFont(font);
        doc.setHtml(html);
        doc.setPageSize(QSizeF(area.width() / scale, (area.height() - footer) / scale));
        const int pages = doc.pageCount();
        for (int p = 0; p < pages; ++p) {
            if (p > 0)
                pdf.newPage();
            painter.save();
            painter.scale(scale, scale);
            const qreal top = p * doc.pageSize().height();
            painter.translate(0, -top);
            doc.drawContents(&painter,
                             QRectF(0, top, doc.pageSize().width(), doc.pageSize().height()));
            painter.restore();
            QFont small(font);
            small.setPointSizeF(8);
            painter.setFont(small);
            painter.drawText(QRectF(0, area.height() - footer, area.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        }
        if (!painter.end())
            return Fail(partial + QStringLiteral(": cannot be written"));
    }
    QFile::remove(out);
    if (!QFile::rename(partial, out))
        return Fail(out + QStringLiteral(": cannot be written"));
    return 0;
}
