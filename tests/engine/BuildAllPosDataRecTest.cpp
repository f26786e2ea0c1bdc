/*
 * Checks how BuildAllPosDataRec joins a position's record with its salary record and fits a salary
 * curve through the result. A fixture writes a five-record salary file to a temporary folder and
 * serves positions from a map, so a test can change one side and leave the other as it was. Each
 * test calls the builder with an id and looks at the returned result, the filled record, the
 * raised error or the scripted message boxes. Hybrid jobs take another path, through a callback,
 * and the last test compares a shared file reader with opening the file anew.
 */
#include "engine/BuildAllPosDataRec.h"

#include "EngineTestSupport.h"
#include "base/TMyFileStream.h"
#include "platform/TMessages.h"
#include "posformat/SalaryFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

using namespace movra;
using namespace movra::engine;
using namespace movra::base;
namespace pf = movra::posformat;
using pf::TBonusPcts;

namespace {

// Only the code, the axis value and the salaries vary. The other fields get fixed values that the
// first test looks for again in the built record.
pf::TSalaryRecord SalaryRecord(std::int32_t dot, std::int8_t xAxis,
                               std::array<std::int32_t, 5> salaries) {
    pf::TSalaryRecord r;
    r.dot = dot;
    r.desSeek = 123456;
    r.desLen = 789;
    r.xAxis = xAxis;
    r.tolvaneRef = 4321;
    r.noc = 1122;
    r.sicMethod = 'R';
    r.vStdDev = 17;
    r.salaries = salaries;
    r.canSal = 51000;
    r.loLine = {1.5f, 2.5f, 0.25f};
    r.hiLine = {8.5f, 4.5f, -0.5f};
    r.reportTo = 3;
    r.dotExists = 1;
    r.popPct = 55;
    r.bonusPcts = {1, 2, 3, 4, 5, 6};
    return r;
}

// A small release: four positions with their salary records, the library's records in memory.
struct TFixture {
    movra::test::TTempFolder folder;
    std::map<std::uint16_t, pf::TPosDataRec> positions;
    TPosDataSources sources;
    platform::TScriptedMessages boxes;
    // Declared after boxes because it is built from it; members are destroyed in reverse order, so
    // the scope ends while boxes still exists.
    platform::TMessagesScope scope{boxes};

    TFixture() {
        pf::TSalaryFile file;
        file.date = "01/01/2018";
        file.records = {
            SalaryRecord(111111111, 10, {20000, 30000, 40000, 52000, 70000}),
            SalaryRecord(222222222, 1, {10000, 20000, 40000, 80000, 90000}),
            SalaryRecord(333333333, 12, {0, 25000, 0, 45000, 0}), // no survey data
            SalaryRecord(444444444, 95, {1, 20000, 40000, 80000, 2}),
            SalaryRecord(555555555, 10, {1, 0, 40000, 80000, 2}), // no fit through 0
        };
        folder.Write("movrawin.pdt", pf::EncodeSalaryFile(file)); // found without case
        const char* names[] = {"ACCOUNTANT", "APPRENTICE", "OES FAMILY", "CLERK", "BROKEN"};
        // Position id n goes with the file's record n - 1, and its dot is copied from there so
        // that the two agree until a test changes one.
        for (std::uint16_t id = 1; id <= 5; ++id) {
            pf::TPosDataRec p{};
            p.name.Set(names[id - 1]);
            p.id = id;
            p.dot = file.records[id - 1].dot;
            p.oes = 43000 + id;
            p.soc = 130000 + id;
            positions[id] = p;
        }
        sources.dataFolder = folder.Path();
        // An id the map lacks yields position 1 instead of an error, so this source never reports
        // an unknown id. The lambda holds this, so a copy of the sources still reads this
        // fixture's map and must not outlive it.
        sources.positionOfId = [this](std::uint16_t id) {
            const auto it = positions.find(id);
            return it != positions.end() ? it->second : positions.at(1);
        };
    }
};

// The result is log10 of the salary in thousands: 1.602 stands for about 40, that is 40,000.
double Fitted(const pf::TAllPosDataRec& r, double x) {
    return r.coef1 * x * x + r.coef2 * x + r.cnst;
}

} // namespace

