// The profile dialogs, offscreen, over the real area database: a profile entered in "Data
// That Affect Salaries", saved, and shown the same after a fresh start; the checks of the
// industry code and the size; the employee toggle; the trend grid; the pay period.

#include "refdata/profile/ui/TOrgDialogs.h"

#include "MovraWidgetTestSupport.h"
#include "OrgAreasFixture.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "refdata/profile/PlanDate.h"
#include "refdata/profile/ui/TOrgDataDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace movra::refdata::profile {
namespace {

using platform::TMessagesScope;
using platform::TScriptedMessages;
using test::TOrgOverAreas;
using ui::TOrgDataDialog;
using ui::TPlanDateDialog;

QApplication& App() {
    return movra::test::DialogApp();
}

using movra::test::Child;

QString Text(QWidget* parent, const char* name) {
    return Child<QLineEdit>(parent, name)->text();
}

// Reads the file unchanged in binary mode. A file that cannot be opened gives an empty vector, so
// a comparison fails instead of throwing.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// setText() does not raise editingFinished, which is why the tests call CheckLocation() or
// CheckSicCode() themselves after typing into those fields.
void Type(QWidget* parent, const char* name, const char* text) {
    Child<QLineEdit>(parent, name)->setText(QString::fromUtf8(text));
}

// Every test runs with scripted boxes, so no modal message can block it. boxes is declared before
// scope because scope refers to it and must end first.
class OrgDialogs : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    TScriptedMessages boxes;
    TMessagesScope scope{boxes};
};

TEST_F(OrgDialogs, ProfileEnteredSavedAndShownAgainAfterAFreshStart) {
    TOrgOverAreas first;
    // The first run lives in a lambda so that its dialog and settings list are destroyed before
    // the restart; only the file name comes out. The hooks capture these locals by reference, so
    // they must not be called after it returns.
    const std::string fn = [&] {
        base::TSettingsLists lists;
        first.org->Install(lists, "");
        lists.LoadSettings();
        first.org->Initialize(false);
        // Ninety days after the data date lies within the accepted range, so OK leaves the date
        // alone and PlanDateModified stays false below.
        first.org->PlanDate = test::kDataDate + 90;
        std::vector<std::pair<std::string, std::string>> reported;
        // The hook may be called more than once, so the pairs are appended and searched later
        // instead of compared as one list.
        first.org->hooks.activity = [&](const auto& v) {
            reported.insert(reported.end(), v.begin(), v.end());
        };

        // The position library's industry setting shows in the check box and takes its state.
        bool industryOnly = false;
        first.org->hooks.industryFilter = [&] { return industryOnly; };
        first.org->hooks.setIndustryFilter = [&](bool on) { industryOnly = on; };

        TOrgDataDialog d(*first.org);
        auto* industryBox = Child<QCheckBox>(&d, "IndustryFilterBox");
        EXPECT_TRUE(industryBox->isEnabled());
        EXPECT_FALSE(industryBox->isChecked());
        industryBox->setChecked(true);
        Type(&d, "NameEdit", "Acme Savings");
        Type(&d, "LocationEdit", "portland, oregon");
        // The check replaces the typed lower-case name with the database's own spelling,
        // "Portland, Oregon", which is what the profile then holds.
        d.CheckLocation();
        Type(&d, "SicEdit", "602"); // padded to 6020
        d.CheckSicCode();
        EXPECT_EQ(Text(&d, "DescriptionEdit"), QStringLiteral("Commercial Banks"));
        EXPECT_EQ(Child<QLabel>(&d, "SizeLabel")->text(), QStringLiteral("Assets:"));
        // The size is typed after the code check because the industry decides which size is asked
        // for: 6020 turns the field into assets, and OK stores the number in Assets.
        Type(&d, "SizeEdit", "2,500,000");
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);

        const TOrgDiskData& p = first.org->Data;
        EXPECT_EQ(p.CoName.Get(), "Acme Savings");
        EXPECT_EQ(p.City.city.Get(), "Portland, Oregon");
        EXPECT_EQ(industry::FieldText(p.SicData.sic), "6020");
        EXPECT_EQ(double{p.Assets}, 2500000.0);
        EXPECT_TRUE(first.org->Modified());
        EXPECT_TRUE(first.org->SICModified);
        EXPECT_FALSE(first.org->PlanDateModified);
        EXPECT_TRUE(industryOnly);
        // The industry code comes before the bar and the state of the chosen area after it.
        EXPECT_EQ(first.told, "6020|Oregon");
        // The size is reported as bare digits, without the separators typed into the field.
        EXPECT_NE(std::find(reported.begin(), reported.end(),
                            std::pair<std::string, std::string>{"OrganizationAssets", "2500000"}),
                  reported.end());

        // Closing asks to save; the save dialog gets a file.
        const std::string path = first.world.Path("acme.zul");
        first.org->hooks.chooseSaveFile = [&](const TFileDialogRequest& r) {
            EXPECT_EQ(r.defaultExt, "ZUL");
            return std::optional<std::string>(path);
        };
        // The answer has to be queued before SaveSettings(), which asks its question and reads the
        // reply within the call.
        boxes.Answer(platform::mrYes);
        EXPECT_TRUE(lists.SaveSettings());
        EXPECT_EQ(boxes.Texts().back(), kSaveQuestion);
        return path;
    }();

    // The program opened again: "Last File" brings the profile back.
    first.Start();
    // The same fixture object under a second name: Start() has begun a new run over the same
    // folder, so the file saved above is still there.
    TOrgOverAreas& second = first;
    base::TSettingsLists lists;
    second.org->Install(lists, "");
    lists.LoadSettings();
    // LoadSettings() alone restores the file name, before Initialize() is called; the dialog is
    // built only after both.
    EXPECT_EQ(second.org->FileName, fn);
    second.org->Initialize(false);
    TOrgDataDialog d(*second.org);
    EXPECT_EQ(Text(&d, "NameEdit"), QStringLiteral("Acme Savings"));
    EXPECT_EQ(Text(&d, "LocationEdit"), QStringLiteral("Portland, Oregon"));
    EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("6020"));
    EXPECT_EQ(Text(&d, "SizeEdit"), QStringLiteral("2,500,000"));
    EXPECT_FALSE(second.org->Modified());
    EXPECT_EQ(boxes.Texts().size(), 1u); // only the save question of the first run
}

