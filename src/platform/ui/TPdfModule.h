#pragma once
// Qt's PDF module (documents, their pages and the page viewer), kept out of the program's
// start: the program does not link it. It and the libraries it needs (the network module,
// Kerberos, the proxy resolver, JPEG 2000) would otherwise be loaded and relocated at every
// start, before the window shows, though only printing a PDF file and the e-mail dialog's
// preview use them. They are reached through libMovraPdf.so, opened beside the program when
// first needed.

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class QObject;
class QPdfDocument;
class QWidget;

namespace movra::platform::ui {

// The functions of libMovraPdf.so. A document is a QPdfDocument (a QObject) owned by its
// parent; the library is never closed.
struct TPdfFunctions {
    QPdfDocument* (*newDocument)(QObject* parent);
    // True when `path` loaded without error.
    bool (*load)(QPdfDocument* document, const QString& path);
    void (*close)(QPdfDocument* document);
    int (*pageCount)(const QPdfDocument* document);
    QSizeF (*pagePointSize)(const QPdfDocument* document, int page);
    QImage (*render)(QPdfDocument* document, int page, QSize size);
    // A viewer of `document` showing every page, each fitted in the view.
    QWidget* (*newMultiPageView)(QPdfDocument* document, QWidget* parent);
};

// The module, opened once per process; null when it cannot be opened (PdfModuleError says
// why).
const TPdfFunctions* PdfModule();
QString PdfModuleError();

} // namespace movra::platform::ui
