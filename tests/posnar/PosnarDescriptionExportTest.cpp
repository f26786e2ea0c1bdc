// The description exports of libPosnar.so as a host program calls them, in a probe program
// over a private shared block and settings store.
#include "DescriptionTestSupport.h"
#include "platform/TProcess.h"
#include "platform/TRegistry.h"
#include "poslib/TDesFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::poslib {
namespace {

// Checks the description exports from outside the process: SetUp writes a three-position release
// and stores a description folder in the settings, then each test runs the probe program with one
// command and compares the text it wrote. The folder must be stored before a probe starts, because
// the library picks it up while loading the release.
class PosnarDescriptionExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A stretch whose RTF is far past 10,000 bytes: bytes past 127 take four bytes each.
        std::vector<std::string> paragraphs;
        for (int i = 0; i < 45; ++i)
            paragraphs.push_back("Paragraph " + std::to_string(i) + " " + std::string(90, '\xE9'));
        // Each paragraph ends with byte 255. Its 90 high bytes alone become 360 in RTF, so 45
        // paragraphs need over 16,000.
        std::vector<std::uint8_t> longStretch;
        for (const auto& p : paragraphs) {
            longStretch.insert(longStretch.end(), p.begin(), p.end());
            longStretch.push_back(255);
        }
        datakit::WriteRelease(test::DescriptionRelease({{"AUDITOR/EXAMINER", 160167054, 123},
                                                        {"COOK", 313381010, 7, 1, longStretch},
                                                        {"TAX EXAMINER", 160167054, 9}}),
                              release.Path());
        std::filesystem::create_directories(desDir);
        platform::TRegistry registry;
        EXPECT_TRUE(registry.OpenKey(kMovraSettingsKey, true));
        registry.WriteString(kDesDirectoryValue, desDir.string());
    }

    std::string Probe(std::vector<std::string> args) {
        // The probe expects the release folder ahead of the command.
        args.insert(args.begin(), release.Str());
        return test::RunProbe("posnar_description_probe", out, args);
    }

    movra::test::TTempSettings store;
    test::TPrivateBlock block;
    movra::test::TTempDir release;
    movra::test::TTempDir scratch;
    // Built from scratch, so it must stay declared after it; the same goes for out.
    std::filesystem::path desDir = scratch.Path() / "descriptions";
    std::filesystem::path out = scratch.Path() / "probe.txt";
};

TEST_F(PosnarDescriptionExportTest, ReadLongDescriptionFillsTheBufferWithAWholeDocument) {
    const std::string got = Probe({"read", "2", "0"});
    ASSERT_TRUE(got.starts_with("len<=10000=1\nzeros=1\n{\\rtf1")) << got.substr(0, 80);
    EXPECT_TRUE(got.ends_with("}")) << got.substr(got.size() - 40);
    EXPECT_NE(got.find("Paragraph 1 "), std::string::npos);
    // The last paragraph is missing yet the closing brace is there: the text is cut, not the RTF
    // structure.
    EXPECT_EQ(got.find("Paragraph 44 "), std::string::npos);
}

TEST_F(PosnarDescriptionExportTest, FileNamesFollowTheFolderSetAtLoad) {
    std::ofstream(desDir / "MOVRA_COOK      _00007.RTF") << "{\\rtf1 x}";
    const std::string folder = desDir.string() + "/";
    // Names take ten title characters, padded with spaces and with the slash as an underscore.
    // Only COOK has a file in the folder, hence its 1.
    EXPECT_EQ(Probe({"names", "1", "2"}), folder + "MOVRA_AUDITOR_EX_00123.RTF|0\n" + folder +
                                              "MOVRA_COOK      _00007.RTF|1\n");
    EXPECT_EQ(Probe({"reverse", folder + "movra_cook      _00007.rtf"}), "id=2\n");
    // One extra space breaks the match, and the probe's preset id of 99 becomes 0.
    EXPECT_EQ(Probe({"reverse", "MOVRA_COOK       _00007.RTF"}), "id=0\n");
}

TEST_F(PosnarDescriptionExportTest, AltTitlesAndOptionsThroughTheExports) {
    EXPECT_EQ(Probe({"alt", "AUDITOR/EXAMINER", "160167054", "5"}), "count=1\nTAX EXAMINER\n");
    // Two titles share this code, but a high index of 0 leaves room for one.
    EXPECT_EQ(Probe({"alt", "COOK", "160167054", "0"}), "count=1\nAUDITOR/EXAMINER\n");
    EXPECT_EQ(Probe({"alt", "COOK", "160167054", "-1"}), "count=0\n");
    EXPECT_EQ(Probe({"options"}), "10111110\n10111111\n");
}

} // namespace
} // namespace movra::poslib
