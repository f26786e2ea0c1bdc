// Pay grade tables: the default rule, the file's text and its damage, the atomic save with
// its ".bak" copy, the import, and the rules of storing an edited table.
#include "MovraTestSupport.h"
#include "views/planning/TPayGrades.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::views::planning {
namespace {

namespace fs = std::filesystem;
using test::TTempSettings;

// Binary mode keeps each CR LF as it lies on disk, so the comparisons below are byte for byte. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The three figures of a grade differ from each other and change with the grade, so a shifted row
// or a swapped column fails the comparisons. With base 1000, grade 5 holds 1,005, 1,010 and 1,015;
// with base -50, grade 25 holds -25, 0 and 25, which takes the text through negative numbers and
// zero.
TGradeEntry Filled(const std::string& title, std::int32_t base) {
    TGradeEntry e{title, {}};
    for (int g = 1; g <= kGradeCount; ++g) {
        e.grades.SetValue(g, gvMinimum, base + g);
        e.grades.SetValue(g, gvMidpoint, base + 2 * g);
        e.grades.SetValue(g, gvMaximum, base + 3 * g);
    }
    return e;
}

TEST(PayGrades, DefaultRuleGivesTheWorkedFigures) {
    struct Case {
        int grade;
        std::int32_t min, mid, max;
    };
    // Worked by hand: grade 3 starts at 13,624 × 1.05² = 15,020.46.
    const Case cases[] = {
        {1, 13624, 16349, 19619}, {2, 14305, 17166, 20599}, {3, 15020, 18025, 21630}};
    TPayGrades grades;
    ASSERT_EQ(grades.GradesList.size(), 1u);
    EXPECT_EQ(grades.CurrentTitle(), "Default Grades");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grade);
        EXPECT_EQ(grades.Current().Value(c.grade, gvMinimum), c.min);
        EXPECT_EQ(grades.Midpoint(c.grade), c.mid);
        EXPECT_EQ(grades.Current().Value(c.grade, gvMaximum), c.max);
    }
    // Grades run from 1 to 99. A grade outside them has a midpoint of 0, so callers may pass a
    // number without checking it first.
    for (int g : {0, -1, 100})
        EXPECT_EQ(grades.Midpoint(g), 0) << g;
}

// InsertRow opens an empty row and moves the later grades down by one, which pushes the old grade
// 99 out of the table. DeleteRow moves them up again and leaves grade 99 empty. The pair is
// therefore no exact undo.
TEST(PayGrades, InsertAndDeleteRowShiftTheGrades) {
    TGrades g = Filled("t", 1000).grades;
    const TGrades before = g;
    g.InsertRow(5);
    EXPECT_EQ(g.Value(5, gvMidpoint), 0);
    EXPECT_EQ(g.Value(6, gvMidpoint), before.Value(5, gvMidpoint));
    EXPECT_EQ(g.Value(99, gvMaximum), before.Value(98, gvMaximum));
    EXPECT_EQ(g.Value(4, gvMinimum), before.Value(4, gvMinimum));
    g.DeleteRow(5);
    // Stops at 98 because the old grade 99 was lost when the row was inserted; the next check
    // expects 0 there.
    for (int k = 1; k <= 98; ++k)
        EXPECT_EQ(g.Value(k, gvMidpoint), before.Value(k, gvMidpoint)) << k;
    EXPECT_EQ(g.Value(99, gvMidpoint), 0);
    TGrades last = before;
    // At the last grade there is nothing to move down, and the insert leaves the table as it was
    // instead of wiping grade 99.
    last.InsertRow(99);
    EXPECT_EQ(last, before);
    // An empty table answers row 1, so the result can be used as a row number without a special
    // case. In the sparse table one maximum is enough to make grade 7 count, though its minimum
    // and midpoint are 0.
    EXPECT_EQ(TGrades{}.SetFirstRowWithData(), 1);
    TGrades sparse;
    sparse.SetValue(7, gvMaximum, 5);
    EXPECT_EQ(sparse.SetFirstRowWithData(), 7);
}

