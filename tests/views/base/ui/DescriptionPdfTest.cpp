// The description attachments of the e-mail dialog: made only when the view prints
// descriptions, the modified one only when the description was modified, and each asks the
// description printer for its own description on a PDF printer.
#include "MovraTestSupport.h"
#include "MovraWidgetTestSupport.h"
#include "views/base/ui/ViewPrinting.h"

#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace movra::views::base::ui {
namespace {

TEST(DescriptionPdf, MadeForWhatThePrinterPrintsAndTheModifiedOneOnlyWhenModified) {
    test::DialogApp();
    test::TTempFolder folder;
    TViewPrintSeams none;
    EXPECT_EQ(DescriptionPdf(none, folder.Str(), false), "");

    std::vector<std::pair<bool, bool>> asked;
    bool modified = false;
    TViewPrintSeams seams;
    seams.descriptionState = [&modified] { return TDescriptionState{modified, modified}; };
    seams.printDescriptions = [&asked](bool original, bool mod, QPrinter& printer) {
        asked.emplace_back(original, mod);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        QPainter painter(&printer);
        painter.drawText(100, 100, QStringLiteral("ACCOUNTANT"));
    };
    const std::string standard = DescriptionPdf(seams, folder.Str(), false);
    EXPECT_EQ(standard, folder.Str() + "/PositionDescription.pdf");
    EXPECT_GT(std::filesystem::file_size(standard), 0u);
    EXPECT_EQ(DescriptionPdf(seams, folder.Str(), true), ""); // not modified: not made
    modified = true;
    const std::string changed = DescriptionAttachment(seams, true)(folder.Str());
    EXPECT_EQ(changed, folder.Str() + "/ModifiedPositionDescription.pdf");
    EXPECT_TRUE(std::filesystem::exists(changed));
    const std::vector<std::pair<bool, bool>> expected = {{true, false}, {false, true}};
    EXPECT_EQ(asked, expected);

    // A printer that prints nothing makes no file, and the box stays disabled.
    TViewPrintSeams silent;
    silent.printDescriptions = [](bool, bool, QPrinter&) {};
    test::TTempFolder empty;
    EXPECT_EQ(DescriptionPdf(silent, empty.Str(), false), "");
}

} // namespace
} // namespace movra::views::base::ui
