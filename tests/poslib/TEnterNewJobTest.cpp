/*
 * Runs the logic of the dialog for choosing a new position without its window: tests send it
 * searches, keys and check box changes, then read back rows, styles and answers. Open hands each
 * job the fixture's database, filter settings, folder listing and memory. The job shares these
 * with the test, so a test can edit the filter behind an open dialog and must then call
 * FilterEdited to have the list rebuilt. Close leaves the outcome in the memory and the shared
 * block. The last test covers the small binary file that passes the chosen code to other programs.
 */
#include "poslib/TEnterNewJob.h"

#include "DescriptionTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

using enum TNewJobKey;
using Rows = std::vector<std::string>;

class TEnterNewJobTest : public test::TDescriptionFixture {
protected:
    // Rows get ids 1 to 10 in this order. As the titles are already sorted, an id is also the
    // one-based index, one more than the row in an unfiltered list.
    void SetUp() override {
        // Title order; ACCOUNTANT, AUDITOR and BOOK AUDITOR share a Pelt code; COOK is offered
        // in country 30 only; survey codes 1..6 are executive positions.
        Load({{"ACCOUNTANT", 160167054, 3, 1, test::Stretch({"#Keeps the books."})},
              {"ACCOUNTS CLERK", 219362010, 1001},
              {"ACTUARY", 20167010, 1002},
              {"AUDITOR", 160167054, 1003},
              {"BOOK AUDITOR", 160167054, 1004},
              {"CHIEF EXECUTIVE", 189117010, 1},
              {"COOK", 313381010, 1005, 30},
              {"DRAFTER", 17261010, 1006},
              {"ENGINEER", 5061010, 1007},
              {"FILE CLERK", 206362010, 1008}});
        // Tests that need a user-modified description write its file into this temporary folder.
        db.Shared().desFolder.Set(des.Str() + "/");
    }

    // Record 1 only serves as a filled record; its name is replaced, so a test can also open on a
    // title that no position has. The industry callback and the semantic results are handed over
    // here and must be set before the call.
    TEnterNewJob Open(const std::string& title, TNewJobArgs args = {}) {
        args.rec = db.Record(1);
        args.rec.name.Set(title);
        TNewJobEnv env;
        env.db = &db;
        env.filter = &filter;
        env.listing = &listing;
        env.inAreaAndSic = inAreaAndSic;
        env.semantic = semantic;
        return TEnterNewJob(env, memory, args);
    }
    static Rows Titles(const TEnterNewJob& job) {
        Rows out;
        for (int r = 0; r < job.RowCount(); ++r)
            out.push_back(job.Cell(r, TNewJobColumn::Title));
        return out;
    }
    // Needs a current row. Where a list may be empty, the tests look at CurrentRow() instead,
    // which is then -1.
    std::string TitleAt(const TEnterNewJob& job) const {
        return job.Cell(job.CurrentRow(), TNewJobColumn::Title);
    }

    test::TTempDir des;
    TPosFilterSettings filter;
    TDesFolderListing listing{std::chrono::milliseconds(0)};
    // Holds what one dialog leaves for the next. It belongs to the fixture, so it outlives the
    // jobs and can be checked after Close.
    TNewJobMemory memory;
    // Empty unless a test assigns it.
    std::function<bool(const TPosDataRec&, bool)> inAreaAndSic;
    std::vector<TSemanticResult> semantic;
};