TEST_F(OrgDialogs, CodeAndAreaAndSizeChecksKeepTheDialogHonest) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    // A copy of the whole profile, compared at the end to show that no refused entry reached it.
    const TOrgDiskData before = t.org->Data;
    TOrgDataDialog d(*t.org);
    struct Case {
        const char* typed;
        std::string text;
    };
    // The first code fails the digit check; the second is well formed but unknown to the industry
    // data. Each has its own message, and both put "0000" back.
    const Case codes[] = {
        {"12a", "Invalid industry code.  Code must be 4 numerical digits between 0 and 9."},
        {"9999", "The SIC code 9999 does not exist.\r\rUse the \"Browse\" button for help in "
                 "selecting a valid SIC code."},
    };
    for (const auto& c : codes) {
        SCOPED_TRACE(c.typed);
        boxes.shown.clear();
        Type(&d, "SicEdit", c.typed);
        d.CheckSicCode();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(Text(&d, "SicEdit"), QStringLiteral("0000")); // the value from before
    }
    boxes.shown.clear();
    Type(&d, "LocationEdit", "Atlantis");
    // An unknown area is handled like a bad code: one box, then the field returns to the area it
    // showed before.
    d.CheckLocation();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The area Atlantis is not in the area database."});
    EXPECT_EQ(Text(&d, "LocationEdit"), QStringLiteral("United States Average"));

    // A planning date that is no date: the box, the last good date back, the dialog open.
    auto* planDate = Child<QDateEdit>(&d, "PlanDateEdit");
    const QDate good = planDate->date();
    // The date field's own editor is its direct child. Searching deeper could find an editor
    // inside a nested widget instead.
    auto* dateText = planDate->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(dateText, nullptr);
    // (Characters that can make no date are refused as they are typed.)
    for (const char* typed : {"1/1/", "12/31/20"}) {
        SCOPED_TRACE(typed);
        boxes.shown.clear();
        // Partial text can only be left by editing the inner field, since setDate() takes whole
        // dates. insert() goes through the field's validator as typing does.
        dateText->selectAll();
        dateText->del();
        dateText->insert(QString::fromLatin1(typed)); // as typed
        d.accept();
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid Salary Planning Date."});
        // The last good date is back and acceptable, so the second text starts from the same state
        // as the first.
        EXPECT_EQ(planDate->date(), good);
        EXPECT_TRUE(planDate->hasAcceptableInput());
    }

    // A revenue below its range keeps the dialog open and the profile as it was.
    boxes.shown.clear();
    // One below the lower limit of 1,000,000. Code 0000 measures size by revenue, so the revenue
    // range applies.
    Type(&d, "SizeEdit", "999,999");
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Expecting a value between 1,000,000 and 30,000,000,000."});
    EXPECT_TRUE(SameOrgDiskData(t.org->Data, before));
    EXPECT_FALSE(t.org->Modified());
}

