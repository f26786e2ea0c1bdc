/*
 * Checks how mail accounts go to and from a file of fixed-size scrambled records. Most cases start
 * from the same two accounts and either encode and decode them in memory or pass them through a
 * temporary folder. Together they pin the byte layout, the dropping of passwords on writing while
 * older records that hold one can still be read, and the refusal of damaged files and of texts
 * that don't fit.
 */
#include "MovraTestSupport.h"
#include "codec/ByteCursor.h"
#include "codec/FormatError.h"
#include "codec/TScrambler.h"
#include "mail/TEmailAccounts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace movra::mail {
namespace {

// The two differ on purpose: the first has its own login, a password and authentication but isn't
// selected, while the second is selected and leaves login and password empty.
std::vector<TEmailAccount> TwoAccounts() {
    TEmailAccount a{
        "Ann Ødegård", "ann@corp.example", "smtp.corp.example:587", "ann", "secret", false, true};
    TEmailAccount b{"Bob", "bob@home.example", "mail.home.example", "", "", true, false};
    return {a, b};
}

TEST(EmailAccounts, RoundTripKeepsEverythingButThePassword) {
    const auto accounts = TwoAccounts();
    const auto bytes = EncodeAccounts(accounts);
    ASSERT_EQ(bytes.size(), 2 * kAccountRecordSize);
    auto back = DecodeAccounts(bytes, "info.ema");
    ASSERT_EQ(back.size(), 2u);
    auto expected = accounts;
    expected[0].password.clear();
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back[0].FromCaption(), "Ann Ødegård (ann@corp.example)");
    // With an empty login the address serves as the login name.
    EXPECT_EQ(back[1].LoginName(), "bob@home.example");
}

TEST(EmailAccounts, RecordLayoutUnderTheScramble) {
    // Each record is scrambled on its own from the fixed seed: unscrambling one with a fresh
    // key stream shows the layout of the record table.
    auto bytes = EncodeAccounts(TwoAccounts());
    // A record is four texts of 1 + 100 bytes, a password of 1 + 50 and two flag bytes: 404 + 51 +
    // 2 = 457. So the password starts at 404 and the flags sit at 455 and 456.
    std::vector<std::uint8_t> second(bytes.begin() + kAccountRecordSize, bytes.end());
    codec::TScrambler keys(kAccountScrambleSeed);
    keys.Apply(second);
    EXPECT_EQ(second[0], 3); // "Bob"
    EXPECT_EQ(std::string(second.begin() + 1, second.begin() + 4), "Bob");
    EXPECT_EQ(second[101], 16); // "bob@home.example"
    EXPECT_EQ(second[404], 0);  // password written empty
    EXPECT_EQ(second[455], 1);  // selected
    EXPECT_EQ(second[456], 0);  // no authentication
    EXPECT_NE(bytes[1], 'A');   // the first record is scrambled too
}

TEST(EmailAccounts, PasswordOfAnOlderFileIsReadSoItCanMove) {
    // An account file written by an older release holds the password in its record.
    codec::TByteWriter out;
    for (const char* s : {"Old", "old@x.example", "smtp.x.example", "old"})
        out.ShortString(s, 100);
    out.ShortString("hunter2", 50);
    // The selected flag is written as 0, yet decoding must return this account as selected.
    out.U8(0);
    out.U8(1);
    auto rec = out.Take();
    codec::TScrambler(kAccountScrambleSeed).Apply(rec);
    const auto back = DecodeAccounts(rec, "info.ema");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].password, "hunter2");
    EXPECT_TRUE(back[0].selected); // the only account is the chosen one
}

TEST(EmailAccounts, DamagedFilesAreNamedAndLeftAlone) {
    movra::test::TTempDir dir;
    const std::string file = dir.Str() + "/info.ema";
    auto good = EncodeAccounts(TwoAccounts());
    struct TCase {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    auto longName = good;
    // XOR with the first key byte makes the length byte come out as 255 after unscrambling, above
    // the 100 a name can hold.
    longName[0] = 0xFF ^ codec::TScrambler(kAccountScrambleSeed).NextKey(); // length 255
    std::vector<TCase> cases{
        {"short", std::vector<std::uint8_t>(good.begin(), good.begin() + 300),
         "no whole number of 457-byte accounts"},
        {"length above capacity", longName, "display name has length 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("info.ema", c.bytes);
        try {
            LoadAccounts(file, {});
            ADD_FAILURE() << "accepted";
        } catch (const codec::EFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A refused file must keep its size, so loading neither truncates nor rewrites it.
        EXPECT_EQ(std::filesystem::file_size(file), c.bytes.size());
    }
}

TEST(EmailAccounts, LoadTriesTheProgramFoldersCopyAndSaveWritesTheFirstPlace) {
    movra::test::TTempDir dir;
    const std::string primary = dir.Str() + "/TQ/info.ema";
    const std::string fallback = dir.Str() + "/info.ema";
    // Neither file exists yet, which gives an empty list and no error.
    EXPECT_TRUE(LoadAccounts(primary, fallback).empty());
    SaveAccounts(fallback, TwoAccounts());
    EXPECT_EQ(LoadAccounts(primary, fallback).size(), 2u);
    auto one = TwoAccounts();
    one.pop_back();
    SaveAccounts(primary, one); // its folder is made
    EXPECT_EQ(LoadAccounts(primary, fallback).size(), 1u);
}

TEST(EmailAccounts, TextsThatDoNotFitAreRefusedBeforeWriting) {
    auto accounts = TwoAccounts();
    // One character more than the field's capacity of 100.
    accounts[1].server = std::string(101, 's');
    EXPECT_THROW(EncodeAccounts(accounts), base::EMyException);
    accounts[1].server = "smtp.example";
    accounts[1].displayName = "名前"; // no Windows-1252 form
    EXPECT_THROW(EncodeAccounts(accounts), base::EMyException);
}

} // namespace
} // namespace movra::mail
