// Printing a PDF file (the methodology document) through the PDF module the program opens when
// first needed: every page reaches the printer, and a file that is not a PDF prints nothing.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "views/base/ui/ViewPrinting.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace movra::views::base::ui {
namespace {

TEST(PrintPdfFile, EveryPageReachesThePrinterAndAFileThatIsNoPdfPrintsNothing) {
    test::DialogApp();
    test::TTempFolder folder;
    const QString source = QString::fromStdString(folder.Str() + "/method.pdf");
    {
        QPdfWriter writer(source);
        QPainter painter(&writer);
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                writer.newPage();
            painter.drawText(200, 200, QStringLiteral("Methodology page %1").arg(page + 1));
        }
    }
    const QString printed = QString::fromStdString(folder.Str() + "/printed.pdf");
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(PrintPdfFile(source, printer));
    QPdfDocument out;
    ASSERT_EQ(out.load(printed), QPdfDocument::Error::None);
    EXPECT_EQ(out.pageCount(), 3);

    // Not a PDF, or no file at all: false, and the printer is never started.
    const std::string bogus = folder.Str() + "/bogus.pdf";
    std::ofstream(bogus) << "not a PDF";
    const QString untouched = QString::fromStdString(folder.Str() + "/untouched.pdf");
    printer.setOutputFileName(untouched);
    EXPECT_FALSE(PrintPdfFile(QString::fromStdString(bogus), printer));
    EXPECT_FALSE(PrintPdfFile(QString::fromStdString(folder.Str() + "/missing.pdf"), printer));
    EXPECT_FALSE(std::filesystem::exists(untouched.toStdString()));
}

} // namespace
} // namespace movra::views::base::ui
