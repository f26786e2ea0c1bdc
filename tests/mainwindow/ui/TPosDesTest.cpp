// The position description window: pages, captions, placement, the one-time notice, the
// right-click menu, the skills page and printing through the description template.

#include "mainwindow/ui/TPosDes.h"

#include "MainServicesFakes.h"
#include "MainWindowTestSupport.h"
#include "platform/TMessages.h"
#include "reports/TReportProcessor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace movra;
using namespace movra::mainwindow::ui;
using movra::test::TFormFixture;

namespace {

constexpr const char* kPeltNotice =
    "Pelt descriptions are from Tolvane's Occupational Brevmark (Pelt).  Descriptions from the "
    "Pelt database are shown in the Quintrel to assist a user in writing job descriptions for "
    "his or her organization.  The Pelt descriptions are pre-written illustrative descriptions "
    "that may be edited and changed by the user and saved for later use by the organization.";

struct TReadCall {
    std::uint16_t id;
    TDesOptions options;
    bool shortForm;
    bool levels;
};

// A description folder with the library's answers: survey and Pelt texts built from the id,
// modified descriptions wherever a file stands in the folder.
struct TDesFixture {
    TFormFixture f;
    test::TTempDir folder{"quintrel-des"};
    TDesOptions stored{true, false, true, true, true, true, true, false};
    std::vector<TReadCall> reads;
    int paragraphs = 3;
    std::vector<QString> opened; // addresses given to the desktop's browser
    test::TDesLibraryFake library;
    std::unique_ptr<TMainForm> form;
    TPosDes* des = nullptr;

