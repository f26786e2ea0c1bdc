/*
 * Checks the counter-file codec on byte vectors first and then through files in a temporary
 * folder. DecodeCounterFile takes the current form of 44 bytes or an older one of 22 and gives the
 * same record type for both, or no record. ReadCounterFile gets a folder and a base name instead,
 * and its last argument decides whether a bad file yields no record or an exception, whose exact
 * text is compared.
 */
#include "posformat/CounterFile.h"

#include "TestFolder.h"
#include "codec/FormatError.h"

#include <gtest/gtest.h>

namespace movra::posformat {
namespace {

using test::TTempFolder;

std::vector<std::uint8_t> OldForm(char sixth) {
    // Bytes 0..4 ignored, byte 5 the tag check, bytes 6..21 one byte per word 6..21.
    return {'x', 'x', 'x', 'x', 'x', static_cast<std::uint8_t>(sixth),
            9,   8,   7,   6,   12,  31,
            117, 3,   15,  118, 6,   30,
            119, 0,   0,   5};
}

TEST(CounterFile, ReadsBothFormsAndRefusesOthers) {
    const auto current = EncodeCounterFile(TCounterRecord::ForRelease({2018, 1, 1}));
    auto wrongTag = current;
    // Byte 3 lies in word 1 of the tag, at two bytes per word, so one flipped bit there is enough
    // for the file to be refused.
    wrongTag[3] ^= 1;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool valid;
        codec::TReleaseDate date;
    };
    auto longer = current;
    longer.push_back(0xEE);
    // The 23 bytes are all '_', so the older form's check of byte 5 would pass; it is the length,
    // neither 22 nor at least 44, that refuses them.
    const std::vector<Case> cases = {
        {"current form", current, true, {2018, 1, 1}},
        {"longer file, first 44 bytes", longer, true, {2018, 1, 1}},
        {"wrong tag", wrongTag, false, {}},
        {"older form", OldForm('_'), true, {2018, 3, 15}},
        {"older form, wrong tag byte", OldForm('-'), false, {}},
        {"23 bytes", std::vector<std::uint8_t>(23, '_'), false, {}},
        {"empty", {}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rec = DecodeCounterFile(c.bytes);
        ASSERT_EQ(rec.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(rec->ReleaseDate(), c.date);
        }
    }
}

TEST(CounterFile, OlderFormBecomesTheCurrentRecord) {
    const auto rec = DecodeCounterFile(OldForm('_'));
    ASSERT_TRUE(rec);
    for (std::size_t i = 0; i < kCounterTag.size(); ++i)
        EXPECT_EQ(rec->words[i], kCounterTag[i]);
    // The older form holds years as bytes counted from 1900: 117 becomes 2017, 118 becomes 2018
    // and 119 becomes 2019, while the other bytes are widened unchanged. Words 13 to 15 (3, 15,
    // 2018) are the release date of the older form in the test above.
    const std::uint16_t expected[16] = {9,  8,    7, 6,  12,   31, 2017, 3,
                                        15, 2018, 6, 30, 2019, 0,  0,    5};
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(rec->words[6 + i], expected[i]) << "word at byte " << 12 + 2 * i;
    // Written again it is a current-form file with the same content.
    EXPECT_EQ(DecodeCounterFile(EncodeCounterFile(*rec)), rec);
}

TEST(CounterFile, ReadCounterFileFindsTheNameWithoutCase) {
    TTempFolder dir;
    dir.Write("movra.cnt", EncodeCounterFile(TCounterRecord::ForRelease({2019, 3, 31})));
    const auto rec = ReadCounterFile(dir.Path(), "MOVRA", true);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->ReleaseDate(), (codec::TReleaseDate{2019, 3, 31}));
}

TEST(CounterFile, InvalidOrMissingIsNotValidOrTheStrictError) {
    TTempFolder dir;
    // 44 zero bytes are long enough to be read and then fail on the tag, while 30 bytes end too
    // early, so the two files lead to different strict errors.
    dir.Write("BAD.CNT", std::vector<std::uint8_t>(44, 0));
    dir.Write("SHORT.CNT", std::vector<std::uint8_t>(30, 0));
    struct Case {
        const char* name;
        std::string strictError;
    };
    const Case cases[] = {
        {"BAD", "Invalid BAD.CNT file."},
        {"MISSING", "Error opening file: " + (dir.Path() / "MISSING.CNT").string()},
        {"SHORT", "Error reading from the file: " + (dir.Path() / "SHORT.CNT").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadCounterFile(dir.Path(), c.name, false));
        try {
            ReadCounterFile(dir.Path(), c.name, true);
            FAIL();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.strictError);
        }
    }
    EXPECT_FALSE(ReadCounterFile(dir.Path() / "no-such-folder", "MOVRA", false));
}

} // namespace
} // namespace movra::posformat