TEST_F(TEnterNewJobTest, OpensOnTheCallersTitleInTheCountryWithTheCountLabel) {
    TNewJobArgs args;
    args.country = 1;
    auto job = Open("AUDITOR", args);
    EXPECT_EQ(job.RowCount(), 9); // COOK is not offered in country 1
    EXPECT_EQ(TitleAt(job), "AUDITOR");
    EXPECT_EQ(job.CountLabel(), "(9 positions displayed)");
    EXPECT_TRUE(job.OkEnabled());
    // This is the position's id, not its row: AUDITOR stands in row 3.
    EXPECT_EQ(job.PreviewPosition(), 4);
    // Asking takes the request away, so the second call finds none until something raises a new
    // one.
    EXPECT_TRUE(job.TakePreviewRequest());
    EXPECT_FALSE(job.TakePreviewRequest());

    // A title the list does not hold opens on the first row; country 0 lists everything.
    auto all = Open("NOBODY");
    EXPECT_EQ(all.RowCount(), 10);
    EXPECT_EQ(all.CurrentRow(), 0);
    EXPECT_EQ(PositionsDisplayedText(1234), "(1,234 positions displayed)");
    EXPECT_EQ(PositionsDisplayedText(0), "(0 positions displayed)");
}

TEST_F(TEnterNewJobTest, SearchSelectsTheFirstTitleWithThePrefix) {
    struct TCase {
        std::string typed;
        std::string selected;
        int top;
    };
    // Starting from DRAFTER with top row 2, a hit scrolls to five rows above itself but not below
    // 0: FILE CLERK in row 9 gives 4, ACCOUNTS CLERK in row 1 gives 0. A failed search leaves both
    // the selection and the top row alone.
    const TCase cases[] = {
        {"ACC", "ACCOUNTANT", 0},
        {"accounts", "ACCOUNTS CLERK", 0}, // the field holds capitals only
        {"F", "FILE CLERK", 4},            // row 9: first visible row 9 - 5
        {"ZZZ", "DRAFTER", 2},             // nothing found: the selection stays
        {"", "ACCOUNTANT", 0},             // empty: the first row
    };
    for (const TCase& c : cases) {
        auto job = Open("DRAFTER");
        job.SetTopRow(2);
        job.SetSearchText(c.typed);
        EXPECT_EQ(TitleAt(job), c.selected) << c.typed;
        EXPECT_EQ(job.TopRow(), c.top) << c.typed;
    }
    TNewJobArgs args;
    // The key that opened the dialog becomes the first letter of the search, in capitals like
    // typed text.
    args.firstKey = u'b';
    auto job = Open("DRAFTER", args);
    EXPECT_EQ(job.SearchText(), "B");
    EXPECT_EQ(TitleAt(job), "BOOK AUDITOR");
}

TEST_F(TEnterNewJobTest, KeysMoveBetweenTheSearchFieldAndTheList) {
    using F = TNewJobFocus;
    struct TCase {
        const char* what;
        std::string start;
        F where;
        TNewJobKey key;
        char character;
        std::string selected;
        // The control that has the focus afterwards. Without a value the dialog did not use the
        // key and leaves it to the control it was pressed in.
        std::optional<F> focus;
        bool selectText;
        std::string search;
    };
    // Down and Up in the search field move the selection by one row and pass the focus to the
    // list. A letter pressed outside the field starts a search and moves the focus there, while a
    // digit is ignored. Home on the first row goes back to the field with its text selected.
    const TCase cases[] = {
        {"down in the field", "ACTUARY", F::SearchField, Down, 0, "AUDITOR", F::List, false, ""},
        {"down on the last row", "FILE CLERK", F::SearchField, End, 0, "ENGINEER", F::List, false,
         ""},
        {"up on the first row", "ACCOUNTANT", F::SearchField, Up, 0, "ACCOUNTANT", F::List, false,
         ""},
        {"up in the field", "ACTUARY", F::SearchField, Up, 0, "ACCOUNTS CLERK", F::List, false, ""},
        {"typing in the field",
         "ACTUARY",
         F::SearchField,
         Character,
         'x',
         "ACTUARY",
         {},
         false,
         ""},
        {"home on the first row", "ACCOUNTANT", F::List, Home, 0, "ACCOUNTANT", F::SearchField,
         true, ""},
        {"up below the first row", "ACTUARY", F::List, Up, 0, "ACTUARY", {}, false, ""},
        {"a letter in the list", "ACTUARY", F::List, Character, 'd', "DRAFTER", F::SearchField,
         false, "D"},
        {"a digit in the list", "ACTUARY", F::CheckBox, Character, '7', "ACTUARY", {}, false, ""},
        {"a letter on the edit button", "ACTUARY", F::EditButton, Character, 'e', "ENGINEER",
         F::SearchField, false, "E"},
        {"down in the alternate titles", "ACTUARY", F::AltTitles, Down, 0, "AUDITOR", F::List,
         false, ""},
    };
    for (const TCase& c : cases) {
        auto job = Open(c.start);
        const TKeyAnswer answer = job.Key(c.where, c.key, c.character);
        EXPECT_EQ(TitleAt(job), c.selected) << c.what;
        // A key counts as consumed exactly when the answer names a new focus.
        EXPECT_EQ(answer.consumed, c.focus.has_value()) << c.what;
        EXPECT_EQ(answer.focus, c.focus) << c.what;
        EXPECT_EQ(answer.selectSearchText, c.selectText) << c.what;
        EXPECT_EQ(job.SearchText(), c.search) << c.what;
    }
    // Backspace takes back the last letter and searches again.
    auto job = Open("ACTUARY");
    // Letters add up: "A" selects ACCOUNTANT, then "AU" selects AUDITOR.
    job.Key(F::List, Character, 'a');
    job.Key(F::List, Character, 'u');
    EXPECT_EQ(TitleAt(job), "AUDITOR");
    job.Key(F::List, Backspace);
    EXPECT_EQ(job.SearchText(), "A");
    EXPECT_EQ(TitleAt(job), "ACCOUNTANT");
}

