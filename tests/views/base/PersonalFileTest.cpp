// The personal report file: its 671-byte layout, damaged files, the read-only default file and
// the phone masks.
#include "MovraTestSupport.h"
#include "base/MyExceptions.h"
#include "views/base/TPersonalFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace movra::views::base {
namespace {

namespace fs = std::filesystem;

// Eleven fields in file order, with the Fax at index 9 left empty and a phone number of exactly 14
// characters, the shortest that the mask accepts.
TPersonalDetails Sample() {
    TPersonalDetails d;
    d.fields = {"Ann", "Lee",   "Analyst",        "Acme Works", "1 Main St",      "Dayton",
                "OH",  "45402", "(937) 555-0100", "",           "ann@example.com"};
    d.defaultFile = false;
    return d;
}

// Binary mode keeps the bytes unchanged on every platform. A file that cannot be opened gives an
// empty vector, not an error.
std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PersonalFile, LayoutAndRoundTrip) {
    TPersonalDetails d = Sample();
    // Each field takes 61 bytes, a length byte and 60 for text, so eleven fields make 671 and a
    // text of 75 characters loses its last 15.
    d.fields[4] = std::string(75, 'x'); // cut to 60
    const auto b = EncodePersonalFile(d);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], 'A');
    EXPECT_EQ(b[61], 3); // the second field starts at 61
    // Field 4 starts at byte 244, and its length byte holds the cut length, 60.
    EXPECT_EQ(b[4 * 61], 60);
    EXPECT_EQ(b[9 * 61], 0); // the empty Fax
    const auto back = DecodePersonalFile(b);
    ASSERT_TRUE(back);
    // The expected text is cut the same way, because decoding can return only what was stored.
    d.fields[4].resize(60);
    EXPECT_EQ(back->fields, d.fields);
    EXPECT_FALSE(back->defaultFile);
}

TEST(PersonalFile, DamagedFilesAreRefusedWithTheirName) {
    test::TTempDir dir;
    auto good = EncodePersonalFile(Sample());
    std::vector<std::uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    auto badLength = good;
    // Byte 183 is the length byte of the fourth field. 61 is one more than a field can hold, and
    // the file size stays right, so only the length check can refuse this file.
    badLength[3 * 61] = 61;
    for (const auto& [name, bytes] :
         {std::pair{"short.prf", shorter},
          {"long.prf", longer},
          {"length.prf", std::vector<std::uint8_t>(badLength.begin(), badLength.end())},
          {"empty.prf", std::vector<std::uint8_t>{}}}) {
        // Damage is reported at two levels: decoding returns an empty result, while loading throws
        // with the full path in the message.
        EXPECT_FALSE(DecodePersonalFile(bytes)) << name;
        dir.Write(name, bytes);
        try {
            LoadPersonalFile(dir.Path() / name);
            ADD_FAILURE() << name << " was loaded";
        } catch (const movra::base::EMyException& e) {
            EXPECT_EQ(std::string(e.what()),
                      (dir.Path() / name).string() + " is not a personal report file.");
        }
    }
}

TEST(PersonalFile, TheDefaultFileIsReadOnlyUnlessTheNameCarriesABacktick) {
    test::TTempDir dir;
    fs::path written;
    // The three spellings show that the protected name is matched without regard to case.
    for (const char* name : {"TOLVANE.PRF", "tolvane.prf", "Tolvane.Prf"}) {
        EXPECT_FALSE(SavePersonalFile(dir.Path() / name, Sample(), written)) << name;
        EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    }
    ASSERT_TRUE(SavePersonalFile(dir.Path() / "TOLVANE`.PRF", Sample(), written));
    // The backtick is dropped from the name on disk, and the last argument returns the path really
    // written.
    EXPECT_EQ(written, dir.Path() / "TOLVANE.PRF");
    EXPECT_EQ(Bytes(written).size(), kPersonalFileSize);
    const TPersonalDetails def = LoadPersonalFile(written);
    // The sample was saved with the flag off, and the eleven fields fill the whole file, so the
    // flag comes from the file name and not from its contents.
    EXPECT_TRUE(def.defaultFile);
    EXPECT_EQ(def.fields, Sample().fields);

    ASSERT_TRUE(SavePersonalFile(dir.Path() / "mine.prf", Sample(), written));
    EXPECT_EQ(written, dir.Path() / "mine.prf");
    EXPECT_FALSE(LoadPersonalFile(written).defaultFile);
}

TEST(PersonalFile, PhoneValuesForTheMask) {
    struct TCase {
        std::string value, shown;
    } cases[] = {
        {"", kEmptyPhoneMask},
        {"          ", kEmptyPhoneMask},
        {"555-0100", kEmptyPhoneMask}, // shorter than 14
        {"(937) 555-0100", "(937) 555-0100"},
        {"(937) 555-0100 ext 12     " + std::string(10, ' '), "(937) 555-0100 ext 12      "},
    };
    // The last case is 36 characters long and is cut to 27, the length of the mask. A number of
    // exactly 14 is returned as it is, without padding.
    for (const auto& c : cases)
        EXPECT_EQ(PhoneForMask(c.value), c.shown) << "[" << c.value << "]";
    EXPECT_EQ(std::string(kEmptyPhoneMask).size(), 27u);
}

} // namespace
} // namespace movra::views::base