    TDesFixture() {
        f.services.desktop.openBrowser = [this](const QString& address) {
            opened.push_back(address);
            return true;
        };
        form = f.Start();
        library.desOptions = [this] { return stored; };
        library.readLongDescription = [this](std::uint16_t id, const TDesOptions& o, bool s,
                                             bool l) {
            reads.push_back({id, o, s, l});
            std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 {\\b ";
            rtf += (s ? "Survey " : "Pelt ") + std::to_string(id) + "}\\par ";
            for (int i = 0; i < (s ? 1 : paragraphs); ++i)
                rtf += "Typical function number " + std::to_string(i) + " of this position.\\par ";
            return rtf + "}";
        };
        library.desFileName = [this](std::uint16_t id) {
            return (folder.Path() / ("MOVRA_POS" + std::to_string(id) + ".RTF")).string();
        };
        library.desModified = [this](std::uint16_t id) {
            return std::filesystem::exists(folder.Path() /
                                           ("MOVRA_POS" + std::to_string(id) + ".RTF"));
        };
        library.surveyCode = [](std::uint16_t id) {
            return static_cast<std::int32_t>(id) * 10 + 1;
        };
        des = new TPosDes(*form, library);
    }
    QAction* Item(const char* path) const { return form->MenuAction(QString::fromUtf8(path)); }
    QString Text() const { return des->TextArea().toPlainText(); }
    void WriteModified(std::uint16_t id, const std::string& rtf, const QDateTime& when) {
        const std::string name = "MOVRA_POS" + std::to_string(id) + ".RTF";
        folder.Write(name, rtf);
        QFile file(QString::fromStdString((folder.Path() / name).string()));
        file.open(QIODevice::ReadWrite);
        file.setFileTime(when, QFileDevice::FileModificationTime);
    }
};

} // namespace

TEST(TPosDes, PagesAndCaptionsForOriginalAndModifiedDescriptions) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    x.WriteModified(7, "{\\rtf1\\ansi My own text for the cook.\\par}",
                    QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    ASSERT_TRUE(x.Item("&Description/&Show Description")->isChecked());

    // Page 0: the survey overview with only the code line and alternate titles, whatever the
    // stored options; "Show Modified " has no effect there.
    x.Item("&Description/Show Modified ")->setChecked(true);
    x.des->ShowDes(7, true);
    EXPECT_TRUE(x.des->isVisible());
    EXPECT_EQ(x.des->windowTitle().toStdString(), "Quintrel Descriptions");
    EXPECT_TRUE(x.Text().startsWith(u"Survey 7"));
    ASSERT_EQ(x.reads.size(), 1u);
    EXPECT_EQ(x.reads[0].options,
              (TDesOptions{true, false, true, false, false, false, false, false}));
    EXPECT_TRUE(x.reads[0].shortForm);
    EXPECT_FALSE(x.Item("&Description/Show Modified ")->isEnabled());
    EXPECT_FALSE(x.des->Modified);

    // Page 1: the notice once, then the user's own description with its file date.
    x.des->SetCurrentPage(TPosDes::kPeltPage);
    EXPECT_EQ(script.Texts(), std::vector<std::string>{kPeltNotice});
    EXPECT_TRUE(x.Item("&Description/Show Modified ")->isEnabled());
    EXPECT_TRUE(x.des->Modified);
    EXPECT_EQ(x.Text().trimmed().toStdString(), "My own text for the cook.");
    EXPECT_EQ(x.des->windowTitle().toStdString(), "User Modified Description - 3/5/2024");

    // Without the check mark page 1 shows the Pelt text with the stored options.
    x.Item("&Description/Show Modified ")->setChecked(false);
    x.des->Reload();
    EXPECT_TRUE(x.Text().startsWith(u"Pelt 7"));
    EXPECT_EQ(x.reads.back().options, x.stored);
    EXPECT_FALSE(x.reads.back().shortForm);
    EXPECT_EQ(x.des->windowTitle().toStdString(), "Quintrel Descriptions");

    // A position without a modified file shows the standard text even when asked for it.
    x.Item("&Description/Show Modified ")->setChecked(true);
    x.des->ShowDes(8, true);
    EXPECT_FALSE(x.des->Modified);
    EXPECT_TRUE(x.Text().startsWith(u"Pelt 8"));

    // Back on page 0 and on page 1 again: standard text, no second notice.
    x.des->SetCurrentPage(TPosDes::kFirstPage);
    EXPECT_TRUE(x.Text().startsWith(u"Survey 8"));
    x.des->SetCurrentPage(TPosDes::kPeltPage);
    EXPECT_EQ(script.Texts().size(), 1u);
}

TEST(TPosDes, RecordsThePositionWhileHiddenAndEmptiesForNone) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    x.Item("&Description/&Show Description")->setChecked(false);
    x.des->ShowDes(5, false);
    EXPECT_FALSE(x.des->isVisible());
    EXPECT_TRUE(x.reads.empty());
    EXPECT_EQ(x.des->Position(), 5);

    // Showing the window later shows the recorded position.
    x.Item("&Description/&Show Description")->trigger();
    EXPECT_TRUE(x.des->isVisible());
    EXPECT_TRUE(x.Text().startsWith(u"Survey 5"));
    EXPECT_TRUE(x.Item("&Description/&Edit Description")->isEnabled());

    x.des->ShowDes(0, false);
    EXPECT_TRUE(x.Text().isEmpty());
    x.des->ClearDes();
    EXPECT_FALSE(x.des->HoldsDescription());
    EXPECT_FALSE(x.Item("&Description/&Edit Description")->isEnabled());
    EXPECT_FALSE(x.Item("&Description/&Options/&Industry")->isEnabled());

    // The close box hides the window and clears the menu's check mark.
    x.des->ShowDes(5, false);
    x.des->close();
    EXPECT_FALSE(x.des->isVisible());
    EXPECT_FALSE(x.Item("&Description/&Show Description")->isChecked());
}

TEST(TPosDes, KeepHiddenKeepsTheWindowOffTheScreen) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    x.des->KeepHidden = true;
    x.des->ShowDes(5, false);
    EXPECT_FALSE(x.des->isVisible());
    EXPECT_TRUE(x.Text().startsWith(u"Survey 5"));
}