TEST_F(TEnterNewJobTest, ExecutiveOnlyModeKeepsTheFilterOn) {
    TNewJobArgs args;
    args.execOnly = true;
    auto job = Open("AUDITOR", args);
    // Only these two have survey codes from 1 to 6, namely 3 and 1. AUDITOR is filtered out, so
    // the first row is selected.
    EXPECT_EQ(Titles(job), (Rows{"ACCOUNTANT", "CHIEF EXECUTIVE"}));
    EXPECT_EQ(job.CurrentRow(), 0);
    EXPECT_TRUE(job.UseFilter());
    EXPECT_FALSE(job.UseFilterEnabled());
    // The box can't be unchecked in this mode; the call changes neither the box nor the list.
    job.SetUseFilter(false);
    EXPECT_TRUE(job.UseFilter());
    EXPECT_EQ(job.RowCount(), 2);
    // Set to the opposite of the forced state, so that a Close which stored the box would be
    // noticed.
    memory.useFilter = false;
    job.Close(false);
    EXPECT_FALSE(memory.useFilter); // the mode's choice is not remembered

    // Levels-only mode: only positions with salaries by level.
    db.Shared().recs[1].SBLScreenVer = 0;
    TNewJobArgs levels;
    levels.levelsOnly = true;
    auto byLevel = Open("AUDITOR", levels);
    EXPECT_EQ(byLevel.RowCount(), 9);
    EXPECT_EQ(byLevel.Cell(0, TNewJobColumn::SalByLev), "Yes");
}