TEST_F(OrgDialogs, BudgetShownAsEmployees) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    t.org->PlanDate = test::kDataDate;
    TOrgDataDialog d(*t.org);
    Type(&d, "SicEdit", "8211");
    d.CheckSicCode(); // a nonprofit industry: the executive-data note
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{ui::kNonprofitText});
    EXPECT_EQ(Child<QLabel>(&d, "SizeLabel")->text(), QStringLiteral("Fiscal Year Budget:"));
    Type(&d, "SizeEdit", "5,000,000");
    // Emitting the signal stands for a click on the link, with no need to find its position inside
    // the label.
    emit Child<QLabel>(&d, "EmployeesLink")->linkActivated(QStringLiteral("#"));
    EXPECT_EQ(Child<QLabel>(&d, "SizeLabel")->text(), QStringLiteral("# of Employees:"));
    // The budget is converted at 200,000 for each employee: 5,000,000 gives 25. The 30 typed next
    // goes back the same way and is stored as 6,000,000.
    EXPECT_EQ(Text(&d, "SizeEdit"), QStringLiteral("25"));
    Type(&d, "SizeEdit", "30");
    // A planning date typed beyond three years after the data date is taken back to it.
    Child<QDateEdit>(&d, "PlanDateEdit")->setDate(QDate(2030, 5, 1));
    // Unlike text that is no date, a date too far ahead does not stop OK: it is cut to the limit,
    // the box is shown and the rest of the entries are stored.
    d.accept();
    EXPECT_EQ(boxes.Texts().back(), "Data cannot be projected beyond three years after data date.");
    // Three calendar years from 1 January 2018 are 1096 days, because 2020 is a leap year.
    EXPECT_EQ(t.org->PlanDate, test::kDataDate + QDate(2018, 1, 1).daysTo(QDate(2021, 1, 1)));
    EXPECT_EQ(double{t.org->Data.FYBudget}, 6000000.0);
    EXPECT_TRUE(t.org->PlanDateModified);
    // Without the library's industry setting the check box cannot be used.
    EXPECT_FALSE(Child<QCheckBox>(&d, "IndustryFilterBox")->isEnabled());
    // The choice to show employees is kept in the profile object, not just in the dialog, and
    // Size(true) returns the typed 30.
    EXPECT_TRUE(t.org->ShowEmps);
    EXPECT_EQ(t.org->Size(true), 30.0);
}

// Records every box and, like a real modal box, takes the focus from the field being edited.
struct TFocusTakingBoxes : TScriptedMessages {
    // The box is recorded first, then the field loses focus, which may run its check again. A box
    // raised by that nested check is recorded too, so a doubled message shows up in Texts(). The
    // depth count sends the focus event for the outermost box only, which stops endless recursion.
    platform::TModalResult Show(const platform::TMessageRequest& r) override {
        const auto answer = TScriptedMessages::Show(r);
        if (depth++ == 0 && field != nullptr) {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(field, &out);
        }
        --depth;
        return answer;
    }
    // Not owned. While it is null the struct merely records, so the dialog can be built before the
    // field is known.
    QWidget* field = nullptr;
    int depth = 0;
};

