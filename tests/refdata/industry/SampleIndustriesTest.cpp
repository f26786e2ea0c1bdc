// The sample release's industry files, read back through TSicFile: the deliberate cases the
// model plants, the crosswalk agreeing with the records, and curves that rise with size.
#include "Csv.h"
#include "Release.h"
#include "SampleModel.h"
#include "codec/ReleaseFiles.h"
#include "platform/TMessages.h"
#include "posformat/TextFiles.h"
#include "refdata/industry/TIndustryBrowser.h"
#include "refdata/industry/TSicFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <sstream>

namespace movra::refdata::industry {
namespace {

namespace fs = std::filesystem;

// Builds the sample release once for the whole suite, as the model and its folder are static, and
// writes it to disk for TSicFile to read. The tests only read them; one that changed the folder
// would change it for those that run later. messages_ is an ordinary member, so each test starts
// with no boxes shown.
class SampleIndustries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        release_ =
            std::make_unique<datakit::TReleaseData>(datakit::BuildSampleRelease(MOVRA_SOURCES_DIR));
        // The random suffix keeps two runs on the same machine from writing into each other's
        // folder.
        folder_ = fs::temp_directory_path() /
                  ("refdata-sample-" + std::to_string(std::random_device{}()));
        datakit::WriteRelease(*release_, folder_);
    }
    static void TearDownTestSuite() {
        // With an error code remove_all does not throw, so a folder that cannot be deleted does
        // not fail the suite.
        std::error_code ec;
        fs::remove_all(folder_, ec);
        release_.reset();
    }
    // The model as built in memory, not as decoded from the files, so tests can compare stored
    // values with what the readers return.
    static const datakit::TIndustryData& Data() { return release_->industryData; }

    platform::TScriptedMessages messages_;

    static inline std::unique_ptr<datakit::TReleaseData> release_;
    static inline fs::path folder_;
};

TEST_F(SampleIndustries, DeliberateCasesReadBackAsPlanted) {
    TSicFile file(folder_, messages_);
    EXPECT_EQ(FieldText(file.nationalSIC.sic), "0000");
    EXPECT_EQ(file.nationalSIC.des.Get(), "All Industries");

    TSicDataRecord r;
    // A division and its first major group share a code; the group, listed later, wins.
    ASSERT_TRUE(file.ReadSicData("0100", indSIC, r, kCountryUS));
    EXPECT_EQ(r.des.Get(), "Agricultural Production Crops");
    // 9990 is listed twice too, and keeps its first entry.
    ASSERT_TRUE(file.ReadSicData("9990", indSIC, r, kCountryUS));
    EXPECT_EQ(r.des.Get(), "Nonclassifiable Establishments");
    // An NTEE code stored with a blank.
    ASSERT_TRUE(file.ReadSicData("8299", indSIC, r, kCountryUS));
    EXPECT_EQ(FieldText(r.ntee), "B90");
    const auto& idx = file.PrimaryIndex();
    const int e8299 = FindSicEntry(idx, "8299");
    // FindSicEntry gives -1 for a code it does not find, which the casts below would turn into a
    // huge subscript.
    ASSERT_GE(e8299, 0);
    // Offsets in the index count bytes, so dividing by the record size gives the record's number.
    // The stored code still has its blank here, while ReadSicData above returned it with a 0 in
    // that place.
    EXPECT_EQ(
        FieldText(
            Data()
                .records[static_cast<std::size_t>(idx[static_cast<std::size_t>(e8299)].offset) /
                         kSicRecordSize]
                .ntee),
        "B9 ");
    // Banks are sized by assets, nonprofit and public industries by budget.
    ASSERT_TRUE(file.ReadSicData("6021", indSIC, r, kCountryUS));
    EXPECT_EQ(r.typ, 'A');
    for (const char* code : {"8211", "8221", "8399", "8412", "8661", "8699", "9111"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(file.ReadSicData(code, indSIC, r, kCountryUS));
        EXPECT_EQ(r.typ, 'E');
    }
    ASSERT_TRUE(file.ReadSicData("3711", indSIC, r, kCountryUS));
    EXPECT_EQ(r.typ, 'R');
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(SampleIndustries, CanadianOverlayCoversTheSampleExceptPublicAdministration) {
    TSicFile file(folder_, messages_);
    TSicDataRecord us, ca;
    ASSERT_TRUE(file.ReadSicData("3711", indSIC, us, kCountryUS));
    ASSERT_TRUE(file.ReadSicData("3711", indSIC, ca, kCountryCanada));
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_LT(+ca.execCompData.eqs[0].cls[0].base.pay[3],
              +us.execCompData.eqs[0].cls[0].base.pay[3]);
    // A missing overlay record is no failure: the read still returns true and the user gets one
    // information box. The reads of 3711 must show none, so the count here is exactly 1.
    ASSERT_TRUE(file.ReadSicData("9111", indSIC, ca, kCountryCanada));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].request.text,
              "International data for the current country and PBA code not found");
}

