/*
 * Checks the table that replaces old job titles by new ones, from the bytes of its file to the
 * answers it gives. One table is read from a folder holding a deliberately irregular file and is
 * then asked for titles in varying case; a title it does not know comes back unchanged. The other
 * tests cover finding the file by name, its absence, and the encoder, whose output must parse back
 * into the same entries. File bytes are Windows-1252, while the titles passed in and returned are
 * UTF-8, so accented titles exercise the conversion both ways.
 */
#include "EngineTestSupport.h"
#include "base/TMyFileStream.h"
#include "engine/TJobRemap.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace movra;
using namespace movra::engine;

namespace {

// Windows-1252 text with CR LF line ends, quoted and unquoted fields, an accented title, a
// title that is the beginning of another, a comma inside quotes, a duplicate and lines that
// are no entries.
constexpr std::string_view kRemapFile = "\"Data Entry Clerk\",\"Data Entry Keyer\"\r\n"
                                        "\"Clerk A\",\"General Clerk I\"\r\n"
                                        "\"Clerk\",\"General Clerk\"\r\n"
                                        "Chef de Cuisine , Executive Chef\r\n"
                                        "\"Caf\xE9 Manager\",\"Coffee Shop Manager\"\r\n"
                                        "\"Director, Sales\",\"Sales Director\"\r\n"
                                        "\"clerk a\",\"Second Entry Loses\"\r\n"
                                        "\r\n"
                                        "\"Lone Title\"\r\n"
                                        "\"Emptied\",\"\"\n"
                                        "\"Last Line\",\"Without Line End\"";

} // namespace

TEST(TJobRemap, CheckTitleLooksUpOldTitlesWithoutCase) {
    movra::test::TTempFolder folder;
    folder.Write("JobRemap.txt", kRemapFile);
    const TJobRemap remap(folder.Path());
    struct Case {
        const char* title;
        const char* expected;
    };
    // Spaces around the unquoted fields of the Chef line are trimmed when the file is read, but a
    // title that is asked for is not trimmed, so "Clerk A " finds nothing. Case folding reaches
    // beyond ASCII: CAFÉ matches the é of the file.
    const Case cases[] = {
        {"Data Entry Clerk", "Data Entry Keyer"},
        {"DATA ENTRY CLERK", "Data Entry Keyer"},
        {"data entry clerk", "Data Entry Keyer"},
        {"Clerk", "General Clerk"},     // listed after a longer title beginning the same
        {"Clerk A", "General Clerk I"}, // the first of two entries counts
        {"Chef de Cuisine", "Executive Chef"},
        {"CAFÉ MANAGER", "Coffee Shop Manager"},
        {"Director, Sales", "Sales Director"},
        {"Last Line", "Without Line End"},
        {"Clerk B", "Clerk B"},
        {"Clerk A ", "Clerk A "},
        {"Lone Title", "Lone Title"}, // no second field: not an entry
        {"Emptied", "Emptied"},       // never replaced by nothing
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(remap.CheckTitle(c.title), c.expected);
    }
    // The second "clerk a" line is counted although it can never be the answer. The blank line,
    // the lone title and the entry with an empty replacement are not counted.
    EXPECT_EQ(remap.Count(), 8u);
}

TEST(TJobRemap, FileIsFoundWithoutCaseAndAMissingOneFailsCreation) {
    movra::test::TTempFolder folder;
    EXPECT_THROW(TJobRemap{folder.Path()}, movra::base::EFOpenError);
    // On a file system that tells case apart, opening the usual spelling directly would miss this
    // file, so the folder has to be searched without regard to case.
    folder.Write("JOBREMAP.TXT", std::string_view("\"Old\",\"New\"\r\n"));
    EXPECT_EQ(TJobRemap(folder.Path()).CheckTitle("old"), "New");
}

TEST(JobRemapFile, WriterRoundTripsAndRefusesWhatCannotBeReadBack) {
    const std::vector<TRemapEntry> entries = {
        {"Café Manager", "Coffee Shop Manager"},
        {"Director, Sales", "Sales Director"},
        {"Clerk", "General Clerk"},
    };
    const auto bytes = EncodeJobRemap(entries);
    EXPECT_EQ(ParseJobRemap(bytes), entries);
    // The accented letter must be one byte in the file, not the two it takes in the UTF-8 entry.
    const std::string firstLine = "\"Caf\xE9 Manager\",\"Coffee Shop Manager\"\r\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + firstLine.size()), firstLine);

    // Each of these would be lost or changed on reading: a quote would end its field, an empty
    // title is no entry, padding could be trimmed away, a line break would split the entry, and
    // the Kanji has no place in Windows-1252.
    for (const TRemapEntry& bad : std::vector<TRemapEntry>{{"A \"quoted\" title", "X"},
                                                           {"", "X"},
                                                           {"X", " padded"},
                                                           {"Line\nbreak", "X"},
                                                           {"Kanji \xE6\xBC\xA2", "X"}}) {
        SCOPED_TRACE(bad.oldTitle + "|" + bad.newTitle);
        EXPECT_THROW(EncodeJobRemap({bad}), std::invalid_argument);
    }
}
