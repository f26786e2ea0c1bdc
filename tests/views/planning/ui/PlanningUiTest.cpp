// The "Select Pay Grade" dialog and the "Salary Planning" tab as real widgets (offscreen): the
// dialog's pages, questions and rules over the tables, and the tab's grid, totals strip, tree
// and check boxes over the sheet's view-model and the sample release.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "posnar/Posnar.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/TOrgDataPanel.h"
#include "views/planning/ui/TPayGradeDialog.h"
#include "views/planning/ui/TSalPlanForm.h"
#include "views/planning/ui/TSalPlanReport.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace movra::views::planning::ui {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "views_planning_ui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the keyboard device of the key events outlives static destruction.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

struct TDialog {
    TPayGrades grades;
    platform::TScriptedMessages boxes;
    std::vector<QString> titles; // answers to the title question, in turn
    int stored = 0, changed = 0;
    std::unique_ptr<TPayGradeDialog> dialog;
    TDialog() {
        App();
        TPayGradeDialogSeams seams;
        seams.askText = [this](const QString&, const QString&) -> std::optional<QString> {
            if (titles.empty())
                return std::nullopt;
            QString t = titles.front();
            titles.erase(titles.begin());
            return t;
        };
        seams.stored = [this] { ++stored; };
        seams.tablesChanged = [this] { ++changed; };
        dialog = std::make_unique<TPayGradeDialog>(grades, boxes, seams);
    }
};

TEST(PayGradeDialog, OpensOnTheEmployeesGradeAndReturnsTheChoice) {
    TDialog d;
    QAbstractItemModelTester tester(d.dialog->SelectGrid()->model());
    struct Case {
        const char* grade;
        int row;
    };
    for (const Case c : {Case{"5", 5}, Case{"", 1}, Case{"0", 1}, Case{"120", 99}, Case{"x", 1}}) {
        d.dialog->Start(c.grade);
        EXPECT_EQ(d.dialog->CurrentGrade(), c.row) << c.grade;
    }
    EXPECT_EQ(d.dialog->Tables()->count(), 1);
    EXPECT_EQ(d.dialog->Tables()->currentText(), QStringLiteral("Default Grades"));
    const QAbstractItemModel* m = d.dialog->SelectGrid()->model();
    EXPECT_EQ(m->rowCount(), 99);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Midpoint"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("16,349"));
    // Nothing is editable on the "Select" page.
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
    d.dialog->Start("2");
    EXPECT_FALSE(d.dialog->Result()); // not accepted
}

