// The salary planning sheet over the sample release: estimates held against the engine's own
// calls, the worked edits, names, capacity, sort, find, departments, the CSV import, the flag
// beyond the survey's figures, block 9 through a real profile file, and `movra plan` run as a
// process on that file.
#include "MovraTestSupport.h"
#include "SampleRunFixture.h"
#include "base/NumberFormat.h"
#include "codec/CountryIds.h"
#include "posnar/Posnar.h"
#include "views/benchmark/TBenchmarkList.h"
#include "views/experience/TIndividualPosition.h"
#include "views/geographic/TAreaTable.h"
#include "views/planning/PlanExport.h"
#include "views/planning/TSalPlanSheet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace movra::views::planning {
namespace {

namespace fs = std::filesystem;
using test::SampleRun;
using test::SetUpDefaultProfile;

// U.S. positions with survey data, by title.
std::vector<std::string> Titles(std::size_t n) {
    std::vector<std::string> out;
    session::TRunContext& run = SampleRun();
    // Steps of 7 spread the titles over the position list. The walk ends when n titles are found
    // or the list is at its end, and a position counts when its U.S. record can be built.
    for (std::uint16_t id = 1; id <= run.Positions().Count() && out.size() < n; id += 7) {
        engine::TAllPosDataRec rec{};
        if (run.Positions().InCountry(id, codec::kCountryUS) &&
            run.BuildPosRec(id, rec) == engine::TBuildResult::Built)
            out.push_back(posnar::PositionName(id, false, false, true));
    }
    // A short list fails here, with its own message, before a test goes on to use a title that is
    // missing.
    EXPECT_EQ(out.size(), n);
    return out;
}

// The engine's own figures of a title: the estimate and the low figure.
std::pair<std::int32_t, std::int32_t> EngineFigures(const std::string& title) {
    session::TRunContext& run = SampleRun();
    TPosnarString t;
    posnar::ToPosnarString(title, t);
    std::uint16_t id = 0;
    // The title is turned back into its position number, the way a title typed into the sheet has
    // to be.
    EXPECT_TRUE(::FindPosition(t, &id, true, true));
    engine::TAllPosDataRec pos{};
    EXPECT_EQ(run.BuildPosRec(id, pos), engine::TBuildResult::Built);
    engine::TCalcSalary& e = run.EngineForProfile();
    // A copy, so that whatever Init does with the area leaves the one in the profile as it is.
    refdata::areas::TCityDataRec area = run.Profile().Data.City;
    e.Init(pos, area, true);
    const auto mid =
        static_cast<std::int32_t>(movra::base::RoundHalfEven(e.BaseSalaryAdjDefault(true)));
    e.SetPercentileCalc(engine::pcLoRange);
    // From 91 on, the axis value is replaced by the profile's size, given in millions: a size of
    // 25 is passed as 25,000,000. Below 91 the axis value is passed as it stands.
    const double param = pos.xAxis >= 91 ? e.Profile.sizeMillions * 1e6 : pos.xAxis;
    const auto low = static_cast<std::int32_t>(
        movra::base::RoundHalfEven(e.BaseSalaryAdj(param, 0, true, true)));
    // The engine belongs to the shared run, so the percentile set for the low figure has to be put
    // back; otherwise the next estimate would be computed at the low range.
    e.SetPercentileCalc(engine::pcMiddle);
    return {mid, low};
}

// The sheet is declared last and so destroyed first, while the data, the pricer and the boxes it
// was given still exist. Its callbacks hold the address of the fixture, so a fixture must stay
// where it was made.
struct TSheetFixture {
    TSalPlanData data;
    TRunPlanPricer pricer{SampleRun()};
    platform::TScriptedMessages boxes;
    std::vector<std::pair<std::string, std::string>> posted;
    std::vector<std::string> answers; // for askText, in turn
    std::unique_ptr<TSalPlanSheet> sheet;

