/*
 * Runs the area dialogs as a user would, by typing into fields and clicking buttons found by
 * object name or caption. A dialog blocks its caller until it closes, so each script is handed to
 * WhenModal before the call or click that opens the dialog, and a dialog opened from another has
 * its script nested inside the outer one. Results are read after the call returns: the index and
 * kind chosen, the texts of the message boxes, and what was stored in the database, the average
 * file or the clipboard.
 */
#include "refdata/areas/ui/TAreaDialogs.h"

#include "AreaReleaseFixture.h"
#include "MovraWidgetTestSupport.h"
#include "refdata/areas/TAreaDBase.h"
#include "refdata/areas/TUserAves.h"

#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace movra::refdata::areas::ui {
namespace {

using namespace movra::refdata::test;
using movra::test::Child;
using movra::test::WhenModal;

class AreaDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before a widget can be created, so this comes first.
        movra::test::DialogApp();
        WriteAreaRelease(dir_.Path());
        db = OpenAreaDatabase(dir_.Path());
        // The services hold plain pointers to members of this fixture, which therefore have to
        // outlive each dialog call.
        services.messages = &boxes;
        services.radius = &radius;
        // Supplies a one-record ZIP file in memory. Its city code is what ties 97201 to an area of
        // the database; the post-office name is merely shown.
        services.zipRecords = [] {
            TZipCodeFileRec r{};
            r.zip.Set("97201");
            r.poCity.Set("PORTLAND");
            r.poState.Set("OR");
            r.tolvaneCityCode = 104; // Portland, Oregon
            return std::optional(std::vector<TZipCodeFileRec>{r});
        };
    }
    std::string Name(int idx) const { return db->cities.FullAreaName(idx, false); }

    TTempDir dir_{"areadialogs"};
    std::unique_ptr<TAreaDBase> db;
    platform::TScriptedMessages boxes;
    TRadiusMemory radius;
    // Declared after the members it points to, so it is destroyed before them.
    TAreaDialogServices services;
};

TEST_F(AreaDialogs, TypingPicksAnArea) {
    // The first letter comes from the caller; the rest is typed, the state as its abbreviation.
    WhenModal([](QDialog* d) {
        QTest::keyClicks(Child<QLineEdit>(d, "search"), QStringLiteral("ortland, OR"));
        Child<QPushButton>(d, "ok")->click();
    });
    int idx = -1;
    // Starts as a kind other than the expected one, so the check below proves that the dialog sets
    // it.
    TAreaKind kind = TAreaKind::Countries;
    ASSERT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(u'P'), idx, kind, nullptr, services),
              platform::mrOk);
    EXPECT_EQ(Name(idx), "Portland, Oregon");
    EXPECT_EQ(kind, TAreaKind::Cities);

    // Down from the search field moves to the next area; Cancel takes nothing.
    WhenModal([](QDialog* d) {
        auto* search = Child<QLineEdit>(d, "search");
        // The name alone fits two cities and stops at the first, so ending on the Oregon one shows
        // that Down moved the choice by one.
        QTest::keyClicks(search, QStringLiteral("portland"));
        QTest::keyClick(search, Qt::Key_Down);
        Child<QPushButton>(d, "ok")->click();
    });
    ASSERT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(), idx, kind, nullptr, services),
              platform::mrOk);
    EXPECT_EQ(Name(idx), "Portland, Oregon");
    // Leaving through reject is reported as mrCancel, even though a letter was passed in.
    WhenModal([](QDialog* d) { d->reject(); });
    EXPECT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(u'S'), idx, kind, nullptr, services),
              platform::mrCancel);
}