TEST_F(OrgDialogs, OneBoxForEachRefusedPlanningDate) {
    TFocusTakingBoxes focusBoxes;
    // This inner scope takes over from the fixture's, so the boxes land in focusBoxes; it is
    // declared after focusBoxes and therefore ends before it.
    TMessagesScope focusScope(focusBoxes);
    TOrgOverAreas t;
    t.org->Initialize(false); // today lies more than three years after the data date
    TOrgDataDialog d(*t.org);
    d.show();
    auto* planDate = Child<QDateEdit>(&d, "PlanDateEdit");
    focusBoxes.field = planDate;
    const QDate last(2021, 1, 1);
    // A fresh profile starts on a date the dialog accepts.
    EXPECT_LE(planDate->date(), last);

    struct Case {
        QDate typed;
        QDate kept;
        std::vector<std::string> boxes;
    };
    // The first date is beyond the limit and comes back as 1 January 2021 with one box; the second
    // is within it and is kept without any.
    const Case cases[] = {
        {QDate(2030, 5, 1), last, {"Data cannot be projected beyond three years after data date."}},
        {QDate(2020, 3, 2), QDate(2020, 3, 2), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toString().toStdString());
        focusBoxes.shown.clear();
        planDate->setFocus();
        planDate->setDate(c.typed);
        // The check runs when the field is left, so the event is sent directly instead of relying
        // on an offscreen window to move the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason); // the user leaves the field
        QApplication::sendEvent(planDate, &out);
        EXPECT_EQ(focusBoxes.Texts(), c.boxes);
        EXPECT_EQ(planDate->date(), c.kept);
    }
    // A text that is no date, left: one box, the last good date back.
    auto* dateText = planDate->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(dateText, nullptr);
    focusBoxes.shown.clear();
    dateText->selectAll();
    dateText->del();
    dateText->insert(QStringLiteral("1/1/"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(planDate, &out);
    EXPECT_EQ(focusBoxes.Texts(), std::vector<std::string>{"Invalid Salary Planning Date."});
    // This date was left by the second case of the loop, so the expectation depends on the order
    // of the cases.
    EXPECT_EQ(planDate->date(), QDate(2020, 3, 2));

    focusBoxes.shown.clear();
    // The field is valid again, so OK must pass without repeating a message already shown on
    // leaving the field.
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(focusBoxes.Texts().empty());
}

TEST_F(OrgDialogs, TrendGridRatesAndProratedTrends) {
    const double dataDate = test::kDataDate; // 1 January 2018
    // 181 days after 1 January 2018 is 1 July. The last argument picks the row that is current
    // when the dialog opens.
    TPlanDateDialog d(kDefaultInflatRates, dataDate + 181, dataDate, "U.S. Dollars", 1.0, 2);
    auto* grid = Child<QTableWidget>(&d, "TrendGrid");
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Minimum Wage - 24,000"));
    EXPECT_EQ(grid->item(4, 0)->text(), QStringLiteral("72,001 and above"));
    EXPECT_EQ(grid->item(2, 1)->text(), QStringLiteral("2.50  %"));
    // Compounded over half a year, 2.5 percent gives the square root of 1.025, about 1.0124, shown
    // as 1.24 and not as the plain half, 1.25.
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("1.24  %")); // six months at 2.5
    EXPECT_EQ(Child<QLabel>(&d, "DatabaseDate")->text(), QStringLiteral("01/1/18"));

    // A refused rate returns false, shows the range and leaves all the rates as they were.
    EXPECT_FALSE(d.SetRate(1, QStringLiteral("120")));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Expecting a value between 1 and 99."});
    EXPECT_EQ(d.Rates(), kDefaultInflatRates);
    // The text may carry the percent sign and spaces, just as the grid displays it.
    EXPECT_TRUE(d.SetRate(4, QStringLiteral("3.5  %")));
    // The grid has five rows for eight stored rates. Its last row, "72,001 and above", stands for
    // entries 4 to 7, so one change there sets all four.
    const TSalInflatRates expected{2.3f, 2.4f, 2.5f, 2.6f, 3.5f, 3.5f, 3.5f, 3.5f};
    EXPECT_EQ(d.Rates(), expected);
    EXPECT_EQ(grid->item(4, 1)->foreground().color(), QColor(Qt::red));

    // Enter moves down, from a cell editor too, and from the last row to the first.
    struct Step {
        int row;
        const char* typed; // nullptr: Enter on the grid itself
        int next;
    };
    // Row 1 moves to row 2 from an editor; row 4 wraps to row 0 both from the grid and from an
    // editor.
    for (const Step st : {Step{1, "2.9", 2}, Step{4, nullptr, 0}, Step{4, "3.6", 0}}) {
        SCOPED_TRACE(st.row);
        grid->setCurrentCell(st.row, 1);
        QWidget* target = grid;
        if (st.typed) {
            grid->editItem(grid->item(st.row, 1));
            // The editor exists only while the cell is being edited, so it has to be looked up
            // after editItem(), among the viewport's children.
            auto* editor = grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText(QString::fromLatin1(st.typed));
            target = editor;
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // Qt's item delegate commits an editor on Enter through a queued call. Without this turn
        // of the event loop the rate and the current row could still be the old ones.
        QApplication::processEvents();
        EXPECT_EQ(grid->currentRow(), st.next);
        if (st.typed) {
            EXPECT_FLOAT_EQ(d.Rates()[static_cast<std::size_t>(st.row)],
                            QString::fromLatin1(st.typed).toFloat());
        }
    }
    d.Defaults();

    // Six months back: the compounded decline.
    Child<QDateEdit>(&d, "PlanDateEdit")->setDate(QDate(2017, 7, 1));
    // The same half year backwards divides by 1.0124, giving about 0.9877: a fall of 1.23,
    // slightly less than the 1.24 rise.
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("-1.23  %"));
    d.Defaults();
    EXPECT_EQ(d.Rates(), kDefaultInflatRates);
    // The default date is one the dialogs accept, however old the data are.
    EXPECT_EQ(d.PlanDate(), DefaultPlanDate(dataDate, base::DateToDayNumber(base::Today())));
    EXPECT_LE(d.PlanDate(), LastPlanDate(dataDate));
}

TEST_F(OrgDialogs, SaveTakesTheEntriesIntoTheProfileEvenWhenTheDialogIsCancelled) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    const std::string path = t.world.Path("saved.zul");
    t.org->hooks.chooseSaveFile = [&](const TFileDialogRequest&) {
        return std::optional<std::string>(path);
    };
    TOrgDataDialog d(*t.org);
    Type(&d, "NameEdit", "Acme Savings");
    Type(&d, "SicEdit", "6020");
    d.CheckSicCode();
    // The profile has no file yet, so Save asks the hook for one. It first moves the entries from
    // the fields into the profile, and the reject() that follows does not take them back.
    Child<QPushButton>(&d, "SaveButton")->click();
    d.reject();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(t.org->FileName, path);
    EXPECT_EQ(t.org->Data.CoName.Get(), "Acme Savings");
    EXPECT_EQ(industry::FieldText(t.org->Data.SicData.sic), "6020");
    // The profile and the file agree after the save, so nothing is left to ask about.
    EXPECT_FALSE(t.org->Modified());
    EXPECT_EQ(t.told, "6020|"); // the library works with the saved industry
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(OrgDialogs, LoadShowsTheFileAndTellsTheOtherPrograms) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    t.org->SetCity("Portland, Oregon");
    t.org->Data.CoName.Set("Acme Savings");
    const std::string path = t.world.Path("acme.zul");
    ASSERT_TRUE(t.org->SaveToDisk(path));
    // Going back to the defaults after the save means that the name and area checked later can
    // only have come from the file.
    t.org->SetDefaults();
    const std::string exchange = platform::RuntimeFolder() + kExchangeFileName;

    TOrgDataDialog d(*t.org);
    // Opening the dialog already writes the exchange file for the current area and code; loading a
    // profile must write it again with the new area.
    EXPECT_EQ(ReadBytes(exchange), EncodeExchangeFile("United States Average", "0000"));
    t.org->hooks.chooseOpenFile = [&](const TFileDialogRequest& r) {
        EXPECT_EQ(r.title, "Load Quintrel Organization File");
        return std::optional<std::string>(path);
    };
    Child<QPushButton>(&d, "LoadButton")->click();
    EXPECT_EQ(Text(&d, "NameEdit"), QStringLiteral("Acme Savings"));
    EXPECT_EQ(Text(&d, "LocationEdit"), QStringLiteral("Portland, Oregon"));
    EXPECT_EQ(t.org->FileName, path);
    EXPECT_EQ(ReadBytes(exchange), EncodeExchangeFile("Portland, Oregon", "0000"));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(OrgDialogs, WaitBoxShowsItsTextUntilTheLoadIsOver) {
    const auto waitBox = ui::WaitBoxHook();
    // The hook hands out no widget, so the box is looked up by object name among the visible
    // top-level windows.
    const auto find = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("WaitBox") && w->isVisible())
                return w;
        // The cast gives both return statements the type QWidget*, which the lambda's deduced
        // return type requires.
        return static_cast<QWidget*>(nullptr);
    };
    waitBox(areas::kLoadingSiblingText);
    QWidget* box = find();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Child<QLabel>(box, "WaitText")->text(),
              QStringLiteral("Loading Geographic Brevmark data.\nPlease wait."));
    // An empty text is the signal to close; any pending events are then handled before the box is
    // looked for again.
    waitBox("");
    QApplication::processEvents();
    EXPECT_EQ(find(), nullptr);
    waitBox(""); // closing twice is harmless
}