TEST(BuildAllPosDataRec, FillsTheRecordFromPositionAndSalaryFile) {
    TFixture f;
    f.positions[1].name.Set(std::string(70, 'N'));
    pf::TAllPosDataRec rec{};
    ASSERT_EQ(BuildAllPosDataRec(f.sources, 1, rec), TBuildResult::Built);
    EXPECT_EQ(rec.name.Get(), std::string(70, 'N'));
    // The record is packed, and the unary plus makes a plain value of the field; the test macros
    // take references, which cannot bind to a packed field.
    EXPECT_EQ(+rec.id, 1);
    EXPECT_EQ(+rec.oes, 43001);
    EXPECT_EQ(+rec.Soc, 130001);
    EXPECT_EQ(+rec.dotCode, 111111111);
    EXPECT_EQ(+rec.desSeek, 123456);
    EXPECT_EQ(+rec.desLen, 789);
    EXPECT_EQ(+rec.xAxis, 10);
    EXPECT_EQ(+rec.tolvaneRef, 4321);
    EXPECT_EQ(+rec.nocCode, 1122);
    EXPECT_EQ(+rec.SicMethod, 'R');
    EXPECT_EQ(+rec.vStdDev, 17);
    EXPECT_EQ(+rec.Salaries[0], 20000);
    EXPECT_EQ(+rec.Salaries[4], 70000);
    EXPECT_EQ(+rec.CanSal, 51000);
    EXPECT_EQ(+rec.LoLine.m, 0.25f);
    EXPECT_EQ(+rec.HiLine.x, 8.5f);
    EXPECT_EQ(+rec.reportTo, 3);
    EXPECT_EQ(+rec.popPct, 55);
    EXPECT_EQ(+rec.dotExist, 0); // the salary file's flag is not carried
    EXPECT_EQ(TBonusPcts(rec.BonusPcts)[5], 6);
    // The equation passes through (1, 30), (10, 40), (20, 52) in log10 of thousands.
    EXPECT_NEAR(Fitted(rec, 1), std::log10(30.0), 1e-5);
    // The middle point lies at the record's xAxis, 10, and the last at 20. They use Salaries[1] to
    // Salaries[3]; the outer figures, 20,000 and 70,000, are not on the curve.
    EXPECT_NEAR(Fitted(rec, 10), std::log10(40.0), 1e-5);
    EXPECT_NEAR(Fitted(rec, 20), std::log10(52.0), 1e-5);
    EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(BuildAllPosDataRec, ExperienceAndHighCurveClassesFitAtOneTwoThree) {
    TFixture f;
    // With points at 1, 2 and 3 the logs of 20, 40 and 80 are 1.301, 1.602 and 1.903: a straight
    // line of slope log10(2) that starts from 1. An xAxis of 1 could not serve as the middle
    // point, as it would fall on the first.
    for (std::uint16_t id : {2, 4}) { // xAxis 1 and 95; salaries double from x to x + 1
        SCOPED_TRACE(id);
        pf::TAllPosDataRec rec{};
        ASSERT_EQ(BuildAllPosDataRec(f.sources, id, rec), TBuildResult::Built);
        EXPECT_NEAR(+rec.coef1, 0.0, 1e-6);
        EXPECT_NEAR(+rec.coef2, std::log10(2.0), 1e-6);
        EXPECT_NEAR(+rec.cnst, 1.0, 1e-6);
    }
}

TEST(BuildAllPosDataRec, MismatchAndFitFailuresRaiseTheirTexts) {
    TFixture f;
    pf::TAllPosDataRec rec{};
    // A marker value: if it is still there at the end, no failed build wrote to the caller's
    // record.
    rec.id = 999;
    // The file's second record keeps 222222222, so position and salary record no longer agree.
    f.positions[2].dot = 999999999;
    try {
        BuildAllPosDataRec(f.sources, 2, rec);
        FAIL() << "no error";
    } catch (const EMyException& e) {
        EXPECT_STREQ(e.what(), "Error reading salary data.");
    }
    try {
        // The codes agree here, but Salaries[1] is 0 and has no logarithm. The text ends with the
        // position's name.
        BuildAllPosDataRec(f.sources, 5, rec);
        FAIL() << "no error";
    } catch (const EMyException& e) {
        EXPECT_STREQ(e.what(), "Error solving equations for BROKEN");
    }
    EXPECT_THROW(BuildAllPosDataRec(f.sources, 0, rec), EMyException);
    EXPECT_EQ(+rec.id, 999); // untouched by the failures
}

TEST(BuildAllPosDataRec, NoSurveyDataShowsTheBoxOnlyToACallerThatTellsTheUser) {
    TFixture f;
    pf::TAllPosDataRec rec{};
    rec.id = 999;
    // Passing the message boxes is what makes the builder show one. The call further down leaves
    // them out and gets the same NoData, with the count of boxes still at 1.
    EXPECT_EQ(BuildAllPosDataRec(f.sources, 3, rec, f.boxes), TBuildResult::NoData);
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].request.kind, platform::TMsgDlgType::mtInformation);
    EXPECT_EQ(f.boxes.shown[0].request.text,
              "Data is not presented by Tolvane for this position/job family. It is included "
              "because the U.S. Department of Labor includes this job or job family in the "
              "Occupational Employment Survey for which Tolvane publishes a consensus hardcopy "
              "summary in the U.S. National Occupational Employment Salary Survey Reference.");
    EXPECT_EQ(BuildAllPosDataRec(f.sources, 3, rec), TBuildResult::NoData);
    EXPECT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(+rec.id, 999);
}