TEST_F(AreaDialogs, TheZipSearchGivesItsClosestArea) {
    WhenModal([](QDialog* input) {
        // Has to be set up before the click on "zipSearch" further down, because that click does
        // not return until the ZIP dialog has closed.
        WhenModal([](QDialog* zip) {
            Child<QPushButton>(zip, "search")->click(); // nothing typed
            QTest::keyClicks(Child<QLineEdit>(zip, "zip"), QStringLiteral("97201"));
            Child<QPushButton>(zip, "search")->click();
            // The city is shown as the ZIP file spells it, while the abbreviation OR is written
            // out as the state's name.
            EXPECT_EQ(Child<QTableWidget>(zip, "result")->item(0, 1)->text(),
                      QStringLiteral("PORTLAND, Oregon"));
            zip->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // Nothing clicks OK in the input dialog itself: accepting the ZIP result is enough to end
        // it with that area.
        Child<QPushButton>(input, "zipSearch")->click();
    });
    int idx = -1;
    TAreaKind kind = TAreaKind::Countries;
    ASSERT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(u'S'), idx, kind, nullptr, services),
              platform::mrOk);
    EXPECT_EQ(Name(idx), "Portland, Oregon");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a Zip Code"});
}

TEST_F(AreaDialogs, TheRadiusFieldsFollowEachOtherAndCheckTheirInput) {
    WhenModal([](QDialog* d) {
        auto* miles = Child<QSpinBox>(d, "miles");
        auto* km = Child<QSpinBox>(d, "km");
        // The fields convert into each other and round to whole numbers: 25 miles are 40.2 km,
        // shown as 40, and 80 km are 49.7 miles, shown as 50.
        EXPECT_EQ(miles->value(), 25);
        EXPECT_EQ(km->value(), 40);
        km->setValue(80);
        EXPECT_EQ(miles->value(), 50);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); // no centre
        // A key in the centre field opens the input dialog on that letter.
        WhenModal([](QDialog* input) {
            QTest::keyClicks(Child<QLineEdit>(input, "search"), QStringLiteral("ortland, OR"));
            Child<QPushButton>(input, "ok")->click();
        });
        QTest::keyClick(Child<QLineEdit>(d, "centre"), Qt::Key_P);
        // With a centre now chosen, OK gets as far as the radius and refuses zero. Both refusals
        // leave the dialog open, so the script can correct the input and go on.
        miles->setValue(0);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        miles->setValue(50);
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The 0 passed in does not reach the field, which opened at 25.
    int centre = -1, miles = 0;
    ASSERT_EQ(AskRadius(nullptr, *db, centre, miles, services), platform::mrOk);
    EXPECT_EQ(Name(centre), "Portland, Oregon");
    EXPECT_EQ(miles, 50);
    // Accepted values are also kept in the memory object behind the services, with the centre
    // stored by name and not by index.
    EXPECT_EQ(radius.centre, "Portland, Oregon");
    EXPECT_EQ(radius.miles, 50);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"No area specified.",
                                        "Radius must be a value greater than zero."}));
}

