// The "Geographic List" tab as real widgets (offscreen) over the sample release: the grid shows
// the view-model's cells with each row's currency, edits in the grid reach the view-model,
// a typed letter enters the chosen area, the import goes through the tab with the overwrite
// question and the not-found list, and the clipboard gets the view's text.
#include "MovraWidgetTestSupport.h"
#include "SampleRunFixture.h"
#include "SmtpTestServer.h"
#include "base/TextEncoding.h"
#include "codec/ReleaseFiles.h"
#include "mail/TEmailAccounts.h"
#include "mail/ui/ShowEmailDialog.h"
#include "mail/ui/TfrmBaseEmail.h"
#include "refdata/survey/TSurveyData.h"
#include "refdata/survey/ui/SurveyWindows.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/base/ui/TPrinterSetupDialog.h"
#include "views/geographic/ui/TAreaListForm.h"
#include "views/table/ui/TTableGrid.h"
#include "views/table/ui/TableViewLayout.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace movra::views::geographic::ui {
namespace {

using base::TPrintBox;
using test::SampleRun;
using test::SetUpDefaultProfile;

// The application is never destroyed: the key events' device outlives every test.
QApplication& App() {
    return movra::test::DialogApp();
}

namespace rs = movra::refdata::survey;

// The run's survey data package as the main window's library check leaves it (the suite
// library stands beside the program folder).
rs::TSurveyData& SurveyPackage() {
    static rs::TSurveyData* data = [] {
        auto* d = new rs::TSurveyData;
        d->LoadAreaList(std::filesystem::path(MOVRA_BIN_DIR) / rs::kOesAreasFileName);
        d->SetLibraryFolder(std::filesystem::path(MOVRA_BIN_DIR).parent_path());
        return d;
    }();
    return *data;
}

TCityDataRec Area(const char* fullName) {
    const auto a = SampleRun().ProfileAreas().FindArea(fullName);
    EXPECT_TRUE(a.has_value()) << fullName;
    return a.value_or(TCityDataRec{});
}

struct TTab {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    engine::TAllPosDataRec indiv{};
    TAreaTable table{SampleRun(), boxes};
    std::vector<TCityDataRec> chosen;
    std::vector<std::string> notFound;
    std::string importFile;
    std::string pdfFile;
    // The print-setup dialog, shown and then closed with `printResult`.
    std::function<void(base::ui::TPrinterSetupDialog&)> onPrintSetup;
    int printResult = QDialog::Accepted;
    std::function<bool()> editPayPeriod;
    std::vector<std::pair<bool, bool>> descriptions; // (original, modified) printed
    TAreaListSeams seams;
    std::unique_ptr<TAreaListForm> form;

