// movra-methodology: renders a methodology document (HTML) into the PDF the program prints and
// attaches ("ZuMethodUS.pdf", "ZuMethodUK.pdf").
//
//   movra-methodology DOCUMENT.html HELP_PAGE.html OUT.pdf
//
// The document's marker comment "<!-- the methodology help page's text -->" is replaced by the
// text of the help page (what follows its heading), with its links to other help pages taken
// out: the PDF stands alone. Letter pages with one-inch margins, the page number at the foot.

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <cstdio>

namespace {

int Fail(const QString& text) {
    std::fprintf(stderr, "movra-methodology: %s\n", text.toLocal8Bit().constData());
    return 1;
}

bool ReadText(const char* path, QString& text, QString& error) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

// The help page's text after its heading, without the links to other pages: a link in
// brackets goes with its brackets, any other keeps its words.
QString HelpText(const QString& page) {
    const qsizetype heading = page.indexOf(QStringLiteral("</h1>"));
    const qsizetype end = page.lastIndexOf(QStringLiteral("</body>"));
    if (heading < 0 || end < heading)
        return {};
    QString text = page.mid(heading + 5, end - heading - 5);
    text.remove(QRegularExpression(QStringLiteral(R"(\s*\(<a [^>]*>[^<]*</a>\))")));
    text.replace(QRegularExpression(QStringLiteral(R"(<a [^>]*>([^<]*)</a>)")),
                 QStringLiteral("\\1"));
    text.replace(QStringLiteral("This page explains"), QStringLiteral("This document explains"));
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return Fail(
            QStringLiteral("usage: movra-methodology DOCUMENT.html HELP_PAGE.html OUT.pdf"));
    QString html, help, error;
    if (!ReadText(argv[1], html, error) || !ReadText(argv[2], help, error))
        return Fail(error);
    const QString marker = QStringLiteral("<!-- the methodology help page's text -->");
    const QString text = HelpText(help);
    if (!html.contains(marker) || text.isEmpty())
        return Fail(
            QStringLiteral("%1 needs the marker %2 and %3 a heading and a body")
                .arg(QString::fromLocal8Bit(argv[1]), marker, QString::fromLocal8Bit(argv[2])));
    html.replace(marker, text);

    const QString out = QString::fromLocal8Bit(argv[3]);
    const QString partial = out + QStringLiteral(".part");
    {
        QPdfWriter pdf(partial);
        pdf.setCreator(QStringLiteral("Quintrel"));
        pdf.setTitle(QStringLiteral("Quintrel Methodology"));
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(25.4, 25.4, 25.4, 25.4), QPageLayout::Millimeter));
        // The document's own pagination: whole lines on each page, the page number at the foot.
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        doc.setHtml(html);
        doc.print(&pdf);
    }
    if (QFile(partial).size() == 0)
        return Fail(partial + QStringLiteral(": cannot be written"));
    QFile::remove(out);
    if (!QFile::rename(partial, out))
        return Fail(out + QStringLiteral(": cannot be written"));
    return 0;
}
