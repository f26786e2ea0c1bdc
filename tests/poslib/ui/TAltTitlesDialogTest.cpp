// The Alternate Titles dialog, offscreen: its list, the position's codes, and what OK, a
// double-click and Cancel give back.

#include "poslib/ui/TAltTitlesDialog.h"

#include "DescriptionTestSupport.h"
#include "PosDialogsTestSupport.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace movra::poslib {
namespace {

using test::Child;

// Gives the rows from top to bottom, so a comparison with its result checks their order as well as
// their texts. The placeholder row of an empty list comes back like any other title.
QStringList Titles(QDialog* dialog) {
    QStringList titles;
    auto* list = Child<QListWidget>(dialog, "TitleList");
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    return titles;
}

// The match is on the whole text, so "EXAMINER" would not pick "TAX EXAMINER". A failed ASSERT
// leaves only this helper: the caller goes on and still presses its button, now without the wanted
// selection.
void Select(QDialog* dialog, const QString& title) {
    auto* list = Child<QListWidget>(dialog, "TitleList");
    const auto found = list->findItems(title, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found[0]);
}

// Loads five positions and runs the dialog on one of them. `title` and `id` go in as the current
// position and come back as the chosen one, so a test sets them before a run and compares them
// after it. Ids count from 1 in load order: AUDITOR is 1, INTERNAL AUDITOR & REVIEWER is 4 and TAX
// EXAMINER is 5.
class AltTitlesDialogTest : public test::TDescriptionFixture {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made, so this comes first.
        test::DialogApp();
        // Index order is title order; EXAMINER has data only in country 30.
        Load({{"AUDITOR", 160167054},
              {"BOOKKEEPER", 210382014},
              {"EXAMINER", 160167054, 0, 30},
              {"INTERNAL AUDITOR & REVIEWER", 160167054},
              {"TAX EXAMINER", 160167054}});
        // Country 1 keeps EXAMINER out of the lists, as its data is in country 30.
        db.Shared().country = 1;
    }

    // Runs the dialog for AUDITOR (id 1), doing `actions` once it shows.
    int Run(const std::function<void(QDialog*)>& actions, int maxLen = 70) {
        // Has to be set up before the call below, which does not return until the dialog has
        // closed.
        test::WhenModal(actions);
        // The code is fixed to AUDITOR's, so a test of a position with another code calls
        // ShowAltTitles itself.
        return ui::ShowAltTitles(db, title, maxLen, id, 160167054);
    }

    std::string title = "AUDITOR";
    std::uint16_t id = 1;
};

TEST_F(AltTitlesDialogTest, ListsTheOtherTitlesOfTheCodeInTheCountryWithThePositionsCodes) {
    Run([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Alternate Titles for AUDITOR"));
        // Three titles are missing on purpose: AUDITOR is the position itself, BOOKKEEPER has
        // another code, and EXAMINER has no data in country 1.
        EXPECT_EQ(Titles(dialog), QStringList({QStringLiteral("INTERNAL AUDITOR & REVIEWER"),
                                               QStringLiteral("TAX EXAMINER")}));
        // The nine digits are shown in groups of three: 160167054 becomes 160.167-054.
        EXPECT_EQ(Child<QLabel>(dialog, "PeltCode")->text(), QStringLiteral("160.167-054"));
        EXPECT_EQ(Child<QLabel>(dialog, "OESCode")->text(), QStringLiteral("00101"));
        EXPECT_EQ(Child<QLabel>(dialog, "NOCCode")->text(), QStringLiteral("1111"));
        QStringList captions;
        for (auto* label : dialog->findChildren<QLabel*>())
            captions << label->text();
        // The captions are looked up among the texts of all labels, so neither their order nor
        // their object names matter here.
        for (const char* caption : {"Pelt Code:", "OES Code:", "NOC Code:"})
            EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    });
    // Without a country every position counts.
    db.Shared().country = 0;
    // EXAMINER joins the two titles from before, which makes three. AUDITOR itself still does not
    // count.
    Run([](QDialog* dialog) { EXPECT_EQ(Titles(dialog).size(), 3); });
}

TEST_F(AltTitlesDialogTest, WithoutAlternateTitlesTheListSaysSoAndOkChangesNothing) {
    // No other loaded position has BOOKKEEPER's code 210382014, so nothing is left to list.
    title = "BOOKKEEPER";
    id = 2;
    test::WhenModal([](QDialog* dialog) {
        EXPECT_EQ(Titles(dialog),
                  QStringList({QStringLiteral("(no alternate titles for this position)")}));
        // The placeholder is a row that can be made current. OK on it must not hand its text back
        // as a title.
        Select(dialog, QStringLiteral("(no alternate titles for this position)"));
        Child<QPushButton>(dialog, "OkButton")->click();
    });
    // The answer is mrOk even though nothing was chosen, so a caller cannot take mrOk as a sign
    // that the title changed.
    EXPECT_EQ(ui::ShowAltTitles(db, title, 70, id, 210382014), platform::mrOk);
    EXPECT_EQ(title, "BOOKKEEPER");
    EXPECT_EQ(id, 2);
}

TEST_F(AltTitlesDialogTest, TheResultAndWhatItGivesBack) {
    struct TCase {
        const char* name;
        std::function<void(QDialog*)> actions;
        int maxLen;
        int result;
        std::string title;
        std::uint16_t id;
    };
    const TCase cases[] = {
        {"ok on a title",
         [](QDialog* d) {
             Select(d, QStringLiteral("TAX EXAMINER"));
             Child<QPushButton>(d, "OkButton")->click();
         },
         70, platform::mrOk, "TAX EXAMINER", 5},
        {"cut to the maximum length",
         [](QDialog* d) {
             // With a maximum of 8, the first eight characters "INTERNAL" come back. The id is
             // still that of the full title, 4.
             Select(d, QStringLiteral("INTERNAL AUDITOR & REVIEWER"));
             Child<QPushButton>(d, "OkButton")->click();
         },
         8, platform::mrOk, "INTERNAL", 4},
        {"double-click is ok",
         [](QDialog* d) {
             auto* list = Child<QListWidget>(d, "TitleList");
             // A double-click arrives after the press of its first click.
             const QPoint at = list->visualItemRect(list->item(1)).center();
             // Item views take mouse events on their viewport, and `at` is in viewport
             // coordinates. Row 1 is the second of the two titles, TAX EXAMINER.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         70, platform::mrOk, "TAX EXAMINER", 5},
        {"ok without a selection", [](QDialog* d) { Child<QPushButton>(d, "OkButton")->click(); },
         70, platform::mrOk, "AUDITOR", 1},
        {"cancel",
         [](QDialog* d) {
             // A title is selected before Cancel, which shows that a selection alone does not
             // reach the caller's title and id.
             Select(d, QStringLiteral("TAX EXAMINER"));
             Child<QPushButton>(d, "CancelButton")->click();
         },
         70, platform::mrCancel, "AUDITOR", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The run before may have written both members, so each case starts again from AUDITOR.
        title = "AUDITOR";
        id = 1;
        EXPECT_EQ(Run(c.actions, c.maxLen), c.result);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(id, c.id);
    }
}

} // namespace
} // namespace movra::poslib