TEST(TPosDes, BrokenModifiedFileShowsWhatIsWrong) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    x.des->SetCurrentPage(TPosDes::kPeltPage);
    x.WriteModified(9, "this is not rich text", QDateTime::currentDateTime());
    x.Item("&Description/Show Modified ")->setChecked(true);
    x.des->ShowDes(9, true);
    EXPECT_TRUE(x.Text().startsWith(u"The modified description file "));
    EXPECT_TRUE(x.Text().contains(u"MOVRA_POS9.RTF"));
}

TEST(TPosDes, PlacementRules) {
    struct TCase {
        const char* what;
        QRect screen, work;
        int frame;
        QRect expected;
    } cases[] = {
        {"top at 475, bottom at the work area's",
         {0, 0, 1280, 1024},
         {0, 0, 1280, 984},
         30,
         {320, 475, 640, 509}},
        {"work area leaves 20 pixels: down to the screen's bottom",
         {0, 0, 1024, 520},
         {0, 0, 1024, 495},
         30,
         {192, 475, 640, 45}},
        {"481 pixels high", {0, 0, 800, 481}, {0, 0, 800, 481}, 30, {80, 475, 640, 6}},
        {"480 pixels high: below the main window's frame",
         {0, 0, 640, 480},
         {0, 0, 640, 450},
         28,
         {0, 228, 640, 412}},
        {"second screen to the right",
         {1920, 0, 1920, 1080},
         {1920, 0, 1920, 1040},
         30,
         {2560, 475, 640, 565}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DesPlacement(c.screen, c.work, c.frame), c.expected);
    }
}

// On a 1000-pixel screen under a window manager (title bar 20, bottom border 5) the frame
// ends at the bottom of the screen whether or not the window has been framed yet.
TEST(TPosDes, ClientHeightLeavesRoomForTheFrame) {
    struct Case {
        int frame, own, main, client;
    } cases[] = {
        {500, 25, 25, 475}, // framed
        {500, 0, 25, 475},  // not framed yet: the main window's frame
        {500, 0, 0, 500},   // no window manager
        {40, 0, 25, 40},    // a frame of more than half: the whole height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        EXPECT_EQ(DesClientHeight(c.frame, c.own, c.main), c.client);
    }
}

TEST(TPosDes, RightClickMenuLendsTheDescriptionMenuItems) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    x.des->ShowDes(4, false);
    QMenu* desMenu = x.Item("&Description")->menu();
    const QList<QAction*> before = desMenu->actions();
    x.Item("&Description/Show Modified ")->setChecked(true);

    QList<QAction*> shown;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup)
            return;
        shown = popup->actions();
        popup->close();
    });
    x.des->ShowPopup(QPoint(100, 100));

    // The pop-up held the menu's own items (with their states), then its copy item.
    ASSERT_EQ(shown.size(), before.size() + 2);
    EXPECT_EQ(shown.mid(0, before.size()), before);
    EXPECT_TRUE(shown[before.size()]->isSeparator());
    EXPECT_EQ(shown.back()->text().toStdString(), "Copy To Clipboard");
    EXPECT_TRUE(shown[before.indexOf(x.Item("&Description/Show Modified "))]->isChecked());
    // Afterwards they are back in order and the pop-up keeps only its own.
    EXPECT_EQ(desMenu->actions(), before);
    EXPECT_EQ(x.des->PopupMenu().actions().size(), 2);

    // Copy To Clipboard copies the whole text and leaves no selection.
    x.des->PopupMenu().actions().back()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), x.Text());
    EXPECT_FALSE(x.des->TextArea().textCursor().hasSelection());
    EXPECT_EQ(x.des->TextArea().toolTip().toStdString(), "Right click for options");
}

