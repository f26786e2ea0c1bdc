// The "Salaries By Experience/Size" view-model over the sample release. The row at the
// position's own experience (or the organization's own size) is held against what `movra
// price` prints for the same profile, for every sub-tab, in a table of percentile pairs and
// pay periods; then the captions, the percentile choices, the average line, the clipboard
// header, the report answers and the individual position with its profile block.
#include "../../cli/MovraRun.h"
#include "SampleRunFixture.h"
#include "TempSettings.h"
#include "base/TMyFileStream.h"
#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "platform/AsciiText.h"
#include "posnar/Posnar.h"
#include "views/experience/TIndivProfileView.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace movra::views::experience {
namespace {

namespace fs = std::filesystem;
using base::vcHigh;
using base::vcLow;
using base::vcMiddle;
using base::vcX;
using test::SampleRun;
using test::SetUpDefaultProfile;

// Walks the ids from 1 up to and including Count() and returns the lowest U.S. one whose record
// builds and whose xAxis fits: 91 to 96 for an executive position, below 45 for an ordinary one.
// The fixed release therefore gives the same position to each test that asks. ADD_FAILURE does not
// end the test, so an id still has to be returned after it.
std::uint16_t FirstPosition(bool exec) {
    session::TRunContext& run = SampleRun();
    for (std::uint16_t id = 1; id <= run.Positions().Count(); ++id) {
        engine::TAllPosDataRec rec{};
        // The country is checked first, so records are built for U.S. positions alone; one that
        // does not build is passed over, not counted as a failure.
        if (!run.Positions().InCountry(id, codec::kCountryUS) ||
            run.BuildPosRec(id, rec) != engine::TBuildResult::Built)
            continue;
        const bool isExec = rec.xAxis >= 91 && rec.xAxis <= 96;
        // For an executive the second bracket is true at once. For an ordinary position it shuts
        // out the values between the two groups: xAxis 60 is not executive, yet it is refused
        // because it is not below 45.
        if (isExec == exec && (exec || rec.xAxis < 45))
            return id;
    }
    ADD_FAILURE() << "no such position in the sample release";
    return 1;
}

// The first U.S. area with a state record whose hours differ from 40 if there is one, so
// that hourly figures show the state's basis.
const refdata::areas::TCityDataRec& StateArea() {
    session::TRunContext& run = SampleRun();
    const refdata::areas::TCityDataRec* found = nullptr;
    for (const auto& a : run.AreaDBase().cities.data) {
        if (a.StateIdx <= 0 || run.ProfileAreas().CountryId(a) != codec::kCountryUS)
            continue;
        const auto st = run.Lookups().StateOf(a);
        // The full name has to lead back to an area, because the price test hands movra the name
        // and not the record.
        if (!st || !run.ProfileAreas().FindArea(run.ProfileAreas().FullAreaName(a)))
            continue;
        // The first fitting area is kept as a fallback and gives way only to one whose hours are
        // not 40, which ends the search. With hours of 40, 40 and 37.5 the third area is taken;
        // with 40 throughout, the first.
        if (!found || st->hpw != 40) {
            found = &a;
            if (st->hpw != 40)
                break;
        }
    }
    EXPECT_NE(found, nullptr);
    return *found;
}

// Holds what a view needs for one position. The view is declared last and so destroyed first,
// while the state, message boxes and individual position handed to it are still alive. It writes
// back to indiv, as the check on the remembered sub-tab shows.
struct TView {
    base::TViewRunState state;
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    std::unique_ptr<TIndivProfileView> view;