TEST(PayGrades, TextRoundTripsAndHasTheStatedLength) {
    // The comma in the second title must come back as part of the title, although commas separate
    // the figures on the grade lines.
    const std::vector<TGradeEntry> tables = {Filled("Sales grades", 1000),
                                             Filled("Plant, 2019", -50)};
    const std::string text = PayGradesText(tables);
    std::size_t lines = 0;
    // Stepping on by 2 passes the line end just found; without it the search would find the same
    // one forever.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2)
        ++lines;
    // A table takes 101 lines: its title, 99 grades and a closing blank line.
    EXPECT_EQ(lines, 2u * 101u);
    EXPECT_EQ(text.find("Default Grades"), std::string::npos);
    const TPayGradesRead read = ReadPayGradesText(text);
    EXPECT_EQ(read.errorLine, 0) << read.error;
    ASSERT_EQ(read.tables.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.tables[i].title, tables[i].title);
        EXPECT_EQ(read.tables[i].grades, tables[i].grades);
    }
    // LF line ends, blanks and quotes around numbers read the same.
    const TPayGradesRead lf = ReadPayGradesText("T\n" + std::string("\" 1 \", 2 ,3\n") + [] {
        std::string s;
        for (int g = 2; g <= 99; ++g)
            s += "0,0,0\n";
        return s;
    }());
    // This text ends right after the grade 99 line, so the closing blank line may be missing from
    // the last table. An errorLine of 0 stands for no error.
    EXPECT_EQ(lf.errorLine, 0) << lf.error;
    ASSERT_EQ(lf.tables.size(), 1u);
    EXPECT_EQ(lf.tables[0].grades.Value(1, gvMinimum), 1);
    EXPECT_EQ(lf.tables[0].grades.Value(1, gvMaximum), 3);
}

TEST(PayGrades, DamagedTextNamesTheLineAndKeepsTheTablesBefore) {
    const std::string good = PayGradesText({Filled("First", 100)});
    // Builds a second table without its closing blank line, so that each case can decide what
    // follows the last grade.
    auto second = [](int lines, const std::string& extra = "") {
        std::string s = "Second\r\n";
        for (int g = 1; g <= lines; ++g)
            s += "1,2,3\r\n";
        return s + extra;
    };
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"a missing grade line", good + second(98) + "\r\n", 201, "ends after 98"},
        {"a missing line at the end", good + second(50), 152, "ends after 50"},
        {"a 100th grade", good + second(99, "4,5,6\r\n"), 202, "more than 99"},
        {"letters for a number", good + "Second\r\n1,2O00,3\r\n", 103, "\"2O00\""},
        {"two values only", good + "Second\r\n1,2\r\n", 103, "fewer than three"},
        {"a number beyond 32 bits", good + "Second\r\n1,99999999999,3\r\n", 103, "99999999999"},
        {"a title used twice", good + good, 102, "second table titled \"First\""},
        {"the default title", "Default Grades\r\n", 1, "Default Grades"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TPayGradesRead r = ReadPayGradesText(c.text);
        EXPECT_EQ(r.errorLine, c.line);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
        if (c.line > 101) {
            ASSERT_GE(r.tables.size(), 1u);
            EXPECT_EQ(r.tables[0].grades, Filled("First", 100).grades);
        }
    }
}