TEST(PayGradeDialog, NewEditSaveAndTheRefusals) {
    TDialog d;
    d.dialog->Start("1");
    // "New": a title in use asks again; then the "Edit" page on the new table.
    d.titles = {QStringLiteral("Default Grades"), QStringLiteral("Plant")};
    d.dialog->NewTable();
    EXPECT_EQ(d.boxes.Texts().back(),
              "A grade table by this name already exists.  Please try a different name.");
    EXPECT_EQ(d.dialog->Pages()->currentIndex(), 1);
    EXPECT_TRUE(d.grades.Editing);
    QAbstractItemModel* m = d.dialog->EditGrid()->model();
    EXPECT_TRUE(m->flags(m->index(2, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->setData(m->index(2, 2), QStringLiteral("45,000"), Qt::EditRole));
    // "Save" asks; Yes stores, marks the profile modified and goes back to "Select".
    d.boxes.Answer(platform::mrYes);
    d.dialog->Pages()->setCurrentIndex(0);
    EXPECT_EQ(d.boxes.Texts().back(), "Save edits?");
    EXPECT_EQ(d.dialog->Pages()->currentIndex(), 0);
    EXPECT_EQ(d.stored, 1);
    EXPECT_EQ(d.changed, 1); // saved at once
    EXPECT_EQ(d.grades.CurrentTitle(), "Plant");
    EXPECT_EQ(d.grades.Midpoint(3), 45000);
    EXPECT_EQ(d.dialog->Tables()->count(), 2);
    // Renaming it to the default's title is refused and the "Edit" page stays.
    d.dialog->Pages()->setCurrentIndex(1);
    d.dialog->TitleBox()->setText(QStringLiteral("Default Grades"));
    m->setData(m->index(0, 1), QStringLiteral("1"), Qt::EditRole);
    d.boxes.Answer(platform::mrYes);
    d.dialog->Pages()->setCurrentIndex(0);
    EXPECT_EQ(d.boxes.Texts().back(),
              "Default Grades table cannot be modified.  Please rename it to something else.");
    EXPECT_EQ(d.dialog->Pages()->currentIndex(), 1);
    // "Abort" drops the edits without asking.
    const auto asked = d.boxes.shown.size();
    EXPECT_TRUE(d.dialog->LeaveEdit(true));
    EXPECT_EQ(d.boxes.shown.size(), asked);
    EXPECT_EQ(d.grades.Current().Value(1, gvMinimum), 0);
    // "Delete": the default table never, a user table after Yes.
    d.grades.SetCurrentIdx("Default Grades");
    d.dialog->DeleteTable();
    EXPECT_EQ(d.boxes.Texts().back(), "Default Grades pay grade table cannot be deleted.");
    d.grades.SetCurrentIdx("Plant");
    d.boxes.Answer(platform::mrYes);
    d.dialog->DeleteTable();
    EXPECT_EQ(d.boxes.Texts().back(), "Delete \"Plant\" pay grade table?");
    EXPECT_EQ(d.dialog->Tables()->count(), 1);
    EXPECT_EQ(d.changed, 2);
}

struct TTab {
    TSalPlanData data;
    views::base::TViewRunState viewState;
    std::unique_ptr<TRunPlanPricer> pricer;
    platform::TScriptedMessages boxes;
    std::vector<std::uint16_t> described;
    std::unique_ptr<TSalPlanForm> form;
    TTab() {
        App();
        test::SetUpDefaultProfile();
        pricer = std::make_unique<TRunPlanPricer>(test::SampleRun());
        TSalPlanSeams seams;
        seams.sheet.showDescription = [this](std::uint16_t id) { described.push_back(id); };
        seams.run = &test::SampleRun();
        seams.viewState = &viewState;
        form = std::make_unique<TSalPlanForm>(data, *pricer, test::SampleRun().Profile(), boxes,
                                              seams);
        form->resize(1000, 600);
        form->show();
    }
};

TEST(SalPlanForm, TypingIntoTheGridReachesTheSheetAndTheTotalsStrip) {
    TTab t;
    QAbstractItemModel* m = t.form->Grid()->model();
    QAbstractItemModelTester tester(m);
    ASSERT_EQ(m->rowCount(), 1); // the blank entry row
    EXPECT_EQ(m->index(0, pcEstimate).data().toString(), QStringLiteral("N/A"));
    EXPECT_EQ(m->headerData(pcPayGrade, Qt::Horizontal).toString(),
              QStringLiteral("Pay Grade (F2-Help)"));
    EXPECT_TRUE(t.form->Grid()->isColumnHidden(pcDepartment));
    EXPECT_FALSE(m->flags(m->index(0, pcEstimate)) & Qt::ItemIsEditable);
    ASSERT_TRUE(m->setData(m->index(0, pcEmpName), QStringLiteral("Smith"), Qt::EditRole));
    EXPECT_EQ(m->rowCount(), 2);
    m->setData(m->index(0, pcPresentSal), QStringLiteral("50000"), Qt::EditRole);
    m->setData(m->index(0, pcPlannedAction), QStringLiteral("2000"), Qt::EditRole);
    m->setData(m->index(0, pcPayGrade), QStringLiteral("1"), Qt::EditRole);
    EXPECT_EQ(m->index(0, pcNewSal).data().toString(), QStringLiteral("52,000"));
    EXPECT_EQ(m->index(0, pcPctInc).data().toString(), QStringLiteral("4.0 %"));
    const QTableWidget* strip = t.form->TotalsStrip();
    EXPECT_EQ(strip->item(0, pcEmpName)->text(), QStringLiteral("Totals"));
    EXPECT_EQ(strip->item(1, pcEmpName)->text(), QStringLiteral("Totals, All Departments"));
    EXPECT_EQ(strip->item(1, pcNewSal)->text(), QStringLiteral("52,000"));
    EXPECT_EQ(strip->item(0, pcPctInc)->text(), QStringLiteral("4.0 %"));
    // 50,000 is above grade 1's maximum: the row is flagged with its hint and counted.
    EXPECT_EQ(m->index(0, pcPresentSal).data(Qt::ToolTipRole).toString().left(33),
              QStringLiteral("Present salary 50,000 is above th"));
    EXPECT_EQ(strip->item(1, pcDateOfAction)->text(), QStringLiteral("1 flagged"));
    // A resized grid column resizes the strip's.
    t.form->Grid()->setColumnWidth(pcTitle, 222);
    EXPECT_EQ(strip->columnWidth(pcTitle), 222);
    // ... and is remembered for the next time the tab opens.
    t.form.reset();
    TSalPlanForm again(t.data, *t.pricer, test::SampleRun().Profile(), t.boxes, TSalPlanSeams{});
    EXPECT_EQ(again.Grid()->columnWidth(pcTitle), 222);
}

TEST(SalPlanForm, TreeAndCheckBoxesFollowTheData) {
    TTab t;
    t.form->Sheet().CommitEdit(1, pcEmpName, "Top");
    t.form->NewDepartment(true);
    t.form->Sheet().CommitEdit(1, pcEmpName, "Sub");
    QTreeWidget* tree = t.form->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Department 2"));
    tree->setCurrentItem(tree->topLevelItem(0));
    EXPECT_EQ(t.form->Grid()->model()->rowCount(), 2);
    t.form->SubDepartments()->setChecked(true);
    EXPECT_FALSE(t.form->Grid()->isColumnHidden(pcDepartment));
    EXPECT_EQ(t.form->Grid()->model()->rowCount(), 3);
    EXPECT_EQ(t.form->SubDepartments()->text(),
              QStringLiteral("Include employees of all sub-departments of \"Department 1\""));
    // Renaming through the tree's label.
    tree->topLevelItem(0)->setText(0, QStringLiteral("Finance"));
    EXPECT_EQ(t.data.root.Data[0]->Name, "Finance");
    t.form->FlaggedOnly()->setChecked(true);
    EXPECT_EQ(t.form->Grid()->model()->rowCount(), 1); // nothing out of range: the blank row
}

TEST(SalPlanForm, SortMenuSortsByTheCheckedColumnAndDirection) {
    TTab t;
    for (const char* name : {"b", "C", "a"})
        t.form->Sheet().CommitEdit(t.form->Sheet().BlankRow(), pcEmpName, name);
    auto* menu = t.form->findChild<QMenu*>(QStringLiteral("sortMenu"));
    ASSERT_NE(menu, nullptr);
    auto item = [menu](const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    auto names = [&t] {
        std::string s;
        for (int r = 1; r <= t.form->Sheet().ShownRows(); ++r)
            s += t.form->Sheet().RowRec(r).EmpName;
        return s;
    };
    item(QStringLiteral("Employee Name"))->trigger();
    EXPECT_EQ(names(), "abC");
    item(QStringLiteral("Employee Name"))->trigger(); // the menu's direction holds
    EXPECT_EQ(names(), "abC");
    item(QStringLiteral("Descending"))->trigger();
    EXPECT_EQ(names(), "Cba");
    EXPECT_EQ(t.form->Grid()->model()->index(0, pcEmpName).data().toString(), QStringLiteral("C"));
}

TEST(SalPlanForm, AnotherRowShowsItsPositionsDescription) {
    TTab t;
    const std::string title = posnar::PositionName(1, false, false, true);
    t.form->Sheet().CommitEdit(1, pcEmpName, "Smith");
    t.form->Sheet().CommitEdit(1, pcTitle, title);
    t.form->Sheet().CommitEdit(2, pcEmpName, "Jones");
    t.form->RefreshAll();
    t.described.clear();
    QTableView* grid = t.form->Grid();
    grid->setCurrentIndex(grid->model()->index(1, pcEmpName)); // Jones: no title
    EXPECT_TRUE(t.described.empty());
    grid->setCurrentIndex(grid->model()->index(0, pcPresentSal));
    ASSERT_EQ(t.described.size(), 1u);
    EXPECT_EQ(posnar::PositionName(t.described[0], false, false, true), title);
}

TEST(SalPlanForm, PrintedSheetAnswersFromTheSheet) {
    TTab t;
    TSalPlanSheet& sheet = t.form->Sheet();
    sheet.CommitEdit(1, pcEmpName, "Smith");
    sheet.CommitEdit(1, pcPresentSal, "50000");
    sheet.CommitEdit(1, pcPayGrade, "1");
    sheet.CommitEdit(2, pcEmpName, "Jones");
    struct Case {
        int id, loop, arg;
        const char* text;
    };
    const Case cases[] = {
        {10, 0, pcPayGrade, "Pay Grade"},
        {10, 1, pcEmpName, "Smith"},
        {10, 1, pcPresentSal, "50,000"},
        {10, 1, kPlanColumns, "*"},
        {10, 2, kPlanColumns, ""},
        {11, 2, 0, "T"},
        {11, 3, 0, "F"},
        {21, 0, pcPresentSal, "50,000"},
        {22, 0, 0, "Rows out of range: 1 of the rows shown, 1 in all departments."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sheet.ReportVariable(c.id, c.loop, c.arg), c.text) << c.id << ":" << c.arg;
    // The template beside the sources prints it.
    test::TTempDir dir;
    TSalPlanReport report(sheet, MOVRA_TEMPLATES_DIR);
    const QStringList pages = report.ToPng(QString::fromStdString((dir.Path() / "p.png").string()));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(std::filesystem::file_size(pages[0].toStdString()) > 1000);
    // scripts/screenshots asks for the printed sheet and the tab as drawn offscreen.
    if (const char* shots = std::getenv("MOVRA_SHOTS_DIR")) {
        const QString folder = QString::fromLocal8Bit(shots);
        QFile::remove(folder + QStringLiteral("/salary-planning-printed.png"));
        EXPECT_TRUE(QFile::copy(pages[0], folder + QStringLiteral("/salary-planning-printed.png")));
        t.form->RefreshAll();
        t.form->grab().save(folder + QStringLiteral("/salary-planning-offscreen.png"));
    }
}

TEST(SalPlanForm, CurrentRowsPositionFillsThePanelAndTheGraph) {
    TTab t;
    const std::string title = posnar::PositionName(1, false, false, true);
    t.form->Sheet().CommitEdit(1, pcEmpName, "Smith");
    t.form->Sheet().CommitEdit(1, pcTitle, title);
    t.form->Sheet().CommitEdit(2, pcEmpName, "Jones");
    t.form->RefreshAll();
    QTableView* grid = t.form->Grid();
    grid->setCurrentIndex(grid->model()->index(0, pcPresentSal));
    ASSERT_NE(t.form->View(), nullptr);
    EXPECT_EQ(t.form->View()->PositionTitle(), title);
    EXPECT_GT(t.form->Chart()->PointCount(0), 0);
    EXPECT_FALSE(t.form->OrgPanel()->Text(1).isEmpty());
    // A row without a title, and the blank entry row, clear the graph but keep the profile.
    for (int row : {1, 2}) {
        grid->setCurrentIndex(grid->model()->index(row, pcEmpName));
        EXPECT_TRUE(t.form->View()->NoData()) << row;
        EXPECT_EQ(t.form->Chart()->PointCount(0), 0) << row;
        EXPECT_FALSE(t.form->OrgPanel()->Text(1).isEmpty()) << row;
    }
    // Without the run there are no panels.
    TSalPlanForm bare(t.data, *t.pricer, test::SampleRun().Profile(), t.boxes, TSalPlanSeams{});
    EXPECT_EQ(bare.View(), nullptr);
    EXPECT_EQ(bare.OrgPanel(), nullptr);
}

TEST(SalPlanForm, ClipboardCopiesTheShownRowsInBothLayouts) {
    TTab t;
    TSalPlanSheet& sheet = t.form->Sheet();
    sheet.CommitEdit(1, pcEmpName, "Smith");
    sheet.CommitEdit(1, pcTitle, "NO SUCH TITLE AT ALL");
    sheet.CommitEdit(1, pcPresentSal, "50000");
    sheet.CommitEdit(1, pcPlannedAction, "2000");
    t.form->RefreshAll();
    const std::string date = PlanDateText(sheet.RowRec(1).DateOfAction);
    t.form->CopyToClipboard(QLatin1Char('\t'));
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    const int at = int(lines.indexOf(QStringLiteral("Salary Planning Sheet")));
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines.value(at + 1), QString());
    const QStringList heads = lines.value(at + 2).split(QLatin1Char('\t'));
    ASSERT_EQ(heads.size(), kPlanColumns);
    EXPECT_EQ(heads[pcPayGrade], QStringLiteral("Pay Grade "));
    EXPECT_EQ(heads[pcDepartment], QStringLiteral("Department"));
    // The estimate 0 is "0" here (the grid shows "N/A"); the blank entry row is not copied.
    EXPECT_EQ(lines.value(at + 3),
              QStringLiteral("1\tDepartment 1\tSmith\tNO SUCH TITLE AT ALL\t0\t\t0\t50,000\t0.0\t"
                             "2,000\t%1\t52,000\t4.0 %")
                  .arg(QString::fromStdString(date)));
    EXPECT_FALSE(lines.value(at + 4).startsWith(QLatin1Char('2')));
    // For text files every cell is padded to its column's width and followed by a blank.
    t.form->CopyToClipboard(QLatin1Char(' '));
    const QStringList text = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    const int tat = int(text.indexOf(QRegularExpression(QStringLiteral("^1 {5}Department 1 .*"))));
    ASSERT_GE(tat, 0);
    const QString row = text[tat];
    const int widths[] = {5, 35, 35, 35, 22, 14, 14, 14, 14, 16, 27, 14};
    int left = 0;
    for (int c = 0; c < 12; ++c)
        left += widths[c] + 1;
    EXPECT_EQ(row.mid(left - 15, 15), QStringLiteral("52,000         "));
    EXPECT_EQ(row.mid(left), QStringLiteral("4.0 %") + QString(15, QLatin1Char(' ')));
}

TEST(SalPlanForm, EnterMovesAsTabThroughTheEditableColumns) {
    TTab t;
    QTableView* grid = t.form->Grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, pcEmpName));
    grid->edit(grid->currentIndex());
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    auto enter = [](QWidget* to) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(to, &press);
    };
    editor->insert(QStringLiteral("Smith"));
    enter(editor);
    QApplication::processEvents(); // the delegate commits the editor queued
    EXPECT_EQ(t.form->Sheet().RowRec(1).EmpName, "Smith");
    // The typed row became a record: the next column is its title, then the others in turn.
    for (int col : {pcTitle, pcPayGrade, pcPresentSal, pcPlannedAction, pcDateOfAction, pcNewSal}) {
        EXPECT_EQ(grid->currentIndex().row(), 0);
        EXPECT_EQ(grid->currentIndex().column(), col);
        QWidget* focus = QApplication::focusWidget();
        enter(focus ? focus : grid);
        QApplication::processEvents();
    }
    // From the new salary to the name of the next row (the blank entry row).
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), pcEmpName);
    // A cell of another row chosen while editing stays the current cell.
    grid->setCurrentIndex(grid->model()->index(0, pcPresentSal));
    QApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), pcPresentSal);
}