    explicit TView(std::uint16_t id) {
        // The record must be in indiv before the view is constructed from it. EXPECT is used
        // because the ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_EQ(SampleRun().BuildPosRec(id, indiv.rec), engine::TBuildResult::Built);
        view = std::make_unique<TIndivProfileView>(SampleRun(), state, boxes, base::TViewSeams{},
                                                   indiv, true);
        view->Start();
    }
};

// Turns percentiles into the profile's step indexes, which count inward from both ends: low 10,
// 25, 45 become 1, 4, 8, and high 90, 75, 55 become 1, 4, 8 as well. The other calculation values
// are read and written back unchanged. The profile belongs to the shared run, so the setting also
// reaches views built earlier and lasts into later tests until it is replaced.
void SetCalc(int lowPct, int highPct, engine::TPayPeriod period) {
    auto calc = SampleRun().Profile().CalcValues();
    calc.LoPct = static_cast<std::uint8_t>((lowPct - 5) / 5);
    calc.HiPct = static_cast<std::uint8_t>((95 - highPct) / 5);
    calc.CurPayPeriod = period;
    SampleRun().Profile().SetCalcValues(calc);
}

// movra's CSV rows by id: column name -> text.
std::map<int, std::map<std::string, std::string>> MovraCsv(const std::vector<std::string>& args) {
    const cli::test::TRun r = cli::test::RunMovra(args);
    // A failed run is reported with its error text, but parsing goes on with whatever was printed;
    // the caller's check on the row count then stops the test.
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    std::vector<std::string> names;
    // The stream copies the header before getline reuses the same string for the pieces, so
    // overwriting it does no harm. The split is at plain commas, without regard to quotes.
    for (std::stringstream h(line); std::getline(h, line, ',');)
        names.push_back(line);
    std::map<int, std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        for (std::stringstream s(line); std::getline(s, line, ',');)
            f.push_back(line);
        if (f.size() != names.size())
            continue; // a title with a comma; the tests' positions have none
        // The first column must be the numeric id, since stoi throws on other text. A repeated id
        // would overwrite the earlier row's values.
        auto& row = rows[std::stoi(f[0])];
        for (std::size_t i = 0; i < f.size(); ++i)
            row[names[i]] = f[i];
    }
    return rows;
}

// Runs movra once per case for both positions, then builds a view of each under the same area,
// percentiles and pay period and compares the figures in the three sub-tabs.
TEST(IndivProfileView, OwnRowAgreesWithMovraPrice) {
    const std::uint16_t ordinary = FirstPosition(false), exec = FirstPosition(true);
    const auto& area = StateArea();
    const std::string areaName =
        movra::base::Cp1252ToUtf8(SampleRun().ProfileAreas().FullAreaName(area));
    struct TCase {
        int low, high;
        engine::TPayPeriod period;
        const char* keyword;
    };
    std::vector<TCase> cases;
    // Three percentile pairs by five pay periods make 15 cases. The keyword is movra's spelling of
    // the period, which need not match the enumerator: ppBiMonthly goes with "semimonthly".
    for (const auto& [lo, hi] : {std::pair{10, 90}, {25, 75}, {45, 55}})
        for (const auto& [p, k] : {std::pair{engine::ppAnnual, "annual"},
                                   {engine::ppMonthly, "monthly"},
                                   {engine::ppBiMonthly, "semimonthly"},
                                   {engine::ppWeekly, "weekly"},
                                   {engine::ppHourly, "hourly"}})
            cases.push_back({lo, hi, p, k});
    constexpr const char* kMeasures[3] = {"base", "total", "incentive"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(fmt::format("{}th/{}th {}", c.low, c.high, c.keyword));
        const auto printed = MovraCsv(
            {"price", "--id", std::to_string(ordinary), "--id", std::to_string(exec), "--area",
             areaName, "--plan-date", "2018-03-01", "--low-pct", std::to_string(c.low),
             "--high-pct", std::to_string(c.high), "--pay-period", c.keyword, "--format", "csv"});
        // Both rows must be there before at() looks them up. A row dropped by the parser for a
        // comma in its title would show up here.
        ASSERT_EQ(printed.size(), 2u);
        for (const std::uint16_t id : {ordinary, exec}) {
            // The area and the calculation values are put into the fresh profile before the view
            // is built, so the view starts from the same inputs that movra was given.
            SetUpDefaultProfile().Data.City = area;
            SetCalc(c.low, c.high, c.period);
            TView v(id);
            for (int tab = 0; tab < 3; ++tab) {
                SCOPED_TRACE(fmt::format("id {} {}", id, kMeasures[tab]));
                v.view->SetSubTab(tab);
                const TIndivProfileView& view = *v.view;
                // Executive rows are keyed by organization size in plain dollars, so a size of 2.5
                // million is looked for as 2,500,000. Other rows are keyed by years of experience.
                const double own = view.ExecPos() ? SampleRun().SizeMillions() * 1e6
                                                  : double(view.ThePosition.xAxis);
                // Row 0 holds the headers, so 0 can stand for "not found". The tolerance of 0.5
                // absorbs floating-point differences in the row's value.
                int row = 0;
                for (int r = 1; r <= view.Table().DataRows(); ++r)
                    if (std::abs(view.GridValue(vcX, r) - own) < 0.5)
                        row = r;
                ASSERT_NE(row, 0) << "no row at " << own;
                const int decimals = c.period == engine::ppHourly ? 2 : 0;
                const auto& figures = printed.at(id);
                for (const auto& [col, name] :
                     {std::pair{vcLow, "low"}, {vcMiddle, "middle"}, {vcHigh, "high"}}) {
                    const std::string key = fmt::format("{}_{}", kMeasures[tab], name);
                    // The printed figure is parsed and put through the view's own number
                    // formatting, so the two are compared as displayed text: two decimals for
                    // hourly pay, whole numbers otherwise. The key joins measure and column, as in
                    // "total_middle".
                    EXPECT_EQ(view.CellText(col, row),
                              base::ViewNumber(std::stod(figures.at(key)), decimals))
                        << key;
                }
            }
            EXPECT_EQ(v.view->Table().header[1], engine::LoPctStr((c.low - 5) / 5));
            EXPECT_EQ(v.view->Table().header[3], engine::HiPctStr((95 - c.high) / 5));
            // The basis text must be empty for annual figures and present for the other four
            // periods.
            EXPECT_EQ(v.view->AnnualizationBasis().empty(), c.period == engine::ppAnnual);
        }
    }
}