    explicit TTab(const std::vector<const char*>& areas) {
        App();
        SetUpDefaultProfile();
        EXPECT_EQ(SampleRun().BuildPosRec(1, indiv), engine::TBuildResult::Built);
        for (std::size_t i = 0; i < areas.size(); ++i)
            table.Row(int(i) + 1).Data = table.AsRowArea(Area(areas[i]));
        seams.chooseAreas = [this](QChar) { return chosen; };
        seams.chooseImportFile = [this]() -> std::optional<QString> {
            return QString::fromStdString(importFile);
        };
        seams.templateFolder = MOVRA_TEMPLATES_DIR;
        seams.choosePdfFile = [this]() -> std::optional<QString> {
            return QString::fromStdString(pdfFile);
        };
        seams.showNotFound = [this](const std::vector<std::string>& lines, const QString&) {
            notFound = lines;
        };
        seams.print.runPrintSetup = [this](base::ui::TPrinterSetupDialog& d) {
            d.show();
            if (onPrintSetup)
                onPrintSetup(d);
            d.done(printResult);
            return printResult;
        };
        seams.print.printDescriptions = [this](bool original, bool modified, QPrinter&) {
            descriptions.emplace_back(original, modified);
        };
        seams.editPayPeriod = [this] { return editPayPeriod && editPayPeriod(); };
        seams.surveyData = &SurveyPackage();
        Open();
    }
    // The tab made again over the same run state (a tab change away and back).
    void Open(QWidget* parent = nullptr) {
        form.reset();
        form =
            std::make_unique<TAreaListForm>(SampleRun(), state, table, indiv, boxes, seams, parent);
        if (!parent)
            form->resize(800, 500);
        form->show();
    }
    QString Cell(int row, int col) const {
        return form->Model().index(row - 1, col).data().toString();
    }
};

TEST(AreaListForm, GridShowsTheViewModelsCells) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    QAbstractItemModelTester tester(&tab.form->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(tab.form->TitleLabel()->text().toStdString(),
              movra::base::Cp1252ToUtf8(tab.form->View().PositionName()));
    for (int row : {1, 2})
        for (int col = acRow; col <= acCol; ++col)
            EXPECT_EQ(tab.Cell(row, col).toStdString(), tab.form->View().CellText(col, row))
                << row << "," << col;
    EXPECT_TRUE(tab.Cell(1, acSal).startsWith(QStringLiteral("C$ ")));
    EXPECT_TRUE(tab.Cell(2, acSal).startsWith(QStringLiteral("\u20AC ")));
    EXPECT_EQ(tab.form->Model().headerData(acCol, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Tolvane Renter's\nCost of Living\n"));
    // A typed salary is shown with its mark; a typed letter enters the chosen area.
    const QModelIndex sal = tab.form->Model().index(0, acSal);
    tab.form->Grid()->setCurrentIndex(sal);
    ASSERT_TRUE(tab.form->View().BeginEdit());
    ASSERT_TRUE(tab.form->Model().setData(sal, QStringLiteral("70,000"), Qt::EditRole));
    EXPECT_EQ(tab.Cell(1, acSal), QStringLiteral("C$ 70,000"));
    EXPECT_EQ(sal.data(table::ui::TTableModel::LeftMarkRole).toString(), QStringLiteral("\u00BB"));
    tab.chosen = {Area("London Average, United Kingdom")};
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(2, acArea));
    QChar key = QLatin1Char('l');
    tab.form->OnFormKeyPress(key);
    EXPECT_TRUE(key.isNull());
    EXPECT_EQ(tab.Cell(3, acArea), QStringLiteral("London Average, United Kingdom"));
    EXPECT_TRUE(tab.Cell(3, acSal).startsWith(QStringLiteral("\u00A3 ")));
    EXPECT_EQ(tab.form->Grid()->currentIndex().row(), 3); // on to the empty row after it
}

TEST(AreaListForm, ImportAsksAndListsWhatItDidNotFind) {
    TTab tab({"Toronto, Canada"});
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("geo-import-" + std::to_string(::getpid()) + ".csv"))
                                 .string();
    std::ofstream(file) << "CITY,COUNTRY,SALARY\nParis,France,50000\nAtlantis,Nowhere,1\n";
    tab.importFile = file;
    tab.boxes.Answer(platform::mrNo);  // Append
    tab.boxes.Answer(platform::mrYes); // view the areas not found
    tab.form->Import();
    std::filesystem::remove(file);
    ASSERT_GE(tab.boxes.shown.size(), 2u);
    EXPECT_EQ(tab.boxes.shown[0].request.text, kImportOverwriteText);
    EXPECT_EQ(tab.boxes.shown[0].request.buttonCaptions,
              (std::vector<std::string>{"Overwrite", "Append"}));
    EXPECT_EQ(tab.boxes.shown[1].request.text, kImportViewNotFoundText);
    EXPECT_EQ(tab.Cell(1, acArea), QStringLiteral("Toronto, Canada"));
    EXPECT_EQ(tab.Cell(2, acArea), QStringLiteral("Paris, France"));
    EXPECT_EQ(tab.Cell(2, acAct), QStringLiteral("\u20AC 50,000"));
    EXPECT_EQ(tab.notFound, std::vector<std::string>{"Atlantis,Nowhere,1"});
}

TEST(AreaListForm, FindGoesOnAndRestarts) {
    TTab tab({"Toronto, Canada", "Paris, France", "London Average, United Kingdom"});
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(0, acArea));
    ASSERT_TRUE(tab.form->FindText(QStringLiteral("paris")));
    EXPECT_EQ(tab.form->Grid()->currentIndex().row(), 1);
    // Nothing after row 2: the question, then from the first row again.
    tab.boxes.Answer(platform::mrYes);
    ASSERT_TRUE(tab.form->FindNext());
    EXPECT_EQ(tab.form->Grid()->currentIndex().row(), 1);
    ASSERT_EQ(tab.boxes.Texts().size(), 1u);
    EXPECT_EQ(tab.boxes.Texts()[0],
              "The text \"paris\" was not found.  Restart from the beginning?");
    // A text found nowhere: No ends the search.
    tab.boxes.Answer(platform::mrNo);
    EXPECT_FALSE(tab.form->FindText(QStringLiteral("Atlantis")));
}

