// The "Salaries By Level" tab and its print-setup dialog as real widgets (offscreen) over the
// sample release: the grid of both layouts, the level hints over the row labels, the
// pay-period dialog from a row label, and File > Print through the dialog onto a PDF printer
// (what the boxes chose is what comes out).
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "views/base/ui/ViewPrinting.h"
#include "views/experience/ui/TIndivProfileForm.h"
#include "views/levels/ui/TSalByLevelForm.h"
#include "views/levels/ui/TSalByLevelModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <gtest/gtest.h>

namespace movra::views::levels::ui {
namespace {

namespace fs = std::filesystem;
using base::TPrintBox;
using test::SampleRun;
using test::SetUpDefaultProfile;

// Qt allows one QApplication per process, so it is created on the first call and shared
// afterwards. It takes argc by reference and needs argc and argv for its whole life, which is why
// they are static too.
QApplication& App() {
    static int argc = 1;
    static char name[] = "views_levels_ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

std::uint16_t PositionWithLayout(int sblByte) {
    session::TRunContext& run = SampleRun();
    for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id) {
        engine::TAllPosDataRec rec{};
        // Positions with an xAxis of 91 or more are left out, which excludes the executives. The
        // build has to succeed before rec.xAxis is read, so that test comes last.
        if (run.Positions().InCountry(id, codec::kCountryUS) &&
            posnar::PosRecFromPosId(id).SBLScreenVer == sblByte &&
            run.BuildPosRec(id, rec) == engine::TBuildResult::Built && rec.xAxis < 91)
            return id;
    }
    ADD_FAILURE() << "no position of layout byte " << sblByte;
    // The failure is already recorded; a usable id is still returned because the callers construct
    // a form from it straight away.
    return 1;
}

// Holds the form together with what it is constructed from. The form is declared last, so it is
// destroyed before the state, the message boxes and the position.
struct TTab {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    experience::TIndividualPosition indiv;
    std::unique_ptr<TSalByLevelForm> form;