TEST(IndivProfileView, CaptionsFollowTheSubTabAndThePayPeriod) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual);
    TView v(FirstPosition(false));
    TIndivProfileView& view = *v.view;
    // The graph title is not simply the caption with "Graph" added: total compensation shortens to
    // "Comp", and base salaries shorten to "Sal" in the semi-monthly case but not in the annual
    // one.
    struct TCase {
        int tab;
        engine::TPayPeriod period;
        const char *caption, *graph, *axisSmall;
    } cases[] = {
        {0, engine::ppAnnual, "Annual Base Salaries", "Annual Base Salaries Graph",
         "Base Salaries"},
        {1, engine::ppAnnual, "Annual Total Compensation", "Annual Total Comp Graph",
         "Total Com p"},
        {2, engine::ppHourly, "Hourly Incentive", "Hourly Incentive Graph", "Incentive"},
        {0, engine::ppBiMonthly, "Semi-Monthly Base Salaries", "Semi-Monthly Base Sal Graph",
         "Base Salaries"},
        {1, engine::ppBiMonthly, "Semi-Monthly Total Compensation", "Semi-Monthly Total Comp Graph",
         "Total Com p"},
    };
    for (const auto& c : cases) {
        // The same view is used throughout, so its texts have to follow a change made in the
        // profile behind it. The period is set before the sub-tab is switched.
        SetCalc(10, 90, c.period);
        view.SetSubTab(c.tab);
        EXPECT_EQ(view.PayPeriodCaption(), c.caption);
        EXPECT_EQ(view.GraphTitle(), c.graph);
        EXPECT_EQ(view.LeftAxisTitle(true), c.axisSmall);
        EXPECT_EQ(view.LeftAxisTitle(false), SubTabCaption(c.tab));
        EXPECT_EQ(v.indiv.subTab, c.tab); // remembered for the run
    }
}

TEST(IndivProfileView, PercentileChoicesAndMeanOrMedian) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual);
    TView v(FirstPosition(false));
    TIndivProfileView& view = *v.view;
    const auto low = TIndivProfileView::PercentileChoices(true);
    const auto high = TIndivProfileView::PercentileChoices(false);
    // Steps of 5 from the 10th to the 45th make eight choices; the high list runs the other way,
    // from the 90th down to the 55th.
    ASSERT_EQ(low.size(), 8u);
    EXPECT_EQ(low.front(), "10th Percentile");
    EXPECT_EQ(low.back(), "45th Percentile");
    EXPECT_EQ(high.front(), "90th Percentile");
    EXPECT_EQ(high.back(), "55th Percentile");

    // Read before the change, so that the 25th percentile can be shown to lie above the 10th in
    // the same row.
    const double low10 = view.GridValue(vcLow, 2);
    view.SetLoPct(4); // the 25th percentile
    EXPECT_EQ(view.LoPct(), 4);
    EXPECT_EQ(view.CellText(1, 0), engine::LoPctStr(4));
    EXPECT_GT(view.GridValue(vcLow, 2), low10);
    view.SetHiPct(3);
    EXPECT_EQ(view.CellText(3, 0), engine::HiPctStr(3));
    EXPECT_TRUE(view.CellStyle(1, 0).popupMark);
    EXPECT_TRUE(view.CellStyle(2, 2).bold);

    EXPECT_EQ(view.CellText(2, 0), "Survey Mean");
    const std::string mean = view.AverageLine();
    EXPECT_TRUE(mean.starts_with("All Incumbent Average: $")) << mean;
    // One toggle has to change both the middle column's header and the wording of the average
    // line.
    view.ToggleMeanMedian();
    EXPECT_EQ(view.CellText(2, 0), "Survey Median");
    EXPECT_TRUE(view.AverageLine().starts_with("All Incumbent Median: $"));
}