TEST(TPosDes, SkillsPageOpensTheAddressInTheBrowser) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    TPosDes* des = x.des;
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);

    des->SetCurrentPage(TPosDes::kSkillsPage);
    des->ShowDes(12, false);
    const QString address = ScoAddress(121);
    EXPECT_TRUE(address.endsWith(u"/SCO/index.cfm?FuseAction=SCO.Measure&Brevmark=Yes&ReportWidth="
                                 "500&JOB1=121&JOB1SELECTEDVALUE1=121&SCO=71"));
    EXPECT_EQ(des->ScoAddressField().text(), address);
    EXPECT_FALSE(des->OpenSeparateButton().isHidden());
    EXPECT_TRUE(des->OpenSeparateButton().isEnabled());
    des->OpenSeparateButton().click();
    EXPECT_EQ(x.opened, std::vector<QString>{address});

    des->ScoPrintButton().click();
    EXPECT_EQ(script.Texts(), std::vector<std::string>{"Function not available."});

    // Without a position there is no page to open.
    des->ShowDes(0, false);
    EXPECT_FALSE(des->OpenSeparateButton().isEnabled());
}

TEST(TPosDes, PrintsEveryPageThroughTheTemplate) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    x.paragraphs = 120; // several pages of the print copy
    x.des->SetCurrentPage(TPosDes::kPeltPage);
    x.des->ShowDes(3, false);
    script.shown.clear(); // the Pelt page's notice
    test::TTempDir out("quintrel-print");
    TDesPrintRunner runner(*x.des, MOVRA_TEMPLATES_DIR);
    const QString png = QString::fromStdString((out.Path() / "des.png").string());
    const QString pdf = QString::fromStdString((out.Path() / "des.pdf").string());

    x.des->PrintPosDes(runner, true, false, false, {}, {}, pdf, {});
    EXPECT_EQ(runner.ReportProcessor().Title, "Printing Position Description");
    x.des->PrintPosDes(runner, false, false, true, png, {}, {}, {});
    EXPECT_FALSE(x.des->PrintingPosDes);
    EXPECT_TRUE(runner.ReportProcessor().Diagnostics().empty());
    // Printing to pictures without a modified description says nothing.
    EXPECT_TRUE(script.Texts().empty());
    ASSERT_EQ(runner.written, (QStringList{pdf, png}));
    EXPECT_GT(x.des->PrintPageTotal, 2);
    EXPECT_EQ(x.des->PrintPageNum, x.des->PrintPageTotal);

    // One picture of all pages stacked: one letter page (11 inches at 96 dpi) per page of the
    // print copy, each with text in the description's area.
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), 1056 * x.des->PrintPageTotal);
    for (int page = 0; page < x.des->PrintPageTotal; ++page) {
        SCOPED_TRACE(page);
        int dark = 0;
        for (int y = 150; y < 400; ++y)
            for (int xx = 100; xx < 600; xx += 2)
                dark += qGray(image.pixel(xx, page * 1056 + y)) < 128;
        EXPECT_GT(dark, 50);
    }
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdfFile.readAll();
    EXPECT_EQ(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") +
                  pdfBytes.count("/Type /Page "),
              x.des->PrintPageTotal);
}

TEST(TPosDes, PrintingAMissingModifiedDescriptionSaysSo) {
    TDesFixture x;
    ASSERT_TRUE(x.form);
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    x.des->ShowDes(3, false);
    test::TTempDir out("quintrel-print");
    TDesPrintRunner runner(*x.des, MOVRA_TEMPLATES_DIR);
    const QString pdf = QString::fromStdString((out.Path() / "mod.pdf").string());

    x.des->PrintPosDes(runner, false, true, false, {}, {}, {}, pdf);
    EXPECT_EQ(script.Texts(),
              std::vector<std::string>{"Error loading modified description for printing."});
    EXPECT_TRUE(runner.written.isEmpty());

    x.WriteModified(3, "{\\rtf1\\ansi Mine.\\par}", QDateTime::currentDateTime());
    x.des->PrintPosDes(runner, false, true, false, {}, {}, {}, pdf);
    EXPECT_EQ(runner.written, QStringList{pdf});
    EXPECT_EQ(runner.ReportProcessor().Title, "Printing Modified Description");
    EXPECT_EQ(x.des->PrintPageTotal, 1);
}
