// The table grid as a real widget (offscreen) over a table of texts: the model's shape and its
// tester, Enter through an edit, a refused negative number, the typed letter, the header's hot
// spots and the debounced keyboard row change through the grid's timer.
#include "../TextTable.h"
#include "MovraWidgetTestSupport.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace movra::views::table::ui {
namespace {

using table::test::TTextTable;

struct TLetterTable final : TTextTable {
    using TTextTable::TTextTable;
    std::string letters;
    int editColumn = -1; // the column that edits on selection
    void LetterTyped(char c) override { letters += c; }
    bool EditOnSelect(int col) const override { return col == editColumn; }
};

struct GridFixture : ::testing::Test {
    platform::TScriptedMessages boxes;
    TTableRunState sorts;
    QTimer timer;
    std::unique_ptr<TLetterTable> table;
    std::unique_ptr<TTableGrid> grid;

    void SetUp() override {
        movra::test::DialogApp();
        table = std::make_unique<TLetterTable>(20, boxes, sorts, GridTableSeams(&timer, nullptr));
        table->Set(1, "CLERK", "100", "200");
        table->Set(2, "NURSE", "900", "1000");
        grid = std::make_unique<TTableGrid>(*table, &timer);
        grid->resize(600, 300);
        grid->show();
        QApplication::processEvents();
    }
};

TEST_F(GridFixture, ModelShowsTheTableAndEditsGoThroughItsRules) {
    QAbstractItemModelTester tester(&grid->Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(grid->Model().rowCount(), 20);
    EXPECT_EQ(grid->Model().columnCount(), 4);
    EXPECT_EQ(grid->Model().index(1, 3).data().toString(), QStringLiteral("1000"));
    EXPECT_EQ(grid->Model().index(1, 0).data().toString(), QStringLiteral("2"));

    grid->setFocus();
    grid->setCurrentIndex(grid->Model().index(0, 2));
    EXPECT_EQ(table->CurrentCol(), 2);
    grid->EditCell();
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("100"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("-5"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kNegativeNotAllowed});
    EXPECT_TRUE(table->assigned.empty());
    // Enter moved on to the next column.
    EXPECT_EQ(table->CurrentCol(), 3);
    EXPECT_EQ(grid->currentIndex().column(), 3);

    grid->EditCell();
    editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("250"));
    QTest::keyClick(editor, Qt::Key_Enter);
    QApplication::processEvents();
    ASSERT_EQ(table->assigned.size(), 1u);
    EXPECT_EQ(table->assigned[0], std::make_pair(3, std::string("250")));
    // From the last column: the title of the next row.
    EXPECT_EQ(table->CurrentRow(), 2);
    EXPECT_EQ(table->CurrentCol(), 1);

    QTest::keyClick(grid.get(), Qt::Key_A);
    EXPECT_EQ(table->letters, "A");
}

TEST_F(GridFixture, AColumnThatEditsOnSelectionOpensItsEditor) {
    table->editColumn = 3;
    grid->setFocus();
    grid->setCurrentIndex(grid->Model().index(0, 2));
    EXPECT_FALSE(table->Editing());
    QTest::keyClick(grid.get(), Qt::Key_Return); // on to column 3
    EXPECT_EQ(table->CurrentCol(), 3);
    EXPECT_TRUE(table->Editing());
    EXPECT_TRUE(grid->isPersistentEditorOpen(grid->currentIndex()) ||
                grid->indexWidget(grid->currentIndex()) != nullptr);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("200"));
    // A letter goes into the cell, not to the position finder.
    QTest::keyClicks(editor, QStringLiteral("x"));
    EXPECT_TRUE(table->letters.empty());
}

TEST_F(GridFixture, KeyboardRowChangesWaitForTheTimer) {
    grid->setFocus();
    grid->setCurrentIndex(grid->Model().index(0, 1));
    table->reported.clear();
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(table->CurrentRow(), 3);
    EXPECT_TRUE(table->reported.empty());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !table->reported.empty(); }, 2000));
    EXPECT_EQ(table->reported, std::vector<int>{3});
}

TEST_F(GridFixture, HeaderHotSpotsEmitTheirSignals) {
    for (int c = 0; c < 4; ++c)
        grid->setColumnWidth(c, c == 0 ? 40 : 120);
    QSignalSpy meanMedian(grid.get(), &TTableGrid::meanMedianClicked);
    QSignalSpy payPeriod(grid.get(), &TTableGrid::payPeriodClicked);
    THeader3View& h = grid->Header();
    const int x2 = h.sectionViewportPosition(2) + 10, x3 = h.sectionViewportPosition(3) + 10;
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, QPoint(x2, 5));
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, QPoint(x2, kHeaderHeight - 5));
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, QPoint(x3, 5));
    EXPECT_EQ(meanMedian.count(), 1);
    EXPECT_EQ(payPeriod.count(), 2);
    // Painting the header wrote the clipboard lines.
    grid->grab();
    ASSERT_GE(table->ClipboardHeader.size(), 4u);
    EXPECT_EQ(table->ClipboardHeader[2][0], "H2");
}

} // namespace
} // namespace movra::views::table::ui