TEST_F(SampleIndustries, EveryCrosswalkCodeHasItsRecord) {
    TSicFile file(folder_, messages_);
    const auto& xw = release_->industries;
    ASSERT_GE(xw.sections[0].size(), 1500u);
    for (const auto& section : xw.sections)
        ASSERT_FALSE(section.empty());
    // Each section's lines sorted as the crosswalk's binary search reads them: without case.
    const auto bytes = codec::ReadWholeFile(folder_ / "industries.dat");
    ASSERT_TRUE(bytes);
    const auto lines = posformat::SplitLines(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // Counts the first section up front and one more for each empty line, so five sections mean
    // four empty lines. Pairs with an empty line on either side are not compared, since the order
    // starts afresh in each section.
    std::size_t sections = 1;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i - 1].empty()) {
            sections += lines[i].empty();
            continue;
        }
        EXPECT_LE(posformat::CompareNoCase(lines[i - 1], lines[i]), 0) << lines[i];
    }
    EXPECT_EQ(sections, 5u);
    for (const auto& row : xw.sections[0]) {
        SCOPED_TRACE(row[0]);
        TSicDataRecord r;
        ASSERT_TRUE(file.ReadSicData(row[0], indSIC, r, kCountryUS));
        EXPECT_EQ(FieldText(r.sic), row[0]);
        // ReadSicData has already filled blanks in the code, so a record stored as "B9 " must have
        // "B90" in its crosswalk line.
        EXPECT_EQ(FieldText(r.ntee), row[2]);
        EXPECT_EQ(FieldText(r.sec), row[3]);
        EXPECT_EQ(r.des.Get(), row[4]);
    }
    // Skarn codes named by the other sections exist ("0" stands for none in the NACE section).
    std::set<std::string> codes;
    for (const auto& row : xw.sections[0])
        codes.insert(row[0]);
    // In sections 1 to 4 the first field is the section's own key and the second is the Skarn code
    // it leads to, which is looked up in the keys of section 0.
    for (std::size_t s = 1; s < 5; ++s)
        for (const auto& row : xw.sections[s]) {
            SCOPED_TRACE(row[0]);
            EXPECT_TRUE(codes.contains(row[1]) || (s == 3 && row[1] == "0")) << row[1];
        }
    EXPECT_EQ(xw.sections[0].front()[0], "0000");
}

TEST_F(SampleIndustries, OutlinesHaveANodePerUsedEntry) {
    const auto& idx = Data().index;
    // Counts entries up to the first offset of -1, the same mark at which FindSicEntry stops.
    // Filled entries after it would not count.
    auto used = [](const TSicIndexTable& t) {
        std::size_t n = 0;
        while (n < t.size() && t[n].offset != -1)
            ++n;
        return n;
    };
    EXPECT_EQ(ParseOutline(idx.codeOutline).size(), used(idx.primary));
    EXPECT_EQ(ParseOutline(idx.nameOutline).size(), used(idx.byName));
    EXPECT_EQ(ParseOutline(idx.codeOutline).front(), (TOutlineNode{0, "All Industries"}));
    // Code order: no entry's code is below the one before it.
    for (std::size_t i = 1; i < used(idx.primary); ++i)
        EXPECT_GE(idx.primary[i].code, idx.primary[i - 1].code) << i;
}

TEST_F(SampleIndustries, CurvesRiseWithSizeAndSinceTheBaseDate) {
    for (const auto& r : Data().records) {
        SCOPED_TRACE(FieldText(r.sic));
        for (std::size_t c = 0; c < kExecClasses; ++c) {
            // Half 0 holds the current figures and half 1 those of the base date. Base pay must
            // rise strictly from point to point, while bonus and rsa may stay level. The ASSERT
            // forms end the test at the first bad figure, and the trace names its industry.
            const auto& cur = r.execCompData.eqs[0].cls[c];
            const auto& old = r.execCompData.eqs[1].cls[c];
            for (std::size_t p = 1; p < kExecPoints; ++p) {
                ASSERT_GT(+cur.base.pay[p], +cur.base.pay[p - 1]);
                ASSERT_GE(+cur.bonus.pay[p], +cur.bonus.pay[p - 1]);
                ASSERT_GE(+cur.rsa.pay[p], +cur.rsa.pay[p - 1]);
            }
            for (std::size_t p = 0; p < kExecPoints; ++p)
                ASSERT_GT(+cur.base.pay[p], +old.base.pay[p]);
            ASSERT_GT(+cur.stdErr, 0.0);
            ASSERT_LT(+cur.stdErr, 255.0);
        }
        // The chief executive earns most at every size.
        for (std::size_t c = 1; c < kExecClasses; ++c)
            ASSERT_GT(+r.execCompData.eqs[0].cls[0].base.pay[5],
                      +r.execCompData.eqs[0].cls[c].base.pay[5]);
        ASSERT_GT(+r.sicBreakPt, 48000);
    }
    // Industries plausibly ordered: petroleum refining above eating places.
    TSicFile file(folder_, messages_);
    TSicDataRecord oil, food;
    ASSERT_TRUE(file.ReadSicData("2911", indSIC, oil, kCountryUS));
    ASSERT_TRUE(file.ReadSicData("5812", indSIC, food, kCountryUS));
    // Compares a single point of the curve and a single band, enough to show that the industries'
    // levels differ in the expected direction.
    EXPECT_GT(+oil.execCompData.eqs[0].cls[0].base.pay[3],
              +food.execCompData.eqs[0].cls[0].base.pay[3]);
    EXPECT_GT(+oil.sicModData.band[2].coef, +food.sicModData.band[2].coef);
}