TEST_F(OrgDialogs, AdjustmentsOpenOnThePositionsLevelWithEveryColumnInView) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    struct Case {
        int level;
        int row;
    };
    // Levels 0 and 3 open on their own rows. Level 7 is past the last of the five rows and opens
    // on row 4, which covers all the higher levels.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{7, 4}}) {
        SCOPED_TRACE(c.level);
        TOrgDataDialog d(*t.org, nullptr, c.level);
        // Stays -1 if the timer's code stops early or never runs, so the comparison at the end
        // fails in that case too.
        int row = -1;
        // The click below blocks in the modal dialog's own event loop. The timer has to be set
        // beforehand so that it fires inside that loop.
        QTimer::singleShot(0, [&] {
            auto* trends = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(trends, nullptr);
            auto* grid = Child<QTableWidget>(trends, "TrendGrid");
            row = grid->currentRow();
            // "Structure" first, nothing scrolled away, every column wholly in view.
            EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
            EXPECT_EQ(grid->columnViewportPosition(0), 0);
            int columns = 0;
            for (int col = 0; col < grid->columnCount(); ++col)
                columns += grid->columnWidth(col);
            EXPECT_LE(columns, grid->viewport()->width());
            // The bottom edge of the last row must lie within the viewport, so that all five rows
            // are visible without scrolling.
            EXPECT_GE(grid->viewport()->height(),
                      grid->rowViewportPosition(4) + grid->rowHeight(4));
            // Closing the dialog ends its event loop; without it the click would never return.
            trends->reject();
        });
        Child<QPushButton>(&d, "AdjustmentsButton")->click();
        EXPECT_EQ(row, c.row);
    }
}

