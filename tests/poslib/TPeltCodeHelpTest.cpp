// "Pelt Code Help" without its window: the code the outline node and the worker functions
// make, and the files it reads.
#include "poslib/TPeltCodeHelp.h"

#include "MovraTestSupport.h"

#include <gtest/gtest.h>

namespace movra::poslib {
namespace {

// Two question marks before a "-" would read as a trigraph; the texts are split there.
TEST(PeltCodeHelp, CodeFromTheNodeAndTheWorkerFunctions) {
    const TPeltCodeHelp help({{0, "Group", "???"}, {1, "160 Accountants", "160"}});
    struct Case {
        int node, data, people, things;
        const char* shown;
        const char* pattern;
    };
    const Case cases[] = {
        {-1, -1, -1, -1,
         "???.??"
         "?-???",
         "?????????"},
        {1, 4, -1, -1,
         "160.4?"
         "?-???",
         "1604?????"}, // COMPUTING
        {0, 0, 8, 7, "???.087-???", "???087???"},
        {1, 6, 0, 0, "160.600-???", "160600???"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto shown = help.CalculatedCode(c.node, c.data, c.people, c.things);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(PeltPattern(shown), c.pattern);
    }
    EXPECT_EQ(WorkerFunctions()[0][4], std::string("COMPUTING"));
    EXPECT_EQ(WorkerFunctions()[1].size(), 9u);
    EXPECT_EQ(WorkerFunctions()[2].back(), std::string("HANDLING"));
}

TEST(PeltCodeHelp, ReadsBothFilesWithoutRegardToCase) {
    test::TTempDir dir;
    const std::vector<posformat::TDotNode> nodes = {{0, "Executives", "189"}};
    dir.Write("movradot.out", posformat::EncodeDotOutline(nodes));
    dir.Write("MovraDot.Idx", posformat::EncodeDotIndex(nodes));
    EXPECT_EQ(TPeltCodeHelp::Read(dir.Path()).Nodes(), nodes);
    std::filesystem::remove(dir.Path() / "movradot.out");
    try {
        TPeltCodeHelp::Read(dir.Path());
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("MOVRADOT.OUT"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace movra::poslib