TEST(PayGrades, LoadingADamagedFileKeepsItAsideAndShowsWhy) {
    TTempSettings settings;
    const fs::path dir = settings.Root() / "data";
    const std::string damaged = PayGradesText({Filled("Kept", 7)}) + "Cut\r\n1,2,3\r\n";
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the table file is loaded.
    std::ofstream(dir / kPayGradesFileName, std::ios::binary) << damaged;
    platform::TScriptedMessages boxes;
    TPayGrades grades;
    EXPECT_FALSE(grades.LoadFromFile(dir, boxes));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // rfind with position 0 compares the start of the text alone, which leaves the rest of the
    // reason free.
    EXPECT_EQ(boxes.Texts()[0].rfind("Error loading ZuPayGrades.dat\rLine 103: ", 0), 0u)
        << boxes.Texts()[0];
    // The default table, "Kept" and one more: the table that was cut short stays in the list too.
    // The current table is still the default one at index 0.
    ASSERT_EQ(grades.GradesList.size(), 3u);
    EXPECT_EQ(grades.GradesList[1].title, "Kept");
    EXPECT_EQ(grades.CurrentIdx, 0);
    EXPECT_EQ(ReadText(dir / kPayGradesDamagedName), damaged);
    // Saving afterwards cannot lose the damaged original.
    EXPECT_TRUE(grades.SaveToFile(dir, boxes));
    EXPECT_EQ(ReadText(dir / kPayGradesDamagedName), damaged);

    // A folder without the file counts as a successful load and leaves the default table with its
    // own figures.
    platform::TScriptedMessages none;
    TPayGrades missing;
    EXPECT_TRUE(missing.LoadFromFile(settings.Root() / "nowhere", none));
    EXPECT_EQ(missing.SortedTitles(), std::vector<std::string>{"Default Grades"});
    EXPECT_EQ(missing.Midpoint(1), 16349);
}

TEST(PayGrades, SaveKeepsThePreviousVersionAndAFailedSaveKeepsTheFile) {
    TTempSettings settings;
    const fs::path dir = settings.Root() / "data";
    platform::TScriptedMessages boxes;
    TPayGrades grades;
    grades.New("One");
    ASSERT_TRUE(grades.SaveToFile(dir, boxes));
    const std::string first = ReadText(dir / kPayGradesFileName);
    // The table at index 0, the default one, is left out of the file; the text holds just the
    // user's table.
    EXPECT_EQ(first, PayGradesText({grades.GradesList[1]}));
    grades.New("Two");
    ASSERT_TRUE(grades.SaveToFile(dir, boxes));
    EXPECT_EQ(ReadText(dir / kPayGradesBackupName), first);
    const std::string second = ReadText(dir / kPayGradesFileName);
    // Saving the same tables again leaves the ".bak" holding the version before the change.
    ASSERT_TRUE(grades.SaveToFile(dir, boxes));
    EXPECT_EQ(ReadText(dir / kPayGradesBackupName), first);

    // A ".bak" that cannot be written: the save fails with the system's text, the file stays.
    fs::remove(dir / kPayGradesBackupName);
    // A directory cannot be opened as a file, and a plain remove fails on it because it is not
    // empty, so the backup step has to fail.
    fs::create_directories(dir / kPayGradesBackupName / "in-the-way");
    // Saving unchanged tables leaves the backup alone, so the tables must differ from the file
    // before this save has a backup to write.
    grades.New("Three");
    EXPECT_FALSE(grades.SaveToFile(dir, boxes));
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts().back(), "Error saving ZuPayGrades.dat\rCannot create backup file.");
    EXPECT_EQ(ReadText(dir / kPayGradesFileName), second);
    // The file read again gives the default table, "One" and "Two". "Three" exists in memory
    // alone, as its save failed.
    TPayGrades reread;
    EXPECT_TRUE(reread.LoadFromFile(dir, boxes));
    EXPECT_EQ(reread.GradesList.size(), 3u);
}

