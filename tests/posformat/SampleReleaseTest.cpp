/*
 * Builds releases from source tables, writes them to temporary folders and checks both the files
 * and the data in them. Small sources serve the tests of writing, reading back, dumping and
 * failing, where whole folders are written and compared. The fixture's tests look at the full
 * sample release in memory, walking position and salary records side by side by index. They check
 * the order, the codes and the pay curves, and that a second build gives the same bytes.
 */
#include "Csv.h"
#include "Release.h"
#include "SampleModel.h"
#include "SampleReleaseData.h"
#include "TestFolder.h"
#include "codec/ReleaseCheck.h"
#include "codec/ReleaseFiles.h"
#include "codec/ReleaseManifest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace movra::datakit {
namespace {

namespace pf = movra::posformat;
using pf::test::TTempFolder;

const std::filesystem::path kSmallSources =
    std::filesystem::path(MOVRA_TEST_DATA_DIR) / "sources-small";

// Turns a missing or unreadable file into an exception that names it, so callers can pass the
// result straight to a decoder without testing an optional.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& p) {
    auto bytes = codec::ReadWholeFile(p);
    if (!bytes)
        throw std::runtime_error("cannot read " + p.string());
    return *bytes;
}

// Every file the kit writes decodes back to the release it was written from.
TEST(DataKit, EveryWrittenFileRoundTrips) {
    const auto release = BuildSampleRelease(kSmallSources);
    TTempFolder dir;
    WriteRelease(release, dir.Path());

    EXPECT_EQ(pf::DecodePositionFile(ReadFile(dir.Path() / "MovraWin.POS")), release.positions);
    EXPECT_EQ(pf::DecodeSalaryFile(ReadFile(dir.Path() / "MovraWin.PDT")), release.salaries);
    EXPECT_EQ(pf::DecodeInternationalWords(ReadFile(dir.Path() / "MovraInt.pos")),
              (std::vector<pf::TIntlWord>{
                  {"CENTER", "Centre"}, {"COLOR", "Colour"}, {"LABOR", "Labour"}}));
    EXPECT_EQ(pf::DecodeIndustriesFile(ReadFile(dir.Path() / "industries.dat")),
              release.industries);
    const auto counter = pf::ReadCounterFile(dir.Path(), "MOVRA", true);
    ASSERT_TRUE(counter);
    // The single release date of the sources has to appear in the counter file and, as
    // month/day/year text, in both record files.
    EXPECT_EQ(counter->ReleaseDate(), (codec::TReleaseDate{2019, 3, 31}));
    EXPECT_EQ(release.positions.date, "03/31/2019");
    EXPECT_EQ(release.salaries.date, "03/31/2019");
    // The manifest lists every file the kit wrote, as it is on disk.
    const auto manifest = ReadFile(dir.Path() / codec::kReleaseManifestName);
    const auto listed = codec::ParseReleaseManifest(
        {reinterpret_cast<const char*>(manifest.data()), manifest.size()});
    // The sizes must agree before the loop indexes FileKinds(); the manifest also has to keep the
    // order of that list.
    ASSERT_EQ(listed.size(), FileKinds().size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i].path, FileKinds()[i].fileName);
    EXPECT_EQ(codec::CheckRelease(dir.Path()), codec::TReleaseCheck::Read);
    // Nothing else is left in the folder or its subfolders (no temporary files).
    long files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
        files += e.is_regular_file() ? 1 : 0;
    // The one file more is the manifest, which does not list itself.
    EXPECT_EQ(files, static_cast<long>(FileKinds().size()) + 1);
}

