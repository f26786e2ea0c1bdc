// The dialog exports of libPosnar.so, as a host program calls them: a probe program loads the
// library over a private shared block and settings store and reports what the exports gave
// back.

#include "DescriptionTestSupport.h"
#include "IndustryCodesFixture.h"
#include "platform/Folders.h"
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
        datakit::WriteRelease(test::DescriptionRelease({{"AUDITOR", 160167054},
                                                        {"BOOKKEEPER", 210382014, 4},
                                                        {"TAX EXAMINER", 160167054}}),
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

TEST_F(PosnarDialogsExportTest, GetNewPositionGivesTheTypedPositionAndTellsOtherPrograms) {
    struct TCase {
        std::vector<std::string> args;
        std::string expected;
    };
    const TCase cases[] = {
        {{"AUDITOR", "tax", "OkButton"}, "result=1\ntitle=TAX EXAMINER\ncurrent=TAX EXAMINER\n"},
        {{"AUDITOR", "tax", "CancelButton"}, "result=2\ntitle=AUDITOR\ncurrent=AUDITOR\n"},
        // Executive-only: BOOKKEEPER alone is listed, whatever is typed.
        {{"TAX EXAMINER", "ta", "OkButton", "exec"},
         "result=1\ntitle=BOOKKEEPER\ncurrent=BOOKKEEPER\n"},
        // The caller's hybrid job was deleted: Cancel gives the current row's position.
        {{"GONE HYBRID", "", "CancelButton", "hybrid"},
         "result=1\ntitle=AUDITOR\ncurrent=AUDITOR\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        std::vector<std::string> args{"newjob"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(Probe(args), c.expected);
    }
    // The selection exchange file of the last OK: "Zu", zeros, BOOKKEEPER's Pelt code.
    std::ifstream in(std::filesystem::path(platform::TempFolder()) / "tolvanecd.dat",
                     std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), 112u);
    EXPECT_EQ(bytes.substr(0, 2), "Zu");
    EXPECT_EQ(bytes.substr(108), std::string("\xBE\x2C\x8A\x0C", 4)); // 210382014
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