    explicit TTab(std::uint16_t id, TSalByLevelSeams seams = {}) {
        // A QApplication must exist before any widget is constructed, so this comes ahead of the
        // form.
        App();
        EXPECT_EQ(SampleRun().BuildPosRec(id, indiv.rec), engine::TBuildResult::Built);
        form =
            std::make_unique<TSalByLevelForm>(SampleRun(), state, indiv, boxes, std::move(seams));
        // The tests need a form that is really shown at a known size: cell positions come from the
        // grid's layout, and isVisible() is false for children of a hidden window.
        form->resize(640, 480);
        form->show();
    }
    // Rows count from 0 here, as in any Qt model, while the view-model counts its data rows from
    // 1. Cell(0, 0) therefore corresponds to RowLabel(1).
    QString Cell(int row, int col) const { return form->Model().index(row, col).data().toString(); }
    // The middle of a cell of the grid's viewport.
    QPoint At(int row, int col) const {
        return form->Grid()->visualRect(form->Model().index(row, col)).center();
    }
};

TEST(SalByLevelForm, BothLayoutsShowTheViewModelsRows) {
    SetUpDefaultProfile();
    for (const int sblByte : {1, 0}) {
        SCOPED_TRACE(sblByte);
        TTab t(PositionWithLayout(sblByte));
        // The tester runs its own checks on the model's consistency and watches its signals while
        // it lives. In Warning mode a breach is logged and does not end the program.
        QAbstractItemModelTester tester(&t.form->Model(),
                                        QAbstractItemModelTester::FailureReportingMode::Warning);
        const TSalByLevelView& view = t.form->View();
        const int rows = sblByte == 1 ? 6 : 3;
        ASSERT_EQ(t.form->Model().rowCount(), rows);
        EXPECT_EQ(t.form->Grid()->horizontalHeader()->sectionSize(0), 160);
        EXPECT_EQ(t.form->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QStringLiteral("All Incumbents"));
        // The definition of the levels makes sense only where there are levels, so its visibility
        // has to follow the layout byte.
        EXPECT_EQ(t.form->DefinitionOfLevels()->isVisible(), sblByte == 1);
        EXPECT_EQ(t.form->PayPeriodBox()->text(), QStringLiteral("Annual Salaries By Level"));
        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(t.Cell(r, 0), QString::fromStdString(view.RowLabel(r + 1)));
            EXPECT_EQ(t.Cell(r, 2), QString::fromStdString(view.CellText(2, r + 1)));
            // The line is expected under model row 2, which is the view-model's row 3 and the last
            // level row. With layout byte 0 no row has one.
            EXPECT_EQ(t.form->Model().index(r, 0).data(TSalByLevelModel::LineUnderRole).toBool(),
                      sblByte == 1 && r == 2);
        }
    }
}

TEST(SalByLevelForm, LevelHintsFollowTheMouseOverTheLevelLabels) {
    SetUpDefaultProfile();
    TTab t(PositionWithLayout(1));
    TSalByLevelForm& f = *t.form;
    // One screen position serves for the whole test. The first argument of MouseOverGrid picks the
    // cell, and the second tells where the hint is to be placed.
    const QPoint global = f.Grid()->viewport()->mapToGlobal(t.At(0, 0));
    f.MouseOverGrid(t.At(0, 0), global);
    ASSERT_TRUE(f.HintShown());
    EXPECT_EQ(f.Hint()->width(), TSalByLevelForm::kHintWidth);
    EXPECT_EQ(f.Hint()->text(), QString::fromStdString(f.View().SalByLevelText(1)));
    // Below and right of the mouse.
    const QPoint mouse = f.mapFromGlobal(global);
    EXPECT_GT(f.Hint()->x(), mouse.x());
    EXPECT_GT(f.Hint()->y(), mouse.y());
    EXPECT_LE(f.Hint()->geometry().bottom(), f.height());
    // Going straight from one level to another must change the text of the open hint, here from
    // level 1 to level 3.
    f.MouseOverGrid(t.At(2, 0), global);
    EXPECT_EQ(f.Hint()->text(), QString::fromStdString(f.View().SalByLevelText(3)));
    // The all-incumbent rows, the figures and leaving the table close it.
    for (const auto& [row, col] : {std::pair{3, 0}, {0, 1}}) {
        // The hint is opened again in each pass, so that the check below proves the second move
        // closed it and not that it was closed already.
        f.MouseOverGrid(t.At(0, 0), global);
        f.MouseOverGrid(t.At(row, col), global);
        EXPECT_FALSE(f.HintShown()) << row << "," << col;
    }
    f.MouseOverGrid(t.At(1, 0), global);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the result can be checked on the next line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.Grid()->viewport(), &leave);
    EXPECT_FALSE(f.HintShown());

    // Without levels there are no hints.
    TTab plain(PositionWithLayout(0));
    plain.form->MouseOverGrid(plain.At(0, 0), global);
    EXPECT_FALSE(plain.form->HintShown());
}

TEST(SalByLevelForm, RowLabelsAndThePayPeriodBoxOpenThePayPeriodDialog) {
    SetUpDefaultProfile();
    int opened = 0;
    TSalByLevelSeams seams;
    // Stands in for the pay-period dialog: it counts the openings, changes the shared profile to
    // hourly pay as a user would, and returns true for an accepted dialog.
    seams.editPayPeriod = [&opened] {
        ++opened;
        auto calc = SampleRun().Profile().CalcValues();
        calc.CurPayPeriod = engine::ppHourly;
        SampleRun().Profile().SetCalcValues(calc);
        return true;
    };
    TTab t(PositionWithLayout(1), seams);
    // Model row 4 is the fifth row, an all-incumbent one, so the label of a row without a level
    // hint opens the dialog too.
    t.form->CellClicked(t.form->Model().index(4, 0));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(t.form->PayPeriodBox()->text(), QStringLiteral("Hourly Salaries By Level"));
    const QString cell = t.Cell(4, 2);
    // Protects the index below. With two decimals the point is the third character from the end:
    // in "12.34", of length 5, it stands at index 2.
    ASSERT_GE(cell.size(), 3);
    EXPECT_EQ(cell[cell.size() - 3], QLatin1Char('.')) << cell.toStdString();
    t.form->CellClicked(t.form->Model().index(4, 2)); // a figure: nothing
    EXPECT_EQ(opened, 1);
    // The box above the grid is a second way to the same dialog, so the count goes up once more.
    t.form->PayPeriodBox()->click();
    EXPECT_EQ(opened, 2);
    // The seam left hourly pay in the profile that all tests share through SampleRun(), so the
    // default is set up again.
    SetUpDefaultProfile();
}

