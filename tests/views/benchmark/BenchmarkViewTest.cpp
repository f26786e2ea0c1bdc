// The Benchmark List view-model over the sample release: every imported row priced as the
// engine prices it, with its market index; the import's header, bad lines, capacity and the
// rule that a failed import loses no row; typing into the cells; the report's footnote marks;
// sorting by market index; the list travelling in the profile file and a damaged block.
#include "../../cli/MovraRun.h"
#include "SampleRunFixture.h"
#include "TempSettings.h"
#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "refdata/industry/SicRecords.h"
#include "refdata/profile/PlanDate.h"
#include "views/benchmark/BenchmarkCsv.h"
#include "views/benchmark/BenchmarkExport.h"
#include "views/benchmark/TBenchmarkView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <unistd.h>

namespace movra::views::benchmark {
namespace {

namespace fs = std::filesystem;
using test::SampleRun;
using test::SetUpDefaultProfile;

// The first `n` U.S. positions with survey data, in id order.
std::vector<TAllPosDataRec> UsPositions(std::size_t n) {
    std::vector<TAllPosDataRec> out;
    session::TRunContext& run = SampleRun();
    for (std::uint16_t id = 1; id <= run.Positions().Count() && out.size() < n; ++id) {
        TAllPosDataRec rec{};
        if (run.Positions().InCountry(id, codec::kCountryUS) &&
            run.BuildPosRec(id, rec) == engine::TBuildResult::Built && rec.dotCode != -1)
            out.push_back(rec);
    }
    EXPECT_EQ(out.size(), n);
    return out;
}

// A packed record's figure as a value (the matchers bind references).
float F(float v) {
    return v;
}

int I(int v) {
    return v;
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (const char c : s)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The survey salary of a position as the engine gives it for the profile.
float EngineSalary(const TAllPosDataRec& pos) {
    engine::TCalcSalary& e = SampleRun().EngineForProfile();
    TAllPosDataRec rec = pos;
    refdata::areas::TCityDataRec area = SampleRun().Profile().Data.City;
    EXPECT_TRUE(e.Init(rec, area, false));
    return e.BaseSalaryAdjDefault(true);
}

// The list of the profile's block 2: registered once, as the profile keeps its blocks for the
// run.
platform::TScriptedMessages& ProfileListBoxes() {
    static platform::TScriptedMessages boxes;
    return boxes;
}
TBenchmarkList& ProfileList() {
    static TBenchmarkList list;
    [[maybe_unused]] static const bool registered = [] {
        list.AddProfileBlock(SampleRun(), nullptr, ProfileListBoxes());
        return true;
    }();
    return list;
}

struct TView {
    base::TViewRunState state;
    table::TTableRunState sorts;
    platform::TScriptedMessages boxes;
    TBenchmarkList& list;
    std::unique_ptr<TBenchmarkView> view;
    std::vector<std::vector<std::string>> shownNotFound;

    explicit TView(TBenchmarkList& l) : list(l) {
        TBenchmarkSeams seams;
        seams.showNotFound = [this](const std::string&, const std::vector<std::string>& lines) {
            shownNotFound.push_back(lines);
        };
        view = std::make_unique<TBenchmarkView>(SampleRun(), state, boxes, base::TViewSeams{},
                                                sorts, table::TTableSeams{}, list, seams);
        view->Start();
    }
};

TEST(BenchmarkView, ImportPricesEveryRowWithItsMarketIndex) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const auto positions = UsPositions(50);
    std::string csv = "Job Title,Annual Salary\r\n";
    for (std::size_t i = 0; i < positions.size(); ++i)
        csv += Quoted(positions[i].name.Get()) + "," +
               Quoted(fmt::format("${:L}", 40000 + 1000 * int(i))) + "\r\n";
    csv += "NO SUCH POSITION ANYWHERE,50000\r\n";
    csv += "=HYPERLINK(\"x\"),1\r\n";
    csv += "\r\n";
    csv += Quoted(positions[0].name.Get()) + ",-5000\r\n";
    // A title met again is found (or not) again.
    csv += "NO SUCH POSITION ANYWHERE,60000\r\n";
    csv += Quoted(positions[1].name.Get()) + ",70000\r\n";
    v.boxes.Answer(platform::mrYes); // view the lines not found
    const TImportResult r = v.view->ImportCsv("jobs.csv", csv);
    EXPECT_EQ(r.imported, 52);
    ASSERT_EQ(r.notFound.size(), 4u);
    EXPECT_EQ(r.notFound[3], "NO SUCH POSITION ANYWHERE,60000");
    EXPECT_EQ(r.notFound[0], "NO SUCH POSITION ANYWHERE,50000");
    EXPECT_EQ(r.notFound[1], "=HYPERLINK(\"x\"),1");
    EXPECT_NE(r.notFound[2].find("salary of row 55 not read"), std::string::npos) << r.notFound[2];
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kImportSomeNotFound});
    ASSERT_EQ(v.shownNotFound.size(), 1u);
    EXPECT_TRUE(SampleRun().Profile().Modified());