TEST_F(SampleIndustries, DumpPrintsEveryRecordOfTheIndustryFiles) {
    // Sends a file through the dump tool and parses the text again as CSV, so the tests below
    // check both the column names and the quoting of values such as "B9 ", whose trailing blank
    // must survive.
    auto dump = [](const char* name) {
        std::ostringstream out;
        datakit::DumpFile(folder_ / name, out);
        return datakit::TCsvTable::Parse(out.str(), name);
    };
    const auto records = dump(kSicRecordFileName);
    ASSERT_EQ(records.Rows(), Data().records.size());
    // Counts the matches because a loop that never met 8299 would otherwise pass without checking
    // anything. The final count must be 1, so the code may not be stored twice either.
    std::size_t planted = 0;
    for (std::size_t i = 0; i < records.Rows(); ++i)
        if (records.At(i, "sic") == "8299") {
            EXPECT_EQ(records.At(i, "ntee"), "B9 "); // as stored
            EXPECT_EQ(records.At(i, "typ"), "E");
            ++planted;
        }
    EXPECT_EQ(planted, 1u);
    EXPECT_EQ(records.At(0, "cur.c1.base.0"), "95000"); // the national chief executive

    const auto index = dump(kSicIndexFileName);
    // One dump covers both outlines, so its rows are the nodes of the two added together.
    EXPECT_EQ(index.Rows(), ParseOutline(Data().index.codeOutline).size() +
                                ParseOutline(Data().index.nameOutline).size());
    EXPECT_EQ(index.At(0, "node"), "All Industries");

    // The overlay is kept sorted by PBA code, which puts "0000" in the first row.
    const auto overlay = dump(kSicIntlFileName);
    EXPECT_EQ(overlay.Rows(), Data().overlay.size());
    EXPECT_EQ(overlay.At(0, "pba"), "0000");
    EXPECT_EQ(overlay.At(0, "country"), "30");
}

TEST_F(SampleIndustries, HospitalsAreFoundByWordsAndTranslatedByNaics) {
    // The crosswalk and both outlines pass the strict readers.
    TSicFile file(folder_, messages_);
    // Read throws on a damaged line, so reaching the checks below already shows that the sample
    // crosswalk has the right quoting, field counts and order.
    const auto xw = TIndustryCrosswalk::Read(folder_);
    for (auto order : {TOutlineOrder::Code, TOutlineOrder::Name})
        EXPECT_GT(TIndustryOutline::Read(folder_, order).Size(), 100u);

    TIndustryBrowser browser(file, xw, kCountryUS);
    browser.Open({"0000", "", ""});
    ASSERT_EQ(browser.Search("hospital"), std::nullopt);
    // A search goes on from the last hit. Starting over lets the second search find a node that
    // lies above the first hit.
    browser.ResetSearch();
    ASSERT_EQ(browser.Search("general medical"), std::nullopt);
    EXPECT_EQ(browser.fields,
              (TBrowserCodes{"8062", "622110", "8060"})); // services: the group's SEC code

    const auto codes = TranslateIndustryCode(xw, file, indNAIC, "622110", kCountryUS);
    ASSERT_TRUE(codes);
    EXPECT_EQ(codes->sic, "8062");
    // And back: the Skarn code gives the NAICS code of its record.
    TIndustryCodes back;
    // Only the Skarn code is filled in. The section argument tells GetIndustryCodes which field is
    // the key, and the call fills the others.
    back.sic = "8062";
    ASSERT_TRUE(xw.GetIndustryCodes(back, csSkarn, file));
    EXPECT_EQ(back.naics, "622110");
}

} // namespace
} // namespace movra::refdata::industry