TEST_F(TEnterNewJobTest, UseFilterNeedsACriterionAndFollowsTheSharedIndustryFlag) {
    // With no criterion set there is nothing to filter by, so the box is both disabled and
    // unchecked.
    auto plain = Open("AUDITOR");
    EXPECT_FALSE(plain.UseFilterEnabled());
    EXPECT_FALSE(plain.UseFilter());

    filter.UseTitleText = true;
    filter.TitleText = "CLERK";
    // The settings changed behind the open dialog take effect with this call, which also checks
    // the box now that a criterion exists.
    plain.FilterEdited();
    EXPECT_TRUE(plain.UseFilter());
    EXPECT_EQ(Titles(plain), (Rows{"ACCOUNTS CLERK", "FILE CLERK"}));
    EXPECT_EQ(plain.CurrentRow(), 0); // AUDITOR is no longer listed
    plain.SetUseFilter(false);
    EXPECT_EQ(plain.RowCount(), 10);
    // The selection returns to AUDITOR although the filtered list stood on ACCOUNTS CLERK.
    EXPECT_EQ(TitleAt(plain), "AUDITOR");
    plain.Close(false);
    EXPECT_FALSE(memory.useFilter);

    // A filter that shows nothing: no current row, OK disabled.
    filter.TitleText = "PILOT";
    plain.SetUseFilter(true);
    EXPECT_EQ(plain.RowCount(), 0);
    EXPECT_EQ(plain.CurrentRow(), -1);
    EXPECT_FALSE(plain.OkEnabled());
    // Positions count from 1, so 0 stands for no choice.
    EXPECT_EQ(plain.ChosenPosition(), 0);
    EXPECT_EQ(plain.Key(TNewJobFocus::SearchField, Down).focus, std::nullopt);

    // The shared industry flag turns the industry criterion on and checks the box.
    filter = {};
    db.Shared().industryFilter = 1;
    inAreaAndSic = [](const TPosDataRec& rec, bool) { return rec.name.Get().find('A') == 0; };
    auto industry = Open("AUDITOR");
    // Opening the dialog writes to the fixture's own filter settings, not merely to a private
    // state of the job.
    EXPECT_TRUE(filter.UseIndustry);
    EXPECT_TRUE(industry.UseFilter());
    EXPECT_EQ(Titles(industry), (Rows{"ACCOUNTANT", "ACCOUNTS CLERK", "ACTUARY", "AUDITOR"}));
    industry.SetUseFilter(false);
    industry.Close(true);
    EXPECT_EQ(db.Shared().industryFilter, 0); // cleared with the box unchecked
}

TEST_F(TEnterNewJobTest, RowStylesMarkIndustryPositionsHybridsAndModifiedDescriptions) {
    // The new title goes in at index 5 and moves the later positions up by one, which makes
    // DRAFTER record 9 and row 8.
    db.AddToPositionsData("BLENDED ROLE", 9001); // a hybrid job, before BOOK AUDITOR
    std::ofstream(des.Path() / DesFileBaseName(db.Record(9))) << "{\\rtf1 mine}"; // DRAFTER
    inAreaAndSic = [](const TPosDataRec& rec, bool) { return rec.name.Get() == "ACTUARY"; };
    // Opens on a row that is not expected to be marked, because the selected row loses its maroon.
    auto job = Open("ACCOUNTANT");
    ASSERT_EQ(job.Cell(4, TNewJobColumn::Title), "BLENDED ROLE");
    EXPECT_EQ(job.Cell(4, TNewJobColumn::Pelt), "N/A");
    EXPECT_EQ(job.Cell(0, TNewJobColumn::Pelt), "160.167-054");
    EXPECT_EQ(job.Cell(0, TNewJobColumn::Tolvane), "3");
    std::vector<int> bold, maroon;
    for (int r = 0; r < job.RowCount(); ++r) {
        if (job.Bold(r))
            bold.push_back(r);
        if (job.Maroon(r))
            maroon.push_back(r);
    }
    // ACTUARY is the one title the callback accepts. The maroon rows are the hybrid job and
    // DRAFTER, which has a modified description file.
    EXPECT_EQ(bold, (std::vector<int>{2}));
    EXPECT_EQ(maroon, (std::vector<int>{4, 8}));
    job.SelectRow(4);
    EXPECT_FALSE(job.Maroon(4)); // the selected row takes the highlight colours

    // With the filter's industry criterion every row is in the industry: none is bold.
    filter.UseIndustry = true;
    // Just ACTUARY passes now, and bold would no longer set it apart from the rest.
    job.FilterEdited();
    ASSERT_EQ(job.RowCount(), 1);
    EXPECT_FALSE(job.Bold(0));
}