    for (int row = 1; row <= 50; ++row) {
        SCOPED_TRACE(row);
        const TTableDataRec& rec = v.view->Row(row);
        const TAllPosDataRec& pos = positions[std::size_t(row - 1)];
        EXPECT_EQ(I(rec.data.id), pos.id);
        EXPECT_EQ(F(rec.act), 40000 + 1000 * (row - 1));
        EXPECT_EQ(F(rec.sal), EngineSalary(pos));
        ASSERT_NE(F(rec.sal), 0);
        EXPECT_FLOAT_EQ(F(rec.mi), F(rec.act) / F(rec.sal) * 100);
        EXPECT_EQ(v.view->GetGridData(4, row, true), base::ViewNumber(F(rec.mi), 1));
    }
    // The row with the unreadable salary is there without one; the rows of positions met
    // before are priced as the first ones.
    EXPECT_EQ(F(v.view->Row(51).act), 0);
    EXPECT_EQ(v.view->GetGridData(3, 51, true), "");
    EXPECT_EQ(F(v.view->Row(51).sal), F(v.view->Row(1).sal));
    EXPECT_EQ(I(v.view->Row(52).data.id), positions[1].id);
    EXPECT_EQ(F(v.view->Row(52).sal), EngineSalary(positions[1]));
    EXPECT_FLOAT_EQ(F(v.view->Row(52).mi), 70000 / F(v.view->Row(52).sal) * 100);
    EXPECT_EQ(v.view->LastRowWithData(), 52);

    // Sorting by market index (as its one-decimal text): highest first when descending, the
    // row without one and the empty rows last.
    v.view->SortTheTable(3, true);
    for (int row = 2; row <= 51; ++row)
        EXPECT_GE(std::nearbyint(F(v.view->Row(row - 1).mi) * 10),
                  std::nearbyint(F(v.view->Row(row).mi) * 10))
            << row;
    EXPECT_EQ(F(v.view->Row(52).mi), 0);
    EXPECT_FALSE(Titled(v.view->Row(53)));
}

TEST(BenchmarkView, AFailedImportKeepsTheRows) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const auto positions = UsPositions(2);
    v.view->EnterNewPos(1, positions[0], true);
    v.view->EnterNewPos(2, positions[1], true);
    const auto before = list.rows;
    struct TCase {
        const char* name;
        std::string bytes;
        std::vector<std::string> boxes; // after the overwrite question
    } cases[] = {
        {"empty file", "", {kImportNoHeader}},
        {"no header", "Name,Pay\r\nCLERK,1\r\n", {kImportNoHeader}},
        {"only a header", "\r\n\r\nJob,Salary\r\n", {kImportNoneFound}},
        {"nothing known", "Job\r\nNO SUCH POSITION\r\n", {kImportNoneFound}},
        {"NUL bytes", std::string("Job\r\nA\0B\r\n", 10), {kImportNoneFound}},
        {"UTF-16", std::string("\xFF\xFEJ\0o\0b\0\r\0\n\0", 12), {kImportNoHeader}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        v.boxes.shown.clear();
        v.boxes.Answer(platform::mrYes); // Overwrite
        const TImportResult r = v.view->ImportCsv("bad.csv", c.bytes);
        EXPECT_EQ(r.imported, 0);
        std::vector<std::string> want{kImportOverwriteQuestion};
        want.insert(want.end(), c.boxes.begin(), c.boxes.end());
        EXPECT_EQ(v.boxes.Texts(), want);
        EXPECT_EQ(std::memcmp(list.rows.data(), before.data(), 3 * sizeof(TTableDataRec)), 0);
    }
    // Cancel leaves everything; Append adds after the last row.
    v.boxes.shown.clear();
    v.boxes.Answer(platform::mrCancel);
    const std::string one = "Position\r\n" + Quoted(positions[0].name.Get()) + "\r\n";
    EXPECT_EQ(v.view->ImportCsv("one.csv", one).imported, 0);
    v.boxes.Answer(platform::mrNo); // Append
    EXPECT_EQ(v.view->ImportCsv("one.csv", one).imported, 1);
    EXPECT_EQ(I(v.view->Row(3).data.id), positions[0].id);
    EXPECT_EQ(I(v.view->Row(1).data.id), positions[0].id);
}

