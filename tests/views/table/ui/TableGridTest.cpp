// The table grid as a real widget (offscreen) over a table of texts: the model's shape and its
// tester, Enter through an edit, a refused negative number, the typed letter, the header's hot
// spots and the debounced keyboard row change through the grid's timer.
#include "../TextTable.h"
#include "MovraWidgetTestSupport.h"
#include "views/table/ui/TTableGrid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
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

// The header's texts keep every pixel row of their letters: the first line in the header's font,
// the third in the small bold one, each as tall in the header as the same text drawn alone.
struct THeaderTexts final : TTextTable {
    using TTextTable::TTextTable;
    std::array<std::string, 3> HeaderLines(int col) const override {
        if (col == 1)
            return {"Geographic Area", "", ""};
        if (col == 2)
            return {"", "", "Annual Salary"};
        return {"#", "", ""};
    }
};

// The rows of `image` within `area` holding a dark pixel (the letters, not the light section
// and its grey lines).
int InkRows(const QImage& image, const QRect& area) {
    int rows = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 128;
        rows += ink;
    }
    return rows;
}

int InkRowsAlone(const QFont& font, const QString& text) {
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 30, 400, 40), int(Qt::AlignHCenter | Qt::AlignTop), text);
    p.end();
    return InkRows(image, image.rect());
}

TEST(HeaderView, LinesAreNotCutOff) {
    movra::test::DialogApp();
    platform::TScriptedMessages boxes;
    TTableRunState sorts;
    THeaderTexts table(5, boxes, sorts);
    TTableGrid grid(table, nullptr);
    grid.setColumnWidth(1, 200);
    grid.setColumnWidth(2, 200);
    grid.resize(600, 200);
    grid.show();
    QApplication::processEvents();
    THeader3View& h = grid.Header();
    const QImage image = h.grab().toImage();
    auto section = [&h](int col) {
        return QRect(h.sectionViewportPosition(col) + 2, 0, h.sectionSize(col) - 4, h.height());
    };
    QFont small = h.font();
    small.setBold(true);
    small.setPointSize(8);
    EXPECT_EQ(InkRows(image, section(1)),
              InkRowsAlone(h.font(), QStringLiteral("Geographic Area")));
    EXPECT_EQ(InkRows(image, section(2)), InkRowsAlone(small, QStringLiteral("Annual Salary")));
}

} // namespace
} // namespace movra::views::table::ui
