/*
 * Checks template files in their plain and scrambled forms: the scrambling itself, the reading of
 * both forms from disk, and a whole report run on a scrambled template. Tests that need a file
 * write it through TempFile and pass its path to the reader or the processor. Refusals are
 * expected as EMyException, and the message is compared where it carries the reason.
 */
#include "reports/TemplateFile.h"

#include "base/MyExceptions.h"
#include "reports/TReportProcessor.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace movra::reports;

namespace {

// Binary mode keeps line ends and zero bytes as given. The temporary stream closes at the end of
// its statement, so the file is complete before its path is returned. A name used twice under the
// same seed overwrites the earlier file.
std::string TempFile(const std::string& name, const std::string& bytes) {
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("movra-reports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(TemplateFile, ScrambleRoundTripsAndHidesTheText) {
    const std::string text = "{FONT(12B)}Salary <1>\r\n\t{PAGENUM}";
    const std::string s = ScrambleTemplate(text);
    ASSERT_EQ(s.size(), text.size() + 5);
    EXPECT_EQ(s[0], '\0');
    // One byte can be compared with the whole length only because the text is short: 33 characters
    // here. A test text of 256 or more would fail this line.
    EXPECT_EQ(static_cast<unsigned char>(s[1]), text.size());
    EXPECT_EQ(s.find("Salary"), std::string::npos);
    EXPECT_TRUE(IsScrambledTemplate(s));
    EXPECT_FALSE(IsScrambledTemplate(text));
    EXPECT_EQ(UnscrambleTemplate(s), text);
}

TEST(TemplateFile, InvalidScrambledFormsAreRejected) {
    const std::string good = ScrambleTemplate("abc");
    std::string wrongFirst = good;
    wrongFirst[0] = 1;
    std::string badByte = good;
    badByte[6] = static_cast<char>(badByte[6] ^ 0x80); // unscrambles to a byte above 127
    // The good form has 3 + 5 = 8 bytes, so the cut and the lengthened copies have 7 and 9 and no
    // longer agree with the length stored in them.
    const std::vector<std::string> bad = {
        "", std::string(3, '\0'), wrongFirst, good.substr(0, good.size() - 1), good + "x", badByte};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.size());
        try {
            UnscrambleTemplate(b);
            FAIL();
        } catch (const movra::base::EMyException& e) {
            EXPECT_STREQ(e.what(), "Invalid printer file (enc).");
        }
    }
    EXPECT_THROW(ScrambleTemplate("caf\xE9"), movra::base::EMyException);
}

TEST(TemplateFile, ReadingFilesPlainAndScrambled) {
    const auto plain = TempFile("plain.prt", "Caf\xE9 \x80");
    EXPECT_EQ(ReadTemplateFile(plain, false), "Caf\xC3\xA9 \xE2\x82\xAC");

    const auto scrambled = TempFile("enc.prt", ScrambleTemplate("Hello"));
    EXPECT_EQ(ReadTemplateFile(scrambled, true), "Hello");
    // a processor expecting the scrambled form refuses a plain file, and the other way round
    EXPECT_THROW(ReadTemplateFile(plain, true), movra::base::EMyException);

    // The explicit length is needed because the literal alone would end at its zero byte. The
    // reported offset counts from zero.
    const auto nul = TempFile("nul.prt", std::string("ab\0cd", 5));
    try {
        ReadTemplateFile(nul, false);
        FAIL();
    } catch (const movra::base::EMyException& e) {
        EXPECT_NE(std::string(e.what()).find("offset 2"), std::string::npos);
    }
    EXPECT_THROW(ReadTemplateFile(plain + ".missing", false), movra::base::EMyException);
}

TEST(TemplateFile, ProcessorFindsItsTemplateInTheTemplateFolder) {
    const auto path = std::filesystem::path(TempFile("t.prt", ScrambleTemplate("x")));
    TReportProcessor proc;
    proc.TemplateFolder = path.parent_path().string();
    proc.TxtFileName = "t.prt";
    proc.Encrypted = true;
    TDeviceInfo device;
    struct : ITextMeasurer {
        double TextWidth(const TFontSpec&, std::string_view s) override {
            return static_cast<double>(s.size());
        }
        TFontMetrics Metrics(const TFontSpec&) override { return {8, 2, 10, 0}; }
    } measurer;
    TPageCollector sink;
    proc.Run(device, measurer, sink);
    EXPECT_EQ(sink.pages.size(), 1u);
    // The flag has to match the form of the file: the run that just succeeded now throws.
    proc.Encrypted = false;
    EXPECT_THROW(proc.Run(device, measurer, sink), movra::base::EMyException);
}

} // namespace