TEST(BenchmarkView, ImportStopsAtTheCapacity) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const auto positions = UsPositions(5);
    std::string csv = "JOB\n";
    for (int i = 0; i < 100000; ++i)
        csv += Quoted(positions[std::size_t(i % 5)].name.Get()) + "\n";
    v.boxes.Answer(platform::mrNo); // do not view the lines
    const TImportResult r = v.view->ImportCsv("big.csv", csv);
    EXPECT_EQ(r.imported, kBenchmarkCapacity);
    EXPECT_TRUE(r.capacityReached);
    ASSERT_EQ(r.notFound.size(), 1u);
    EXPECT_EQ(r.notFound[0], "All jobs beyond " +
                                 positions[(kBenchmarkCapacity - 1) % 5].name.Get() +
                                 ", row 10000 of the CSV file.");
    EXPECT_EQ(v.boxes.Texts(), (std::vector<std::string>{kImportCapacity, kImportSomeNotFound}));
    EXPECT_TRUE(Titled(v.view->Row(kBenchmarkCapacity)));
    // Appending to a full table is refused.
    v.boxes.shown.clear();
    v.boxes.Answer(platform::mrNo);
    EXPECT_EQ(v.view->ImportCsv("big.csv", csv).imported, 0);
    EXPECT_EQ(v.boxes.Texts(),
              (std::vector<std::string>{kImportOverwriteQuestion, kImportLastRowUsed}));
}

