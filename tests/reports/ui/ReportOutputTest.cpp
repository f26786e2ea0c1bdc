// Real output on Qt devices, read back with poppler's pdftotext and pdfinfo.

#include "base/MyExceptions.h"
#include "reports/ui/TPrintStatusWindow.h"
#include "reports/ui/TQtPagePainter.h"
#include "reports/ui/TQtTextMeasurer.h"
#include "reports/ui/TReportOutput.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace movra::reports;
using namespace movra::reports::ui;

namespace {

// QApplication holds a reference to argc and needs argv for as long as it lives, so these have to
// be at namespace scope and not local to the set-up function.
int argc = 1;
char arg0[] = "reports_ui_tests";
char* argv[] = {arg0, nullptr};
QApplication* app = nullptr;

class ReportOutput : public ::testing::Test {
protected:
    // Qt reads the platform setting while QApplication is constructed, so the variable has to be
    // set first. A value that is already present wins.
    static void SetUpTestSuite() {
        // ctest's discovered tests do not always carry the offscreen platform setting
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A process can have just one application object, so an existing one is reused.
        if (!QApplication::instance())
            app = new QApplication(argc, argv);
    }
    void SetUp() override {
        // MOVRA_KEEP_REPORTS=1 keeps the written files for a look
        if (qEnvironmentVariableIsSet("MOVRA_KEEP_REPORTS")) {
            dir.setAutoRemove(false);
            std::printf("output in %s\n", qPrintable(dir.path()));
        }
    }
    // GoogleTest builds a new fixture object for each test, so every test gets its own empty
    // folder, which goes away with the fixture unless auto-remove was turned off.
    QTemporaryDir dir;
    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Answers the sample template's variables for `rows` table rows.
void AnswerSample(TReportProcessor& proc, int rows, bool graph = true) {
    proc.TxtFileName = std::string(MOVRA_TEMPLATES_DIR) + "/Sample.prt";
    proc.Title = "Sample salary report";
    // rows and graph are captured by value because the handler runs long after this function has
    // returned. A variable name that is not in the chain leaves the answer as it came in.
    proc.OnVariable = [rows, graph](const TVariable& v, TVariableAnswer& a) {
        // The index of the outermost loop is the row number. ROWS answers T up to and including
        // `rows`, so with 100 rows the question for row 101 gets F and ends the table.
        const int row = v.loopIdx[0];
        if (v.name == "TITLE")
            a.text = "Salaries By Level {sample}";
        else if (v.name == "ORG")
            a.text = "Organization: Example <Works> & Co.";
        else if (v.name == "DATE")
            a.text = "Planning date 2026-12-14";
        else if (v.name == "INTRO")
            a.text = "This report lists base salaries at the low, middle and high points of the "
                     "range for each position, adjusted for industry, area and planning date. "
                     "Figures are annual U.S. dollars.";
        else if (v.name == "ROWS")
            a.text = row <= rows ? "T" : "F";
        else if (v.name == "ODD")
            a.text = row % 2 ? "T" : "F";
        else if (v.name == "NAME")
            a.text = "Position " + std::to_string(row);
        else if (v.name == "LOW")
            a.text = std::to_string(40000 + row * 10);
        else if (v.name == "MID")
            a.text = std::to_string(50000 + row * 10);
        else if (v.name == "HIGH")
            a.text = std::to_string(60000 + row * 10);
        else if (v.name == "NOTE")
            a.text = "Sample data.";
        else if (v.name == "GRAPH")
            a.text = graph ? "T" : "F";
    };
}

// A failure comes back as text and not as an exception: the callers' searches then miss, and those
// that print the text show the program's own error message. A program that can't start, runs over
// 60 seconds or exits with a nonzero code ends up here.
QString Run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<failed: ") + QString::fromUtf8(p.readAllStandardError()) +
               QStringLiteral(">");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same number as first and last page limits the output to that page, and the final "-" sends
// it to standard output, where Run collects it. Pages count from 1.
QString PageText(const QString& pdf, int page) {
    return Run(QStringLiteral(PDFTOTEXT_PROGRAM),
               {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

QString Info(const QString& pdf) {
    return Run(QStringLiteral(PDFINFO_PROGRAM), {pdf});
}

// Gives -1 when there is no "Pages:" line, as after a failed Run, so that a lower bound on the
// count catches it.
int PageCount(const QString& info) {
    for (const auto& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, so in a helper
// function it would leave the test body running. The paths come from the build, which marks a
// program it did not find with NOTFOUND.
#define REQUIRE_POPPLER()                                                                          \
    if (std::string(PDFTOTEXT_PROGRAM).find("NOTFOUND") != std::string::npos ||                    \
        std::string(PDFINFO_PROGRAM).find("NOTFOUND") != std::string::npos)                        \
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) not installed"

TEST_F(ReportOutput, PdfHasTheRightTextOnTheRightPagesOnLetterPages) {
    REQUIRE_POPPLER();
    TReportProcessor proc;
    // A hundred rows are enough to spread the table over several pages, which the page checks
    // below depend on.
    AnswerSample(proc, 100);
    int customs = 0;
    const QString pdf = File("sample.pdf");
    // The paper size is in inches: 8.5 x 72 = 612 and 11 x 72 = 792 points, the figures pdfinfo
    // has to report. The callback draws the template's custom area and counts its calls; one call
    // is expected for the whole document, whatever passes are made to find the page total.
    PrintToPDF(proc, pdf, QStringLiteral("Tolvane Halvorn"), QStringLiteral("Quintrel"), 0, 8.5, 11,
               [&](QPainter& p, const TCustomOp& op) {
                   ++customs;
                   p.drawRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2)));
               });
    EXPECT_TRUE(proc.CalcTotalPages); // left on for later runs
    // front() is evaluated only when the expectation fails, so it is not called on an empty list.
    EXPECT_TRUE(proc.Diagnostics().empty()) << proc.Diagnostics().front();
    const QString info = Info(pdf);
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();
    const int pages = PageCount(info);
    // This one is an ASSERT since the rest needs a first, a second and a separate last page.
    ASSERT_GE(pages, 3);
    EXPECT_EQ(customs, 1);

    const QString first = PageText(pdf, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Salaries By Level {sample}")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Page 1 of ") + QString::number(pages)));
    EXPECT_TRUE(first.contains(QStringLiteral("Example <Works> & Co.")));
    // The blank after the number keeps "Position 10" and "Position 100" from matching. The low
    // salary of row 1 is 40000 + 1 * 10 = 40010.
    EXPECT_TRUE(first.contains(QStringLiteral("Position 1 ")));
    EXPECT_TRUE(first.contains(QStringLiteral("40010")));
    EXPECT_TRUE(first.contains(QStringLiteral("Sample data: figures are modelled")));
    EXPECT_FALSE(first.contains(QStringLiteral("Position 100 ")));