TEST(IndivProfileView, AverageLineByMeasureAndPayPeriod) {
    SetUpDefaultProfile();
    SetCalc(10, 90, engine::ppAnnual);
    TView v(FirstPosition(false));
    TIndivProfileView& view = *v.view;
    // Asks for the line anew at each call, so it follows the current sub-tab and period, and
    // returns what comes after the dollar sign. Without a dollar sign, npos + 1 wraps to 0 and the
    // whole line comes back, which fails the comparisons.
    auto amount = [&] {
        const std::string line = view.AverageLine();
        return line.substr(line.find('$') + 1);
    };
    const std::string base = amount();
    // The average is the middle figure at the position's own experience.
    EXPECT_EQ(base, view.CellText(2, 2));
    view.SetSubTab(stTotal);
    EXPECT_EQ(amount(), view.CellText(2, 2));
    view.SetSubTab(stIncentive);
    EXPECT_EQ(amount(), view.CellText(2, 2));
    SetCalc(10, 90, engine::ppHourly);
    view.SetSubTab(stBase);
    // Hourly amounts carry decimals, so a point must appear in the text.
    EXPECT_NE(amount().find('.'), std::string::npos);

    TView e(FirstPosition(true));
    EXPECT_EQ(e.view->AverageLine(), ""); // executive positions have none
    // The first column is right-aligned for an executive position, where it holds sizes, and
    // centered for years of experience.
    EXPECT_EQ(e.view->CellStyle(0, 1).align, TCellAlign::Right);
    EXPECT_EQ(v.view->CellStyle(0, 1).align, TCellAlign::Center);
}

TEST(IndivProfileView, ClipboardHeaderAndReportAnswers) {
    SetUpDefaultProfile();
    SetCalc(25, 75, engine::ppAnnual);
    TView v(FirstPosition(false));
    TIndivProfileView& view = *v.view;
    const std::string copy = view.CopyText('\t');
    const std::uint16_t id = view.ThePosition.id;
    // Covers the start of the copy up to the first row's label and the tab after it, leaving the
    // figures out. Index 4 appears twice because (25 - 5) / 5 and (95 - 75) / 5 are both 4.
    const std::string want = "Base Salaries (values in " + view.CurrencyName() + ")\r\n\r\n" +
                             view.ThePosition.name.Get() +
                             "\tPelt:" + posnar::JobCodeStr(0, id, true, true) +
                             "\tSOC: " + posnar::JobCodeStr(1, id, true, true) +
                             "\tTolvane: " + posnar::JobCodeStr(4, id, true, true) + "\r\n\r\n" +
                             "Years Of Experience\t" + engine::LoPctStr(4) + "\tSurvey Mean\t" +
                             engine::HiPctStr(4) + "\r\n" + view.CellText(0, 1) + "\t";
    EXPECT_NE(copy.find(want), std::string::npos) << copy;

    // Only the variable's number is filled in; the remaining fields are left zero, empty or false.
    auto answer = [&](int n) { return view.ReportVariable({n, 0, 0, "", "", false}); };
    EXPECT_EQ(answer(2), "Estimated Survey Mean Annual Base Salaries");
    EXPECT_EQ(answer(504), "Annual Base Salaries Graph");
    EXPECT_EQ(answer(505), engine::LoPctStr(4));
    EXPECT_EQ(answer(506), engine::HiPctStr(4));
    // The report's answer ends with a space that the view's own average line does not have.
    EXPECT_EQ(answer(507), "All Incumbent Average: $" + view.CellText(2, 2) + " ");
    EXPECT_EQ(answer(511), "Individual Position Profile");
    EXPECT_EQ(answer(513), "2856");
    EXPECT_EQ(answer(1), view.ThePosition.name.Get()); // the base's table
}

TEST(IndividualPosition, BlockRoundTripAndDamagedBlocks) {
    const auto b = EncodeIndivBlock("CALL CENTER MANAGER");
    // The first byte is the title's length, here 4 + 1 + 6 + 1 + 7 = 19. Longer titles are cut to
    // 70 characters, and a stored length of 71 is refused.
    EXPECT_EQ(b[0], 19);
    EXPECT_EQ(DecodeIndivBlock(b), "CALL CENTER MANAGER");
    EXPECT_EQ(DecodeIndivBlock(EncodeIndivBlock(std::string(90, 'A')))->size(), 70u);
    auto bad = b;
    bad[0] = 71;
    EXPECT_FALSE(DecodeIndivBlock(bad));
    // A span of 70 bytes is refused although the length byte and the 19 characters would fit in
    // it, so the block's size is checked as well as the stored length.
    EXPECT_FALSE(DecodeIndivBlock(std::span(b).first(70)));
}

