// `movra price` over every position of the sample release in four profiles, its output held
// byte for byte: the FNV-1a 64-bit digests of standard output and standard error and the exit
// status must be the ones recorded here. Any change to how a figure, a title or an error
// message comes out shows up, whatever part of the program made it.
//
// A deliberate change of the figures (the sample model of tools/datakit, data/sources, or a
// change of the pricing rules) changes the digests: the failure prints the new ones, to be
// copied into the table once the change has been checked.
#include "MovraRun.h"

#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace movra::cli {
namespace {

using test::RunMovraDirect;
using test::TRun;

std::uint64_t Fnv1a64(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(std::uint64_t v) {
    return fmt::format("{:016x}", v);
}

TEST(MovraGolden, EveryPositionPricesAsRecorded) {
    struct Case {
        std::vector<std::string> args; // after "price", before the ids and the format
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--area", "Portland-Vancouver-Hillsboro, Oregon", "--plan-date", "2019-07-01"},
         0,
         "8dce01633462c4e9",
         "cbf29ce484222325"},
        {{"--area", "Toronto, Canada", "--plan-date", "2019-07-01", "--median", "--pay-period",
          "monthly"},
         0,
         "fb78ee9b49edcc99",
         "cbf29ce484222325"},
        {{"--area", "London Average, United Kingdom", "--plan-date", "2019-07-01", "--pay-period",
          "hourly", "--low-pct", "25", "--high-pct", "75"},
         1,
         "090141632856f5ee",
         "b329ecbaee58a9bb"},
        {{"--area", "Paris, France", "--plan-date", "2020-01-15", "--industry", "2834", "--size",
          "10", "--pay-period", "weekly"},
         1,
         "c677a22a39948625",
         "51349b39b46d53ad"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"price"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        for (int id = 1; id <= 12800; ++id) {
            args.push_back("--id");
            args.push_back(std::to_string(id));
        }
        args.push_back("--format");
        args.push_back("csv");
        const TRun r = RunMovraDirect(args);
        const std::string out = Hex(Fnv1a64(r.out)), err = Hex(Fnv1a64(r.err));
        std::string shown;
        for (const auto& a : c.args)
            shown += " " + a;
        EXPECT_EQ(r.status, c.status) << shown;
        if (out != c.out || err != c.err)
            ADD_FAILURE() << "price" << shown << ": the output differs from the recorded one; "
                          << "status " << r.status << ", stdout " << out << ", stderr " << err
                          << " (recorded: " << c.out << ", " << c.err << ")";
    }
}

} // namespace
} // namespace movra::cli