TEST(PayGrades, ImportSkipsGradesOutOfRangeAndRefusesKnownTitles) {
    TTempSettings settings;
    const fs::path file = settings.Root() / "grades.txt";
    // After the title line, a line holds the grade in its second cell and then minimum, midpoint
    // and maximum. Grades 0, 120 and "abc" are skipped without a message, the lines need not be in
    // order, and a quoted number may have a thousands separator.
    std::ofstream(file, std::ios::binary) << "Title,\" Plant \"\r\n"
                                             "x,0,1,2,3\r\n"
                                             "x,120,1,2,3\r\n"
                                             "x,4,\"40,000\",50000,60000\r\n"
                                             "x,abc,1,2,3\r\n"
                                             "x,2,20,25,30\r\n";
    platform::TScriptedMessages boxes;
    TPayGrades grades;
    ASSERT_TRUE(grades.Import(file, boxes));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(grades.CurrentTitle(), "Plant");
    EXPECT_EQ(grades.Current().SetFirstRowWithData(), 2);
    EXPECT_EQ(grades.Midpoint(2), 25);
    EXPECT_EQ(grades.Current().Value(4, gvMinimum), 40000);
    // The default table has 16,349 here. The 0 shows that an imported table starts empty and does
    // not borrow default figures for grades the file lacks.
    EXPECT_EQ(grades.Midpoint(1), 0);
    // The same file again is refused because "Plant" is now in the list. Neither this refusal nor
    // the missing file adds a table, so the count stays at 2.
    EXPECT_FALSE(grades.Import(file, boxes));
    EXPECT_EQ(boxes.Texts().back(), "The grade table title in this file already exists.");
    EXPECT_FALSE(grades.Import(settings.Root() / "missing.txt", boxes));
    EXPECT_EQ(boxes.Texts().back(), "Error importing file.");
    EXPECT_EQ(grades.GradesList.size(), 2u);
}

TEST(PayGrades, StoreEditsFollowsTheTitleRules) {
    platform::TScriptedMessages boxes;
    TPayGrades grades;
    // Editing "Default Grades" and saving under a new title makes a new table.
    grades.SetEditGrades();
    grades.EditGrades.SetValue(1, gvMidpoint, 1);
    ASSERT_TRUE(grades.StoreEdits("Mine", boxes));
    EXPECT_EQ(grades.GradesList.size(), 2u);
    EXPECT_EQ(grades.GradesList[0].grades.Midpoint(1), 16349);
    EXPECT_EQ(grades.Midpoint(1), 1);
    EXPECT_FALSE(grades.Editing);
    grades.New("Other");
    // A copy taken while "Other" is current. The refused stores below must leave the number of
    // tables, their titles and their figures equal to it.
    const auto before = grades.GradesList;
    struct Case {
        std::string title;
        const char* says;
    };
    // "Mine" belongs to another table than the current "Other", so storing under it would leave
    // two tables with one title.
    const Case refused[] = {
        {"", "Blank titles are not allowed."},
        {"Default Grades",
         "Default Grades table cannot be modified.  Please rename it to something else."},
        {"Mine", "Pay grade title already exists.  Please try a different name."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.title);
        grades.SetEditGrades();
        grades.EditGrades.SetValue(3, gvMaximum, 9);
        EXPECT_FALSE(grades.StoreEdits(c.title, boxes));
        EXPECT_EQ(boxes.Texts().back(), c.says);
        // The test closes the refused edit itself, so that the next round starts from the stored
        // figures again.
        grades.Editing = false;
        ASSERT_EQ(grades.GradesList.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(grades.GradesList[i].title, before[i].title);
            EXPECT_EQ(grades.GradesList[i].grades, before[i].grades);
        }
    }
    // A user table renamed in place.
    grades.SetEditGrades();
    // "Other" is still current, and the new title is free. The count stays at 3: a user's table is
    // renamed, where the default table would have been copied.
    ASSERT_TRUE(grades.StoreEdits("Other renamed", boxes));
    EXPECT_EQ(grades.GradesList.size(), 3u);
    EXPECT_EQ(grades.CurrentTitle(), "Other renamed");
    EXPECT_EQ(grades.SortedTitles(),
              (std::vector<std::string>{"Default Grades", "Mine", "Other renamed"}));
    // Deleting the last table makes the previous one current; the default never goes.
    grades.DeleteCurrent();
    EXPECT_EQ(grades.CurrentTitle(), "Mine");
    // Deleting with the default table current changes nothing, so it and "Mine" remain.
    grades.SetCurrentIdx("Default Grades");
    grades.DeleteCurrent();
    EXPECT_EQ(grades.GradesList.size(), 2u);
}

} // namespace
} // namespace movra::views::planning