TEST(AreaListForm, ExportsThePrintedListAsPdf) {
    TTab empty({});
    EXPECT_FALSE(empty.form->ExportPdf());
    EXPECT_EQ(empty.boxes.Texts(), std::vector<std::string>{kPrintNeedsAreaText});

    TTab tab({"Toronto, Canada", "Paris, France"});
    tab.pdfFile = (std::filesystem::temp_directory_path() /
                   ("geo-list-" + std::to_string(::getpid()) + ".pdf"))
                      .string();
    ASSERT_TRUE(tab.form->ExportPdf()) << (tab.boxes.Texts().empty() ? "" : tab.boxes.Texts()[0]);
    std::ifstream in(tab.pdfFile, std::ios::binary);
    const std::string pdf{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(tab.pdfFile);
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.size();
    EXPECT_GT(pdf.size(), 1000u);
}

TEST(AreaListForm, PanelAndGraphFollowTheCurrentRow) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(1, acArea));
    ASSERT_FALSE(tab.form->View().NoData());
    EXPECT_FALSE(tab.form->View().Graph().empty);
    EXPECT_FALSE(tab.form->Chart()->chart()->series().isEmpty());
    // An empty row: no data, no graph.
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(4, acArea));
    EXPECT_TRUE(tab.form->View().NoData());
    EXPECT_TRUE(tab.form->View().Graph().empty);
    // The panel's area is the profile's, which the list does not use.
    emit tab.form->Panel()->editRequested(1);
    EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{kOrgAreaNotApplicableText});
}

// The tab in a main window: its title, the table panel with the grid and the organization-data
// and graph panels take the places of the layout rules for the window's height, with the
// panels shown and hidden, and the window stays wide enough for four-digit row numbers.
TEST(AreaListForm, LaysItselfOutByTheMainWindowsHeight) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    QMainWindow main;
    main.menuBar()->addMenu(QStringLiteral("&File"));
    main.statusBar()->showMessage(QStringLiteral("Data as of"));
    tab.Open(&main);
    main.setCentralWidget(tab.form.get());
    main.resize(700, 475);
    main.show();
    struct TCase {
        int height;
        bool shown;
        int panel, grid, panelsTop;
    } cases[] = {
        {475, true, 157, 157, 200}, {700, true, 382, 382, 425}, {700, false, 557, 557, 0},
        {475, false, 332, 332, 0},  {520, true, 202, 202, 245},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " shown " << c.shown);
        tab.form->OnShowOrgDataAndGraph(c.shown);
        main.resize(700, c.height);
        QApplication::processEvents();
        ASSERT_EQ(main.height(), c.height);
        const QWidget* panel = tab.form->TablePanel();
        EXPECT_EQ(panel->geometry().top(), 37);
        EXPECT_EQ(panel->height(), c.panel);
        EXPECT_EQ(tab.form->Grid()->geometry(), QRect(0, 0, panel->width(), c.grid));
        EXPECT_LE(tab.form->TitleLabel()->geometry().bottom(), panel->geometry().top());
        EXPECT_EQ(tab.form->Panels()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(tab.form->Panels()->geometry().top(), c.panelsTop);
            EXPECT_LT(tab.form->Panels()->geometry().bottom(), tab.form->height());
            EXPECT_GT(tab.form->Panels()->height(), 150);
        }
    }
    EXPECT_EQ(tab.form->Grid()->columnWidth(acRow), 40);
    main.resize(500, 475);
    QApplication::processEvents();
    EXPECT_GE(main.minimumWidth(), 655);
    EXPECT_GE(main.width(), 655);
    tab.form.reset();
}

// A tab closed on a row, with the grid scrolled, opens again on that row at the same top row.
TEST(AreaListForm, OpensAgainWhereItWasClosed) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    QApplication::processEvents(); // the tab laid out
    table::ui::TTableGrid& grid = *tab.form->Grid();
    grid.setCurrentIndex(tab.form->Model().index(31, acArea));
    table::ui::ShowGridTopRow(grid, 30);
    QApplication::processEvents();
    ASSERT_EQ(table::ui::GridTopRow(grid), 30);
    tab.Open();
    QApplication::processEvents();
    EXPECT_EQ(tab.form->View().CurrentRow(), 32);
    EXPECT_EQ(tab.form->Grid()->currentIndex().row(), 31);
    EXPECT_EQ(table::ui::GridTopRow(*tab.form->Grid()), 30);
}