// A line whose position has no survey data in the salary file is listed as not found and its
// row goes to the next line, as when each line's salary record was read while matching: the
// import reads the records after matching and matches again past such positions. The sample
// release has no such position, so a copy of it (without its manifest) has one.
TEST(BenchmarkView, ImportPassesOverPositionsWithoutSurveyData) {
    const fs::path dir = fs::temp_directory_path() /
                         ("quintrel-nodata-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    std::ifstream manifest(fs::path(MOVRA_BIN_DIR) / "MANIFEST.sha256");
    std::string line;
    std::getline(manifest, line); // the format's line
    while (std::getline(manifest, line)) {
        const std::string path = line.substr(line.find(' ', line.find(' ') + 1) + 1);
        fs::create_directories((dir / path).parent_path());
        fs::copy_file(fs::path(MOVRA_BIN_DIR) / path, dir / path);
    }
    const auto positions = UsPositions(6);
    // Position 2 loses its survey data: its middle salary point (Salaries[2]) becomes 0.
    {
        std::fstream pdt(dir / "MovraWin.PDT", std::ios::in | std::ios::out | std::ios::binary);
        pdt.seekp(11 + 102 * std::streamoff(positions[1].id - 1) + 17 + 8);
        const char zeros[4] = {};
        pdt.write(zeros, 4);
        ASSERT_TRUE(pdt.good());
    }
    platform::TScriptedMessages runBoxes;
    session::TRunOptions o;
    o.dataFolder = dir;
    session::TRunContext run(o, runBoxes);
    run.Profile().SetDefaults();
    run.Profile().PlanDate = test::SamplePlanDate();
    TBenchmarkList list;
    base::TViewRunState state;
    table::TTableRunState sorts;
    platform::TScriptedMessages boxes;
    TBenchmarkView view(run, state, boxes, base::TViewSeams{}, sorts, table::TTableSeams{}, list);
    view.Start();

    // Lines 1 (position 1), 2 (position 2, twice), then positions 3 to 6 in turn up to one line
    // past the capacity.
    std::string csv = "Job,Salary\r\n" + Quoted(positions[0].name.Get()) + ",1\r\n";
    csv += Quoted(positions[1].name.Get()) + ",2\r\n";
    csv += Quoted(positions[1].name.Get()) + ",x\r\n";
    const int lines = kBenchmarkCapacity + 3;
    for (int k = 4; k <= lines; ++k)
        csv +=
            Quoted(positions[std::size_t(2 + k % 4)].name.Get()) + "," + std::to_string(k) + "\r\n";
    boxes.Answer(platform::mrNo); // do not view the lines
    const TImportResult r = view.ImportCsv("nodata.csv", csv);
    EXPECT_EQ(r.imported, kBenchmarkCapacity);
    EXPECT_TRUE(r.capacityReached);
    ASSERT_EQ(r.notFound.size(), 3u);
    EXPECT_EQ(r.notFound[0], Quoted(positions[1].name.Get()) + ",2");
    EXPECT_EQ(r.notFound[1], Quoted(positions[1].name.Get()) + ",x");
    // Lines 4 .. capacity + 1 filled the rows after row 1; the last line is the one beyond.
    EXPECT_EQ(r.notFound[2],
              "All jobs beyond " +
                  positions[std::size_t(2 + (kBenchmarkCapacity + 2) % 4)].name.Get() + ", row " +
                  std::to_string(lines) + " of the CSV file.");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kImportCapacity, kImportSomeNotFound}));
    EXPECT_EQ(I(view.Row(1).data.id), positions[0].id);
    for (const int row : {2, 3, 500, kBenchmarkCapacity}) {
        SCOPED_TRACE(row);
        const TAllPosDataRec& pos = positions[std::size_t(2 + (row + 2) % 4)];
        EXPECT_EQ(I(view.Row(row).data.id), pos.id);
        EXPECT_EQ(view.Row(row).data.name.View(), pos.name.View());
        EXPECT_EQ(F(view.Row(row).act), row + 2);
        EXPECT_NE(F(view.Row(row).sal), 0);
    }
    fs::remove_all(dir);
}

// The unformatted salary texts (what sorting and the printed list compare) are the fixed
// notation of the amount: rounded half to even, a negative that rounds to 0 keeping its sign.
TEST(BenchmarkView, PlainSalaryTextsAreTheFixedNotation) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const float amounts[] = {0.5f,     1.5f,      2.5f,       -0.4f,      -0.5f, -3.5f,
                             12345.5f, 12345.49f, 16777215.f, 98765432.f, 1e10f, -1e12f};
    int row = 0;
    for (const float a : amounts) {
        ++row;
        SCOPED_TRACE(a);
        TTableDataRec& r = v.view->Row(row);
        r.data.name.Set("TYPED " + std::to_string(row));
        r.user = 1;
        r.sal = a;
        const double shown = SampleRun().Engine().SalPerPeriod(a);
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, shown, std::chars_format::fixed, 0);
        EXPECT_EQ(v.view->GetGridData(2, row, false), std::string(buf, end.ptr));
    }
}

