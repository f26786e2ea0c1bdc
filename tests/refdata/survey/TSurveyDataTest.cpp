#include "refdata/survey/TSurveyData.h"

#include "MovraTestSupport.h"
#include "platform/MovraError.h"
#include "platform/TMessages.h"

#include <gtest/gtest.h>

namespace movra::refdata::survey {
namespace {

TOesAreaRec Area(std::int64_t code, std::uint8_t country, std::int32_t key, std::int32_t offset,
                 std::uint16_t count) {
    TOesAreaRec a;
    a.code = code;
    a.country = country;
    a.key = key;
    a.offset = offset;
    a.count = count;
    a.name = "AREA " + std::to_string(code);
    return a;
}

TOesDataRec Rec(std::int64_t code) {
    TOesDataRec r;
    r.code = code;
    return r;
}

// A library folder with three survey areas: 10 (two records), 20 (one record, then a record of
// area 10 that is not its own) and 30, whose offset points at area 10's records.
class TSurveyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(lib.Path() / "tq");
        lib.Write("tq/ZuOesData.dat", EncodeOesData({Rec(10), Rec(10), Rec(20), Rec(10)}));
        lib.Write("tq/Reliab.dat", EncodeReliab({{10, 193, 111011, 50, 120, 300},
                                                 {10, 193, 291141, 7, 0, 0},
                                                 {20, 193, 111011, 9, 1, 1}}));
        data.SetAreaList({Area(10, 30, 350999, 0, 2), Area(20, 193, 360061, 52, 1),
                          Area(30, 193, 360081, 0, 1)});
        data.SetLibraryFolder(lib.Path());
    }
    test::TTempDir lib{"quintrel-survey"};
    TSurveyData data;
};

TEST_F(TSurveyDataTest, ClosestSurveyAreaByCountryThenKey) {
    EXPECT_EQ(data.SurveyAreaOf({193, 360061}), 1);
    EXPECT_EQ(data.SurveyAreaOf({30, 350999}), 0);
    // No record of its own: one the search probed, next to it in key order.
    const int near = data.SurveyAreaOf({193, 360070});
    EXPECT_TRUE(near == 1 || near == 2) << near;
    EXPECT_EQ(TSurveyData().SurveyAreaOf({193, 1}), -1);
    EXPECT_EQ(data.AreaRec(-1).code, 0);
}

TEST_F(TSurveyDataTest, LoadsOneAreasRecordsAndNoMore) {
    std::vector<int> progress;
    ASSERT_TRUE(data.LoadAreaData(0, [&](int p) {
        progress.push_back(p);
        return true;
    }));
    EXPECT_EQ(data.LoadedRecords().size(), 2u);
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    ASSERT_TRUE(data.LoadAreaData(1));
    ASSERT_EQ(data.LoadedRecords().size(), 1u);
    EXPECT_EQ(data.LoadedRecords()[0].code, 20);
    // The area's offset lands on another area's records.
    EXPECT_FALSE(data.LoadAreaData(2));
    EXPECT_TRUE(data.LoadedRecords().empty());
    // Cancel gives false and keeps nothing.
    EXPECT_FALSE(data.LoadAreaData(0, [](int) { return false; }));
    EXPECT_TRUE(data.LoadedRecords().empty());
}

// A view's command loads without a progress of its own: the run's box is made for the load, and
// its Cancel stops it.
TEST_F(TSurveyDataTest, LoadWithoutItsOwnProgressShowsTheRunsBox) {
    std::vector<std::string> boxes;
    std::vector<int> progress;
    bool cancel = false;
    data.areaLoadProgress = [&](const char* text) -> TSurveyProgress {
        boxes.emplace_back(text);
        return [&](int p) {
            progress.push_back(p);
            return !cancel;
        };
    };
    ASSERT_TRUE(data.LoadAreaData(0));
    EXPECT_EQ(data.LoadedRecords().size(), 2u);
    EXPECT_EQ(boxes, (std::vector<std::string>{kAreaDataProgressText}));
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    ASSERT_TRUE(data.LoadAreaData(0)); // loaded already: no box
    EXPECT_EQ(boxes.size(), 1u);
    cancel = true;
    EXPECT_FALSE(data.LoadAreaData(1));
    EXPECT_TRUE(data.LoadedRecords().empty());
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(TSurveyDataTest, InitialisingSaysWhyItFailed) {
    platform::TScriptedMessages boxes;
    EXPECT_FALSE(data.Initialise(2, "Somewhere", &boxes));
    EXPECT_FALSE(data.Initialised());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Data not available for the selected area."});
    EXPECT_TRUE(data.Initialise(0, "Canada Average", &boxes));
    EXPECT_TRUE(data.Initialised());
    EXPECT_EQ(data.InitialAreaName(), "Canada Average");
    // Initialised already: a failing area is an error, and the package stays.
    EXPECT_TRUE(data.Initialise(2, "Other", &boxes));
    EXPECT_EQ(boxes.Texts().back(), "Error loading data for the selected area.");
    EXPECT_TRUE(data.Initialised());
    data.Release();
    EXPECT_FALSE(data.Initialised());
    EXPECT_EQ(data.LastLoaded(), -1);

    TSurveyData nowhere;
    nowhere.SetAreaList({Area(10, 30, 1, 0, 1)});
    nowhere.SetLibraryFolder(lib.Path() / "missing");
    EXPECT_FALSE(nowhere.Initialise(0, "X", &boxes));
}

TEST_F(TSurveyDataTest, ReliabilityRecordsByCountryAreaAndSoc) {
    const auto r = data.FindReliab(10, 193, 291141);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->observations, 7);
    EXPECT_FALSE(data.FindReliab(10, 30, 291141));
    EXPECT_FALSE(data.FindReliab(20, 193, 291141));
    // A missing population file is the file-stream error naming it.
    try {
        data.FindSurvPop(10, 193, 111011);
        ADD_FAILURE();
    } catch (const platform::EMovraError& e) {
        EXPECT_NE(std::string(e.what()).find("SurvPop.dat"), std::string::npos) << e.what();
    }
    // The sub folder's file goes before the tq folder's.
    std::filesystem::create_directories(lib.Path() / "sub");
    lib.Write("sub/SurvPop.dat", EncodeSurvPop({{10, 193, 111011, 1000, 0}}));
    EXPECT_EQ(data.FindSurvPop(10, 193, 111011)->population, 1000);
    EXPECT_TRUE(data.GraphPts().empty()); // no observations file: none
}

} // namespace
} // namespace movra::refdata::survey