// The print-setup dialog of the tab, driven as the user would: its caption, printer panel and
// boxes, then OK; the page goes to a PDF printer.
struct TPrintRun {
    movra::test::TTempDir dir;
    std::vector<std::pair<bool, bool>> descriptions; // (original, modified) printed
    std::function<void(base::ui::TPrinterSetupDialog&)> onDialog;
    int result = QDialog::Accepted;
    base::TDescriptionState description{};

    // The callbacks capture `this`, so this object must stay in place and outlive the form that
    // receives them; the test declares it before the form. In return, result, description and
    // onDialog are read at each opening and can be changed between two print runs.
    TSalByLevelSeams Seams() {
        TSalByLevelSeams s;
        s.templateFolder = MOVRA_TEMPLATES_DIR;
        s.print.descriptionState = [this] { return description; };
        // Records which descriptions were asked for and draws nothing, so a PDF file that appears
        // comes from the page itself.
        s.print.printDescriptions = [this](bool original, bool modified, QPrinter&) {
            descriptions.emplace_back(original, modified);
        };
        // Replaces the modal run of the dialog: it is shown, handed to the test to click in, then
        // closed with the chosen result. onDialog may be left empty, which means that the boxes
        // stay as they are.
        s.print.runPrintSetup = [this](base::ui::TPrinterSetupDialog& d) {
            d.show();
            if (onDialog)
                onDialog(d);
            d.done(result);
            return result;
        };
        return s;
    }
    fs::path Pdf() const { return dir.Path() / "printed.pdf"; }
};