TEST(IndividualPosition, StartUpDefaultSettingAndUnknownTitle) {
    SetUpDefaultProfile();
    platform::TScriptedMessages boxes;
    TIndividualPosition indiv;
    indiv.InitAtStart(SampleRun(), "", nullptr, boxes);
    const std::string first = indiv.rec.name.Get();
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(boxes.shown.empty());
    const std::string other = posnar::PositionName(FirstPosition(true), true, false, true);
    indiv.InitAtStart(SampleRun(), other, nullptr, boxes);
    // The setting is matched by its upper-case title while the record may keep mixed case, so the
    // name is raised before comparing.
    EXPECT_EQ(platform::AsciiUpperCopy(indiv.rec.name.Get()), other);
    indiv.InitAtStart(SampleRun(), "NO SUCH POSITION ANYWHERE", nullptr, boxes);
    // The list of boxes adds up over the calls, so a single text also shows that the valid title
    // before it raised no message.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Cannot initialize individual position NO SUCH POSITION ANYWHERE");
    // After an unknown title the position falls back to the start-up default, not to the executive
    // position set by the call before.
    EXPECT_EQ(indiv.rec.name.Get(), first);
}

TEST(IndividualPosition, TravelsInTheProfileFile) {
    test::TTempSettings settings; // the backup copy of every save goes there
    refdata::profile::TOrgData& org = SetUpDefaultProfile();
    // The profile keeps its blocks for the run, so the individual position it fills does too.
    static TIndividualPosition indiv;
    static TAllPosDataRec open{};
    static bool viewOpen = false;
    // The callback tells the block whether a view is open by returning its record or null. It
    // captures nothing, which works because open and viewOpen are static.
    indiv.AddProfileBlock(SampleRun(), nullptr, [] { return viewOpen ? &open : nullptr; });
    const std::uint16_t a = FirstPosition(false), b = FirstPosition(true);
    TAllPosDataRec recA{}, recB{};
    ASSERT_EQ(SampleRun().BuildPosRec(a, recA), engine::TBuildResult::Built);
    ASSERT_EQ(SampleRun().BuildPosRec(b, recB), engine::TBuildResult::Built);
    const std::string fn = (settings.Root() / "acme.zul").string();

    // No view open: the kept position is saved, and loading brings it back.
    indiv.rec = recA;
    ASSERT_TRUE(org.SaveToDisk(fn));
    // The other position is put in place before loading, so that finding the first one again
    // proves the file supplied it.
    indiv.rec = recB;
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(indiv.rec.id, a);

    // A view open: its position is saved, and a loaded one reaches it too.
    viewOpen = true;
    open = recB;
    // The kept position is still the ordinary one here, so the executive one can reach the file
    // only through the open view.
    ASSERT_TRUE(org.SaveToDisk(fn));
    open = recA;
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(indiv.rec.id, b);
    EXPECT_EQ(open.id, b);

    // A title the release no longer has keeps the current position.
    open.name.Set("A TITLE NO RELEASE HAS");
    // Only the name was changed; the record still has the executive id. That the load leaves both
    // records alone shows that the position is found by its title.
    ASSERT_TRUE(org.SaveToDisk(fn));
    open = recA;
    indiv.rec = recA;
    ASSERT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(indiv.rec.id, a);
    EXPECT_EQ(open.id, a);
    // With the view closed again, the saves below take the kept position.
    viewOpen = false;

    // A file that ends before the block (saved before it existed) and a damaged block: the
    // profile loads, the position stays.
    indiv.rec = recB;
    ASSERT_TRUE(org.SaveToDisk(fn));
    const auto size = std::filesystem::file_size(fn);
    // The block is the last thing in the file, so cutting off its fixed size removes exactly that
    // block and leaves the rest of the profile whole.
    std::filesystem::resize_file(fn, size - kIndivBlockSize);
    indiv.rec = recA;
    EXPECT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(indiv.rec.id, a);
    // Writes a complete file again. The size measured earlier still locates the block, because its
    // length does not depend on the title.
    ASSERT_TRUE(org.SaveToDisk(fn));
    {
        // Opening for both input and output keeps the existing contents, where output alone would
        // empty the file. The enclosing braces close the stream, so the changed byte is on disk
        // before the load.
        std::fstream f(fn, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size - kIndivBlockSize));
        f.put(static_cast<char>(200)); // a length beyond the 70 bytes
    }
    EXPECT_TRUE(org.LoadFromDisk(fn));
    EXPECT_EQ(indiv.rec.id, a);
}

} // namespace
} // namespace movra::views::experience