TEST_F(OrgDialogs, PayPeriodDialogSetsTheSetting) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    // EditPayPeriod() blocks until its dialog closes, so the choice is made from a timer set
    // before the call.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* list = Child<QListWidget>(dialog, "PayPeriodList");
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Annual"));
        list->setCurrentRow(4);
        dialog->accept();
    });
    EXPECT_TRUE(ui::EditPayPeriod(*t.org));
    // The setting is the row number in the list, so row 4 is stored as 4.
    EXPECT_EQ(t.org->CalcValues().CurPayPeriod, 4);
    EXPECT_TRUE(t.org->Modified()); // only the pay period changed
}

} // namespace
} // namespace movra::refdata::profile

namespace movra::refdata::profile {
namespace {

TEST_F(OrgDialogs, SiblingAreaFilesFromAChosenFolder) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    TOrgDataDialog d(*t.org);
    auto* box = d.findChild<QCheckBox*>(QStringLiteral("SiblingBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    movra::test::TTempDir sibling{"quintrel-sibling"};
    int asked = 0;
    // Stands in for the folder dialog and counts its calls, which later shows whether the user was
    // asked for a folder at all.
    d.chooseSiblingFolder = [&] {
        ++asked;
        return std::optional<std::string>(sibling.Str());
    };

    // A folder without the sibling's files: the reason is shown, the box stays clear.
    d.SiblingClicked();
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Program file \"Lomba.exe\" and/or data file \"Lomba.dat\" not "
                                "found in the directory: " +
                                    sibling.Str() +
                                    "/.\r\rUnable to load Geographic Brevmark area database.");
    EXPECT_FALSE(box->isChecked());

    sibling.Write("LOMBA.DAT", areas::EncodeAreaFile(test::FixtureAreas()));
    sibling.Write("LOMBA.CTY", areas::EncodeCountyFile(test::FixtureCounties()));
    // A stub is enough here: the program file has to be present beside the data files, but the
    // test needs nothing from its contents.
    sibling.Write("lomba", "#!/bin/sh\n");
    boxes.shown.clear();
    d.SiblingClicked();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(t.db->lombaData);

    // Already in use: asked whether to change the folder; No keeps it.
    boxes.Answer(platform::mrNo);
    // The queued No answers the question about changing the folder. The chooser is not opened
    // again, so asked stays at 2, one for each of the first two clicks.
    d.SiblingClicked();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "The Geographic Brevmark database has already been "
                                 "loaded.\r\rIt is stored in the folder " +
                                 sibling.Str() + "/\r\rWould you like to change this folder?"});
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(box->isChecked());
}