TEST(DataKit, DumpPrintsOneRowPerRecordWithEveryField) {
    const auto release = BuildSampleRelease(kSmallSources);
    TTempFolder dir;
    WriteRelease(release, dir.Path());
    struct Case {
        const char* file;
        std::size_t rows;
        std::size_t columns;
    };
    // The counter file gives one row for each of its 22 words, the industries file one for each
    // entry of its first section. The column counts are fixed numbers, so a field added to a dump
    // has to be added here too.
    const std::vector<Case> cases = {
        {"MovraWin.POS", release.positions.records.size(), 13},
        {"movrawin.pdt", release.salaries.records.size(), 33}, // kind found without case
        {"MOVRA.CNT", 22, 2},
        {"MovraInt.pos", 3, 2},
        {"industries.dat", release.industries.sections[0].size(), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::ostringstream out;
        DumpFile(dir.Path() / c.file, out);
        const auto table = TCsvTable::Parse(out.str(), c.file);
        EXPECT_EQ(table.Rows(), c.rows);
        const std::string text = out.str();
        const auto header = text.substr(0, text.find('\n'));
        // Columns are counted as the commas of the header line plus one, which holds as long as no
        // column name contains a comma.
        EXPECT_EQ(static_cast<std::size_t>(std::count(header.begin(), header.end(), ',')) + 1,
                  c.columns);
    }
    std::ostringstream out;
    DumpFile(dir.Path() / "MovraWin.POS", out);
    EXPECT_NE(out.str().find(",R&D CONTROLLER,"), std::string::npos);
    EXPECT_THROW(DumpFile(dir.Path() / "unknown.bin", out), std::runtime_error);
}

// The full sample release as the build writes it into the program folder.
class SampleRelease : public ::testing::Test {
protected:
    static const TReleaseData& R() { return test::SampleReleaseData(); }
};

TEST_F(SampleRelease, SizeOrderAndDatesAsTheLoaderExpects) {
    const auto& pos = R().positions.records;
    const auto& sal = R().salaries.records;
    EXPECT_GE(pos.size(), 12500u);
    EXPECT_LE(pos.size(), 13000u);
    // From here on both lists are read with the same index, so unequal sizes must stop the test
    // before an index runs past the shorter one.
    ASSERT_EQ(pos.size(), sal.size());
    EXPECT_EQ(R().positions.date, "01/01/2018");
    EXPECT_EQ(R().salaries.date, "01/01/2018");
    std::set<std::string> titles;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        SCOPED_TRACE(pos[i].title);
        EXPECT_EQ(pos[i].dot, sal[i].dot);
        EXPECT_GE(pos[i].dot, 100000000);
        EXPECT_LE(pos[i].dot, 999999999);
        EXPECT_LE(pos[i].title.size(), pf::kMaxTitleLen);
        // The title must equal its own upper-case form. The cast to unsigned char is needed
        // because std::toupper is undefined for negative values other than EOF, which bytes above
        // 127 become where char is signed.
        EXPECT_EQ(pos[i].title, [&] {
            auto t = pos[i].title;
            for (auto& c : t)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return t;
        }());
        EXPECT_TRUE(titles.insert(pos[i].title).second) << "duplicate";
        if (i > 0) {
            // Strictly less, so neighbouring titles that differ only in case would fail here,
            // although the set above, which compares exact characters, would take both.
            EXPECT_LT(pf::CompareNoCase(pos[i - 1].title, pos[i].title), 0);
        }
        EXPECT_EQ(pos[i].c3.size(), 2u);
        EXPECT_TRUE(pf::CountryInSet(pos[i].availCntrys, 193));
    }
    for (const char* t : {"ACCOUNTANT", "ACCOUNTANT, SENIOR", "AUDITOR/EXAMINER", "COOK",
                          "CALL CENTER MANAGER", "CHIEF EXECUTIVE OFFICER", "R&D MANAGER"})
        EXPECT_TRUE(titles.contains(t)) << t;
    EXPECT_GT(std::count_if(titles.begin(), titles.end(),
                            [](const auto& t) { return t.starts_with("CA"); }),
              20);
}