TEST(BenchmarkView, TypedCells) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const auto positions = UsPositions(1);
    v.view->EnterNewPos(1, positions[0], true);
    auto type = [&](int col, int row, const std::string& text) {
        v.view->SelectCell(col, row, false);
        if (!v.view->Editing()) {
            ASSERT_TRUE(v.view->BeginEdit());
        }
        v.view->SetEditText(text);
        v.view->EndEdit();
    };
    // Survey 50,000 typed, actual 55,000: market index 110.0; the row is frozen.
    type(2, 1, "50,000");
    type(3, 1, "55,000");
    EXPECT_EQ(F(v.view->Row(1).sal), 50000);
    EXPECT_TRUE(v.view->Row(1).user);
    EXPECT_TRUE(v.view->Row(1).userSal);
    EXPECT_EQ(v.view->GetGridData(4, 1, true), "110.0");
    EXPECT_EQ(v.view->CellLook(2, 1).leftMark, "\xBB");
    type(3, 1, "12x");
    EXPECT_EQ(v.boxes.Texts(), std::vector<std::string>{kExpectingNumber});
    EXPECT_EQ(F(v.view->Row(1).act), 55000);

    // Monthly: 60,000 typed is the monthly figure; the row keeps its annual equivalent.
    auto calc = SampleRun().Profile().CalcValues();
    calc.CurPayPeriod = engine::ppMonthly;
    SampleRun().Profile().SetCalcValues(calc);
    v.view->UpdateScreen();
    type(3, 2, "1"); // an empty row stays empty
    EXPECT_FALSE(Titled(v.view->Row(2)));
    v.view->EnterNewPos(2, positions[0], true);
    type(3, 2, "60,000");
    EXPECT_EQ(F(v.view->Row(2).act), SampleRun().Engine().SalAnnualPeriod(60000));
    EXPECT_EQ(v.view->GetGridData(3, 2, true), "60,000");
    EXPECT_FALSE(v.view->Row(2).user);

    // A title the release does not have: kept, frozen, marked for the footnote.
    type(1, 3, "CHIEF WIDGET WRANGLER");
    const TTableDataRec& typed = v.view->Row(3);
    EXPECT_EQ(typed.data.name.Get(), "CHIEF WIDGET WRANGLER");
    EXPECT_TRUE(typed.user);
    EXPECT_TRUE(typed.userPos);
    // Its actual salary is kept although it has no survey salary.
    type(3, 3, "70,000");
    EXPECT_EQ(F(v.view->Row(3).act), SampleRun().Engine().SalAnnualPeriod(70000));
    base::TReportQuery q;
    q.templateName = kTemplateName;
    q.loopIdx = 3;
    q.number = 52;
    EXPECT_EQ(v.view->ReportVariable(q), "*");
    q.number = 50;
    EXPECT_EQ(v.view->ReportVariable(q), "*");
    q.number = 51;
    EXPECT_EQ(v.view->ReportVariable(q), "T");
    EXPECT_EQ(v.view->ReportVariable(q), "F");
    q.number = 11;
    EXPECT_EQ(v.view->ReportVariable(q), "T");
    q.loopIdx = 4;
    EXPECT_EQ(v.view->ReportVariable(q), "F");
    // Typing an exact title enters that position.
    type(1, 4, positions[0].name.Get());
    EXPECT_EQ(I(v.view->Row(4).data.id), positions[0].id);
    EXPECT_FALSE(v.view->Row(4).user);
    calc.CurPayPeriod = engine::ppAnnual;
    SampleRun().Profile().SetCalcValues(calc);
}

TEST(BenchmarkView, ClipboardCopiesTheThreeHeaderLinesAndTheRows) {
    SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    const auto positions = UsPositions(2);
    v.view->EnterNewPos(1, positions[0], true);
    v.view->EnterNewPos(2, positions[1], true);
    v.view->Row(2).act = 60000;
    v.view->CalcMI(2);
    const std::string text = v.view->CopyText('\t');
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; at <= text.size(); at = next + 2) {
        next = text.find("\r\n", at);
        if (next == std::string::npos)
            next = text.size();
        lines.push_back(text.substr(at, next - at));
    }
    const auto header = std::find(lines.begin(), lines.end(),
                                  "#\tPosition\tTolvane\tActual / Present\tTolvane\tPelt #");
    ASSERT_NE(header, lines.end()) << text;
    EXPECT_EQ(*(header + 1), "\t\tSurvey Mean\tAnnual Salary\tMarket Index\t");
    EXPECT_EQ(*(header + 2), "\t\tAnnual Salary\t\t\t");
    EXPECT_EQ(*(header + 4),
              fmt::format("2\t{}\t{}\t60,000\t{}\t{}", positions[1].name.Get(),
                          v.view->GetGridData(2, 2, true), v.view->GetGridData(4, 2, true),
                          v.view->GetGridData(5, 2, true)));
    EXPECT_EQ(*(header + 5), ""); // the rows end at the last one with data

    // The header's mean/median switch: every row priced again at the median.
    v.view->ToggleMeanMedian();
    EXPECT_EQ(v.view->HeaderLines(2)[1], "Survey Median");
    EXPECT_EQ(F(v.view->Row(1).sal), EngineSalary(positions[0]));
    v.view->ToggleMeanMedian();
    EXPECT_EQ(v.view->HeaderLines(2)[1], "Survey Mean");
}

