// The Enter New Job dialog, offscreen: typing and keys as the user gives them, the list's
// model and styles, the preview after its timer, the alternate-title box and the buttons that
// are not available yet.

#include "poslib/ui/TEnterNewJobDialog.h"

#include "DescriptionTestSupport.h"
#include "PosDialogsTestSupport.h"
#include "platform/ui/TScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <fmt/format.h>
#include <memory>

namespace movra::poslib {
namespace {

// Builds the dialog over a list of 104 positions and keeps what lies around it: the filter, the
// memory that outlasts a dialog, and the job behind the dialog. A test changes these first, then
// calls Open, and works with the real widgets. In title order the rows are ACCOUNTANT, AUDITOR,
// BOOK AUDITOR, HYBRID MIX and then the hundred titles, so "TITLE nn" is in row 4 + nn.
class EnterNewJobDialogTest : public test::TDescriptionFixture {
protected:
    void SetUp() override {
        test::DialogApp();
        std::vector<test::TDesPosition> positions;
        // A hundred positions "TITLE 00" .. "TITLE 99" after the three that share a Pelt code.
        positions.push_back({"ACCOUNTANT", 160167054, 0, 1, test::Stretch({"#Keeps books."})});
        positions.push_back({"AUDITOR", 160167054});
        positions.push_back({"BOOK AUDITOR", 160167054});
        for (int i = 0; i < 100; ++i)
            positions.push_back({fmt::format("TITLE {:02}", i), 100000000 + i});
        Load(positions);
        // Added apart from the loaded positions, as the hybrid job of the list. Its title sorts
        // before "TITLE 00", which puts it in row 3.
        db.AddToPositionsData("HYBRID MIX", 9001);
    }