TEST(AreaListForm, ClipboardGetsTheViewsText) {
    TTab tab({"Toronto, Canada"});
    tab.form->CopyToClipboard(QLatin1Char('\t'));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              movra::base::Cp1252ToUtf8(tab.form->View().CopyText('\t')));
}

// The text of every page of a PDF file; empty when there is none.
std::string PdfText(const std::string& file) {
    QPdfDocument doc;
    if (!std::filesystem::exists(file) ||
        doc.load(QString::fromStdString(file)) != QPdfDocument::Error::None)
        return {};
    QString text;
    for (int p = 0; p < doc.pageCount(); ++p)
        text += doc.getAllText(p).text() + QLatin1Char('\n');
    return text.toStdString();
}

// "Areas Printer Setup": its boxes as they start, and each choice reaching the printed pages
// (the list, or the individual profile of the current row's area, which stands in for the
// profile's area while the page is made).
TEST(AreaListForm, PrintSetupChoosesThePrintedPages) {
    TTab empty({});
    empty.onPrintSetup = [](base::ui::TPrinterSetupDialog&) { ADD_FAILURE() << "no dialog"; };
    empty.form->PrintScreen();
    EXPECT_EQ(empty.boxes.Texts(), std::vector<std::string>{kPrintNeedsAreaText});

    TTab tab({"Toronto, Canada", "Paris, France"});
    const std::string pdf = (std::filesystem::temp_directory_path() /
                             ("geo-print-" + std::to_string(::getpid()) + ".pdf"))
                                .string();
    tab.form->Printer().setOutputFormat(QPrinter::PdfFormat);
    tab.form->Printer().setOutputFileName(QString::fromStdString(pdf));
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(1, acArea)); // Paris
    const auto ownArea = SampleRun().Profile().Data.City.city.Get();
    ASSERT_EQ(ownArea.find("Paris"), std::string::npos);

    tab.onPrintSetup = [](base::ui::TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Areas Printer Setup"));
        const std::pair<TPrintBox, bool> start[] = {
            {TPrintBox::GeographicList, true},      {TPrintBox::IndividualProfile, false},
            {TPrintBox::PositionDescription, true}, {TPrintBox::ModifiedDescription, false},
            {TPrintBox::ScreenSnapshot, false},     {TPrintBox::Methodology, false}};
        for (const auto& [box, checked] : start) {
            ASSERT_TRUE(d.Box(box)) << int(box);
            EXPECT_EQ(d.Box(box)->isChecked(), checked) << int(box);
        }
        EXPECT_EQ(d.Box(TPrintBox::SalsByLevel), nullptr);
    };
    tab.form->PrintScreen();
    std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Geographic List"), std::string::npos) << text;
    EXPECT_NE(text.find("Toronto"), std::string::npos) << text;
    EXPECT_EQ(text.find("Individual Position Profile"), std::string::npos) << text;
    EXPECT_EQ(tab.descriptions, (std::vector<std::pair<bool, bool>>{{true, false}}));
    tab.onPrintSetup = {};

    // The profile's page alone (the choices are remembered): the current row's area.
    std::filesystem::remove(pdf);
    tab.state.print.areaList = false;
    tab.state.print.areaIndivProfile = true;
    tab.form->PrintScreen();
    text = PdfText(pdf);
    EXPECT_NE(text.find("Individual Position Profile"), std::string::npos) << text;
    EXPECT_NE(text.find("Paris"), std::string::npos) << text;
    EXPECT_EQ(text.find("Geographic List"), std::string::npos) << text;
    EXPECT_EQ(SampleRun().Profile().Data.City.city.Get(), ownArea);
    EXPECT_TRUE(tab.boxes.shown.empty()) << tab.boxes.Texts().front();

    // On a row without figures the profile's page is left out; Cancel prints nothing and
    // keeps the boxes as they were left.
    std::filesystem::remove(pdf);
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(4, acArea));
    tab.form->PrintScreen();
    EXPECT_TRUE(PdfText(pdf).empty());
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(0, acArea));
    tab.printResult = QDialog::Rejected;
    tab.onPrintSetup = [](base::ui::TPrinterSetupDialog& d) {
        d.Box(TPrintBox::GeographicList)->click();
    };
    const auto printed = tab.descriptions.size();
    tab.form->PrintScreen();
    EXPECT_TRUE(PdfText(pdf).empty());
    EXPECT_EQ(tab.descriptions.size(), printed);
    EXPECT_TRUE(tab.state.print.areaList);
    std::filesystem::remove(pdf);
}