TEST(BuildAllPosDataRec, HybridJobsComeFromTheHybridList) {
    TFixture f;
    pf::TPosDataRec hybrid{};
    hybrid.name.Set("MY HYBRID");
    hybrid.id = 9001;
    // A dot of -1 marks a hybrid job. The salary file has only five records and nothing for id
    // 9001, so the figures must come from the callback.
    hybrid.dot = -1;
    f.positions[9001] = hybrid;
    pf::TAllPosDataRec rec{};
    EXPECT_THROW(BuildAllPosDataRec(f.sources, 9001, rec), EMyException); // no hybrid list
    // The callback is asked by the position's name, fills the record itself and returns whether it
    // knew the job.
    f.sources.hybridOfName = [](std::string_view name, pf::TAllPosDataRec& r) {
        if (name != "MY HYBRID")
            return false;
        r.name.Set(name);
        r.id = 9001;
        r.Salaries[2] = 77000;
        return true;
    };
    ASSERT_EQ(BuildAllPosDataRec(f.sources, 9001, rec), TBuildResult::Built);
    EXPECT_EQ(+rec.Salaries[2], 77000);
}

TEST(BuildAllPosDataRec, MissingOrShortSalaryFileRaisesStreamErrors) {
    TFixture f;
    pf::TAllPosDataRec rec{};
    pf::TPosDataRec beyond{};
    beyond.name.Set("BEYOND");
    beyond.id = 6;
    beyond.dot = 666666666;
    f.positions[6] = beyond;
    // The file ends after the fifth record, so id 6 runs past its end and fails as a read error,
    // not as a mismatch of codes.
    EXPECT_THROW(BuildAllPosDataRec(f.sources, 6, rec), movra::base::EReadError);
    std::filesystem::remove(f.folder.Path() / "movrawin.pdt");
    EXPECT_THROW(BuildAllPosDataRec(f.sources, 1, rec), movra::base::EFOpenError);
}

// The run's kept-open reader gives the records a fresh open gives, raises the same errors, and
// does not keep a failed open: the file that appears later is read.
TEST(BuildAllPosDataRec, KeptOpenSalaryFileReadsAsAFreshOpen) {
    TFixture f;
    TPosDataSources kept = f.sources;
    kept.salaryFile = std::make_shared<TSalaryFileReader>(f.folder.Path());
    // The order goes back and repeats an id, so the open reader has to find its place for each
    // record and cannot rely on where the last read stopped.
    for (std::uint16_t id : {4, 1, 2, 1}) {
        pf::TAllPosDataRec fresh{}, viaReader{};
        ASSERT_EQ(BuildAllPosDataRec(f.sources, id, fresh), TBuildResult::Built);
        ASSERT_EQ(BuildAllPosDataRec(kept, id, viaReader), TBuildResult::Built);
        // Both records start zeroed, so comparing all their bytes also catches a field that only
        // one of the two ways fills.
        EXPECT_EQ(std::memcmp(&fresh, &viaReader, sizeof fresh), 0) << "id " << id;
    }
    pf::TAllPosDataRec rec{};
    pf::TPosDataRec beyond{};
    beyond.name.Set("BEYOND");
    beyond.id = 6;
    beyond.dot = 666666666;
    f.positions[6] = beyond;
    EXPECT_THROW(BuildAllPosDataRec(kept, 6, rec), movra::base::EReadError);
    EXPECT_EQ(BuildAllPosDataRec(kept, 2, rec), TBuildResult::Built); // still usable after it

    std::ifstream in(f.folder.Path() / "movrawin.pdt", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::filesystem::remove(f.folder.Path() / "movrawin.pdt");
    TPosDataSources later = f.sources;
    // Making the reader without a file raises nothing; the error comes with the first build that
    // needs a record.
    later.salaryFile = std::make_shared<TSalaryFileReader>(f.folder.Path());
    EXPECT_THROW(BuildAllPosDataRec(later, 1, rec), movra::base::EFOpenError);
    // The same reader is used again, and the file returns under a name in different case, which
    // must be found as well.
    f.folder.Write("MovraWin.PDT", bytes);
    EXPECT_EQ(BuildAllPosDataRec(later, 1, rec), TBuildResult::Built);
}