TEST_F(AreaDialogs, TheEditorMakesAnAverageFromTypedAreas) {
    TUserAves& aves = InstallUserAverages(
        *db, {.file = dir_.Path() / kUserAveFileName, .dataDate = 43466}, boxes);
    // "&New" with no average yet: the name dialog refuses a name of one letter, then takes one;
    // "&Add" of the cities opens the input dialog; OK stores the average and chooses it.
    WhenModal([](QDialog* editor) {
        WhenModal([](QDialog* name) {
            auto* field = Child<QLineEdit>(name, "name");
            QTest::keyClicks(field, QStringLiteral("N"));
            name->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            // The refused "N" is still in the field, so typing the rest completes "Northwest".
            QTest::keyClicks(field, QStringLiteral("orthwest"));
            name->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        Child<QPushButton>(editor, "new")->click();
        EXPECT_EQ(Child<QComboBox>(editor, "names")->currentText(), QStringLiteral("Northwest"));
        // Set up only now, after the click on "new" has returned, so that this script meets the
        // input dialog and not the name dialog.
        WhenModal([](QDialog* input) {
            QTest::keyClicks(Child<QLineEdit>(input, "search"), QStringLiteral("Portland, OR"));
            Child<QPushButton>(input, "ok")->click();
        });
        // The caption "&Add" does not tell the area kinds apart, so the right button is the one
        // whose parent also holds the "cities" list. The loop stops after one click, as a second
        // would open the dialog again.
        for (auto* b : editor->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Add") && b->isEnabled() &&
                b->parentWidget()->findChild<QListWidget*>(QStringLiteral("cities")) != nullptr) {
                b->click();
                break;
            }
        ASSERT_EQ(Child<QListWidget>(editor, "cities")->count(), 1);
        editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Zeroed first, so the name and the userDef mark checked below must come from the editor.
    TCityDataRec city{};
    EXPECT_EQ(EditUserAverages(nullptr, *db, aves, city, false, "", true, services),
              platform::mrOk);
    EXPECT_EQ(city.city.Get(), "Northwest, User-Defined");
    EXPECT_EQ(city.userDef, 1);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Name must be two or more characters in length."});
    int found = -1;
    // The new average can be found among the cities at once, without opening the database again.
    EXPECT_TRUE(db->cities.Find("Northwest, User-Defined", true, false, found));
}

// The browse chain: Browse > Cities, two cities picked in the grid, then the menu again for
// them, whose "Create User-Defined Average" names an average of the two; the first OK ends the
// chain with the new average.
TEST_F(AreaDialogs, TheBrowseChainCreatesAnAverageOfThePickedCities) {
    TUserAves& aves = InstallUserAverages(
        *db, {.file = dir_.Path() / kUserAveFileName, .dataDate = 43466}, boxes);
    // Matches the whole caption, including the ampersand that marks the shortcut key, and skips
    // disabled buttons. A missing button is recorded as a failure rather than passed over.
    const auto click = [](QDialog* d, const char* text) {
        for (auto* b : d->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(text) && b->isEnabled()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no enabled button " << text;
    };
    WhenModal([click](QDialog* input) {
        WhenModal([click](QDialog* menu) {
            WhenModal([click](QDialog* grid) {
                auto* table = Child<QTableWidget>(grid, "grid");
                // Cells 6 and 7 alone (the first cell starts selected): the two Portlands.
                table->clearSelection();
                // Cells are counted row by row in three columns, so row 2 with columns 0 and 1
                // gives 2 * 3 + 0 = 6 and 7.
                table->setRangeSelected(QTableWidgetSelectionRange(2, 0, 2, 1), true);
                // The grid's OK opens the menu a second time, now for the picked cities, so this
                // script must be in place before that click.
                WhenModal([click](QDialog* again) {
                    WhenModal([](QDialog* name) {
                        QTest::keyClicks(Child<QLineEdit>(name, "name"),
                                         QStringLiteral("Two Cities"));
                        name->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                    });
                    click(again, "C&reate User-Defined Average");
                });
                click(grid, "OK");
            });
            click(menu, "C&ities");
        });
        Child<QPushButton>(input, "browse")->click();
    });
    int idx = -1;
    TAreaKind kind = TAreaKind::Cities;
    ASSERT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(), idx, kind, nullptr, services),
              platform::mrOk)
        << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    // The kind changes from cities to user averages along the way, and the index counts within the
    // kind returned. It therefore has to be looked up through AreaOfKind.
    EXPECT_EQ(kind, TAreaKind::UserAverages);
    EXPECT_EQ(AreaOfKind(*db, kind).FullAreaName(idx, false), "Two Cities, User-Defined");
    EXPECT_EQ(aves.FindOnDisk("Two Cities").count, 2);
}

// While the sibling's area files are not in use the input dialog offers them: the order page
// and the help page on ordering by phone. With them in use the dialog is the plain one.
TEST_F(AreaDialogs, UpgradeBandShowsUntilTheSiblingsFilesAreInUse) {
    std::vector<std::string> opened;
    std::vector<int> topics;
    // Both handlers write to locals of this test by reference, which works because the dialogs run
    // and end within it.
    services.openAddress = [&](const std::string& a) { opened.push_back(a); };
    services.showHelp = [&](int topic) { topics.push_back(topic); };
    for (const bool sibling : {false, true}) {
        SCOPED_TRACE(sibling ? "sibling" : "own files");
        db->lombaData = sibling;
        bool band = false;
        WhenModal([&](QDialog* d) {
            auto* found = d->findChild<QWidget*>(QStringLiteral("upgradeBand"));
            band = found != nullptr;
            if (!found)
                return;
            auto* order = Child<QLabel>(d, "orderLink");
            EXPECT_TRUE(
                order->text().contains(QStringLiteral("Click here to upgrade your area database by "
                                                      "ordering the Geographic Brevmark now!")));
            // The signal is emitted directly, which spares the test from finding the link's
            // position inside the label.
            emit order->linkActivated(QString::fromLatin1(kSiblingOrderAddress));
            emit Child<QLabel>(d, "phoneLink")->linkActivated(QStringLiteral("#phone"));
        });
        int idx = -1;
        TAreaKind kind = TAreaKind::Cities;
        // The result is ignored on purpose; what counts here is whether the band was there while
        // the dialog was open.
        InputArea(nullptr, *db, TAreaKind::Cities, QChar(), idx, kind, nullptr, services);
        EXPECT_EQ(band, !sibling);
    }
    // One entry in each list after two rounds shows that the links fired in the round with the
    // band and not in the other.
    EXPECT_EQ(opened, std::vector<std::string>{kSiblingOrderAddress});
    EXPECT_EQ(topics, std::vector<int>{kOrderByPhoneTopic});
}

// An average one of whose areas has left the database: Yes opens the editor on it, and the
// dialog still ends with the average chosen; No takes it as it is.
TEST_F(AreaDialogs, AnAverageWithLostAreasCanBeEditedBeforeUse) {
    TUserAves& aves = InstallUserAverages(
        *db, {.file = dir_.Path() / kUserAveFileName, .dataDate = 43466}, boxes);
    int portland = -1;
    ASSERT_TRUE(db->cities.Find("Portland, Oregon", true, false, portland));
    TAreaLists lists;
    // The second city carries kMissingArea instead of an index, which is how an area that the
    // database lacks is entered.
    lists[3] = TAreaList{{"Portland, Oregon", portland}, {"Atlantis, Oregon", kMissingArea}};
    int made = -1;
    ASSERT_TRUE(aves.AddNewAverage("Gone Places", lists, made));
    for (const bool edit : {true, false}) {
        SCOPED_TRACE(edit ? "Yes" : "No");
        // Texts pile up over the rounds, so they are cleared to let the check for exactly one
        // message hold both times.
        boxes.shown.clear();
        boxes.Answer(edit ? platform::mrYes : platform::mrNo);
        // Stays empty unless the editor opens, which is how the No round shows that it did not.
        QString editorShowed;
        WhenModal([&](QDialog* input) {
            if (edit)
                WhenModal([&](QDialog* editor) {
                    editorShowed = Child<QComboBox>(editor, "names")->currentText();
                    // Cancelling the editor does not cancel the choice: the input dialog still
                    // returns mrOk with the average.
                    editor->reject();
                });
            QTest::keyClicks(Child<QLineEdit>(input, "search"), QStringLiteral("Gone"));
            Child<QPushButton>(input, "ok")->click();
        });
        int idx = -1;
        TAreaKind kind = TAreaKind::Countries;
        ASSERT_EQ(InputArea(nullptr, *db, TAreaKind::Cities, QChar(), idx, kind, nullptr, services),
                  platform::mrOk);
        EXPECT_EQ(Name(idx), "Gone Places, User-Defined");
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_TRUE(boxes.Texts()[0].starts_with("This User-Defined Average contains areas"));
        EXPECT_EQ(editorShowed, edit ? QStringLiteral("Gone Places") : QString());
    }
}

TEST_F(AreaDialogs, ImportLinesNotFoundAreSavedOrCopied) {
    const std::vector<std::string> lines{"Atlantis,XX", "Gone Town,MN"};
    const auto saved = dir_.Path() / "not-found.csv";
    WhenModal([](QDialog* d) {
        // Saving and copying in one visit shows that neither button closes the dialog; accept does
        // that at the end.
        Child<QPushButton>(d, "save")->click();
        Child<QPushButton>(d, "copy")->click();
        d->accept();
    });
    // The last argument takes the place of the file chooser and returns the path to write to.
    ShowImportNotFound(nullptr, lines, "cities.csv", services,
                       [&](QWidget*) { return std::optional<std::string>(saved.string()); });
    std::ifstream in(saved);
    // Reads the file character by character up to the end, keeping line breaks, so the final
    // newline is compared as well.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "Atlantis,XX\nGone Town,MN\n");
    // The clipboard gets the same text as the file, with a newline after each line including the
    // last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Atlantis,XX\nGone Town,MN\n"));
}

} // namespace
} // namespace movra::refdata::areas::ui