TEST(BenchmarkView, PositionsWithinTheIndustry) {
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    TBenchmarkList list;
    TView v(list);
    v.view->EnterNewPos(1, UsPositions(1)[0], true);
    // The national industry ("0000") has no listing.
    EXPECT_EQ(v.view->IndustryListEnabled(),
              refdata::industry::FieldText(org.Data.SicData.sic) != "0000");
    refdata::industry::TSicDataRecord hospital{};
    ASSERT_TRUE(SampleRun().Industries().ReadSicData("8062", refdata::industry::indSIC, hospital,
                                                     codec::kCountryUS));
    org.Data.SicData = hospital;
    ASSERT_TRUE(v.view->IndustryListEnabled());
    v.boxes.Answer(platform::mrNo);
    EXPECT_FALSE(v.view->PositionsWithinIndustry());
    EXPECT_EQ(v.view->LastRowWithData(), 1);
    ASSERT_EQ(v.boxes.shown.size(), 1u);
    EXPECT_EQ(v.boxes.shown[0].request.caption, kIndustryListTitle);
    EXPECT_EQ(v.boxes.shown[0].request.text.rfind("Create a benchmark listing of positions within "
                                                  "the industry \"",
                                                  0),
              0u);
    v.boxes.Answer(platform::mrYes);
    ASSERT_TRUE(v.view->PositionsWithinIndustry());
    const int n = v.view->LastRowWithData();
    EXPECT_GT(n, 1);
    std::set<std::int32_t> dots;
    for (int row = 1; row <= n; ++row) {
        SCOPED_TRACE(row);
        const TTableDataRec& r = v.view->Row(row);
        ASSERT_TRUE(Titled(r));
        EXPECT_TRUE(SampleRun().Positions().InCountry(I(r.data.id), codec::kCountryUS));
        EXPECT_TRUE(dots.insert(SampleRun().Positions().Record(I(r.data.id)).dot).second);
        EXPECT_GT(F(r.sal), 0);
    }
}

TEST(BenchmarkView, RowsNotOfferedInTheProfilesCountry) {
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    session::TRunContext& run = SampleRun();
    // An area of another country, and a position it offers and one it does not.
    const refdata::areas::TCityDataRec* abroad = nullptr;
    std::optional<TAllPosDataRec> usOnly, both;
    std::set<std::uint8_t> tried{codec::kCountryUS};
    for (const auto& a : run.AreaDBase().cities.data) {
        const std::uint8_t country = run.ProfileAreas().CountryId(a);
        if (!tried.insert(country).second ||
            !run.ProfileAreas().FindArea(run.ProfileAreas().FullAreaName(a)))
            continue;
        usOnly.reset();
        both.reset();
        for (std::uint16_t id = 1; id <= run.Positions().Count() && !(usOnly && both); ++id) {
            TAllPosDataRec p{};
            if (!run.Positions().InCountry(id, codec::kCountryUS) ||
                run.BuildPosRec(id, p) != engine::TBuildResult::Built || p.dotCode == -1)
                continue;
            (run.Positions().InCountry(id, country) ? both : usOnly) = p;
        }
        if (usOnly && both) {
            abroad = &a;
            break;
        }
    }
    ASSERT_NE(abroad, nullptr);
    TBenchmarkList list;
    TView v(list);
    v.view->EnterNewPos(1, *usOnly, true);
    v.view->EnterNewPos(2, *both, true);
    EXPECT_TRUE(v.view->AreaOkWithTable(org.Data.City));
    EXPECT_FALSE(v.view->AreaOkWithTable(*abroad));

    const refdata::areas::TCityDataRec us = org.Data.City;
    org.Data.City = *abroad;
    v.view->UpdateScreen();
    EXPECT_TRUE(v.view->Row(1).user);
    EXPECT_TRUE(v.view->Row(1).userPos);
    EXPECT_FALSE(v.view->Row(2).user);
    // Back in the United States the row is computed again.
    org.Data.City = us;
    v.view->UpdateScreen();
    EXPECT_FALSE(v.view->Row(1).user);
    EXPECT_FALSE(v.view->Row(1).userPos);

    org.Data.City = *abroad;
    v.view->DeleteAreasNotInCountry();
    EXPECT_EQ(v.view->LastRowWithData(), 1);
    EXPECT_EQ(I(v.view->Row(1).data.id), both->id);
    org.Data.City = us;
}

