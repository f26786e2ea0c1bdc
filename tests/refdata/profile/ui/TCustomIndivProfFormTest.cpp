// "Customize Table", offscreen: typed cells are checked as they are left, Enter and the
// selection rule move through the list, OK stores and Cancel leaves everything as it was.

#include "refdata/profile/ui/TCustomIndivProfForm.h"

#include "MovraWidgetTestSupport.h"
#include "OrgTestSupport.h"
#include "platform/TMessages.h"
#include "refdata/profile/TOrgData.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace movra::refdata::profile {
namespace {

using movra::test::Child;
using platform::TMessagesScope;
using platform::TScriptedMessages;

// Value-initialising the record leaves every field but xAxis zero. The cast narrows to eight bits,
// so xAxis must stay within 127; the tests use 10 and 95.
posformat::TAllPosDataRec Position(int xAxis) {
    posformat::TAllPosDataRec p{};
    p.xAxis = static_cast<std::int8_t>(xAxis);
    return p;
}

// Reads the first n rows of column 0. Each item is dereferenced unchecked, so every one of those
// rows must already hold an item, even an empty one.
QStringList Column(QTableWidget* list, int n) {
    QStringList out;
    for (int r = 0; r < n; ++r)
        out << list->item(r, 0)->text();
    return out;
}

QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromLatin1(t);
    return out;
}

// sendEvent() delivers at once, so the selection has already moved when the caller checks it, and
// the event can live on the stack.
void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Declaration order matters: boxes must outlive the scope that refers to it, and vals is built
// from *w.org, so it comes after w.
class CustomizeDialog : public ::testing::Test {
protected:
    // Clearing the flag after SetDefaults() means a later Modified() can only come from what the
    // test did.
    void SetUp() override {
        movra::test::DialogApp();
        w.org->SetDefaults();
        w.org->SetModified(false);
    }
    TScriptedMessages boxes;
    TMessagesScope scope{boxes};
    test::TOrgWorld w;
    TCustomVals vals{*w.org};
};

TEST_F(CustomizeDialog, YearsTypedCheckedAndStored) {
    int helpAsked = 0;
    ui::TCustomIndivProfForm d(vals, Position(10), 1, [&] { ++helpAsked; });
    d.show();
    auto* list = Child<QTableWidget>(&d, "ValueList");
    EXPECT_EQ(Child<QLabel>(&d, "InstructionText")->text(),
              QStringLiteral("Enter new Years of Experience values for each row of table."));
    EXPECT_TRUE(Child<QPushButton>(&d, "ShowAllButton")->isVisible());
    EXPECT_EQ(list->rowCount(), 20);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(Column(list, 4), (Texts({"20", "10", "1", ""})));

    // setText() raises the same change signal as a closing editor, so the check has run by the
    // next line. 40 is above 20, and the cell returns to its former text, here empty.
    list->item(3, 0)->setText(QStringLiteral("40")); // as an edit ends
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Expecting an integer between 1 and 20."});
    EXPECT_EQ(list->item(3, 0)->text(), QString());
    list->item(3, 0)->setText(QStringLiteral("5"));
    list->item(0, 0)->setText(QString()); // emptied: the rest closes up
    EXPECT_EQ(Column(list, 4), (Texts({"10", "1", "5", ""})));

    list->setCurrentCell(2, 0);
    Press(list, Qt::Key_Return);
    EXPECT_EQ(list->currentRow(), 3);
    // Rows 0 to 2 hold 10, 1 and 5, so row 3 is the first empty row and the lowest that can be
    // selected. Asking for row 9 below also ends there.
    Press(list, Qt::Key_Return); // the row below an empty one cannot be selected
    EXPECT_EQ(list->currentRow(), 3);
    list->setCurrentCell(9, 0);
    EXPECT_EQ(list->currentRow(), 3);
    list->setCurrentCell(1, 0);
    // Insert opens an empty row at the current row 1 and pushes 1 and 5 down.
    Press(list, Qt::Key_Insert);
    EXPECT_EQ(Column(list, 5), (Texts({"10", "", "1", "5", ""})));

    Child<QPushButton>(&d, "HelpButton")->click();
    EXPECT_EQ(helpAsked, 1);
    boxes.shown.clear();
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(boxes.Texts().empty());
    // The rows read 10, blank, 1, 5. OK drops the gap and stores the values ascending, with 0 in
    // the unused place, although the list shows its initial values descending.
    EXPECT_EQ((std::vector<double>(vals.years.begin(), vals.years.begin() + 4)),
              (std::vector<double>{1, 5, 10, 0}));
    EXPECT_TRUE(w.org->Modified());
}

TEST_F(CustomizeDialog, RefusedOkStaysAndCancelKeepsTheValues) {
    w.sic->ReadSicData("0000", industry::indSIC, w.org->Data.SicData, industry::kCountryUS);
    vals.revs = {2e6, 3e6, 4e6};
    // The copy is compared after Cancel, which also proves that the two refused OKs wrote nothing
    // into vals.
    const TCustomValsBlock before = vals.Block();
    ui::TCustomIndivProfForm d(vals, Position(95), 40);
    d.show();
    auto* list = Child<QTableWidget>(&d, "ValueList");
    EXPECT_FALSE(Child<QPushButton>(&d, "ShowAllButton")->isVisible());
    EXPECT_FALSE(Child<QPushButton>(&d, "HelpButton")->isEnabled());
    EXPECT_EQ(list->rowCount(), 35);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(Column(list, 3), (Texts({"4,000,000", "3,000,000", "2,000,000"})));
    Child<QPushButton>(&d, "ClearAllButton")->click();
    list->item(0, 0)->setText(QStringLiteral("1000000"));
    list->item(1, 0)->setText(QStringLiteral("1200000"));
    // Two values are one short of the minimum, so accept() shows a box and returns with the dialog
    // still open.
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kMinimumThreeText});
    list->item(2, 0)->setText(QStringLiteral("1400000"));
    list->setCurrentCell(2, 0);
    // Three values now pass the count, but 1,000,000 to 1,400,000 fails the spread check. back()
    // is used because the first refusal is still recorded.
    d.accept();
    EXPECT_EQ(boxes.Texts().back(), kSpreadText);
    d.reject();
    EXPECT_EQ(vals.Block(), before);
    EXPECT_FALSE(w.org->Modified());
}

} // namespace
} // namespace movra::refdata::profile