TEST(SalByLevelForm, PrintSetupDialogChoosesWhatIsPrinted) {
    SetUpDefaultProfile();
    TPrintRun p;
    TTab t(PositionWithLayout(1), p.Seams());
    // Printing into a file makes the outcome visible without a real printer: if the file exists,
    // the page was printed.
    t.form->Printer().setOutputFormat(QPrinter::PdfFormat);
    t.form->Printer().setOutputFileName(QString::fromStdString(p.Pdf().string()));

    // First opening: the dialog as it starts; OK prints the page and the description.
    p.onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Salaries By Level Printer Setup"));
        EXPECT_TRUE(d.PrinterLabel()->text().startsWith(QStringLiteral("Printer:  ")));
        const std::pair<TPrintBox, bool> start[] = {{TPrintBox::SalsByLevel, true},
                                                    {TPrintBox::PositionDescription, true},
                                                    {TPrintBox::ModifiedDescription, false},
                                                    {TPrintBox::ScreenSnapshot, false},
                                                    {TPrintBox::Methodology, false}};
        for (const auto& [box, checked] : start) {
            // A fatal assertion inside a lambda leaves only the lambda. That is enough here, as it
            // keeps a missing box from being used on the next line.
            ASSERT_TRUE(d.Box(box)) << int(box);
            EXPECT_EQ(d.Box(box)->isChecked(), checked) << int(box);
        }
        EXPECT_FALSE(d.Box(TPrintBox::ModifiedDescription)->isEnabled());
        // Box() gives null for a box this dialog does not have, and the individual profile belongs
        // to another view's dialog.
        EXPECT_EQ(d.Box(TPrintBox::IndividualProfile), nullptr);
    };
    t.form->PrintScreen();
    // Fatal because fs::file_size throws when the file does not exist.
    ASSERT_TRUE(fs::exists(p.Pdf()));
    EXPECT_GT(fs::file_size(p.Pdf()), 1000u);
    EXPECT_EQ(p.descriptions, (std::vector<std::pair<bool, bool>>{{true, false}}));

    // The page unchecked, the modified description offered and shown: only the descriptions,
    // and the boxes are remembered for the next opening.
    fs::remove(p.Pdf());
    // The description state is asked for again at the next opening, so both values set here show
    // there: the modified description's box becomes enabled and starts checked.
    p.description = {true, true};
    p.onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_TRUE(d.Box(TPrintBox::ModifiedDescription)->isEnabled());
        EXPECT_TRUE(d.Box(TPrintBox::ModifiedDescription)->isChecked());
        // Both boxes were left checked by the first run, so a click clears each of them. The
        // modified description alone remains, which gives the pair (false, true) and no file.
        d.Box(TPrintBox::SalsByLevel)->click();
        d.Box(TPrintBox::PositionDescription)->click();
    };
    t.form->PrintScreen();
    EXPECT_FALSE(fs::exists(p.Pdf()));
    EXPECT_EQ(p.descriptions.back(), std::make_pair(false, true));
    EXPECT_FALSE(t.state.print.salsByLevel);

    // Cancel prints nothing but keeps the boxes as left.
    p.result = QDialog::Rejected;
    p.onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_FALSE(d.Box(TPrintBox::SalsByLevel)->isChecked());
        d.Box(TPrintBox::SalsByLevel)->click();
    };
    // The number of printed descriptions is taken beforehand, so that one more entry would show
    // that a cancelled dialog had printed.
    const auto printed = p.descriptions.size();
    t.form->PrintScreen();
    EXPECT_EQ(p.descriptions.size(), printed);
    EXPECT_FALSE(fs::exists(p.Pdf()));
    // The page's box was clear when this dialog opened and the click checked it. The run state
    // must hold that choice although the dialog was cancelled.
    EXPECT_TRUE(t.state.print.salsByLevel);

    // The methodology document missing from the folder: the box says so.
    p.result = QDialog::Accepted;
    p.onDialog = [](base::ui::TPrinterSetupDialog& d) { d.Box(TPrintBox::Methodology)->click(); };
    // Drops what earlier runs may have reported, since the comparison below covers the whole list
    // and so requires exactly one message.
    t.boxes.shown.clear();
    t.form->PrintScreen();
    EXPECT_EQ(t.boxes.Texts(), std::vector<std::string>{"ZuMethodUS.pdf failed to print."});
}

TEST(SalByLevelForm, ExportPdfAndThePagePicture) {
    SetUpDefaultProfile();
    movra::test::TTempDir dir;
    TSalByLevelSeams seams;
    seams.templateFolder = MOVRA_TEMPLATES_DIR;
    const fs::path pdf = dir.Path() / "levels.pdf";
    // Stands in for the file chooser and hands back a path in the temporary folder. The path is
    // captured by reference and outlives the form, being declared before it.
    seams.choosePdfFile = [&pdf] { return QString::fromStdString(pdf.string()); };
    TTab t(PositionWithLayout(1), seams);
    ASSERT_TRUE(t.form->ExportPdf());
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    // The streamed text is evaluated only if the expectation fails. At least one message exists
    // then, so front() has something to return.
    EXPECT_TRUE(t.boxes.shown.empty()) << t.boxes.Texts().front();
}