    // `title` is the position the dialog starts on. It replaces the name in a copy of record 1, so
    // the other fields stay ACCOUNTANT's whatever title is asked for.
    ui::TEnterNewJobDialog& Open(const std::string& title, TNewJobArgs args = {}) {
        args.rec = db.Record(1);
        args.rec.name.Set(title);
        TNewJobEnv env;
        env.db = &db;
        env.filter = &filter;
        // Only AUDITOR counts as inside the area and industry, so it is the row to look at for the
        // bold font.
        env.inAreaAndSic = [](const TPosDataRec& rec, bool) { return rec.name.Get() == "AUDITOR"; };
        job = std::make_unique<TEnterNewJob>(env, memory, args);
        ui::TEnterNewJobOptions options;
        options.filterEnv.shared = &db.Shared();
        options.previewDelay = previewDelay;
        // The dialog works on *job, so the job must live longer. `job` is declared before `dialog`
        // for this reason, and is destroyed after it.
        dialog = std::make_unique<ui::TEnterNewJobDialog>(*job, options);
        dialog->show();
        // Focus, scroll position and visibility are only meaningful once the window is really on
        // the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    // Reads column 0 of the current row, so the answer is the title whichever column is current.
    QString CurrentTitle() const {
        const QModelIndex i = dialog->List().currentIndex();
        return dialog->Model().data(dialog->Model().index(i.row(), 0), Qt::DisplayRole).toString();
    }

    TPosFilterSettings filter;
    TNewJobMemory memory;
    std::chrono::milliseconds previewDelay{1};
    std::unique_ptr<TEnterNewJob> job;
    std::unique_ptr<ui::TEnterNewJobDialog> dialog;
};

TEST_F(EnterNewJobDialogTest, TypingATitleSelectsAndScrollsToItsRow) {
    auto& d = Open("ACCOUNTANT");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter New Job"));
    EXPECT_EQ(d.CountLabel().text(), QStringLiteral("(104 positions displayed)"));
    EXPECT_EQ(d.Model().rowCount(), 104);
    // The width 313 is scaled to the screen, so the test holds at other resolutions too.
    EXPECT_EQ(d.List().horizontalHeader()->sectionSize(0), platform::ui::ScaleToScreen(313));
    EXPECT_TRUE(d.SearchField().hasFocus());

    QTest::keyClicks(&d.SearchField(), QStringLiteral("title 3"));
    EXPECT_EQ(d.SearchField().text(), QStringLiteral("TITLE 3"));
    // "TITLE 3" is only the start of a title. The first row that begins with it is TITLE 30, row 4
    // + 30 = 34.
    EXPECT_EQ(CurrentTitle(), QStringLiteral("TITLE 30"));
    // The scroll bar counts rows here, and its value is the topmost one: 29.
    EXPECT_EQ(d.List().verticalScrollBar()->value(), 34 - 5); // row 34 is sixth from the top

    // Down moves into the list; a letter typed there goes back to the search field.
    QTest::keyClick(&d.SearchField(), Qt::Key_Down);
    EXPECT_EQ(CurrentTitle(), QStringLiteral("TITLE 31"));
    EXPECT_TRUE(d.List().hasFocus());
    // The search field holds the seven characters "TITLE 3", so four deletions leave "TIT". The
    // keys are sent to the list even after the focus has left it, so each one has to be passed on.
    QTest::keyClick(&d.List(), Qt::Key_Backspace);
    QTest::keyClick(&d.List(), Qt::Key_Backspace);
    QTest::keyClick(&d.List(), Qt::Key_Backspace);
    QTest::keyClick(&d.List(), Qt::Key_Backspace);
    EXPECT_EQ(d.SearchField().text(), QStringLiteral("TIT"));
    EXPECT_TRUE(d.SearchField().hasFocus());
    // The selection follows the shortened text back to the first title that starts with "TIT".
    EXPECT_EQ(CurrentTitle(), QStringLiteral("TITLE 00"));
    // On the first row, Home in the list selects the search field's text.
    d.List().setFocus();
    QTest::keyClick(&d.List(), Qt::Key_Home, Qt::ControlModifier); // the list's own: row 1
    // Makes sure the list is on its first row, since Up leaves the list only from there.
    EXPECT_EQ(d.List().currentIndex().row(), 0);
    QTest::keyClick(&d.List(), Qt::Key_Up);
    EXPECT_TRUE(d.SearchField().hasFocus());
    EXPECT_EQ(d.SearchField().selectedText(), QStringLiteral("TIT"));

    // Styles come from the model: bold in the industry, maroon hybrid jobs when not selected.
    const auto font = d.Model().data(d.Model().index(1, 0), Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    // An invalid value means that the model asks for no font of its own, so the row keeps the
    // list's normal one.
    EXPECT_FALSE(d.Model().data(d.Model().index(0, 0), Qt::FontRole).isValid());
    EXPECT_EQ(d.Model().data(d.Model().index(3, 0), Qt::DisplayRole).toString(),
              QStringLiteral("HYBRID MIX"));
    EXPECT_EQ(d.Model().data(d.Model().index(3, 0), Qt::ForegroundRole).value<QColor>(),
              QColor(128, 0, 0));
}

TEST_F(EnterNewJobDialogTest, PreviewAndAlternateTitlesFollowTheRestingRow) {
    // A long delay keeps the preview from appearing while the state before it is checked. The
    // timer is then cut to 1 ms by hand.
    previewDelay = std::chrono::milliseconds(1000);
    auto& d = Open("ACCOUNTANT");
    EXPECT_TRUE(d.PreviewTimer().isActive());
    EXPECT_EQ(d.PreviewTimer().interval(), 1000);
    EXPECT_TRUE(d.PreviewTimer().isSingleShot());
    EXPECT_FALSE(d.AltTitlesBox().isVisible());
    d.PreviewTimer().setInterval(1);
    d.PreviewTimer().start();
    // Waits in steps of 5 ms, at most about a second, and stops as soon as the box is there. The
    // ASSERT after it tells a time-out from a success.
    for (int i = 0; i < 200 && !d.AltTitlesBox().isVisible(); ++i)
        QTest::qWait(5);
    ASSERT_TRUE(d.AltTitlesBox().isVisible());
    EXPECT_EQ(d.PreviewGroup().title(), QStringLiteral("Survey Description"));
    EXPECT_TRUE(d.Preview().toPlainText().contains(QStringLiteral("Keeps books.")));
    // Unlike the Alternate Titles dialog, this box also holds the position's own title:
    // ACCOUNTANT, AUDITOR and BOOK AUDITOR share one code.
    ASSERT_EQ(d.AltTitlesBox().count(), 3);
    EXPECT_EQ(d.AltTitlesBox().itemText(2), QStringLiteral("BOOK AUDITOR"));
    EXPECT_EQ(d.AltTitlesBox().geometry().width(), d.List().columnWidth(0));

    // Choosing the second title and OK returns that position.
    d.AltTitlesBox().setCurrentIndex(1);
    d.OkButton().click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The row in the list is still ACCOUNTANT. The title chosen in the box decides, and AUDITOR
    // was loaded second.
    EXPECT_EQ(job->ChosenPosition(), 2);
    EXPECT_EQ(memory.title, "AUDITOR");
    EXPECT_GT(db.Shared().listPanelHeight, 0);
}

TEST_F(EnterNewJobDialogTest, AnEmptyListDisablesOkAndTheButtonsAnswerAsUnavailable) {
    platform::TScriptedMessages script;
    platform::TMessagesScope scope(script);
    // No title contains "NOTHING", and the remembered switch turns the filter on from the start,
    // so the list opens empty.
    filter.UseTitleText = true;
    filter.TitleText = "NOTHING";
    memory.useFilter = true;
    auto& d = Open("HYBRID MIX");
    EXPECT_EQ(d.Model().rowCount(), 0);
    EXPECT_FALSE(d.OkButton().isEnabled());
    EXPECT_TRUE(d.UseFilterBox().isChecked());
    // The signal is sent with an invalid index, as there is no row to click. It must not close the
    // dialog, just as OK is disabled.
    d.List().doubleClicked({});
    EXPECT_TRUE(d.isVisible());

    // With the filter off all 104 rows return, and HYBRID MIX, the title given to Open, is current
    // for the edit button below.
    d.UseFilterBox().click();
    EXPECT_EQ(d.Model().rowCount(), 104);
    EXPECT_TRUE(d.OkButton().isEnabled());
    EXPECT_FALSE(d.SemanticBox().isEnabled());
    d.SemanticButton().click();
    d.HybridButton().click();
    d.EditDescriptionButton().click(); // HYBRID MIX is current
    // The texts are compared as one list, so the order of the three clicks matters.
    EXPECT_EQ(script.Texts(),
              (std::vector<std::string>{"Semantic Search is not available in this version.",
                                        "Hybrid Jobs is not available in this version.",
                                        "Hybrid position descriptions cannot be edited."}));

    QTest::keyClick(&d, Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    // The list is copied as text with a line break before the row and tabs between columns. TITLE
    // 39 has the code 100000000 + 39, shown as 100.000-039.
    EXPECT_TRUE(copied.contains(QStringLiteral("\r\nTITLE 39\t100.000-039\t")));
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Escape rejects the dialog, but the filter switch stays as the user left it: it was on at the
    // start and was clicked off.
    EXPECT_FALSE(memory.useFilter);
}

} // namespace
} // namespace movra::poslib