// The table views' grid drives the list: a row changed by the keyboard reaches the panel after
// the delay, a letter typed in the grid enters the chosen area in the current row, and an edit
// ends by the table base's number rules (an amount left as it was is not taken as typed).
TEST(AreaListForm, TheTableGridDrivesTheList) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    auto* grid = tab.form->Grid();
    grid->setFocus();
    grid->setCurrentIndex(tab.form->Model().index(0, acArea));
    ASSERT_EQ(tab.form->View().LastRow, 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(tab.form->View().CurrentRow(), 2);
    EXPECT_EQ(tab.form->View().LastRow, 1); // not yet reported
    QTest::qWait(table::kRowChangeDelayMs + 200);
    EXPECT_EQ(tab.form->View().LastRow, 2);
    EXPECT_FALSE(tab.form->View().NoData());

    tab.chosen = {Area("London Average, United Kingdom")};
    QTest::keyClick(grid, Qt::Key_L);
    EXPECT_EQ(tab.Cell(2, acArea), QStringLiteral("London Average, United Kingdom"));
    EXPECT_TRUE(tab.Cell(2, acSal).startsWith(QStringLiteral("\u00A3 ")));

    // The header's pay-period switch: the dialog's new period is shown at once.
    const double annual = tab.form->View().Amount(acSal, 1);
    tab.editPayPeriod = [] {
        auto calc = SampleRun().Profile().CalcValues();
        calc.CurPayPeriod = engine::ppMonthly;
        SampleRun().Profile().SetCalcValues(calc);
        return true;
    };
    emit grid->payPeriodClicked();
    EXPECT_NEAR(tab.form->View().Amount(acSal, 1), annual / 12, 1);
    EXPECT_EQ(tab.Cell(1, acSal).toStdString(), tab.form->View().CellText(acSal, 1));
    EXPECT_NE(tab.form->Model()
                  .headerData(acSal, Qt::Horizontal, Qt::DisplayRole)
                  .toString()
                  .indexOf(QStringLiteral("Monthly Salary")),
              -1);
    SetUpDefaultProfile();

    struct TEdit {
        const char* text; // nullptr: the cell's own text, unchanged
        float sal;        // the row's salary after the edit; < 0: unchanged
        bool typed;
        const char* box;
    };
    const float computed = tab.table.Row(1).Sal;
    const TEdit edits[] = {{nullptr, -1, false, nullptr},
                           {"-5", -1, false, table::kNegativeNotAllowed},
                           {"12a", 12, true, nullptr}};
    for (const TEdit& e : edits) {
        tab.boxes.shown.clear();
        grid->setCurrentIndex(tab.form->Model().index(0, acSal));
        const auto initial = tab.form->View().BeginEdit();
        ASSERT_TRUE(initial);
        const QString text = e.text ? QString::fromLatin1(e.text)
                                    : QString::fromStdString(movra::base::Cp1252ToUtf8(*initial));
        tab.form->Model().setData(tab.form->Model().index(0, acSal), text, Qt::EditRole);
        EXPECT_FLOAT_EQ(tab.table.Row(1).Sal, e.sal < 0 ? computed : e.sal) << text.toStdString();
        EXPECT_EQ(tab.table.Row(1).UserSal != 0, e.typed) << text.toStdString();
        EXPECT_EQ(tab.boxes.Texts(),
                  e.box ? std::vector<std::string>{e.box} : std::vector<std::string>{})
            << text.toStdString();
    }
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// File > E-Mail: the printed list goes to the real e-mail dialog "E-Mail Geographic List" and
// through the real SMTP transport to a local server; the rendered file is gone afterwards.
TEST(AreaListForm, EMailSendsThePrintedListThroughTheDialogAndSmtp) {
    TTab tab({"Toronto, Canada", "Paris, France"});
    movra::test::TTempDir dir{"quintrel-geo-mail"};
    movra::test::TSmtpTestServer server(movra::test::TSmtpTestServer::TCert::kTrusted, "ann",
                                        "s3cret");
    ASSERT_NE(server.Port(), 0) << "the test SMTP server did not start";
    mail::ui::TEmailSeams seams;
    seams.accountFile = (dir.Path() / "TQ" / "info.ema").string();
    mail::SaveAccounts(seams.accountFile, {{"Ann Analyst", "ann@corp.example", server.Address(),
                                            "ann", "", true, true}});
    seams.fallbackAccountFile = (dir.Path() / "none.ema").string();
    seams.smtp.caFile = server.CaFile();
    seams.useKeyring = false;
    seams.askPassword = [](const std::string&, const std::string&) {
        return std::optional<std::string>("s3cret");
    };
    std::string attached, attachedFile, pageText;
    seams.exec = [&](mail::ui::TfrmBaseEmail& dlg) {
        dlg.show();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "E-Mail Geographic List");
        EXPECT_TRUE(dlg.AttachmentCheckBox(0)->isChecked());
        EXPECT_EQ(dlg.AttachmentCheckBox(0)->text().toStdString(), "Geographic List Report");
        // The descriptions are not rendered to files here.
        for (int tag : {1, 2})
            EXPECT_FALSE(dlg.AttachmentCheckBox(tag)->isEnabled()) << tag;
        EXPECT_EQ(dlg.PreviewTabs()->tabText(0).toStdString(), "Geographic List Report");
        attachedFile = dlg.Attachments()[0];
        attached = ReadAll(attachedFile);
        pageText = PdfText(attachedFile);
        QTest::keyClicks(dlg.ToEdit(), QStringLiteral("boss@corp.example"));
        dlg.SubjectEdit()->setText(QStringLiteral("Geographic List"));
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        return dlg.result();
    };
    {
        mail::ui::TEmailSeamsScope scope(seams);
        tab.form->SendEMail(false);
    }
    ASSERT_EQ(server.MessageCount(), 1) << ::testing::PrintToString(tab.boxes.Texts());
    EXPECT_EQ(std::filesystem::path(attachedFile).filename(), "GeographicList.pdf");
    ASSERT_TRUE(attached.starts_with("%PDF-"));
    EXPECT_EQ(server.Attachment(1, "GeographicList.pdf"), attached);
    for (const char* area : {"Toronto", "Paris"})
        EXPECT_NE(pageText.find(area), std::string::npos) << area << "\n" << pageText;
    EXPECT_EQ(tab.boxes.Texts().back(), "E-Mail sent successfully");
    EXPECT_FALSE(std::filesystem::exists(attachedFile));
}