TEST_F(TEnterNewJobTest, AlternateTitlesOfferThePeltCodesOtherTitles) {
    auto job = Open("ACCOUNTANT");
    job.FillAltTitles();
    // The list holds the position itself along with the other titles of its Pelt code, in title
    // order.
    ASSERT_EQ(job.AltTitles(), (std::vector<std::uint16_t>{1, 4, 5}));
    EXPECT_TRUE(job.AltTitlesShown());
    // The index is zero-based, so 1 picks AUDITOR. The row stays on ACCOUNTANT, but the chosen
    // position now follows the alternate title.
    job.SetAltTitleChoice(1);
    EXPECT_EQ(job.ChosenPosition(), 4);
    job.Close(true);
    // Accepting stores the chosen title, not that of the row, and makes it the current position in
    // the shared block.
    EXPECT_EQ(memory.title, "AUDITOR");
    EXPECT_EQ(db.GetCurrentPos().name.Get(), "AUDITOR");

    // A lone Pelt code shows no box; a row change hides it.
    auto lone = Open("DRAFTER");
    lone.FillAltTitles();
    // One entry is the position on its own, so there is nothing to offer.
    EXPECT_EQ(lone.AltTitles().size(), 1u);
    EXPECT_FALSE(lone.AltTitlesShown());
    auto other = Open("AUDITOR");
    other.FillAltTitles();
    EXPECT_TRUE(other.AltTitlesShown());
    other.SelectRow(0);
    EXPECT_FALSE(other.AltTitlesShown());
    // Changing the row also drops the list of alternates from the choice, so row 0 itself counts
    // again.
    EXPECT_EQ(other.ChosenPosition(), 1);
}

TEST_F(TEnterNewJobTest, PreviewShowsTheSurveyTextOrTheUsersModifiedFile) {
    auto job = Open("ACCOUNTANT");
    TNewJobPreview preview = job.Preview();
    EXPECT_EQ(preview.caption, "Survey Description");
    EXPECT_NE(preview.rtf.find("Keeps the books."), std::string::npos);
    EXPECT_TRUE(preview.modifiedFile.empty());

    const auto file = des.Path() / DesFileBaseName(db.Record(1));
    std::ofstream(file) << "{\\rtf1 my own text}";
    // Noon leaves room for a shift of a few hours to local time without changing the day shown in
    // the caption.
    const std::chrono::sys_seconds when =
        std::chrono::sys_days{std::chrono::year{2021} / 3 / 7} + std::chrono::hours(12);
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));
    EXPECT_EQ(job.Preview().caption, "Survey Description"); // "Show Modified" is off
    job.SetShowModified(true);
    preview = job.Preview();
    EXPECT_EQ(preview.caption, "Position Description (user modified - 3/7/2021)");
    // The user's file is returned as it stands, without going through the description builder.
    EXPECT_EQ(preview.rtf, "{\\rtf1 my own text}");
    EXPECT_EQ(job.EditDescriptionAnswer(),
              "Editing position descriptions is not available in this version.");

    db.AddToPositionsData("BLENDED ROLE", 9001);
    auto hybrid = Open("BLENDED ROLE");
    EXPECT_EQ(hybrid.EditDescriptionAnswer(), "Hybrid position descriptions cannot be edited.");
}

TEST_F(TEnterNewJobTest, SemanticModeListsEachResultsPositionsInRelevanceOrder) {
    // Results name survey codes as text. 1004 is BOOK AUDITOR, 1 is CHIEF EXECUTIVE and 3 is
    // ACCOUNTANT; no position has 777, so that result adds no row.
    semantic = {{"1004", 0.9}, {"1", 0.5}, {"777", 0.4}, {"3", 0.25}};
    auto job = Open("AUDITOR");
    EXPECT_TRUE(job.SemanticEnabled());
    // Having results only makes the mode available; the list stays in title order until it is
    // switched on.
    EXPECT_FALSE(job.SemanticMode());
    job.SetSemantic(true);
    EXPECT_EQ(Titles(job), (Rows{"BOOK AUDITOR", "CHIEF EXECUTIVE", "ACCOUNTANT"}));
    EXPECT_EQ(job.Cell(2, TNewJobColumn::Relevancy), "0.25");
    // The sixth column is the relevancy, which the ordinary list does without.
    EXPECT_EQ(job.Columns().size(), 6u);
    EXPECT_EQ(job.CurrentRow(), 0);

    semantic.clear();
    auto none = Open("AUDITOR");
    none.SetSemantic(true);
    // Without results the request is refused and the ordinary columns remain.
    EXPECT_FALSE(none.SemanticMode());
    EXPECT_EQ(none.Columns().size(), 5u);
}