// Screen 2 of the grid-position memory: a list closed on a row opens again on it, at the grid's
// top row, with that row's position as the view's.
TEST(BenchmarkView, OpensOnTheRowItClosedOn) {
    SetUpDefaultProfile();
    const auto positions = UsPositions(3);
    TBenchmarkList list;
    TView v(list);
    for (std::size_t i = 0; i < positions.size(); ++i)
        v.view->EnterNewPos(int(i) + 1, positions[i], true);
    v.view->SelectCell(1, 3, false);
    v.view->TopRow = 2;
    v.view->Close();
    v.view = std::make_unique<TBenchmarkView>(SampleRun(), v.state, v.boxes, base::TViewSeams{},
                                              v.sorts, table::TTableSeams{}, list);
    v.view->Start();
    EXPECT_EQ(v.view->CurrentRow(), 3);
    EXPECT_EQ(v.view->TopRow, 2);
    EXPECT_EQ(I(v.view->ThePosition.id), positions[2].id);
    EXPECT_EQ(v.state.gridPositions.Restore(3, kBenchmarkCapacity + 1).currentRow, 1);
}

TEST(BenchmarkView, TravelsInTheProfileFile) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    TBenchmarkList& list = ProfileList();
    platform::TScriptedMessages& blockBoxes = ProfileListBoxes();
    blockBoxes.shown.clear();
    const auto positions = UsPositions(3);
    list.Clear();
    for (const auto& [row, pos] : {std::pair{1, 0}, {2, 1}, {5, 2}}) {
        list.rows[std::size_t(row - 1)].data = positions[std::size_t(pos)];
        list.rows[std::size_t(row - 1)].act = 1000.0f * float(row);
    }
    list.rows[1].data.name.Set("A TITLE NO RELEASE HAS");
    const std::string fn = (settings.Root() / "acme.zul").string();
    ASSERT_TRUE(org.SaveToDisk(fn));
    const auto saved = list.rows;
    list.Clear();
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_TRUE(blockBoxes.Texts().empty());
    EXPECT_EQ(list.LastRowWithData(), 5);
    EXPECT_EQ(I(list.rows[0].data.id), positions[0].id);
    EXPECT_EQ(F(list.rows[4].act), 5000);
    EXPECT_EQ(list.rows[1].data.name.Get(), "A TITLE NO RELEASE HAS");
    EXPECT_TRUE(list.rows[1].user); // not found again: frozen
    EXPECT_FALSE(list.rows[0].user);

    // The block's end mark overwritten: a warning, the rows read kept, the profile loaded.
    const auto size = fs::file_size(fn);
    {
        std::fstream f(fn, std::ios::in | std::ios::out | std::ios::binary);
        // Block 1 comes first; the end mark is the sixth record of block 2, then block 8 (if
        // registered) follows. Find the mark and spoil it.
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        const auto at = bytes.find(kEndBenchmark);
        ASSERT_NE(at, std::string::npos);
        f.seekp(static_cast<std::streamoff>(at - 1));
        f.put(static_cast<char>(71));
    }
    list.Clear();
    org.Data.CoName.Set("BEFORE");
    EXPECT_TRUE(org.LoadFromDisk(fn));
    ASSERT_EQ(blockBoxes.Texts().size(), 1u);
    EXPECT_EQ(blockBoxes.Texts()[0], DamagedBlockText("row 6 has a title of 71 characters"));
    EXPECT_EQ(list.LastRowWithData(), 5);
    EXPECT_EQ(fs::file_size(fn), size);
}