// Export to PDF goes through the same dialog in export mode and writes the list where the
// user chose; a list without an area is refused before any dialog.
TEST(AreaListForm, ExportToPdfThroughTheDialogWritesTheList) {
    mail::ui::TEmailSeams seams;
    int dialogs = 0;
    std::vector<QString> proposed;
    movra::test::TTempDir dir{"quintrel-geo-export"};
    const std::string target = (dir.Path() / "list.pdf").string();
    seams.chooseExportFile = [&](const QString& name) {
        proposed.push_back(name);
        return std::optional<QString>(QString::fromStdString(target));
    };
    seams.exec = [&](mail::ui::TfrmBaseEmail& dlg) {
        ++dialogs;
        dlg.show();
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Export to PDF");
        QTest::mouseClick(dlg.MainButton(), Qt::LeftButton);
        return static_cast<int>(QDialog::Rejected);
    };
    mail::ui::TEmailSeamsScope scope(seams);

    TTab empty({});
    empty.form->SendEMail(true);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(empty.boxes.Texts(), std::vector<std::string>{kPrintNeedsAreaText});

    TTab tab({"Toronto, Canada"});
    tab.form->SendEMail(true);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(proposed, std::vector<QString>{QStringLiteral("Geographic List Report.pdf")});
    EXPECT_TRUE(ReadAll(target).starts_with("%PDF-"));
    EXPECT_NE(PdfText(target).find("Toronto"), std::string::npos);
}