// The area dialogs, when given: "&Browse" and "&Averages" take the area they choose; without
// them both buttons are disabled and the area is typed.
TEST_F(OrgDialogs, TheAreaButtonsTakeWhatTheAreaDialogsChoose) {
    TOrgOverAreas t;
    t.org->Initialize(false);
    {
        TOrgDataDialog d(*t.org);
        EXPECT_FALSE(Child<QPushButton>(&d, "BrowseAreaButton")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(&d, "AveragesButton")->isEnabled());
    }
    std::string shownToAverages;
    ui::TOrgAreaPickers pickers;
    pickers.browse = [](QWidget*) { return std::optional<std::string>("Portland, Oregon"); };
    // The averages dialog is told which area the field shows, so the text is kept here for
    // checking.
    pickers.averages = [&](QWidget*, const std::string& shown) {
        shownToAverages = shown;
        return std::optional<std::string>(); // cancelled: nothing changes
    };
    // The pickers are given at construction, and this second dialog has both buttons in use where
    // the first had them disabled.
    TOrgDataDialog d(*t.org, nullptr, 0, pickers);
    Child<QPushButton>(&d, "AveragesButton")->click();
    EXPECT_EQ(shownToAverages, "United States Average");
    EXPECT_EQ(Text(&d, "LocationEdit"), QStringLiteral("United States Average"));
    Child<QPushButton>(&d, "BrowseAreaButton")->click();
    EXPECT_EQ(Text(&d, "LocationEdit"), QStringLiteral("Portland, Oregon"));
    // Browse puts the choice into the field, and OK carries it from there into the profile.
    d.accept();
    EXPECT_EQ(t.org->Data.City.city.Get(), "Portland, Oregon");
}

} // namespace
} // namespace movra::refdata::profile
