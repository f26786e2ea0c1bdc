// `movra price` over what users and damaged files give it, run as a process over the sample
// release: profiles it must read without writing and may not price as something else, and
// batch files of any bytes and any length.
#include "MovraRun.h"
#include "MovraTestSupport.h"
#include "base/TextEncoding.h"
#include "engine/TCalcSettings.h"
#include "refdata/profile/OrgFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

namespace fs = std::filesystem;
namespace rp = refdata::profile;
using test::RunMovra;
using test::TRun;

// The files below `dir`, each with a digest of its bytes (the run may make the program's own
// empty data folders).
std::map<std::string, std::size_t> Files(const fs::path& dir) {
    // The key is the full path and the value a hash of the content, so comparing two maps shows an
    // added, removed, renamed or changed file. Times are not looked at: a file rewritten with the
    // same bytes compares equal.
    std::map<std::string, std::size_t> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        files[e.path().string()] = std::hash<std::string>{}(ss.str());
    }
    return files;
}

rp::TOrgDiskData Profile(const char* area, const char* industry) {
    // The record starts zeroed and only these fields are filled, so two profiles made here differ
    // just in area and industry.
    auto d = rp::ZeroOrgDiskData();
    d.CoName.Set("Test Org");
    d.City.city.Set(area);
    // Copies exactly four bytes and no terminator, so the industry must have at least four
    // characters.
    std::memcpy(d.SicData.sic, industry, 4);
    d.Revenue = d.Assets = d.FYBudget = 250e6;
    rp::SetRates(d, rp::kDefaultInflatRates);
    d.SalCalcType = 1;
    d.LoPct = 3;
    d.HiPct = 3;
    d.CurPayPeriod = movra::engine::ppMonthly;
    return d;
}