    const QString second = PageText(pdf, 2);
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of ") + QString::number(pages)));
    EXPECT_FALSE(second.contains(QStringLiteral("Position 1 ")));
    const QString last = PageText(pdf, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("End of report"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Salary curve")));
    // every row is printed once
    QString all;
    // Joining all pages shows up a row that a page break drops or prints twice, which a look at
    // single pages could miss.
    for (int p = 1; p <= pages; ++p)
        all += PageText(pdf, p);
    EXPECT_EQ(all.count(QStringLiteral("Position 57 ")), 1);
    EXPECT_EQ(all.count(QStringLiteral("Position 100 ")), 1);
}

TEST_F(ReportOutput, LandscapePdfHasLandscapePages) {
    REQUIRE_POPPLER();
    TReportProcessor proc;
    // The orientation alone turns the page: no paper size is passed, and the default letter size
    // comes out as 792 x 612 points.
    proc.Orientation = TOrientation::Landscape;
    proc.SetTemplateText("Wide page");
    const QString pdf = File("wide.pdf");
    PrintToPDF(proc, pdf, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(Info(pdf).contains(QStringLiteral("792 x 612 pts"))) << Info(pdf).toStdString();
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Wide page")));
}

// The run fails because its template does not exist. The target must not be opened for writing
// before that is known, or the old contents would be lost.
TEST_F(ReportOutput, FailedPdfLeavesAnExistingFileAlone) {
    const QString pdf = File("keep.pdf");
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    TReportProcessor proc;
    proc.TxtFileName = File("missing.prt").toStdString();
    EXPECT_THROW(PrintToPDF(proc, pdf, {}, {}), movra::base::EMyException);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("previous"));
}

// Looks at rows y0 up to but not including y1, so neighbouring pages can be tested with a shared
// border. A pixel that differs from pure white in the slightest counts as ink.
bool HasInk(const QImage& img, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

TEST_F(ReportOutput, PictureStacksPagesAndIsNotBlank) {
    TReportProcessor proc;
    // Ten rows without the graph give two pages, and the expected height of 2 * 1056 (11 in at 96
    // dpi) relies on that.
    AnswerSample(proc, 10, false);
    proc.CalcTotalPages = true;
    const QString png = File("sample.png");
    // Zero for width and height asks for the natural size.
    const auto files = PrintToPngFile(proc, png, 0, 0);
    ASSERT_EQ(files, QStringList{png});
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 816); // 8.5 in at 96 dpi
    EXPECT_EQ(img.height(), 2 * 1056);
    EXPECT_TRUE(HasInk(img, 0, 1056));
    EXPECT_TRUE(HasInk(img, 1056, 2112));

    // A given size applies to the finished picture as a whole, not to each page: the 816 x 2112
    // stack ends up in 400 x 300, without keeping its proportions.
    const auto sized = PrintToPngFile(proc, File("small.png"), 400, 300);
    EXPECT_EQ(QImage(sized.at(0)).size(), QSize(400, 300));
}

TEST_F(ReportOutput, LongPictureBecomesOnePicturePerPage) {
    TReportProcessor proc;
    std::string text;
    // Each form feed starts a new page, and the empty text after the last one still makes a page.
    // So kMaxStackedPages + 2 form feeds give kMaxStackedPages + 3 pages, which is over the limit
    // for one picture.
    for (int k = 0; k < kMaxStackedPages + 2; ++k)
        text += "Page\f";
    proc.SetTemplateText(text);
    const auto files = PrintToPngFile(proc, File("long.png"), 0, 0);
    ASSERT_EQ(files.size(), kMaxStackedPages + 3);
    EXPECT_EQ(files.front(), File("long-1.png"));
    EXPECT_EQ(QImage(files.front()).size(), QSize(816, 1056));
}

TEST_F(ReportOutput, PrinterJobPrintsAndCancelAbortsIt) {
    REQUIRE_POPPLER();
    // Output to a PDF file lets the printer path run without a real printer and leaves something
    // to read back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    const QString pdf = File("printed.pdf");
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Portrait);

    TReportProcessor proc;
    AnswerSample(proc, 60);
    // The report's orientation differs from the printer's on purpose: the job must come out in
    // landscape, and the caller's printer must be back in portrait afterwards.
    proc.Orientation = TOrientation::Landscape;
    EXPECT_TRUE(PrintReport(proc, printer, nullptr, false));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Position 1 ")));
    EXPECT_TRUE(Info(pdf).contains(QStringLiteral("792 x 612 pts")));

    // Cancel in the status window on the second page
    printer.setOutputFileName(File("cancelled.pdf"));
    std::vector<int> started;
    // Replaces only the page callback; the sample answers stay set, so the same processor runs a
    // second time.
    proc.OnPageStarted = [&](int page) {
        started.push_back(page);
        if (page != 2)
            return;
        // PrintReport does not hand out its status window, so it is looked up among the
        // application's top-level widgets. click() emits its signal at once, so the cancel request
        // is in place before this callback returns.
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* status = qobject_cast<TPrintStatusWindow*>(w); status && status->isVisible())
                status->CancelButton()->click();
    };
    EXPECT_THROW(PrintReport(proc, printer, nullptr, false), movra::base::EAbort);
    // No third page may start after the cancel. The abort also has to restore the orientation and
    // leave the processor idle, just as a completed job does.
    EXPECT_EQ(started, (std::vector<int>{1, 2}));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_FALSE(proc.Running());
}

TEST_F(ReportOutput, WindowsFacesMapToMetricCompatibleFonts) {
    const std::pair<const char*, const char*> cases[] = {
        {"Times New Roman", "Liberation Serif"},
        {"arial", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"}};
    // QFontInfo tells which font was really matched, not which was asked for, so the Liberation
    // fonts must be installed. The lower-case "arial" shows that the case of the name does not
    // matter there.
    for (const auto& [face, family] : cases) {
        SCOPED_TRACE(face);
        TFontSpec fontSpec;
        fontSpec.face = face;
        EXPECT_EQ(QFontInfo(MakeFont(fontSpec)).family(), QString::fromLatin1(family));
    }
    // what is measured is what is painted: the ink of a painted run ends at its measured width
    for (const double dpi : {96.0, 300.0}) {
        SCOPED_TRACE(dpi);
        QImage img(static_cast<int>(4 * dpi), static_cast<int>(dpi), QImage::Format_RGB32);
        // QImage stores its resolution in whole dots per metre: 96 / 0.0254 = 3779.5 becomes 3780
        // and 300 dpi becomes 11811. It is set before the measurer and the painter use the image,
        // since both derive their font sizes from it.
        const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        // A new QImage has undefined pixels, which the ink search would take for text.
        img.fill(Qt::white);
        TQtTextMeasurer measurer(&img);
        TFontSpec font;
        font.size = 12;
        const std::string text = "Salary report HHH";
        const double width = measurer.TextWidth(font, text);
        // a run is as wide as Qt shapes it, kerning pairs and ligature candidates included
        for (const char* s : {"AVATAR Wolf, To. Ty", "office affluent 12,345.67"}) {
            const QFontMetricsF fm(MakeFont(font), &img);
            EXPECT_NEAR(measurer.TextWidth(font, s), fm.horizontalAdvance(QString::fromLatin1(s)),
                        0.01)
                << s;
        }
        TPage page;
        // The run starts at x = 10 and halfway down the image, at 48 for 96 dpi and at 150 for 300
        // dpi, which leaves room for the letters above and below.
        const TTextOp op{10, static_cast<int>(dpi / 2), 0, text, width, 0};
        page.ops.emplace_back(op);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter painter(&img);
            TQtPagePainter().Paint(painter, page, std::span<const TFontSpec>(&font, 1));
        }
        // Finds the rightmost column with ink in any row. The tolerance grows with the resolution:
        // dpi / 40 is 2.4 pixels at 96 dpi and 7.5 at 300.
        int lastInk = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    lastInk = std::max(lastInk, x);
        // the last H has a small right side bearing
        EXPECT_NEAR(lastInk, 10 + width, dpi / 40);
    }
}

} // namespace