TEST_F(SampleRelease, CodesAndClassesFollowTheModel) {
    const auto& pos = R().positions.records;
    const auto& sal = R().salaries.records;
    std::map<std::int32_t, int> titlesPerPelt;
    std::set<int> execCodes, layouts, actives;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        SCOPED_TRACE(pos[i].title);
        const auto& s = sal[i];
        ++titlesPerPelt[pos[i].dot];
        layouts.insert(s.sblScreenVer);
        actives.insert(pos[i].active);
        // xAxis decides how the rest of the record is read. Values from 2 to 44 are years on an
        // experience curve, 45 to 90 must not occur, and higher ones have a curve of five rising
        // points.
        EXPECT_FALSE(s.xAxis >= 45 && s.xAxis <= 90) << "xAxis " << int(s.xAxis);
        EXPECT_GE(s.xAxis, 2);
        if (s.xAxis >= 91 && s.xAxis <= 96) {
            // Within 91 to 96 the value fixes tolvane as well: 93 goes with 3. All other records
            // need a tolvane of at least 1000, so the codes 1 to 6 stay reserved for this range.
            EXPECT_EQ(pos[i].tolvane, s.xAxis - 90);
            execCodes.insert(pos[i].tolvane);
        } else {
            EXPECT_GE(pos[i].tolvane, 1000);
        }
        if (s.xAxis < 45) {
            // Experience curve points rise: 1 year, xAxis years, 2 x xAxis years.
            EXPECT_LT(s.salaries[1], s.salaries[2]);
            EXPECT_LT(s.salaries[2], s.salaries[3]);
        } else {
            for (std::size_t k = 1; k < 5; ++k)
                EXPECT_LT(s.salaries[k - 1], s.salaries[k]);
            // End lines meet the curve's end points (y = log10(pay / 1000)).
            EXPECT_NEAR(s.loLine.y, std::log10(s.salaries[0] / 1000.0), 1e-5);
            EXPECT_NEAR(s.hiLine.y, std::log10(s.salaries[4] / 1000.0), 1e-5);
            EXPECT_FLOAT_EQ(s.loLine.x, 0.69897f);
            EXPECT_FLOAT_EQ(s.hiLine.x, 4.0f);
        }
        EXPECT_GT(s.canSal, 0);
        EXPECT_GT(s.vStdDev, 0);
        // tolvaneRef holds tolvane reduced to 16 bits, so the same cast is applied before
        // comparing; a tolvane of 65537 would be held as 1.
        EXPECT_EQ(s.tolvaneRef, static_cast<std::uint16_t>(pos[i].tolvane));
        // Integer division drops the last digit: a soc of 123456 has to go with an oes of 12345.
        EXPECT_EQ(pos[i].soc / 10, pos[i].oes);
    }
    // These sets were collected over the whole release. Each of the six codes and each of the
    // three layouts must occur at least once, and no others.
    EXPECT_EQ(execCodes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(layouts, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(actives.contains(2) && actives.contains(4));
    // Several titles may share one code, so dot does not identify a position on its own; the title
    // does. More than 500 codes have to be shared in this way.
    EXPECT_GT(std::count_if(titlesPerPelt.begin(), titlesPerPelt.end(),
                            [](auto& p) { return p.second > 1; }),
              500);
    EXPECT_TRUE(titlesPerPelt.contains(189117112) && titlesPerPelt.contains(189117113) &&
                titlesPerPelt.contains(189117205));
}

TEST_F(SampleRelease, SameSourcesGiveTheSameBytes) {
    // A second build has to match byte for byte, so the content of these two files must not depend
    // on the time, on random state or on the order of an unordered container.
    const auto again = BuildSampleRelease(MOVRA_SOURCES_DIR);
    EXPECT_EQ(pf::EncodePositionFile(again.positions), pf::EncodePositionFile(R().positions));
    EXPECT_EQ(pf::EncodeSalaryFile(again.salaries), pf::EncodeSalaryFile(R().salaries));
}

TEST(DataKit, FailedWriteKeepsWhatWasThereAndLeavesNoTemporaryFile) {
    TTempFolder dir;
    const auto target = dir.Path() / "MovraWin.POS";
    std::filesystem::create_directory(target); // a rename over a folder fails
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    try {
        WriteFileAtomic(target, bytes);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("MovraWin.POS"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // The one entry is the folder made above; a temporary file left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // With a free name the same call succeeds, which shows that the failure above came from the
    // folder in the way.
    WriteFileAtomic(dir.Path() / "x.bin", bytes);
    EXPECT_EQ(ReadFile(dir.Path() / "x.bin"), bytes);
}

TEST(DataKit, BadSourcesNameTheTable) {
    TTempFolder dir;
    // The damage is done to a copy, so the small sources stay whole for the other tests.
    for (const auto& e : std::filesystem::directory_iterator(kSmallSources))
        std::filesystem::copy(e.path(), dir.Path() / e.path().filename());
    { std::ofstream(dir.Path() / "release.csv") << "key,value\ndate,13/01/2018\npositions,10\n"; }
    // The date 13/01/2018 has a month of 13. The braces around the stream above close it, so the
    // text is written out before the build reads the table.
    try {
        BuildSampleRelease(dir.Path());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("release.csv"), std::string::npos) << e.what();
    }
    std::filesystem::remove(dir.Path() / "specialties.csv");
    EXPECT_THROW(BuildSampleRelease(dir.Path()), std::runtime_error);
}

} // namespace
} // namespace movra::datakit
