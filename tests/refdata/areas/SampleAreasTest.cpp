// The sample release's area files, read back through the area database: every area the
// filters show is found again by its full name, the filters keep to their countries, and the
// national records are where they belong.
#include "SampleAreas.h"

#include "MovraTestSupport.h"
#include "Release.h"
#include "base/TextEncoding.h"
#include "refdata/areas/TAreaDBase.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace movra::refdata::areas {
namespace {

namespace fs = std::filesystem;

// Built once and shared by the whole suite, so the filter set by one test is still in force when
// the next begins; each test sets the filter it needs before it looks at the visible areas.
class SampleAreas : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = std::make_unique<datakit::TReleaseData>();
        data_->date = {2019, 6, 30};
        datakit::BuildSampleAreas(MOVRA_SOURCES_DIR, *data_);
        dir_ = std::make_unique<movra::test::TTempDir>("sample-areas");
        const auto& a = data_->areas;
        // The records are written in the order of the sample list, so an index into the database's
        // data is also an index into data_->areas.areas. The first test relies on this.
        std::vector<TAreaFileRecord> recs;
        for (const auto& s : a.areas)
            recs.push_back(s.rec);
        const std::string updates = FormatAreaNameUpdates(a.nameUpdates);
        dir_->Write(kCountryFileName, EncodeCountryFile(a.countries));
        dir_->Write(kStateFileName, EncodeStateFile(a.states));
        dir_->Write(kCountyFileName, EncodeCountyFile(a.counties));
        dir_->Write(kAreaFileName, EncodeAreaFile(recs));
        dir_->Write(kAreaNameUpdatesFileName, updates);
        TAreaDBaseOptions o;
        o.dataFolder = dir_->Path();
        o.readSettings = false;
        o.searchSibling = false;
        db_ = std::make_unique<TAreaDBase>(o);
    }
    static void TearDownTestSuite() {
        // The database goes first, then the folder its files came from.
        db_.reset();
        dir_.reset();
        data_.reset();
    }

    static std::unique_ptr<datakit::TReleaseData> data_;
    static std::unique_ptr<movra::test::TTempDir> dir_;
    static std::unique_ptr<TAreaDBase> db_;
};
std::unique_ptr<datakit::TReleaseData> SampleAreas::data_;
std::unique_ptr<movra::test::TTempDir> SampleAreas::dir_;
std::unique_ptr<TAreaDBase> SampleAreas::db_;

TEST_F(SampleAreas, EveryVisibleAreaIsFoundByItsFullName) {
    auto& c = db_->cities;
    db_->SetVDataFilter(TVDataFilter::vdfAll);
    ASSERT_EQ(c.Count(), static_cast<int>(data_->areas.areas.size()));
    // Without a lower bound, an empty visible list would pass the loop below with nothing checked.
    ASSERT_GT(c.VCount(), 1000);
    for (int v = 0; v < c.VCount(); ++v) {
        const int i = c.VDataIdx(v);
        const std::string full = c.FullAreaName(i, false);
        // The sample names are in code page 1252 while the database answers in UTF-8, so the
        // expected name is converted before the comparison.
        EXPECT_EQ(full, base::Cp1252ToUtf8(
                            datakit::SampleAreaFullName(data_->areas, data_->areas.areas[i].rec)));
        int found = -1;
        ASSERT_TRUE(c.Find(full, true, false, found)) << full;
        EXPECT_EQ(c.FullAreaName(found, false), full); // the same name, maybe a namesake
    }
}

TEST_F(SampleAreas, FiltersKeepToTheirCountriesAndNationalRecordsExist) {
    auto& c = db_->cities;
    // The EU filter spans several countries, so its case names the ids that must not appear and
    // not one that must.
    const std::pair<TVDataFilter, std::function<bool(int)>> cases[] = {
        {TVDataFilter::vdfUS, [](int id) { return id == 193; }},
        {TVDataFilter::vdfCan, [](int id) { return id == 30; }},
        {TVDataFilter::vdfUK, [](int id) { return id == 192; }},
        {TVDataFilter::vdfEU, [](int id) { return id != 30 && id != 192 && id != 193; }},
    };
    for (const auto& [filter, ok] : cases) {
        db_->SetVDataFilter(filter);
        EXPECT_GT(c.VCount(), 0) << static_cast<int>(filter);
        for (int i : c.VData())
            EXPECT_TRUE(ok(c.CountryId(i))) << c.FullAreaName(i, false);
    }
    // The loop ends on the EU filter, under which no U.S. area can be found, so the widest filter
    // is set again before the search.
    db_->SetVDataFilter(TVDataFilter::vdfAll);
    EXPECT_EQ(c.GetAreaName(c.UsNatCityIdx), "United States Average");
    EXPECT_EQ(c.GetAreaName(c.CanNatCityIdx), "Canada Average");
    EXPECT_EQ(c.UKNatCity.city.Get(), "United Kingdom Average");
    EXPECT_GE(db_->states.USStateIdx, 0);
    EXPECT_GE(db_->states.CanStateIdx, 0);
    // Every U.S. area has the U.S. national average; a prefix search gives the first in order.
    int found = -1;
    ASSERT_TRUE(c.Find("NEW Y", false, false, found));
    // Passing true gives the full name in capitals, so the comparison holds whatever case the
    // stored name has.
    EXPECT_TRUE(c.FullAreaName(found, true).starts_with("NEW Y"));
    EXPECT_EQ(c.NatAveIdx(c.data[found]), c.UsNatCityIdx);
}

} // namespace
} // namespace movra::refdata::areas
