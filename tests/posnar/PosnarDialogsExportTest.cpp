// The dialog exports of libPosnar.so, as a host program calls them: a probe program loads the
// library over a private shared block and settings store and reports what the exports gave
// back.

#include "DescriptionTestSupport.h"
#include "IndustryCodesFixture.h"
#include "platform/TProcess.h"
#include "platform/TRegistry.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::poslib {
namespace {

class PosnarDialogsExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        datakit::WriteRelease(
            test::DescriptionRelease(
                {{"AUDITOR", 160167054}, {"BOOKKEEPER", 210382014}, {"TAX EXAMINER", 160167054}}),
            release.Path());
        refdata::test::WriteHealthRelease(release);
    }

    std::string Probe(std::vector<std::string> args) {
        args.insert(args.begin(), release.Str());
        return test::RunProbe("posnar_dialogs_probe", out, args);
    }

    movra::test::TTempSettings store;
    test::TPrivateBlock block;
    movra::test::TTempDir release;
    movra::test::TTempDir scratch;
    std::filesystem::path out = scratch.Path() / "probe.txt";
};

TEST_F(PosnarDialogsExportTest, ShowAltTitlesFillsTheCallersBuffers) {
    struct TCase {
        std::string maxLen;
        std::string button;
        std::string expected;
    };
    const TCase cases[] = {
        {"70", "OkButton", "result=1\ntitle=TAX EXAMINER\nid=3\n"},
        {"3", "OkButton", "result=1\ntitle=TAX\nid=3\n"},
        // Beyond the 255-character buffer: the whole title.
        {"1000", "OkButton", "result=1\ntitle=TAX EXAMINER\nid=3\n"},
        {"70", "CancelButton", "result=2\ntitle=AUDITOR\nid=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLen + " " + c.button);
        EXPECT_EQ(Probe({"alttitles", "AUDITOR", "1", "160167054", c.maxLen, c.button}),
                  c.expected);
    }
}

TEST_F(PosnarDialogsExportTest, SetMovraDesFolderChangesTheSharedFolderAndTheSetting) {
    EXPECT_EQ(Probe({"desfolder", scratch.Str()}), "folder=" + scratch.Str() + "/\n");
    platform::TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly("software\\Tolvane\\MOVRA"));
    EXPECT_EQ(registry.ReadString("DesDirectory"), scratch.Str());
}

TEST_F(PosnarDialogsExportTest, BrowseIndustriesFillsTheCallersBuffers) {
    EXPECT_EQ(Probe({"industries", "193", "psychiatric", "OkButton"}),
              "result=1\ncodes=8063|622|8063\n");
    // Outside North America the middle field is a NACE code.
    EXPECT_EQ(Probe({"industries", "192", "general", "OkButton"}),
              "result=1\ncodes=8062|861|8062\n");
    EXPECT_EQ(Probe({"industries", "193", "psychiatric", "CancelButton"}),
              "result=2\ncodes=0000||\n");
}

} // namespace
} // namespace movra::poslib