    TSheetFixture() {
        // The tests share one run and its profile, so each fixture starts by putting the default
        // profile back.
        SetUpDefaultProfile();
        TSalPlanSeams seams;
        seams.postActivity = [this](const std::string& k, const std::string& v) {
            posted.emplace_back(k, v);
        };
        // Answers are used up from the front. With none left the callback returns no value, as
        // opposed to an empty text.
        seams.askText = [this](const std::string&, const std::string&) {
            std::optional<std::string> a;
            if (!answers.empty()) {
                a = answers.front();
                answers.erase(answers.begin());
            }
            return a;
        };
        sheet = std::make_unique<TSalPlanSheet>(data, pricer, SampleRun().Profile(), boxes,
                                                std::move(seams));
    }
    // Types into the blank entry row: a new record with these cells.
    void AddRow(const std::string& name, const std::string& title = "",
                const std::string& present = "", const std::string& grade = "") {
        // The row number is taken once, before the name is stored. Storing it turns the blank row
        // into a record under the same number and moves the blank row down, so asking again would
        // send the other cells to the wrong row.
        const int row = sheet->BlankRow();
        ASSERT_EQ(sheet->CommitEdit(row, pcEmpName, name), TEditResult::Stored);
        // Arguments left empty are not typed at all, so the record keeps what it was created with
        // in those cells.
        if (!title.empty())
            sheet->CommitEdit(row, pcTitle, title);
        if (!present.empty())
            sheet->CommitEdit(row, pcPresentSal, present);
        if (!grade.empty())
            sheet->CommitEdit(row, pcPayGrade, grade);
    }
    std::string Text(int row, int col) const { return sheet->Cell(row, col).text; }
};

TEST(SalPlanSheet, EstimatesAreTheEnginesOwnForMeanAndMedian) {
    TSheetFixture f;
    const auto titles = Titles(4);
    for (const auto& t : titles)
        f.AddRow("E " + t, t, "50000");
    f.AddRow("Unknown", "No Such Position Title");
    f.data.selected->Data.back()->ZuSal = 777; // a title not found keeps its estimate
    for (int median = 0; median < 2; ++median) {
        // The type is 0 for the mean in the first round and 1 for the median in the second. The
        // profile hands out its values, they are changed here and set back, and CalcAllSals then
        // prices the rows anew.
        auto calc = SampleRun().Profile().CalcValues();
        calc.SalCalcType = static_cast<std::uint8_t>(median);
        SampleRun().Profile().SetCalcValues(calc);
        f.sheet->CalcAllSals();
        EXPECT_EQ(f.sheet->Heading(pcEstimate),
                  median ? "Survey Median Estimate" : "Survey Mean Estimate");
        // The sum starts at 777 because the row with the unknown title keeps that estimate and
        // counts in the totals.
        std::int64_t sum = 777;
        for (std::size_t i = 0; i < titles.size(); ++i) {
            SCOPED_TRACE(titles[i]);
            const auto [mid, low] = EngineFigures(titles[i]);
            // Rows count from 1, the titles from 0.
            const TSPDeptRec rec = f.sheet->RowRec(static_cast<int>(i) + 1);
            EXPECT_EQ(rec.ZuSal, mid);
            EXPECT_EQ(rec.MarketLow, low);
            EXPECT_GT(mid, 0);
            EXPECT_EQ(f.Text(static_cast<int>(i) + 1, pcEstimate), PlanNumber(mid));
            sum += mid;
        }
        EXPECT_EQ(f.sheet->RowRec(5).ZuSal, 777);
        // Index 0 totals the selected department and index 1 the whole tree. With one department
        // both come to the same sum.
        EXPECT_EQ(f.sheet->Totals(0).v[0], sum);
        EXPECT_EQ(f.sheet->Totals(1).v[0], sum);
    }
    // The records keep a way back to the pricer's figures; a sheet opened again with a new
    // pricer (the pricer before it gone) must not follow it.
    const auto before = f.sheet->Totals(1).v;
    f.sheet.reset();
    // Two rounds are needed: in the second, the records were last priced by the first round's
    // pricer, which is gone by then.
    for (int again = 0; again < 2; ++again) {
        TRunPlanPricer pricer(SampleRun());
        TSalPlanSheet sheet(f.data, pricer, SampleRun().Profile(), f.boxes);
        sheet.CalcAllSals();
        EXPECT_EQ(sheet.Totals(1).v, before);
    }
}

TEST(SalPlanSheet, WorkedEditsOfARow) {
    TSheetFixture f;
    // A new profile: one department, only the blank entry row, "N/A" and the planning date.
    EXPECT_EQ(f.sheet->ShownRows(), 0);
    EXPECT_EQ(f.sheet->DeptName(1), "Department 1");
    EXPECT_EQ(f.Text(1, pcEstimate), "N/A");
    EXPECT_EQ(f.Text(1, pcDateOfAction), "03/01/2018");
    // The department of the blank entry row is shown in red, although no record exists there yet.
    EXPECT_TRUE(f.sheet->Cell(1, pcDepartment).red);
    f.AddRow("Smith");
    ASSERT_EQ(f.sheet->ShownRows(), 1);
    // A new record takes the planning date without having it typed, and storing it marks the
    // profile as modified.
    EXPECT_EQ(f.sheet->RowRec(1).DateOfAction, test::SamplePlanDate());
    EXPECT_TRUE(SampleRun().Profile().Modified());

    struct Step {
        int col;
        const char* typed;
        const char* present;
        const char* action;
        const char* newSal;
        const char* pct;
    };
    // Each step starts from the result of the one before, so their order matters. A present salary
    // alone gives an equal new salary. An action of 2,000 gives 52,000, or 4.0 % of 50,000; typing
    // a new salary of 55,000 works backwards to an action of 5,000 and 10.0 %.
    const Step steps[] = {
        {pcPresentSal, "50,000", "50,000", "", "50,000", ""},
        {pcPlannedAction, "2000", "50,000", "2,000", "52,000", "4.0 %"},
        {pcNewSal, "55000", "50,000", "5,000", "55,000", "10.0 %"},
        {pcPlannedAction, "-5000", "50,000", "-5,000", "45,000", "-10.0 %"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        EXPECT_EQ(f.sheet->CommitEdit(1, s.col, s.typed), TEditResult::Stored);
        EXPECT_EQ(f.Text(1, pcPresentSal), s.present);
        EXPECT_EQ(f.Text(1, pcPlannedAction), s.action);
        EXPECT_EQ(f.Text(1, pcNewSal), s.newSal);
        EXPECT_EQ(f.Text(1, pcPctInc), s.pct);
    }
    // Typing the value a cell already has is told apart from a stored edit.
    EXPECT_EQ(f.sheet->CommitEdit(1, pcPlannedAction, "-5000"), TEditResult::Unchanged);
    // Midpoint 0: an empty ratio cell; the totals show 0.0.
    EXPECT_EQ(f.Text(1, pcMidpoint), "");
    EXPECT_EQ(f.Text(1, pcRatio), "");
    EXPECT_EQ(f.sheet->TotalsText(0, pcRatio), "0.0");
    // A grade takes the current table's midpoint; grade 0 or none gives 0.
    struct Grade {
        const char* typed;
        std::int32_t midpoint;
    };
    // Grade "1" comes last on purpose: its midpoint of 16,349 stays in the row for the ratio
    // checks that follow, where 100 × 50,000 / 16,349 is 305.8.
    for (const Grade& g :
         {Grade{"5", f.data.grades.Midpoint(5)}, Grade{"0", 0}, Grade{"", 0}, Grade{"1", 16349}}) {
        f.sheet->CommitEdit(1, pcPayGrade, g.typed);
        EXPECT_EQ(f.sheet->RowRec(1).Midpoint, g.midpoint) << g.typed;
    }
    EXPECT_EQ(f.Text(1, pcRatio), PlanNumber(100.0 * 50000 / 16349, 1));
    EXPECT_EQ(f.sheet->TotalsText(0, pcRatio), PlanNumber(100.0 * 50000 / 16349, 1));
    // The total percentage comes from the summed amounts: -5,000 on 50,000.
    EXPECT_EQ(f.sheet->TotalsText(0, pcPctInc), "-10.0 %");
    // Market index: the estimate is 0 ("N/A"), so the ratio cell is empty.
    f.sheet->SetShowCompaRatio(false);
    EXPECT_EQ(f.sheet->Heading(pcRatio), "Market Index");
    EXPECT_EQ(f.Text(1, pcEstimate), "N/A");
    EXPECT_EQ(f.Text(1, pcRatio), "");
    EXPECT_EQ(f.sheet->TotalsText(1, pcRatio), "0.0");
    // A date that is no date.
    EXPECT_EQ(f.sheet->CommitEdit(1, pcDateOfAction, "13/45/2018"), TEditResult::Refused);
    EXPECT_EQ(f.boxes.Texts().back(), "13/45/2018 is an invalid date.");
    EXPECT_EQ(f.sheet->CommitEdit(1, pcDateOfAction, "07/04/2019"), TEditResult::Stored);
    EXPECT_EQ(f.Text(1, pcDateOfAction), "07/04/2019");
}

// Names are compared without regard to case and over the whole tree, not just the department on
// show. "Smith" and "Jones" are in Department 1, while the edits go to the one row of Department
// 2.
TEST(SalPlanSheet, DuplicateNamesAskBeforeTheyAreStored) {
    TSheetFixture f;
    f.AddRow("Smith");
    f.AddRow("Jones");
    f.sheet->AddDept("", false);
    f.AddRow("Brown");
    // The selected department (Department 2) shows only Brown.
    struct Case {
        const char* typed;
        platform::TModalResult answer;
        TEditResult result;
        const char* asked; // empty: no question
    };
    // The order counts. The refused "SMITH" leaves "Brown" in the row, so "BROWN" is the row's own
    // name and needs no question. The last case is confirmed and leaves "jones" in the row.
    const Case cases[] = {
        {"SMITH", platform::mrNo, TEditResult::Refused,
         "Employee SMITH already exists in department Department 1.  Add anyway?"},
        {"BROWN", platform::mrNo, TEditResult::Stored, ""}, // the row's own name
        {"jones", platform::mrYes, TEditResult::Stored,
         "Employee jones already exists in department Department 1.  Add anyway?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, the count of one message below would include those of the case before.
        f.boxes.shown.clear();
        f.boxes.Answer(c.answer);
        EXPECT_EQ(f.sheet->CommitEdit(1, pcEmpName, c.typed), c.result);
        if (*c.asked) {
            ASSERT_EQ(f.boxes.Texts().size(), 1u);
            EXPECT_EQ(f.boxes.Texts()[0], c.asked);
        } else {
            EXPECT_TRUE(f.boxes.Texts().empty());
            // The answer queued for "BROWN" was not used. Left in the queue, its No would answer
            // the question about "jones" in the next case.
            f.boxes.answers.clear();
        }
    }
    EXPECT_EQ(f.sheet->RowRec(1).EmpName, "jones");
    // A name on a shown row is named by its row.
    f.boxes.shown.clear();
    // "Other" is a new name and asks nothing, so this No is still waiting when "JONES" is typed.
    f.boxes.Answer(platform::mrNo);
    f.AddRow("Other");
    // The name now exists twice, on row 1 here and in Department 1. The message names the row on
    // show.
    EXPECT_EQ(f.sheet->CommitEdit(2, pcEmpName, "JONES"), TEditResult::Refused);
    EXPECT_EQ(f.boxes.Texts().back(), "Employee JONES already exists at row 1.  Add anyway?");
}

TEST(SalPlanSheet, CapacityInsertAndDelete) {
    TSheetFixture f;
    // Fills the department directly, up to one record below the limit, which skips the name
    // questions. The sheet does not see such records until UpdateTable rebuilds its rows.
    for (int i = 0; i < kMaxPlanRecords - 1; ++i)
        f.data.selected->Data.push_back(std::make_unique<TSPDeptRec>());
    f.sheet->UpdateTable();
    EXPECT_TRUE(f.sheet->InsertBlankRecord(1)); // before row 1
    EXPECT_EQ(f.sheet->ShownRows(), kMaxPlanRecords);
    // At 9,999 records, inserting a row and typing into the blank row are both turned down, each
    // with its message, which makes the two texts expected below.
    EXPECT_FALSE(f.sheet->InsertBlankRecord(1));
    EXPECT_EQ(f.sheet->CommitEdit(f.sheet->BlankRow(), pcEmpName, "X"), TEditResult::Full);
    EXPECT_EQ(f.boxes.Texts(), std::vector<std::string>(
                                   2, "Maximum number of data rows, 9,999, has been exceeded."));
    EXPECT_EQ(f.data.root.TotalEmps(), kMaxPlanRecords);
    // Delete asks; No keeps the row.
    f.boxes.Answer(platform::mrNo);
    EXPECT_FALSE(f.sheet->DeleteRow(1));
    f.boxes.Answer(platform::mrYes);
    EXPECT_TRUE(f.sheet->DeleteRow(1));
    EXPECT_EQ(f.boxes.Texts().back(), "Delete current row?");
    EXPECT_EQ(f.data.root.TotalEmps(), kMaxPlanRecords - 1);
    // The blank entry row is no record, so there is nothing to delete, and no answer has been
    // queued for a question.
    EXPECT_FALSE(f.sheet->DeleteRow(f.sheet->BlankRow()));
}

TEST(SalPlanSheet, SortAlternatesAndRefillRestoresTheOrder) {
    TSheetFixture f;
    f.AddRow("b", "", "300");
    f.AddRow("C", "", "100");
    f.AddRow("a", "", "200");
    // Joins the names in the order shown, so that one short string describes the sort.
    auto names = [&f] {
        std::string s;
        for (int r = 1; r <= f.sheet->ShownRows(); ++r)
            s += f.sheet->RowRec(r).EmpName;
        return s;
    };
    // Case does not count: by character code "C" would come before "a". The second call on the
    // same heading turns the order round.
    f.sheet->SortByHeading(pcEmpName);
    EXPECT_EQ(names(), "abC");
    f.sheet->SortByHeading(pcEmpName);
    EXPECT_EQ(names(), "Cba");
    // By salary C has 100, a has 200 and b has 300, so rising order is "Cab" and falling order
    // "baC".
    f.sheet->SortByMenu(pcPresentSal, true);
    EXPECT_EQ(names(), "Cab");
    f.sheet->SortByMenu(pcPresentSal, true); // the menu's direction holds
    EXPECT_EQ(names(), "Cab");
    f.sheet->SortByMenu(pcPresentSal, false);
    EXPECT_EQ(names(), "baC");
    // Sorting moves the rows on show and not the records of the department, so selecting it again
    // brings back the order of entry.
    f.sheet->SelectDept(f.data.selected);
    EXPECT_EQ(names(), "bCa");
}

TEST(SalPlanSheet, FindAcrossTheTreeAndGoToRow) {
    TSheetFixture f;
    f.AddRow("Jones", "", "1234567");
    f.sheet->AddDept("Plant", false);
    f.AddRow("Smith", "", "50000");
    // Goes back to the first department, so that the search for "smith" has to leave the
    // department on show to find it.
    f.sheet->SelectDept(f.data.root.Data[0].get());
    // From the current cell of row 1: Smith is in the other department.
    f.answers = {"smith"};
    // The search ignores case, goes on through the other departments and selects the one with the
    // match. The row and column it returns are those of the newly shown table.
    TFindResult r = f.sheet->FindText(1, pcEmpName);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(f.data.selected->Name, "Plant");
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.col, pcEmpName);
    EXPECT_TRUE(f.data.findNextEnabled);
    f.boxes.shown.clear();
    // The search comes round to the cell it started from. That still counts as found, with a
    // message that there is no other.
    EXPECT_TRUE(f.sheet->FindNext(r.row, r.col).found);
    EXPECT_EQ(f.boxes.Texts(),
              std::vector<std::string>{"The currently selected text is the only occurrence."});
    // The figure is typed as the cell shows it, with separators, so the search works on the text
    // of the cells.
    f.answers = {"1,234,567"};
    r = f.sheet->FindText(1, pcEmpName);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(f.data.selected->Name, "Department 1");
    EXPECT_EQ(r.col, pcPresentSal);
    r = f.sheet->FindNext(r.row, r.col); // the new salary holds the same figure
    EXPECT_EQ(r.col, pcNewSal);
    f.answers = {"nobody"};
    // A failed search switches "find next" off, so it cannot be repeated.
    EXPECT_FALSE(f.sheet->FindText(1, 2).found);
    EXPECT_EQ(f.boxes.Texts().back(), "The text \"nobody\" was not found.");
    EXPECT_FALSE(f.data.findNextEnabled);
    // Go to row: 1 .. the blank entry row.
    struct Go {
        const char* typed;
        std::optional<int> row;
    };
    // The department on show has one record, so row 1 and the blank row 2 can be reached. Row 3,
    // row 0 and a text that is no number give no row.
    for (const Go& g : {Go{"2", 2}, Go{"1", 1}, Go{"3", std::nullopt}, Go{"x", std::nullopt},
                        Go{"0", std::nullopt}}) {
        f.answers = {g.typed};
        EXPECT_EQ(f.sheet->GoToRow(), g.row) << g.typed;
    }
    EXPECT_EQ(f.boxes.Texts().back(), "Invalid row number");
}

TEST(SalPlanSheet, DepartmentsSubDepartmentsAndTotals) {
    TSheetFixture f;
    f.AddRow("Top", "", "100");
    // With true the new department goes below the selected one, with false beside it. Either way
    // it becomes the selected one, which is why the next AddRow fills it. An empty name asks for
    // the default name, and the number takes the whole tree into account.
    TSPDept& sub = f.sheet->AddDept("", true);
    EXPECT_EQ(sub.Name, "Department 2");
    f.AddRow("Sub", "", "20");
    TSPDept& other = f.sheet->AddDept("Other", false); // beside the sub-department
    EXPECT_EQ(other.Parent, f.data.root.Data[0]->Subs.get());
    f.AddRow("Hidden", "", "3");
    f.sheet->SelectDept(f.data.root.Data[0].get());
    EXPECT_EQ(f.sheet->ShownRows(), 1);
    // With the rows of a single department on show, its column would repeat one name, so it is
    // hidden.
    EXPECT_FALSE(f.sheet->ColumnVisible(pcDepartment));
    EXPECT_EQ(f.sheet->TotalsText(0, pcPresentSal), "100");
    // The tree's total includes departments not on show: 100 + 20 + 3 = 123.
    EXPECT_EQ(f.sheet->TotalsText(1, pcPresentSal), "123");
    // The option is set directly in the data, so the sheet must be told to rebuild its rows.
    f.data.includeSubs = true;
    f.sheet->UpdateTable();
    EXPECT_TRUE(f.sheet->ColumnVisible(pcDepartment));
    ASSERT_EQ(f.sheet->ShownRows(), 3);
    EXPECT_EQ(f.sheet->DeptName(2), "Department 2");
    EXPECT_EQ(f.sheet->DeptName(3), "Other");
    EXPECT_EQ(f.sheet->CheckBoxCaption(),
              "Include employees of all sub-departments of \"Department 1\"");
    // Deleting a department with sub-departments asks the longer question; the only
    // top-level department gone leaves a new default one.
    f.boxes.Answer(platform::mrYes);
    // The references sub and other point into the deleted branch and must not be used after this
    // line.
    EXPECT_TRUE(f.sheet->DeleteCurDept());
    EXPECT_EQ(f.boxes.shown.back().request.text,
              "Are you sure you want to delete the department Department 1 and all of its "
              "sub-departments.  (All employee information will be deleted in these "
              "departments).");
    // The question offers No as its default, so confirming it without thought deletes nothing.
    EXPECT_EQ(f.boxes.shown.back().request.defaultResult, platform::mrNo);
    ASSERT_EQ(f.data.root.Data.size(), 1u);
    EXPECT_EQ(f.data.root.Data[0]->Name, "Department 1");
    EXPECT_EQ(f.data.root.TotalEmps(), 0);
    // The sheet shows the new name at once, with no rebuild in between.
    f.sheet->RenameDept(*f.data.selected, "Finance");
    EXPECT_EQ(f.sheet->DeptName(1), "Finance");
}

TEST(SalPlanSheet, ImportTakesColumnsByTheirHeadings) {
    TSheetFixture f;
    const auto titles = Titles(1);
    // The headings differ from the sheet's own: "Employee" stands for the name and "Salary" for
    // the present salary. Of the data lines, the first is complete, the third has no name and an
    // unknown title and is skipped, and the last is kept for its name alone.
    const std::string csv = "Employee,Job Title,Salary,Grade,New Salary\r\n"
                            "Smith,\"" +
                            titles[0] +
                            "\",\"50,000\",3,52000\r\n"
                            "\r\n"
                            ",No Such Position Whatsoever,1,1,1\r\n"
                            "=HYPERLINK(\"http://x\"),,10,,\r\n";
    // The answer has to be queued before the import, which asks its question about skipped rows
    // before it returns.
    f.boxes.Answer(platform::mrNo); // do not show the skipped rows
    ASSERT_TRUE(f.sheet->ImportText(csv, false, "staff.csv"));
    ASSERT_EQ(f.sheet->ShownRows(), 2);
    const TSPDeptRec smith = f.sheet->RowRec(1);
    EXPECT_EQ(smith.EmpName, "Smith");
    EXPECT_EQ(smith.TolvaneTitle, titles[0]);
    EXPECT_EQ(smith.PresentSal, 50000);
    EXPECT_EQ(smith.PayGrade, "3");
    // The file has no midpoint and no planned action. The midpoint is that of grade 3 in the
    // current table, and the action is 52,000 - 50,000 = 2,000.
    EXPECT_EQ(smith.Midpoint, 18025);
    EXPECT_EQ(smith.NewSal, 52000);
    EXPECT_EQ(smith.PlannedAction, 2000);
    // The import prices the rows it stores, with no call to CalcAllSals here.
    EXPECT_EQ(smith.ZuSal, EngineFigures(titles[0]).first);
    EXPECT_EQ(f.boxes.Texts().back(),
              "Some data rows in the CSV file were skipped do to incomplete or unidentifiable "
              "data.  Would you like to view these rows?");
    // A formula-like name is stored as text and cannot run as a formula from an export.
    EXPECT_EQ(f.sheet->RowRec(2).EmpName, "=HYPERLINK(http://x)");
    // The export puts an apostrophe before a text that starts with "=", so a spreadsheet shows it
    // as text. The record itself stays without the apostrophe.
    const std::string out = PlanCsv(ExportPlan(*f.sheet));
    EXPECT_NE(out.find(",'=HYPERLINK(http://x),"), std::string::npos) << out;

    f.boxes.shown.clear();
    // A salary and a date do not say whom a line is about. Without a name or title column the
    // import stops at the headings, with one message and no question about skipped rows.
    EXPECT_FALSE(f.sheet->ImportText("Salary,Date\r\n1,2\r\n", false, "x.csv"));
    ASSERT_EQ(f.boxes.Texts().size(), 1u);
    EXPECT_EQ(f.boxes.Texts()[0].rfind("The CSV file selected does not contain valid header", 0),
              0u);
    EXPECT_FALSE(f.sheet->ImportText("Name\r\n\r\n", true, "x.csv"));
    EXPECT_EQ(f.boxes.Texts().back(),
              "The CSV file selected does not contain any employees or recognizable jobs.");
    EXPECT_EQ(f.sheet->ShownRows(), 0); // "Overwrite" emptied the department
}

TEST(SalPlanSheet, RowsOutOfTheirRangeAreFlaggedFilteredAndCounted) {
    TSheetFixture f;
    const auto titles = Titles(1);
    const std::int32_t low = EngineFigures(titles[0]).second;
    ASSERT_GT(low, 20000);
    f.AddRow("Low", "", "12000", "1");                      // below grade 1's minimum 13,624
    f.AddRow("High", "", "30000", "1");                     // above its maximum 19,619
    f.AddRow("Fine", "", "16000", "1");                     // in range
    f.AddRow("Market", titles[0], std::to_string(low - 1)); // below the market's low figure
    // The present salary of 16,000 is still in range. The new salary is checked too, so the hint
    // for this row speaks of it.
    f.sheet->CommitEdit(3, pcNewSal, "25000");              // the new salary leaves the range
    EXPECT_EQ(f.sheet->FlagHint(1),
              "Present salary 12,000 is below the minimum 13,624 of grade 1.");
    EXPECT_EQ(f.sheet->FlagHint(2),
              "Present salary 30,000 is above the maximum 19,619 of grade 1.");
    EXPECT_EQ(f.sheet->FlagHint(3), "New salary 25,000 is above the maximum 19,619 of grade 1.");
    EXPECT_NE(f.sheet->FlagHint(4).find("below the market's low figure " + PlanNumber(low)),
              std::string::npos);
    // With the new salary back in range the hint is empty, which leaves three flagged rows: Low,
    // High and Market.
    f.sheet->CommitEdit(3, pcNewSal, "16000");
    EXPECT_EQ(f.sheet->FlagHint(3), "");
    EXPECT_EQ(f.sheet->FlaggedCount(0), 3);
    EXPECT_EQ(f.sheet->TotalsText(1, pcDateOfAction), "3 flagged");
    // The filter hides rows and leaves the records alone. Three rows are on show, but the tree's
    // total below still adds up four salaries.
    f.sheet->SetFlaggedOnly(true);
    EXPECT_EQ(f.sheet->ShownRows(), 3);
    EXPECT_EQ(f.sheet->TotalsText(1, pcPresentSal), PlanNumber(12000 + 30000 + 16000 + low - 1));
    f.sheet->SetFlaggedOnly(false);
    EXPECT_EQ(f.sheet->ShownRows(), 4);

    // A row its grade flags already, alone with its title: the recomputation leaves its low
    // figure unpriced, and the hint (on the grid and in the export) prices it, naming both
    // reasons.
    const std::string other = Titles(2)[1];
    const std::int32_t otherLow = EngineFigures(other).second;
    // Above 20,000, the salary of otherLow - 1 is also above grade 1's maximum of 19,619, so both
    // reasons hold for the row.
    ASSERT_GT(otherLow, 20000);
    f.AddRow("Both", other, std::to_string(otherLow - 1), "1"); // above 19,619 and below low
    f.sheet->CalcAllSals();
    // The grade alone already flags the row, so CalcAllSals leaves out the low figure and marks it
    // as not priced. The row still counts as the fourth flagged one.
    EXPECT_EQ(f.sheet->RowRec(5).MarketLow, kLowNotPriced);
    EXPECT_EQ(f.sheet->FlaggedCount(1), 4);
    const std::string both = f.sheet->FlagHint(5);
    EXPECT_NE(both.find("above the maximum 19,619 of grade 1"), std::string::npos) << both;
    EXPECT_NE(both.find("below the market's low figure " + PlanNumber(otherLow)), std::string::npos)
        << both;
    // Asking for the hint has stored the low figure in the record, so a read of the hint changes
    // data.
    EXPECT_EQ(f.sheet->RowRec(5).MarketLow, otherLow);
    // This sets the low figure back to unpriced, so the export has to price it for itself.
    f.sheet->CalcAllSals();
    EXPECT_NE(PlanCsv(ExportPlan(*f.sheet)).find("below the market's low figure"),
              std::string::npos);
    // Back in its grade's range the low figure decides again, and is priced with the estimate.
    f.sheet->CommitEdit(5, pcPayGrade, "");
    EXPECT_EQ(f.sheet->RowRec(5).MarketLow, otherLow);
    EXPECT_EQ(f.sheet->FlaggedCount(1), 4);
}

// The low figure priced on its own, after an estimate without it, is the engine's figure.
TEST(PlanPricer, LowFigurePricedLaterIsTheEnginesFigure) {
    SetUpDefaultProfile();
    TRunPlanPricer pricer(SampleRun());
    // A pass is opened before the first estimate, and the titles are then priced within it.
    pricer.BeginPass();
    for (const std::string& t : Titles(3)) {
        const auto [mid, low] = EngineFigures(t);
        // Both calls for a title get the same slot, so the second one can build on what the first
        // has left there. A new title needs a new slot.
        TPriceSlot slot;
        // With false the low figure is left out, and lowKnown says so; marketLow should not be
        // read before it is true.
        const TPlanEstimate first = pricer.Estimate(t, slot, false);
        EXPECT_FALSE(first.lowKnown) << t;
        EXPECT_EQ(first.estimate, mid) << t;
        const TPlanEstimate later = pricer.Estimate(t, slot, true);
        ASSERT_TRUE(later.lowKnown) << t;
        EXPECT_EQ(later.marketLow, low) << t;
        // Adding the low figure must not move the estimate, as a change of percentile left in the
        // engine would.
        EXPECT_EQ(later.estimate, mid) << t;
        EXPECT_GT(low, 0) << t;
    }
}

// The block is registered once for the process's profile; the tests share its data.
TSalPlanData& BlockData() {
    // The first call registers the blocks and later calls return the same data. The object is not
    // deleted, since the profile keeps working with it until the process ends.
    static TSalPlanData* data = [] {
        auto* d = new TSalPlanData;
        // The blocks the programs register, so that the file is laid out as theirs are.
        static benchmark::TBenchmarkList benchmarkList;
        benchmarkList.AddProfileBlock(SampleRun(), nullptr, test::SampleRunBoxes());
        static geographic::TAreaTable areaTable(SampleRun(), test::SampleRunBoxes());
        areaTable.AddProfileBlock();
        static experience::TIndividualPosition indiv;
        indiv.AddProfileBlock(SampleRun(), nullptr, {});
        // The plan block is registered last and so comes last in the file, which the damage test
        // relies on to find its start.
        TSalPlanSheet::AddProfileBlock(*d, SampleRun().Profile(), test::SampleRunBoxes(), {}, {},
                                       {});
        return d;
    }();
    return *data;
}

// Standard error is joined to the output, so a failed check prints the program's messages too. The
// arguments go through the shell as they are, so a path with a blank in it would fall apart.
std::string RunMovra(const std::string& args, int& status) {
    const std::string cmd = std::string(MOVRA_CLI_PATH) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    // fread returns 0 at the end of the output, which ends the loop. Reading up to there before
    // pclose keeps the program from waiting on a full pipe.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    status = WEXITSTATUS(::pclose(p));
    return out;
}

TEST(SalPlanSheet, ProfileFileCarriesTheTreeAndMovraPlanPrintsIt) {
    test::TTempSettings settings;
    // The block has to be registered before the profile is saved, or the file would not carry the
    // tree.
    TSalPlanData& data = BlockData();
    TRunPlanPricer pricer(SampleRun());
    platform::TScriptedMessages boxes;
    SetUpDefaultProfile();
    const auto titles = Titles(2);
    {
        TSalPlanSheet sheet(data, pricer, SampleRun().Profile(), boxes);
        sheet.CommitEdit(1, pcEmpName, "Smith");
        sheet.CommitEdit(1, pcTitle, titles[0]);
        sheet.CommitEdit(1, pcPresentSal, "50000");
        sheet.CommitEdit(1, pcPlannedAction, "2000");
        sheet.CommitEdit(1, pcPayGrade, "1");
        sheet.AddDept("East", true);
        // The new department "East" is selected and empty, so its blank row is row 1 again.
        sheet.CommitEdit(1, pcEmpName, "Jones");
        sheet.CommitEdit(1, pcTitle, titles[1]);
        sheet.CommitEdit(1, pcPresentSal, "10000");
    }
    const fs::path zul = settings.Root() / "plan.zul";
    ASSERT_TRUE(SampleRun().Profile().SaveToDisk(zul.string()));
    const auto saved = WritePlanBlock(data.root);

    // Loading gives the same tree back; a damaged block fails the load and keeps the tree.
    data.root.Data.clear();
    data.EnsureDepartment();
    ASSERT_TRUE(SampleRun().Profile().LoadFromDisk(zul.string()));
    EXPECT_EQ(WritePlanBlock(data.root), saved);
    EXPECT_EQ(data.root.Data[0]->Subs->Data[0]->Name, "East");

    std::string bytes;
    {
        std::ifstream in(zul, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    }
    // The plan block ends the file, so it starts its own length before the end. The next check
    // confirms this; without it the damage could hit another block.
    const std::size_t at = bytes.size() - saved.size();
    ASSERT_EQ(bytes.compare(at, std::string::npos, std::string(saved.begin(), saved.end())), 0);
    std::string damaged = bytes;
    // This is the low byte of the department count, which was 1. The other three bytes are 0, so
    // the count becomes 127.
    damaged[at] = '\x7F'; // 127 departments that the bytes cannot hold
    const fs::path bad = settings.Root() / "bad.zul";
    std::ofstream(bad, std::ios::binary) << damaged;
    // The registered block reports to the boxes of the shared run and not to the local ones, so
    // these are emptied and read.
    test::SampleRunBoxes().shown.clear();
    EXPECT_FALSE(SampleRun().Profile().LoadFromDisk(bad.string()));
    ASSERT_FALSE(test::SampleRunBoxes().Texts().empty());
    EXPECT_NE(test::SampleRunBoxes().Texts().back().find("department count of 127"),
              std::string::npos)
        << test::SampleRunBoxes().Texts().back();
    // The failed load has left the tree as it was, which the sheet below depends on.
    EXPECT_EQ(WritePlanBlock(data.root), saved);

    // The command line prints the same rows and totals.
    int status = 0;
    // The date given is the planning date of the tests, as the rows without a typed date have to
    // agree with the sheet in this process.
    const std::string json = RunMovra(
        "plan --profile " + zul.string() + " --format json " + "--plan-date 2018-03-01 --data " +
            std::string(MOVRA_BIN_DIR) + " --grades " + (settings.Root() / "data").string(),
        status);
    EXPECT_EQ(status, 0) << json;
    // A sheet over the loaded tree is priced here and exported, and the program's text must be
    // equal to it in full, not just in its figures.
    TSalPlanSheet sheet(data, pricer, SampleRun().Profile(), boxes);
    sheet.CalcAllSals();
    EXPECT_EQ(json, PlanJson(ExportPlan(sheet)));
    // The path of a sub-department names the one above it, and 2,000 on 50,000 gives the 4.0.
    EXPECT_NE(json.find("\"department\": \"Department 1 / East\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"pctInc\": 4.0"), std::string::npos);
    // The exit codes differ: 2 for a call without the profile argument, 1 for a profile file that
    // does not exist.
    const std::string usage = RunMovra("plan --format json", status);
    EXPECT_EQ(status, 2) << usage;
    const std::string missing =
        RunMovra("plan --profile " + (settings.Root() / "none.zul").string(), status);
    EXPECT_EQ(status, 1) << missing;
}

} // namespace
} // namespace movra::views::planning