void WriteProfile(const fs::path& file, std::int32_t version, const rp::TOrgDiskData& d) {
    // 43101 is the day number of 2018-01-01, the date of the sample data.
    const auto bytes = rp::EncodeZulFile(version, 43101, d);
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a run reads it. An existing file is replaced.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

bool IsUtf8(const std::string& s) {
    // Bytes below 0x80 are stepped over here; the rest goes to NextCodePoint, which has to move i
    // on for the loop to end. The cast matters where char is signed: 0xC3 would be -61 there and
    // pass as ASCII. An empty string counts as valid.
    for (std::size_t i = 0; i < s.size();)
        if (static_cast<unsigned char>(s[i]) < 0x80)
            ++i;
        else if (!base::NextCodePoint(s, i))
            return false;
    return true;
}

TEST(MovraBadInput, AnOlderProfileIsConvertedInMemoryAndNothingIsWritten) {
    movra::test::TTempDir dir("movra-profiles");
    // Backups would go below the user's data folder: here, inside the watched folder.
    movra::test::TEnvScope data("XDG_DATA_HOME", (dir.Path() / "data").string());
    const auto profile = Profile("Canada Average", "0000");
    const fs::path old = dir.Path() / "old" / "OLD.ZUL";
    WriteProfile(old, rp::kZulVersion - 1, profile);
    // A second old file lies in the same folder, so the snapshot also shows a change to a profile
    // that the command did not name.
    WriteProfile(dir.Path() / "old" / "OTHER.ZUL", rp::kZulOldestVersion, profile);
    const fs::path current = dir.Path() / "current" / "NEW.ZUL";
    WriteProfile(current, rp::kZulVersion, profile);
    // The snapshot has to come after the last profile is written and before the first run;
    // otherwise the test's own files would count as changes.
    const auto before = Files(dir.Path());

    auto price = [](const fs::path& zul) {
        return RunMovra({"price", "--profile", zul.string(), "--plan-date", "2019-07-01", "--id",
                         "1", "--position", "CHIEF EXECUTIVE OFFICER", "--format", "csv"});
    };
    const TRun r = price(old);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(Files(dir.Path()), before) << "movra wrote into the user's folders";
    // The figures of the same profile saved by the current version.
    const TRun c = price(current);
    ASSERT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(r.out, c.out);
    // Three line ends: the heading, id 1 and the chief executive. Two equal but empty outputs
    // would fail here.
    EXPECT_EQ(std::count(c.out.begin(), c.out.end(), '\n'), 3) << c.out;
}

TEST(MovraBadInput, AProfileThatCannotBePricedAsSavedIsAnError) {
    movra::test::TTempDir dir("movra-profiles");
    movra::test::TEnvScope data("XDG_DATA_HOME", (dir.Path() / "data").string());
    // "told" is the part of the message that tells the cause. The older file with a lost area has
    // to give the same cause as the current one, so the conversion may not hide it.
    const struct {
        const char* name;
        std::int32_t version;
        const char* area;
        const char* industry;
        const char* told;
    } cases[] = {
        {"a lost area", rp::kZulVersion, "Atlantis, Nowhere", "0000",
         "The city Atlantis, Nowhere stored in the organization file is not available.\n\nSee "
         "the Geographic Brevmark editions"},
        {"a lost area in an older file", rp::kZulVersion - 1, "Atlantis, Nowhere", "0000",
         "The city Atlantis, Nowhere stored in the organization file is not available."},
        {"a lost user-defined average", rp::kZulVersion, "Coastal User-Defined Average", "0000",
         "contains a User-Defined Average that no longer exists"},
        {"an unknown industry", rp::kZulVersion, "Canada Average", "ZZZZ",
         "is not valid. Setting to National Average SIC."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path zul = dir.Path() / "profiles" / "ACME.ZUL";
        WriteProfile(zul, c.version, Profile(c.area, c.industry));
        // Each case overwrites the same ACME.ZUL, so the snapshot is taken anew after each write.
        // It is compared only after both the table run and the JSON run.
        const auto before = Files(dir.Path());
        // The same sentence is expected after "movra: " on standard error and at the start of the
        // JSON message. The path goes into the expected JSON as it is, which holds while the
        // temporary folder's path has no quote or backslash.
        const std::string reason =
            fmt::format("The profile {} cannot be priced as saved: ", zul.string());

        const TRun table = RunMovra({"price", "--profile", zul.string(), "--id", "1"});
        EXPECT_EQ(table.status, 1);
        EXPECT_EQ(table.out, "");
        EXPECT_NE(table.err.find("movra: " + reason), std::string::npos) << table.err;
        EXPECT_NE(table.err.find(c.told), std::string::npos) << table.err;
        // Box texts come out as lines: no carriage return sends the cursor back over them.
        EXPECT_EQ(table.err.find('\r'), std::string::npos) << table.err;

        const TRun json =
            RunMovra({"price", "--profile", zul.string(), "--id", "1", "--format", "json"});
        EXPECT_EQ(json.status, 1);
        // The start and the end of the document are fixed and only the cause between them varies.
        // A refused profile still gives a whole JSON object, with a null profile, no positions and
        // one error with an empty "where".
        EXPECT_TRUE(json.out.starts_with(
            "{\n  \"profile\": null,\n  \"positions\": [],\n  \"errors\": [\n    {\"where\": \"\", "
            "\"message\": \"" +
            reason))
            << json.out;
        EXPECT_TRUE(json.out.ends_with("\"}\n  ]\n}\n")) << json.out;
        EXPECT_EQ(Files(dir.Path()), before);
    }
}

TEST(MovraBadInput, EchoedTextCannotDriveTheTerminal) {
    const struct {
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {{"price", "--position", "\x1B]0;owned\x07\x1B[2J\rACCOUNTANT\xC2\x9B"},
         "movra: Unknown position: \"\\x1b]0;owned\\x07\\x1b[2J\\x0dACCOUNTANT\\u009b\"\n"},
        {{"areas", "\x1B[2J\n"}, "movra: No area name begins with or contains \"\\x1b[2J\\x0a\"\n"},
    };
    for (const auto& c : cases) {
        const TRun r = RunMovra(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(MovraBadInput, ABatchOfAnyBytesKeepsTheFiguresOfItsGoodRows) {
    movra::test::TTempDir dir("movra-batch");
    // The two long rows lie on either side of the 65536-byte limit. 200,000 bytes are over it, so
    // that row is skipped unread; 60,000 are under it, so that row is looked up as a title and
    // fails as unknown.
    const std::string longRow(200'000, 'A');
    const std::string longTitle(60'000, 'B');
    // Saved by a spreadsheet in Windows-1252: the apostrophe is byte 0x92.
    dir.Write("titles.csv", "POLICE AND SHERIFF\x92S PATROL OFFICER,x\r\n"
                            "CAF\xC9 \x1B[31mRED\x07\r\n" +
                                longRow + "\r\n" + longTitle + "\r\nACCOUNTANT\r\n");
    const std::string file = (dir.Path() / "titles.csv").string();
    // One text for each bad row, in file order; rows 1 and 5 are good and have none. Byte 0xC9 is
    // É in Windows-1252 and comes out as the UTF-8 pair C3 89. The long title is cut to 200
    // characters and three dots.
    const std::vector<std::string> errors = {
        fmt::format("movra: row 2 of {}: Unknown position: \"CAF\xC3\x89 \\x1b[31mRED\\x07\"",
                    file),
        fmt::format("movra: row 3 of {}: The row is longer than 65536 bytes and is skipped", file),
        fmt::format("movra: row 4 of {}: Unknown position: \"{}...\"", file, std::string(200, 'B')),
    };
    std::string expectedErr;
    for (const auto& e : errors)
        expectedErr += e + "\n";
    const std::vector<std::string> profile = {"price", "--area", "United States Average",
                                              "--plan-date", "2019-07-01"};
    auto with = [&](std::vector<std::string> more) {
        auto args = profile;
        args.insert(args.end(), more.begin(), more.end());
        return RunMovra(args);
    };

    // Ids 9518 and 1 are the titles of rows 1 and 5, in that order, asked for without a file.
    // Equal output below means that the bad rows neither left a line nor changed the good ones.
    const TRun good = with({"--id", "9518", "--id", "1", "--format", "csv"});
    ASSERT_EQ(good.status, 0) << good.err;
    const TRun csv = with({"--csv", file, "--format", "csv"});
    EXPECT_EQ(csv.status, 1);
    EXPECT_EQ(csv.out, good.out);
    EXPECT_EQ(csv.err, expectedErr);

    const TRun json = with({"--csv", file, "--format", "json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(IsUtf8(json.out));
    // Byte 0x92 is U+2019 in Windows-1252, which takes the three bytes E2 80 99 in UTF-8.
    EXPECT_NE(json.out.find("{\"id\": 9518, \"title\": \"POLICE AND SHERIFF\xE2\x80\x99S PATROL "
                            "OFFICER\", \"base\": "),
              std::string::npos)
        << json.out;
    // The escape's own backslash is doubled in JSON, so \x1b on the terminal reads \\x1b here.
    EXPECT_NE(json.out.find("\"message\": \"Unknown position: \\\"CAF\xC3\x89 \\\\x1b[31mRED"),
              std::string::npos)
        << json.out;
    // Far below the 60,000 bytes of the long title, so echoing that title in full would break the
    // limit.
    EXPECT_LT(json.out.size(), 4000u);
    EXPECT_EQ(json.err, expectedErr);
}

TEST(MovraBadInput, ABatchFromADeviceEndsAtItsFirstRow) {
    // /dev/zero gives NUL bytes without end and never a line end, so a reader that waited for the
    // end of the row or of the file would not return.
    const TRun r = RunMovra({"price", "--area", "United States Average", "--id", "1", "--csv",
                             "/dev/zero", "--format", "csv"});
    EXPECT_EQ(r.status, 1);
    // Two lines, the heading and id 1: the position asked for beside the batch is still priced.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
    EXPECT_TRUE(r.out.find("\n1,ACCOUNTANT,") != std::string::npos) << r.out;
    EXPECT_EQ(r.err, "movra: row 1 of /dev/zero: The row holds a NUL byte: this is no text file "
                     "of titles, and the rest of it is not read\n");
}

} // namespace
} // namespace movra::cli