// The keys of the cell editor, which is open on every selectable cell: Escape and Ctrl+Z give
// the cell its text back, the arrows leave the editor at its edges, Tab and Shift+Tab move as
// Enter does, and a letter on a title opens the finder.
TEST(SalPlanForm, EditorKeysRestoreMoveAndOpenTheFinder) {
    TTab t;
    std::vector<char> asked;
    std::optional<std::string> answer;
    bool stealFocus = false; // the finder takes the focus, as its window does
    const std::string title = posnar::PositionName(1, false, false, true);
    t.form.reset();
    TSalPlanSeams seams;
    seams.choosePosition = [&](char key) {
        asked.push_back(key);
        if (stealFocus) {
            t.form->Tree()->setFocus();
            QApplication::processEvents();
        }
        return answer;
    };
    t.form = std::make_unique<TSalPlanForm>(t.data, *t.pricer, test::SampleRun().Profile(), t.boxes,
                                            seams);
    t.form->show();
    t.form->Sheet().CommitEdit(1, pcEmpName, "Smith");
    t.form->Sheet().CommitEdit(1, pcPresentSal, "50000");
    t.form->Sheet().CommitEdit(2, pcEmpName, "Jones");
    t.form->RefreshAll();
    QTableView* grid = t.form->Grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, pcEmpName));
    QApplication::processEvents();
    // The open editor (closed ones are hidden until they are deleted).
    auto editor = [grid]() -> QLineEdit* {
        for (QLineEdit* e : grid->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    auto at = [grid] {
        return std::pair(grid->currentIndex().row() + 1, grid->currentIndex().column());
    };
    auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier, QString text = {}) {
        QLineEdit* e = editor();
        ASSERT_NE(e, nullptr);
        QKeyEvent ev(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(e, &ev);
        QApplication::processEvents();
    };
    ASSERT_NE(editor(), nullptr); // always editing
    ASSERT_EQ(editor()->text(), QStringLiteral("Smith"));

    // Escape: the typed text is dropped, the cell keeps its value and is edited again.
    editor()->setText(QStringLiteral("Smythe"));
    press(Qt::Key_Escape);
    EXPECT_EQ(t.form->Sheet().RowRec(1).EmpName, "Smith");
    ASSERT_NE(editor(), nullptr); // always editing
    EXPECT_EQ(editor()->text(), QStringLiteral("Smith"));
    EXPECT_EQ(at(), std::pair(1, int(pcEmpName)));
    // Ctrl+Z the same, without leaving the editor.
    editor()->setText(QStringLiteral("Smythe"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->text(), QStringLiteral("Smith"));

    // Right at the end of a name stays (column 2); Tab moves on to the title.
    editor()->setCursorPosition(5);
    press(Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(1, int(pcEmpName)));
    press(Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(1, int(pcTitle)));
    // From column 3 on, Right with the caret at the end acts as Enter, not inside the text.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(at(), std::pair(1, int(pcEmpName)));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(at(), std::pair(1, int(pcPayGrade)));
    press(Qt::Key_Tab);
    ASSERT_EQ(at(), std::pair(1, int(pcPresentSal)));
    editor()->setCursorPosition(2);
    press(Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(1, int(pcPresentSal)));
    EXPECT_EQ(editor()->cursorPosition(), 3);
    editor()->setCursorPosition(editor()->text().size());
    press(Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(1, int(pcPlannedAction)));
    // Left with the caret at the start acts as Shift+Tab, back over the unselectable ratio.
    editor()->setCursorPosition(0);
    press(Qt::Key_Left);
    EXPECT_EQ(at(), std::pair(1, int(pcPresentSal)));
    EXPECT_EQ(t.form->Sheet().RowRec(1).PresentSal, 50000); // left as it was
    // Left from the name of row 2 goes to the new salary of row 1; Enter from there to row 2.
    grid->setCurrentIndex(grid->model()->index(1, pcEmpName));
    QApplication::processEvents();
    editor()->setCursorPosition(0);
    press(Qt::Key_Left);
    EXPECT_EQ(at(), std::pair(1, int(pcNewSal)));
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(at(), std::pair(2, int(pcEmpName)));

    // A letter on a title opens the finder with it: Cancel drops the key, OK stores the title
    // and moves on as Enter does.
    grid->setCurrentIndex(grid->model()->index(0, pcTitle));
    QApplication::processEvents();
    press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(asked, std::vector<char>{'a'});
    EXPECT_EQ(editor()->text(), QString());
    EXPECT_EQ(at(), std::pair(1, int(pcTitle)));
    answer = title;
    press(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(t.form->Sheet().RowRec(1).TolvaneTitle, title);
    EXPECT_EQ(at(), std::pair(1, int(pcPayGrade)));
    // A finder window takes the focus, which closes the editor: the title is stored all the
    // same, and the editor opens on the next cell.
    grid->setCurrentIndex(grid->model()->index(1, pcTitle));
    QApplication::processEvents();
    const QPointer<QLineEdit> before = editor();
    ASSERT_NE(before, nullptr);
    stealFocus = true;
    asked.clear();
    press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    ASSERT_EQ(asked, std::vector<char>{'b'});
    EXPECT_TRUE(!before || !before->isVisible());
    EXPECT_EQ(t.form->Sheet().RowRec(2).TolvaneTitle, title);
    EXPECT_EQ(at(), std::pair(2, int(pcPayGrade)));
    EXPECT_NE(editor(), nullptr);
}

// The grid is the table views' grid: the sheet's one-line headings on their colours, its cell
// colours, and a heading click sorting (twice: the other way).
TEST(SalPlanForm, TheTableGridShowsTheSheetsHeadingsAndColours) {
    TTab t;
    for (const char* name : {"b", "C", "a"})
        t.form->Sheet().CommitEdit(t.form->Sheet().BlankRow(), pcEmpName, name);
    t.form->RefreshAll();
    table::ui::TTableGrid* grid = t.form->Grid();
    QAbstractItemModel* m = grid->model();
    QAbstractItemModelTester tester(m);
    EXPECT_EQ(grid->horizontalHeader()->height(), kPlanHeaderHeight);
    TPlanTable& table = t.form->Table();
    EXPECT_EQ(table.Heading(pcPctInc)->text, "Percent Increase");
    EXPECT_TRUE(table.Heading(pcPctInc)->wrap);
    EXPECT_FALSE(table.Heading(pcNewSal)->wrap);
    EXPECT_EQ(table.Heading(pcRatio)->background, kPlanYellow);
    EXPECT_EQ(table.Heading(pcPayGrade)->background, kPlanGrey);
    EXPECT_EQ(m->index(0, pcRowNumber).data(Qt::BackgroundRole).value<QColor>(),
              QColor(212, 208, 200));
    EXPECT_EQ(m->index(0, pcEstimate).data(Qt::BackgroundRole).value<QColor>(),
              QColor(255, 255, 208));
    EXPECT_EQ(m->index(0, pcPresentSal).data(Qt::BackgroundRole).value<QColor>(),
              QColor(Qt::white));
    // Rows without a title show their department in red.
    EXPECT_EQ(m->index(0, pcDepartment).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(m->flags(m->index(0, pcRatio)) & Qt::ItemIsSelectable);
    auto names = [m] {
        QString s;
        for (int r = 0; r + 1 < m->rowCount(); ++r)
            s += m->index(r, pcEmpName).data().toString();
        return s;
    };
    EXPECT_EQ(names(), QStringLiteral("bCa"));
    emit grid->horizontalHeader()->sectionClicked(pcEmpName);
    EXPECT_EQ(names(), QStringLiteral("abC"));
    emit grid->horizontalHeader()->sectionClicked(pcEmpName);
    EXPECT_EQ(names(), QStringLiteral("Cba"));
    // The blank entry row stays last; typing into it adds a row to the grid.
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_TRUE(m->setData(m->index(3, pcEmpName), QStringLiteral("d"), Qt::EditRole));
    EXPECT_EQ(m->rowCount(), 5);
}

// "Sort Table By..." moves into the Options menu at position 8 when that menu opens, and back
// to position 3 of the tree's menu when that one opens.
TEST(SalPlanForm, SortSubmenuMovesBetweenTheOptionsAndTheTreeMenus) {
    TTab t;
    QMenu options;
    for (int i = 0; i < 10; ++i)
        options.addAction(QStringLiteral("item %1").arg(i));
    t.form->AttachSortMenu(&options);
    QAction* entry = t.form->SortMenu()->menuAction();
    EXPECT_FALSE(options.actions().contains(entry));
    emit options.aboutToShow();
    ASSERT_EQ(options.actions().indexOf(entry), 8);
    EXPECT_EQ(options.actions().size(), 11);
    emit options.aboutToShow(); // once only
    EXPECT_EQ(options.actions().size(), 11);
    const std::unique_ptr<QMenu> tree = t.form->TreeMenu();
    EXPECT_EQ(tree->actions().indexOf(entry), 3);
    EXPECT_EQ(entry->text(), QStringLiteral("Sort Table By..."));
    EXPECT_FALSE(options.actions().contains(entry));
    EXPECT_TRUE(tree->actions()[2]->isSeparator());
    EXPECT_TRUE(tree->actions()[4]->isSeparator());
    emit options.aboutToShow();
    EXPECT_EQ(options.actions().indexOf(entry), 8);
    EXPECT_FALSE(tree->actions().contains(entry));
}

TEST(SalPlanForm, TheWindowTakesTheSheetsSizeWhileTheTabIsOpen) {
    App();
    test::SetUpDefaultProfile();
    TSalPlanData data;
    data.sheetWidth = 700;
    data.sheetHeight = 500;
    TRunPlanPricer pricer(test::SampleRun());
    platform::TScriptedMessages boxes;
    QWidget window;
    window.resize(640, 480);
    window.move(300, 200); // the sheet's size would pass the screen's edges here
    TSalPlanSeams seams;
    seams.window = &window;
    auto form =
        std::make_unique<TSalPlanForm>(data, pricer, test::SampleRun().Profile(), boxes, seams);
    EXPECT_EQ(window.size(), QSize(700, 500));
    EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
    window.resize(710, 510); // the user's size is the sheet's next time
    form.reset();
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.pos(), QPoint(300, 200));
    EXPECT_EQ(data.sheetWidth, 710);
    EXPECT_EQ(data.sheetHeight, 510);
    // A size beyond the screen is held within it.
    data.sheetWidth = 100000;
    form = std::make_unique<TSalPlanForm>(data, pricer, test::SampleRun().Profile(), boxes, seams);
    EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
}

// The profile's planning block, registered once for the process's profile, with the pay grade
// tables saved beside it in a folder of the test's own.
struct TRegistered {
    test::TTempDir gradesFolder{"quintrel-grades"};
    TSalPlanData data;
    TRegistered() {
        TSalPlanSheet::AddProfileBlock(data, test::SampleRun().Profile(), test::SampleRunBoxes(),
                                       gradesFolder.Path().string(), {}, {});
    }
};
TRegistered& Registered() {
    static auto* r = new TRegistered;
    return *r;
}

TEST(SalPlanForm, NewUsersSheetFromGradeTableToReopenedProfile) {
    App();
    test::TTempSettings settings;
    test::SetUpDefaultProfile();
    TRegistered& reg = Registered();
    TSalPlanData& data = reg.data;
    TRunPlanPricer pricer(test::SampleRun());
    views::base::TViewRunState viewState;
    platform::TScriptedMessages boxes;
    const std::string title1 = posnar::PositionName(1, false, false, true);
    const std::string title2 = posnar::PositionName(2, false, false, true);
    const std::filesystem::path csv = settings.Root() / "sales.csv";
    std::ofstream(csv) << "EMPLOYEE,POSITION,SALARY,GRADE,ACTION\n"
                       << "Bo Chen," << title2 << ",30000,3,900\n"
                       << "Cy Dunn,,20000,,\n";
    TSalPlanSeams seams;
    seams.run = &test::SampleRun();
    seams.viewState = &viewState;
    seams.grades.askText = [](const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("Plant");
    };
    seams.grades.stored = [] { test::SampleRun().Profile().SetModified(true); };
    seams.sheet.chooseImportFile = [&csv]() -> std::optional<std::string> { return csv.string(); };
    auto form =
        std::make_unique<TSalPlanForm>(data, pricer, test::SampleRun().Profile(), boxes, seams);
    form->show();

    // A pay grade table of the user's own: grade 3's midpoint 45,000.
    TPayGradeDialog& grades = form->GradeDialog();
    grades.Start("1");
    grades.NewTable();
    QAbstractItemModel* edit = grades.EditGrid()->model();
    ASSERT_TRUE(edit->setData(edit->index(2, 2), QStringLiteral("45,000"), Qt::EditRole));
    boxes.Answer(platform::mrYes); // "Save edits?"
    grades.Pages()->setCurrentIndex(0);
    ASSERT_EQ(data.grades.CurrentTitle(), "Plant");

    // Department 1, typed: grade 3, present salary 40,500 and an increase of 1,500.
    QAbstractItemModel* m = form->Grid()->model();
    m->setData(m->index(0, pcEmpName), QStringLiteral("Ann Lee"), Qt::EditRole);
    m->setData(m->index(0, pcTitle), QString::fromStdString(title1), Qt::EditRole);
    m->setData(m->index(0, pcPayGrade), QStringLiteral("3"), Qt::EditRole);
    m->setData(m->index(0, pcPresentSal), QStringLiteral("40500"), Qt::EditRole);
    m->setData(m->index(0, pcPlannedAction), QStringLiteral("1500"), Qt::EditRole);
    EXPECT_EQ(m->index(0, pcMidpoint).data().toString(), QStringLiteral("45,000"));
    EXPECT_EQ(m->index(0, pcRatio).data().toString(), QStringLiteral("90.0"));
    EXPECT_EQ(m->index(0, pcNewSal).data().toString(), QStringLiteral("42,000"));
    EXPECT_NE(m->index(0, pcEstimate).data().toString(), QStringLiteral("N/A"));

    // Department 2, imported: Bo Chen with his title and grade, Cy Dunn with neither.
    form->NewDepartment(false);
    ASSERT_EQ(data.selected->Name, "Department 2");
    boxes.Answer(platform::mrYes); // "Data will be imported into ... Continue?"
    boxes.Answer(platform::mrNo);  // the skipped lines are not viewed
    form->Import();
    m = form->Grid()->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, pcEmpName).data().toString(), QStringLiteral("Bo Chen"));
    EXPECT_EQ(m->index(0, pcRatio).data().toString(), QStringLiteral("66.7"));
    m->setData(m->index(1, pcPlannedAction), QStringLiteral("1000"), Qt::EditRole);
    EXPECT_EQ(m->index(1, pcPctInc).data().toString(), QStringLiteral("5.0 %"));
    const QTableWidget* strip = form->TotalsStrip();
    EXPECT_EQ(strip->item(0, pcPresentSal)->text(), QStringLiteral("50,000"));
    EXPECT_EQ(strip->item(1, pcPresentSal)->text(), QStringLiteral("90,500"));
    EXPECT_EQ(strip->item(1, pcPlannedAction)->text(), QStringLiteral("3,400"));
    // 100 x 90,500 / (45,000 + 45,000): the grade-less row adds no midpoint.
    EXPECT_EQ(strip->item(1, pcRatio)->text(), QStringLiteral("100.6"));

    // Saved, the tab closed, the tree of the run emptied; reopening brings all of it back.
    const std::filesystem::path zul = settings.Root() / "plan.zul";
    ASSERT_TRUE(test::SampleRun().Profile().SaveToDisk(zul.string()));
    form.reset();
    data.root.Data.clear();
    data.EnsureDepartment();
    data.grades = TPayGrades();
    ASSERT_TRUE(data.grades.LoadFromFile(reg.gradesFolder.Path(), boxes));
    ASSERT_TRUE(test::SampleRun().Profile().LoadFromDisk(zul.string()));
    form = std::make_unique<TSalPlanForm>(data, pricer, test::SampleRun().Profile(), boxes, seams);
    ASSERT_EQ(form->Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(form->Tree()->topLevelItem(1)->text(0), QStringLiteral("Department 2"));
    form->Tree()->setCurrentItem(form->Tree()->topLevelItem(0));
    m = form->Grid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, pcEmpName).data().toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(m->index(0, pcPresentSal).data().toString(), QStringLiteral("40,500"));
    EXPECT_EQ(form->TotalsStrip()->item(1, pcPresentSal)->text(), QStringLiteral("90,500"));
    // A new run starts on "Default Grades"; the user's table is back in the list, and choosing
    // it for the grade gives the ratio of before.
    EXPECT_EQ(data.grades.CurrentTitle(), "Default Grades");
    data.grades.SetCurrentIdx("Plant");
    ASSERT_EQ(data.grades.CurrentTitle(), "Plant");
    form->Sheet().SetPayGrade(1, 3);
    form->RefreshAll();
    EXPECT_EQ(m->index(0, pcRatio).data().toString(), QStringLiteral("90.0"));
}

} // namespace
} // namespace movra::views::planning::ui