// Runs `command` while a timer looks at the modal window it opens, hands it to `look` and
// closes it; false when no window opened.
bool WithModal(const std::function<void()>& command, const std::function<void(QDialog&)>& look) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        timer.stop();
        seen = true;
        look(*dlg);
        dlg->done(QDialog::Rejected);
    });
    timer.start();
    command();
    return seen;
}

// View > Reliability Statistics reads the current row's area, not the profile's (which is
// outside the served countries here): the window shows the library's record for that area.
TEST(AreaListForm, ReliabilityStatisticsShowTheCurrentRowsArea) {
    TTab tab({"Akron, Ohio", "Toronto, Canada"});
    SampleRun().Profile().SetCity("Paris, France");
    const auto bytes = codec::ReadWholeFile(std::filesystem::path(MOVRA_BIN_DIR).parent_path() /
                                            "tq" / rs::kReliabFileName);
    ASSERT_TRUE(bytes);
    const auto records = rs::DecodeReliab(*bytes);
    for (int row : {1, 2}) {
        const std::string area = row == 1 ? "Akron, Ohio" : "Toronto, Canada";
        SCOPED_TRACE(area);
        tab.boxes.shown.clear();
        tab.form->Grid()->setCurrentIndex(tab.form->Model().index(row - 1, acArea));
        const auto& city = tab.table.Row(row).Data;
        const auto a = SurveyPackage().AreaRec(
            SurveyPackage().SurveyAreaOf(rs::SurveyAreaKeyOf(SampleRun().AreaDBase(), city)));
        std::optional<rs::TReliabRec> want;
        for (const auto& r : records)
            if (r.code == a.code && r.country == a.country &&
                r.soc == tab.form->View().ThePosition.Soc)
                want = r;
        const bool shown = WithModal(
            [&] { tab.form->ReliabilityStatistics(); },
            [&](QDialog& w) {
                auto* f = qobject_cast<rs::ui::TReliabilityForm*>(&w);
                ASSERT_TRUE(f);
                EXPECT_EQ(f->Value(QStringLiteral("City:"))->text().toStdString(), area);
                EXPECT_EQ(
                    f->Value(QStringLiteral("Observations:"))->text().remove(QLatin1Char(',')),
                    QString::number(want ? want->observations : -1));
                EXPECT_EQ(f->UsLink() != nullptr, row == 1);
            });
        EXPECT_EQ(shown, want.has_value()) << ::testing::PrintToString(tab.boxes.Texts());
        if (!want) {
            EXPECT_EQ(tab.boxes.Texts(),
                      std::vector<std::string>{"Reliability statistics not available for this "
                                               "specific job in this geographic area."});
        }
    }
    // An empty row has no area to look up.
    tab.boxes.shown.clear();
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(4, acArea));
    EXPECT_FALSE(WithModal([&] { tab.form->ReliabilityStatistics(); }, [](QDialog&) {}));
    EXPECT_EQ(tab.boxes.Texts(), std::vector<std::string>{kSelectRowText});
}

// View > Survey Population and Available Surveys read the current row's area too.
TEST(AreaListForm, PopulationAndAvailableSurveysShowTheCurrentRowsArea) {
    TTab tab({"Akron, Ohio", "Ohio Average, United States"});
    SampleRun().Profile().SetCity("Paris, France");
    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(0, acArea));
    QString text;
    EXPECT_TRUE(WithModal([&] { tab.form->CalcSurveyPopulation(); },
                          [&](QDialog& w) {
                              auto* f = qobject_cast<rs::ui::TSurveyPopulationForm*>(&w);
                              ASSERT_TRUE(f);
                              text = f->Text()->toPlainText();
                          }))
        << ::testing::PrintToString(tab.boxes.Texts());
    EXPECT_TRUE(text.contains(
        QString::fromStdString(movra::base::Cp1252ToUtf8(tab.form->View().PositionTitle()))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Akron"))) << text.toStdString();

    tab.form->Grid()->setCurrentIndex(tab.form->Model().index(1, acArea));
    EXPECT_TRUE(WithModal([&] { tab.form->SalarySurveys(); },
                          [&](QDialog& w) {
                              EXPECT_EQ(w.windowTitle(),
                                        QStringLiteral("Surveys for the State of Ohio"));
                          }))
        << ::testing::PrintToString(tab.boxes.Texts());
    EXPECT_TRUE(tab.boxes.Texts().empty()) << ::testing::PrintToString(tab.boxes.Texts());
}

} // namespace
} // namespace movra::views::geographic::ui
