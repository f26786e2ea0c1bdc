/*
 * Builds a job remap table from CSV text against a release that holds position titles and nothing
 * else, then writes it with the file kind's own writer. The bytes are read back two ways: the
 * engine's TJobRemap answers lookups from them, and DumpFile must return the CSV as it was typed.
 * The same folder and release then take two rows that must stop the build.
 */
#include "RemapKind.h"

#include "EngineTestSupport.h"
#include "engine/TJobRemap.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

using namespace movra;
using namespace movra::datakit;

namespace {

TReleaseData ReleaseWithTitles(std::initializer_list<const char*> titles) {
    TReleaseData release;
    for (const char* t : titles) {
        posformat::TPosFileRecord r{};
        r.title = t;
        release.positions.records.push_back(r);
    }
    return release;
}

} // namespace

TEST(RemapKind, SampleTableIsCheckedAgainstTheReleaseAndRoundTrips) {
    engine::test::TTempFolder sources;
    auto release = ReleaseWithTitles({"FILE CLERK", "FOOD SERVICE MANAGER"});
    sources.Write("job_remap.csv", std::string_view("old_title,new_title\n"
                                                    "Filing Clerk,file clerk\n"
                                                    "CAFÉ MANAGER,FOOD SERVICE MANAGER\n"));
    BuildSampleJobRemap(sources.Path(), release);
    ASSERT_EQ(release.jobRemap.size(), 2u);

    engine::test::TTempFolder out;
    const auto* kind = FindFileKind("jobremap.txt");
    ASSERT_NE(kind, nullptr);
    const auto bytes = kind->write(release);
    out.Write("JobRemap.txt", bytes);
    const engine::TJobRemap remap(out.Path());
    // Lookups ignore case, accented letters included: é finds the row typed with É. The answer
    // keeps the CSV's spelling, so file clerk stays in lower case although the release title is
    // FILE CLERK.
    EXPECT_EQ(remap.CheckTitle("café manager"), "FOOD SERVICE MANAGER");
    EXPECT_EQ(remap.CheckTitle("FILING CLERK"), "file clerk");
    std::ostringstream dump;
    DumpFile(out.Path() / "JobRemap.txt", dump);
    EXPECT_EQ(dump.str(), "old_title,new_title\nFiling Clerk,file clerk\n"
                          "CAFÉ MANAGER,FOOD SERVICE MANAGER\n");

    // A new title that is no position, and an old title that still is one, stop the build.
    for (const char* row : {"Typist,WORD PROCESSOR\n", "file clerk,FOOD SERVICE MANAGER\n"}) {
        SCOPED_TRACE(row);
        sources.Write("job_remap.csv", std::string("old_title,new_title\n") + row);
        EXPECT_THROW(BuildSampleJobRemap(sources.Path(), release), std::runtime_error);
    }
}