// The rows `movra benchmark` prints as CSV: the fields after the header line that starts "#".
std::vector<std::vector<std::string>> MovraRows(const std::vector<std::string>& args) {
    const cli::test::TRun r = cli::test::RunMovra(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    bool body = false;
    for (const TCsvRecord& rec : SplitCsvRecords(r.out)) {
        if (body)
            rows.push_back(SplitCsvFields(rec.text));
        body = body || rec.text.rfind("#,", 0) == 0;
    }
    return rows;
}

TEST(BenchmarkView, MovraPrintsTheViewsFigures) {
    test::TTempSettings settings;
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    TBenchmarkList& list = ProfileList();
    // The planning date movra takes for a profile file (profiles keep none).
    org.PlanDate = refdata::profile::DefaultPlanDate(
        org.DataDate(), movra::base::DateToDayNumber(movra::base::Today()));
    const auto positions = UsPositions(8);
    std::string csv = "Position,Salary\r\n";
    for (std::size_t i = 0; i < positions.size(); ++i)
        csv += Quoted(positions[i].name.Get()) + "," + std::to_string(45000 + 2500 * i) + "\r\n";
    const fs::path csvFile = settings.Root() / "jobs.csv";
    std::ofstream(csvFile, std::ios::binary) << csv;
    for (const auto& [period, keyword] :
         {std::pair{engine::ppAnnual, "annual"}, {engine::ppHourly, "hourly"}}) {
        SCOPED_TRACE(keyword);
        auto calc = org.CalcValues();
        calc.CurPayPeriod = period;
        calc.SalCalcType = 1;
        org.SetCalcValues(calc);
        list.Clear();
        TView v(list);
        ASSERT_EQ(v.view->ImportCsv("jobs.csv", csv, TImportStart::Overwrite).imported, 8);
        const std::string fn = (settings.Root() / "acme.zul").string();
        ASSERT_TRUE(org.SaveToDisk(fn));
        const auto fromProfile = MovraRows({"benchmark", "--profile", fn, "--format", "csv"});
        const auto fromCsv = MovraRows({"benchmark", "--csv", csvFile.string(), "--median",
                                        "--pay-period", keyword, "--format", "csv"});
        ASSERT_EQ(fromProfile.size(), 8u);
        for (int row = 1; row <= 8; ++row) {
            SCOPED_TRACE(row);
            const auto& f = fromProfile[std::size_t(row - 1)];
            ASSERT_EQ(f.size(), 6u);
            EXPECT_EQ(f[0], std::to_string(row));
            EXPECT_EQ(f[1], movra::base::Cp1252ToUtf8(v.view->GetGridData(1, row, false)));
            for (int col = 2; col <= 4; ++col)
                EXPECT_EQ(f[std::size_t(col)], v.view->GetGridData(col, row, false)) << col;
            EXPECT_EQ(f[5], v.view->GetGridData(5, row, true));
        }
        // The same file imported by movra over the same profile: the same rows.
        EXPECT_EQ(fromCsv, fromProfile);
    }
    auto calc = org.CalcValues();
    calc.CurPayPeriod = engine::ppAnnual;
    calc.SalCalcType = 0;
    org.SetCalcValues(calc);

    // Bad input: the view's messages on standard error and a failing status; a damaged block
    // makes the profile an error rather than an empty list.
    struct TBad {
        const char* name;
        std::string bytes;
        const char* message;
    } bad[] = {
        {"empty.csv", "", "does not contain valid header information"},
        {"unknown.csv", "Job\r\nNO SUCH POSITION\r\n", kImportNoneFound},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        const fs::path f = settings.Root() / b.name;
        std::ofstream(f, std::ios::binary) << b.bytes;
        const cli::test::TRun r = cli::test::RunMovra({"benchmark", "--csv", f.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    const std::string fn = (settings.Root() / "acme.zul").string();
    {
        std::fstream f(fn, std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), {});
        const auto at = bytes.find(kEndBenchmark);
        ASSERT_NE(at, std::string::npos);
        f.seekp(static_cast<std::streamoff>(at - 1));
        f.put(static_cast<char>(90));
    }
    const cli::test::TRun damaged = cli::test::RunMovra({"benchmark", "--profile", fn});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("benchmark list of this organization file is damaged"),
              std::string::npos)
        << damaged.err;
}

} // namespace
} // namespace movra::views::benchmark
