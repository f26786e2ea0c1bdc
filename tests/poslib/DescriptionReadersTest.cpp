// The description documents opened by an independent RTF reader: LibreOffice, headless,
// converts them to text (only where it was found when the build was configured).
#include "DescriptionTestSupport.h"
#include "platform/TProcess.h"
#include "poslib/TDescriptionBuilder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace movra::poslib {
namespace {

#ifdef MOVRA_SOFFICE
// Compiled only when MOVRA_SOFFICE is defined; it is the program the test starts.
class TDescriptionReadersTest : public test::TDescriptionFixture {};

// Returns a converted file as text that can be searched for whole phrases, with line breaks kept.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string got = text.str();
    // These three bytes are the UTF-8 byte order mark. It is dropped so that the text starts with
    // its first word.
    if (got.starts_with("\xEF\xBB\xBF"))
        got.erase(0, 3);
    // The import pads runs of blanks with six-per-em spaces (U+2006); the documents' own blanks
    // are checked by our reader, here a run of blanks counts as one.
    for (std::size_t at; (at = got.find("\xE2\x80\x86")) != std::string::npos;)
        got.erase(at, 3);
    // Must follow the erasing above, since a removed space can leave two blanks side by side. A
    // blank is kept only if the last kept character is not one, so "a   b" becomes "a b".
    std::string out;
    for (char c : got)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

TEST_F(TDescriptionReadersTest, LibreOfficeReadsTheBuiltDocuments) {
    // Both positions carry code 160167054, which is what makes EXAMINER an alternate title of
    // AUDITOR.
    Load({{"AUDITOR", 160167054, 123, 1,
           test::Stretch({"#Plans organization work", "Directs staff", "May train staff"}), "R1"},
          {"EXAMINER", 160167054, 124, kUnitedKingdom, test::Stretch({"Examines"})}});
    TDesOptions compact = DefaultDesOptions();
    compact.flags[doCompressed] = 1;
    // Has to be set before the documents are built below. The stretch says "organization", and the
    // expected "organisation" comes from the word list.
    db.Shared().country = kUnitedKingdom;
    const std::vector<std::pair<std::string, std::string>> docs = {
        {"full", ReadLongDescription(db, 1, DefaultDesOptions(), false, false)},
        {"compact", ReadLongDescription(db, 1, compact, false, false)},
        {"levels", ReadLongDescription(db, 1, TDesOptions{}, true, true)},
    };
    const std::filesystem::path dir = data.Path() / "soffice";
    std::filesystem::create_directories(dir / "profile");
    // A profile inside the test's folder keeps the conversion apart from a LibreOffice already
    // running under the user's own profile.
    std::vector<std::string> args = {"-env:UserInstallation=file://" + (dir / "profile").string(),
                                     "--headless",
                                     "--convert-to",
                                     "txt:Text (encoded):UTF8",
                                     "--outdir",
                                     dir.string()};
    for (const auto& [name, rtfText] : docs) {
        // The temporary stream closes at the end of the statement, so each document is complete on
        // disk before the converter starts.
        std::ofstream(dir / (name + ".rtf"), std::ios::binary) << rtfText;
        args.push_back((dir / (name + ".rtf")).string());
    }
    platform::TProcess soffice;
    soffice.Start(MOVRA_SOFFICE, args);
    ASSERT_TRUE(soffice.WaitForExit([] { return true; }));
    ASSERT_EQ(soffice.ExitCode(), 0);

    // The converter keeps the base name, so full.rtf gives full.txt in the output folder.
    const std::string full = ReadText(dir / "full.txt");
    for (const char* part :
         {"Pelt Code: 160.167-054 AUDITOR", "Alternate Titles\nEXAMINER",
          "Overview\nPlans organisation work.", "Typical Functions\nDirects staff.",
          "May train staff.", "Date Last Updated: January 1, 2018"})
        EXPECT_NE(full.find(part), std::string::npos) << part << "\n" << full;

    const std::string brief = ReadText(dir / "compact.txt");
    // The compact form puts the alternates on the heading's line and goes straight on to the
    // overview text.
    EXPECT_NE(brief.find("Alternate Titles: EXAMINER\nPlans organisation work.\n"),
              std::string::npos)
        << brief;
    // The bytes are U+2022, the bullet.
    EXPECT_NE(brief.find("\xE2\x80\xA2 Directs staff."), std::string::npos) << brief;

    const std::string levels = ReadText(dir / "levels.txt");
    EXPECT_NE(levels.find("Definition of Levels"), std::string::npos) << levels;
    EXPECT_NE(levels.find("Level 1 \xE2\x80\x93 Beginning Level. Employees in this first"),
              std::string::npos)
        << levels;
    // With both switches true the document explains the levels and leaves the functions out.
    EXPECT_EQ(levels.find("Typical Functions"), std::string::npos) << levels;
}
#endif

} // namespace
} // namespace movra::poslib