// The individual profile's dialog on "Salaries By Experience/Size": its boxes, and the page
// without graph (the levels' template) printed for it alone.
TEST(PrinterSetupDialog, IndividualProfilePrintsThePagesItsBoxesChoose) {
    SetUpDefaultProfile();
    App();
    movra::test::TTempDir dir;
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    experience::TIndividualPosition indiv;
    EXPECT_EQ(SampleRun().BuildPosRec(PositionWithLayout(1), indiv.rec),
              engine::TBuildResult::Built);
    experience::ui::TIndivProfileSeams seams;
    seams.templateFolder = MOVRA_TEMPLATES_DIR;
    std::function<void(base::ui::TPrinterSetupDialog&)> onDialog;
    // onDialog is captured by reference so that each opening can be given its own steps. It must
    // be assigned before PrintScreen, because calling an empty std::function throws.
    seams.print.runPrintSetup = [&onDialog](base::ui::TPrinterSetupDialog& d) {
        d.show();
        onDialog(d);
        d.done(QDialog::Accepted);
        return int(QDialog::Accepted);
    };
    experience::ui::TIndivProfileForm form(SampleRun(), state, indiv, boxes, seams);
    const fs::path pdf = dir.Path() / "profile.pdf";
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(QString::fromStdString(pdf.string()));
    onDialog = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Report"));
        EXPECT_EQ(d.Box(TPrintBox::SalsByLevel), nullptr);
        EXPECT_TRUE(d.Box(TPrintBox::IndividualProfile)->isChecked());
        EXPECT_FALSE(d.Box(TPrintBox::ProfileWithoutGraph)->isChecked());
        // The two clicks swap the pages: the profile is cleared and the one without graph is
        // checked, so the file found below can only come from the latter.
        d.Box(TPrintBox::IndividualProfile)->click();
        d.Box(TPrintBox::ProfileWithoutGraph)->click();
    };
    form.PrintScreen();
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(boxes.shown.empty());
    // The choice must reach the run state, because the second opening further down starts from it
    // and needs just one click to leave both pages unchecked.
    EXPECT_FALSE(state.print.indiv.individualProfile);
    EXPECT_TRUE(state.print.indiv.profileWithoutGraph);
    // Neither page: nothing is printed.
    fs::remove(pdf);
    onDialog = [](base::ui::TPrinterSetupDialog& d) {
        d.Box(TPrintBox::ProfileWithoutGraph)->click();
    };
    form.PrintScreen();
    EXPECT_FALSE(fs::exists(pdf));
}

TEST(PrinterSetupDialog, PanelNamesThePrinterAndClosingStores) {
    App();
    EXPECT_EQ(base::ui::PrinterPanelText(QStringLiteral("Office Laser")),
              QStringLiteral("Printer:  Office Laser"));
    // The slash in the view's title is replaced by " or " in the job name.
    EXPECT_EQ(base::ui::SnapshotJobName(QStringLiteral("Salaries By Experience/Size")),
              QStringLiteral("Salaries By Experience or Size"));
    base::TPrintRunOptions options;
    // The first value makes the modified description available and the second leaves its box
    // clear. Both matter for the click below: a disabled box ignores clicks, and one that started
    // checked would be cleared by it.
    base::TPrintSetup setup = base::TPrintSetup::IndivProfile(options, {true, false});
    QPrinter printer;
    int personalized = 0, setups = 0;
    base::ui::TPrinterSetupSeams seams;
    seams.personalize = [&personalized](QWidget*) { ++personalized; };
    // Receives the dialog's printer and gives it a name, in place of the system's printer setup;
    // the counter shows that the button led here once.
    seams.printerSetup = [&setups](QPrinter& p, QWidget*) {
        ++setups;
        p.setPrinterName(QStringLiteral("Office Laser"));
    };
    {
        // The dialog lives in a block of its own, so the options are examined after it has been
        // closed and destroyed.
        base::ui::TPrinterSetupDialog d(setup, printer, seams);
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Print Report"));
        d.findChild<QPushButton*>(QStringLiteral("personalizeButton"))->click();
        d.findChild<QPushButton*>(QStringLiteral("printerSetupButton"))->click();
        EXPECT_EQ(personalized, 1);
        EXPECT_EQ(setups, 1);
        d.Box(TPrintBox::ProfileWithoutGraph)->click();
        d.Box(TPrintBox::ModifiedDescription)->click();
        // Closing without OK has to store the boxes just as OK does. The checks after the block
        // expect both clicked boxes in the options, and `touched` set with them.
        d.reject();
    }
    EXPECT_TRUE(options.indiv.profileWithoutGraph);
    EXPECT_TRUE(options.indiv.modifiedDescription);
    EXPECT_TRUE(options.indiv.touched);
}

} // namespace
} // namespace movra::views::levels::ui