TEST_F(TEnterNewJobTest, ClipboardCopyListsTheRowsBetweenTheNotices) {
    filter.UseTitleText = true;
    filter.TitleText = "CLERK";
    // The remembered state checks the box on opening, so the copy holds the filtered rows only.
    memory.useFilter = true;
    auto job = Open("AUDITOR");
    const std::string text = job.ClipboardText(std::chrono::year{2027} / 1 / 4);
    const std::string expected = "Tolvane's Quintrel\r\n"
                                 "Today's Date: January 4, 2027\r\n"
                                 "\r\n"
                                 "Data copied from the Enter New Position dialog.\r\n"
                                 "\r\n"
                                 "Position Title\tPelt Code\tSOC Code\tTolvane Code\tSalbyLevel\r\n"
                                 "ACCOUNTS CLERK\t219.362-010\t110002\t1001\tYes\r\n"
                                 "FILE CLERK\t206.362-010\t110010\t1008\tYes\r\n"
                                 "\r\n";
    // Compares the start and the end only, so the notice text between them may change freely.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_TRUE(text.ends_with("\r\nCopyright (c) 2027 Tolvane. All rights reserved."));
}

TEST(SelectionExchange, WritesTheCodeAndKeepsWhatOtherProgramsWrote) {
    test::TTempDir dir;
    const auto file = dir.Path() / "tolvanecd.dat";
    // Read in binary mode, since the file holds zero bytes and its exact size matters.
    const auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(WriteSelectionExchange(file, 160167054)); // 0x098BF48E
    std::string bytes = read();
    // Two bytes of mark, 106 bytes in between and a four-byte code at offset 108 make 112. The
    // code is stored lowest byte first, so 0x098BF48E reads 8E F4 8B 09.
    ASSERT_EQ(bytes.size(), 112u);
    EXPECT_EQ(bytes.substr(0, 2), "Zu");
    EXPECT_EQ(bytes.substr(2, 106), std::string(106, '\0'));
    EXPECT_EQ(bytes.substr(108), std::string("\x8E\xF4\x8B\x09", 4));

    // Another program's bytes 2-107 (and beyond 112) stay; a short file is filled to 108.
    std::ofstream(file, std::ios::binary) << "XXother program" << std::string(120, 'q');
    ASSERT_TRUE(WriteSelectionExchange(file, 1));
    bytes = read();
    EXPECT_EQ(bytes.size(), 135u);
    EXPECT_EQ(bytes.substr(0, 15), "Zuother program");
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(bytes.substr(108, 5), std::string("\x01\0\0\0q", 5));
    std::ofstream(file, std::ios::binary) << "abcd";
    ASSERT_TRUE(WriteSelectionExchange(file, 2));
    bytes = read();
    EXPECT_EQ(bytes.substr(0, 4), "Zucd");
    // Bytes 4 to 107 did not exist before and are filled with zeros to bring the code to its
    // offset.
    EXPECT_EQ(bytes.substr(4, 104), std::string(104, '\0'));

    // A link in its place is not followed, and no error escapes.
    const auto target = dir.Path() / "target";
    std::ofstream(target) << "keep";
    std::filesystem::remove(file);
    std::filesystem::create_symlink(target, file);
    EXPECT_FALSE(WriteSelectionExchange(file, 3));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_FALSE(WriteSelectionExchange(target / "x", 3)); // below a file: no folder
}

} // namespace
} // namespace movra::poslib
