// `movra industries` and the industry code options of `movra price`, run as processes over the
// sample release: a code of another scheme prices exactly as its industry code does.
#include "MovraRun.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace movra::cli {
namespace {

using test::RunMovra;

std::string Priced(std::vector<std::string> args) {
    args.insert(args.begin(), "price");
    for (const char* a :
         {"--position", "ACCOUNTANT", "--format", "json", "--plan-date", "2018-01-01"})
        args.push_back(a);
    const auto r = RunMovra(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

TEST(MovraIndustries, CodesOfOtherSchemesPriceAsTheirIndustry) {
    const std::string hospital = Priced({"--industry", "8062"});
    EXPECT_NE(hospital, Priced({})); // the industry changes the figures
    EXPECT_EQ(Priced({"--naics", "622110"}), hospital);
    EXPECT_EQ(Priced({"--ntee", "e22"}), hospital);
    // Outside North America the NAICS option reads a NACE code, as the profile dialog does.
    const std::vector<std::string> london = {"--area", "London, United Kingdom"};
    auto in = [&](std::vector<std::string> more) {
        more.insert(more.end(), london.begin(), london.end());
        return Priced(more);
    };
    EXPECT_EQ(in({"--naics", "860000"}), in({"--nace", "860000"}));
    EXPECT_EQ(in({"--nace", "860000"}), in({"--industry", "8000"}));
}

TEST(MovraIndustries, SearchListsNamesAndCodes) {
    const auto r = RunMovra({"industries", "hospital"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("8062  622110  8060  General Medical and Surgical Hospitals\n"),
              std::string::npos)
        << r.out;
    const auto byCode = RunMovra({"industries", "622210"});
    ASSERT_EQ(byCode.status, 0);
    EXPECT_EQ(byCode.out, "8063  622210  8060  Psychiatric Hospitals\n");
}

TEST(MovraIndustries, UnknownCodesAndWrongUsage) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"price", "--naics", "622119", "--position", "ACCOUNTANT"},
         1,
         "The NAICS code 622119 does not exist"},
        {{"price", "--naics", "622110", "--area", "London, United Kingdom", "--position",
          "ACCOUNTANT"},
         1,
         "The NACE code 622110 does not exist"},
        {{"price", "--industry", "8062", "--naics", "622110", "--position", "ACCOUNTANT"},
         2,
         "Give the industry once"},
        {{"industries", "no such industry"}, 1, "No industry name or code holds"},
        {{"industries"}, 2, "industries needs a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto r = RunMovra(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace movra::cli
