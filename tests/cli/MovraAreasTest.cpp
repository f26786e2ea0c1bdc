// movra areas --zip and --near: the ZIP code search and the radius list of the area dialogs,
// from the command line, over the sample release.
#include "MovraRun.h"

#include <gtest/gtest.h>

namespace movra::cli {
namespace {

using test::RunMovra;

constexpr const char* kPortland = "Portland-Vancouver-Hillsboro, Oregon";

TEST(MovraAreas, ZipCodesAndRadiiListTheAreasTheDialogsWould) {
    const auto zip = RunMovra({"areas", "--zip", "97201"});
    ASSERT_EQ(zip.status, 0) << zip.err;
    EXPECT_EQ(zip.out.substr(0, zip.out.find('\t')), kPortland);

    const auto near = RunMovra({"areas", "--near", kPortland, "--radius", "50mi"});
    ASSERT_EQ(near.status, 0) << near.err;
    EXPECT_NE(near.out.find("Salem, Oregon\n"), std::string::npos) << near.out;
    EXPECT_NE(near.out.find(std::string(kPortland) + "\n"), std::string::npos);
    EXPECT_EQ(near.out.find("Seattle"), std::string::npos) << near.out; // about 145 miles
    // 80 km are 50 miles: the same list.
    EXPECT_EQ(RunMovra({"areas", "--near", kPortland, "--radius", "80km"}).out, near.out);

    const struct {
        std::vector<std::string> args;
        int status;
        const char* err;
    } bad[] = {
        {{"areas", "--near", kPortland, "--radius", "0"}, 1, "Radius must be a value greater"},
        {{"areas", "--near", kPortland, "--radius", "20000mi"}, 1, "at most 1,000 miles"},
        {{"areas", "--near", kPortland, "--radius", "far"}, 2, "--radius takes miles"},
        {{"areas", "--radius", "50"}, 2, "--radius goes with --near"},
        {{"areas", "--near", "Atlantis"}, 1, "Atlantis"},
        {{"areas", "--zip", " "}, 1, "Please enter a Zip Code"},
    };
    for (const auto& b : bad) {
        const auto r = RunMovra(b.args);
        EXPECT_EQ(r.status, b.status) << b.args.back();
        EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
    }
}

} // namespace
} // namespace movra::cli
