/*
 * Takes an organization profile through encoding, saving, loading, converting older files and
 * asking before changes are lost. Most tests work on a TOrgWorld, whose org does the work while
 * status, told and activity collect what it reports. Message boxes go to a TScriptedMessages put
 * in force by a TMessagesScope, which has to stand before the first call that may show a box. Test
 * files are built with EncodeZulFile, written to the world's folder and compared as raw bytes
 * afterwards. A TViewBlock plays a view that keeps its own data behind the record.
 */
#include "refdata/profile/TOrgData.h"

#include "OrgTestSupport.h"
#include "base/FileUtils.h"
#include "base/TMyFileStream.h"
#include "base/TSettingsLists.h"
#include "base/TShortDate.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "platform/TRegistry.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace movra::refdata::profile {
namespace {

namespace fs = std::filesystem;
using platform::TMessagesScope;
using platform::TScriptedMessages;
using test::kDataDate;
using test::TOrgWorld;

// A file that cannot be opened gives an empty vector, not an error, so two missing files compare
// equal.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The version is the first number of the file, so nothing has to be skipped before it.
std::int32_t VersionOf(const std::string& path) {
    const auto bytes = ReadAll(path);
    codec::TByteReader in(bytes, path);
    return in.I32("version");
}

// A view block: a length-prefixed text.
struct TViewBlock {
    std::string text = "benchmark list";
    std::vector<std::string> calls;
    // Both procs capture this, so the block must stay where it is for as long as org may load or
    // save.
    void Register(TOrgData& org, int order) {
        org.AddLoadSaveProcs(
            [this](base::TMyFileStream& s, bool ok, bool updating, std::int32_t v) {
                // Each call leaves one entry, such as "ok updating 6592652", from which the tests
                // read the order and kind of the calls.
                calls.push_back(std::string(ok ? "ok" : "failed") +
                                (updating ? " updating " : " ") + std::to_string(v));
                // After a failed load the stream is not touched. The text is emptied, so a test
                // that finds the old text again knows that a later call gave it back.
                if (!ok) {
                    text.clear();
                    return;
                }
                // The length comes first and tells how many bytes belong to this block. text is
                // assigned only after both reads, so a read that throws leaves it unchanged.
                std::uint8_t n = 0;
                s.ReadBuffer(&n, 1);
                std::string t(n, '\0');
                s.ReadBuffer(t.data(), n);
                text = t;
            },
            [this](base::TMyFileStream& s) {
                // The length is a single byte, so a text may have at most 255 characters.
                const auto n = static_cast<std::uint8_t>(text.size());
                s.WriteBuffer(&n, 1);
                s.WriteBuffer(text.data(), n);
            },
            order);
    }
};

// Compares the encoder with the struct's own bytes, which agree only while the struct has no
// padding and the machine stores numbers low byte first. AtEnd then shows that the decoder reads
// exactly as many bytes as the encoder wrote.
TEST(OrgDiskData, EncodesEveryFieldAtItsOffset) {
    TOrgWorld w;
    const TOrgDiskData d = w.SampleData();
    codec::TByteWriter out;
    EncodeOrgDiskData(d, out);
    ASSERT_EQ(out.Size(), kOrgDiskDataSize);
    // The file layout is the in-memory layout.
    EXPECT_EQ(0, std::memcmp(out.Data().data(), &d, kOrgDiskDataSize));
    codec::TByteReader in(out.Data(), "x.zul");
    EXPECT_TRUE(SameOrgDiskData(DecodeOrgDiskData(in), d));
    EXPECT_TRUE(in.AtEnd());
}

TEST(OrgDiskData, ExchangeFileHasOneFixedLayout) {
    // Each name takes 51 bytes, a length and 50 characters: the first starts at 2, the second at 2
    // + 51 = 53, and 53 + 51 = 104 is where the zeros up to the code begin. "Portland, Oregon" has
    // 16 characters.
    const auto bytes = EncodeExchangeFile("Portland, Oregon", "6020");
    ASSERT_EQ(bytes.size(), kExchangeFileSize);
    EXPECT_EQ(bytes[0], 'Z');
    EXPECT_EQ(bytes[1], 'u');
    EXPECT_EQ(bytes[2], 16);
    EXPECT_EQ(std::string(bytes.begin() + 3, bytes.begin() + 19), "Portland, Oregon");
    EXPECT_EQ(bytes[53], 16);
    EXPECT_EQ(std::string(bytes.begin() + 54, bytes.begin() + 70), "Portland, Oregon");
    for (std::size_t i = 104; i < kExchangeCodeAt; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(std::string(bytes.begin() + kExchangeCodeAt, bytes.end()), "6020");
    // Names are cut to the 50 characters of the field.
    EXPECT_EQ(EncodeExchangeFile(std::string(70, 'x'), "0000")[2], 50);
}

TEST(OrgProfile, SaveAndLoadRoundTripWithViewBlocks) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    TViewBlock later, first;
    // Blocks stand in the file without a name or number, so saving and loading must go through
    // them in the same order. With a different order one view would get the text of the other.
    later.Register(*w.org, 9);
    first.Register(*w.org, 2);
    first.text = "list two";
    later.text = "planning nine";
    w.org->Initialize(false); // sorts the blocks by order
    w.org->Data = w.SampleData();
    // The four values are SalCalcType, HiPct, LoPct and CurPayPeriod, in this order.
    w.org->SetCalcValues({1, 8, 2, 3});
    const TOrgDiskData saved = w.org->Data;
    const std::string fn = w.Path("Acme.ZUL");
    ASSERT_TRUE(w.org->SaveToDisk(fn));
    EXPECT_FALSE(w.org->Modified());
    EXPECT_EQ(VersionOf(fn), kZulVersion);
    EXPECT_EQ(w.status[2], "File:  acme.zul");
    // The backup copy of the saved file.
    EXPECT_EQ(ReadAll(base::BackupFolderFor(fn, "Zu") + "Acme.ZUL"), ReadAll(fn));

    // Views and record are changed first, so that what is found after the load can only come from
    // the file.
    first.text = later.text = "changed";
    w.org->SetDefaults();
    // Emptied so that told.back() below is a report of this load. An entry is the industry code
    // and the state, and the state is empty for an area such as the United States Average.
    w.told.clear();
    ASSERT_TRUE(w.org->LoadFromDisk(fn));
    EXPECT_TRUE(SameOrgDiskData(w.org->Data, saved));
    EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{1, 8, 2, 3}));
    EXPECT_EQ(first.text, "list two");
    EXPECT_EQ(later.text, "planning nine");
    EXPECT_EQ(w.org->FileName, fn);
    EXPECT_FALSE(w.org->Modified());
    ASSERT_FALSE(w.told.empty());
    EXPECT_EQ(w.told.back(), "6020|Oregon");
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(OrgProfile, StatusBarTexts) {
    TOrgWorld w;
    struct Case {
        const char* name; // as the record holds it (Windows-1252)
        const char* file;
        std::array<std::string, 3> texts;
    };
    // The name is turned from Windows-1252 into UTF-8, so E9 becomes C3 A9. The literal is split
    // before the last "e" because the compiler would otherwise read it as one more hex digit of
    // the escape. Of the file only the name is shown, without folder and in lower case.
    const Case cases[] = {
        {"Acme Savings",
         "/home/ann/Profiles/ACME Savings.ZUL",
         {"Data as of:  January 1, 2018", "Organization:  Acme Savings",
          "File:  acme savings.zul"}},
        {"Caf\xE9 Ren\xE9"
         "e",
         "",
         {"Data as of:  January 1, 2018",
          "Organization:  Caf\xC3\xA9 Ren\xC3\xA9"
          "e",
          "File:  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.org->Data.CoName.Set(c.name);
        w.org->FileName = c.file;
        EXPECT_EQ(w.org->StatusTexts(), c.texts);
    }
    // Dates are day counts from December 30, 1899.
    EXPECT_EQ(base::LongDateText(43465.0), "December 31, 2018");
}

TEST(OrgProfile, UpdateDirectoryConvertsOlderFilesAndKeepsTheProfile) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    TViewBlock block;
    block.Register(*w.org, 2);
    w.org->Initialize(false);
    w.org->FileName = "/profiles/Mine.zul";
    w.org->SetCalcValues({1, 3, 2, 1});
    // Puts "mine.zul" into the status bar before the folder is converted, so the check below
    // notices if a converted file's name was left there.
    w.org->UpdateStatusBar();
    block.text = "mine";
    const TOrgDiskData before = w.org->Data;

    const TOrgDiskData d = w.SampleData();
    const std::uint8_t old[] = {3, 'o', 'l', 'd'};
    const auto current = EncodeZulFile(kZulVersion, kDataDate, d, old);
    auto damaged = EncodeZulFile(kZulVersion - 2, kDataDate, d, old);
    // 500 bytes end inside the record, so this older file cannot be converted.
    damaged.resize(500);
    w.files.Write("a.zul", EncodeZulFile(kZulVersion - 1, kDataDate - 90, d, old));
    w.files.Write("B.ZUL", EncodeZulFile(kZulOldestVersion, kDataDate - 200, d, old));
    w.files.Write("current.zul", current);
    w.files.Write("damaged.zul", damaged);
    w.files.Write("notes.txt", std::string("not a profile"));

    // Counts a.zul and B.ZUL, whatever the case of the extension. current.zul needs no conversion,
    // damaged.zul cannot be read and is skipped without a message, and notes.txt is no profile.
    EXPECT_EQ(w.org->UpdateDirectory(w.files.Str()), 2);
    EXPECT_EQ(VersionOf(w.Path("a.zul")), kZulVersion);
    EXPECT_EQ(VersionOf(w.Path("B.ZUL")), kZulVersion);
    EXPECT_EQ(ReadAll(w.Path("current.zul")), current);
    EXPECT_EQ(ReadAll(w.Path("damaged.zul")), damaged);
    EXPECT_TRUE(boxes.Texts().empty());
    // The profile in memory, and what the status bar and the library show, are its own.
    EXPECT_TRUE(SameOrgDiskData(w.org->Data, before));
    EXPECT_EQ(w.org->FileName, "/profiles/Mine.zul");
    EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{1, 3, 2, 1}));
    EXPECT_EQ(w.status[2], "File:  mine.zul");
    EXPECT_EQ(w.told.back(), "0000|");
    // The converted files keep their own blocks; the view keeps its own.
    EXPECT_EQ(block.text, "mine");
    // The last four bytes are the block as it was written, a 3 and "old". Finding "mine" there
    // would mean that the view's present text had been saved into a file it does not belong to.
    for (const char* name : {"a.zul", "B.ZUL"}) {
        const auto bytes = ReadAll(w.Path(name));
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.end() - 4, bytes.end()),
                  std::vector<std::uint8_t>(std::begin(old), std::end(old)))
            << name;
    }

    // A folder that does not exist counts as one with nothing to convert; no error is raised.
    EXPECT_EQ(w.org->UpdateDirectory(w.Path("no such folder")), 0);
}

TEST(OrgProfile, OlderVersionsAreBackedUpConvertedAndLoaded) {
    // Covers each older version the program accepts, since every one must end in the same record.
    for (std::int32_t v = kZulOldestVersion; v < kZulVersion; ++v) {
        SCOPED_TRACE(v);
        TOrgWorld w;
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        TViewBlock block;
        block.Register(*w.org, 2);
        const std::uint8_t blockBytes[] = {3, 'o', 'l', 'd'};
        TOrgDiskData d = w.SampleData();
        // Differs from the description in the industry data, to tell which of the two a converted
        // profile keeps.
        d.SicData.des.Set("Banks as the older file named them");
        const std::string fn = w.Path("old.zul");
        const auto original = EncodeZulFile(v, kDataDate - 90, d, blockBytes);
        w.files.Write("old.zul", original);
        w.files.Write("other.ZUL", EncodeZulFile(v, kDataDate - 90, d, blockBytes));

        // Loading an older file first converts its whole folder on disk and then reads the new
        // file, so other.ZUL changes too although nobody opened it.
        ASSERT_TRUE(w.org->LoadFromDisk(fn));
        // The whole folder was converted, each file kept first in the backup folder.
        EXPECT_EQ(VersionOf(fn), kZulVersion);
        EXPECT_EQ(VersionOf(w.Path("other.ZUL")), kZulVersion);
        // The version is appended to the backup's name, as in old.zul.6592648, so it does not
        // collide with the plain copy that a normal save puts in the same folder.
        EXPECT_EQ(ReadAll(base::BackupFolderFor(fn, "Zu") + "old.zul." + std::to_string(v)),
                  original);
        // One box for the folder, not one for each of the two files.
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], FolderUpdatedText(w.files.Str()));

        const TOrgDiskData& got = w.org->Data;
        EXPECT_EQ(got.CoName.Get(), "Acme Savings");
        EXPECT_EQ(got.City.city.Get(), "Portland, Oregon");
        EXPECT_EQ(int{got.City.cityCode}, 4410); // the area record is rebuilt
        EXPECT_EQ(industry::FieldText(got.SicData.sic), "6020");
        EXPECT_EQ(got.SicData.des.Get(), "Banks as the older file named them");
        EXPECT_EQ(test::BasePay(got.SicData), 2000); // industry data from the current release
        EXPECT_EQ(double{got.Assets}, 1500000000.0);
        EXPECT_EQ(double{got.FYBudget}, 5000000.0);
        // In a converted record the fifth rate, 3.5, also fills the last three places. The seed
        // files show the same: index 7 gives 3.4 for the older layouts and 3.7 for the current
        // one.
        const TSalInflatRates rates{3.1f, 3.2f, 3.3f, 3.4f, 3.5f, 3.5f, 3.5f, 3.5f};
        EXPECT_EQ(Rates(got), rates);
        EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{1, 8, 2, 3}));
        EXPECT_EQ(block.text, "old");
        // The block is read at least twice: first in its old form with updating set, at last from
        // the converted file with the current version.
        EXPECT_EQ(block.calls.front(), "ok updating " + std::to_string(v));
        EXPECT_EQ(block.calls.back(), "ok " + std::to_string(kZulVersion));
    }
}

TEST(OrgProfile, AReadOnlyLoadConvertsInMemoryAndWritesNothing) {
    // The oldest version, the last one before the current, and the current one, which needs no
    // conversion.
    for (const std::int32_t v : {kZulOldestVersion, kZulVersion - 1, kZulVersion}) {
        SCOPED_TRACE(v);
        TOrgWorld w;
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        TViewBlock block;
        block.Register(*w.org, 2);
        const std::uint8_t blockBytes[] = {3, 'o', 'l', 'd'};
        const TOrgDiskData d = w.SampleData();
        const std::string fn = w.Path("old.zul");
        const auto original = EncodeZulFile(v, kDataDate - 90, d, blockBytes);
        w.files.Write("old.zul", original);
        w.files.Write("other.ZUL", original);

        ASSERT_TRUE(w.org->LoadFromDisk(fn, TOrgLoadMode::ReadOnly));
        EXPECT_EQ(ReadAll(fn), original);
        EXPECT_EQ(ReadAll(w.Path("other.ZUL")), original);
        // Not even the backup folder may be made, because a read-only load leaves the disk
        // untouched.
        EXPECT_FALSE(fs::exists(base::BackupFolderFor(fn, "Zu")));
        EXPECT_TRUE(boxes.Texts().empty());
        // After a conversion in memory the file still holds the old form, so the profile counts as
        // modified until it is saved. A current file loads unmodified.
        EXPECT_EQ(w.org->Modified(), v < kZulVersion);
        EXPECT_EQ(block.text, "old");
        EXPECT_EQ(block.calls.back(),
                  (v < kZulVersion ? "ok updating " : "ok ") + std::to_string(v));
        // Copies, not references, because the second load below replaces both in the profile.
        const TOrgDiskData inMemory = w.org->Data;
        const TOrgCalcValues calc = w.org->CalcValues();

        // The same profile as the conversion on disk gives.
        ASSERT_TRUE(w.org->LoadFromDisk(fn));
        EXPECT_TRUE(SameOrgDiskData(inMemory, w.org->Data));
        EXPECT_EQ(calc, w.org->CalcValues());
    }
}

TEST(OrgProfile, RefusedAndDamagedFilesLeaveTheProfileAsItWas) {
    TOrgWorld w;
    const TOrgDiskData good = w.SampleData();
    const auto current = EncodeZulFile(kZulVersion, kDataDate, good);
    // Overwrites bytes of a good file in place and keeps its length, so each case has just one
    // fault. at plus the number of bytes must stay within the file.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        auto f = current;
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        return f;
    };
    // Keeps the first n bytes; n may not exceed the length of the good file.
    auto cut = [&](std::size_t n) {
        return std::vector<std::uint8_t>(current.begin(),
                                         current.begin() + static_cast<std::ptrdiff_t>(n));
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string textStart;
    };
    const std::string readError = "Error reading organization file: ";
    // The version is stored low byte first: 8E 98 64 00 is 0x0064988E, or 6592654. The record
    // begins at 12, so 12 + 81 is the length byte of the area name and 12 + 4011 the revenue,
    // where the bytes ending in F8 7F make a double that is not a number. A name length of 200
    // cannot fit, since the area name already starts 81 bytes into the record.
    const std::vector<Case> cases{
        {"newer", patched(0, {0x8E, 0x98, 0x64, 0x00}), NotValidFileText()},      // 6592654
        {"much older", patched(0, {0x87, 0x98, 0x64, 0x00}), NotValidFileText()}, // 6592647
        {"empty", std::vector<std::uint8_t>{}, NotValidFileText()},
        {"header only", cut(12), readError},
        {"record cut", cut(kZulBlocksAt - 1), readError},
        {"name length 200", patched(12, {200}), readError},
        {"area name length 99", patched(12 + 81, {99}), readError},
        {"description length 250", patched(12 + 285 + 22, {250}), readError},
        {"revenue not a number", patched(12 + 4011, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}), readError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        // The world is shared by all cases, so the state is set again each time. Its values differ
        // from the defaults, so a load that reset the profile instead of leaving it alone would be
        // noticed.
        w.org->Data = good;
        w.org->FileName = "/profiles/kept.zul";
        w.org->SetCalcValues({0, 5, 4, 1});
        // A failed load must not clear the flag, or changes not yet saved would be lost without a
        // question.
        w.org->SetModified(true);
        w.files.Write("bad.zul", c.bytes);
        EXPECT_FALSE(w.org->LoadFromDisk(w.Path("bad.zul")));
        EXPECT_TRUE(SameOrgDiskData(w.org->Data, good));
        EXPECT_EQ(w.org->FileName, "/profiles/kept.zul");
        EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{0, 5, 4, 1}));
        EXPECT_TRUE(w.org->Modified());
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // rfind with position 0 finds the text only at the very start, which makes this a test for
        // a prefix.
        EXPECT_EQ(boxes.Texts()[0].rfind(c.textStart, 0), 0u) << boxes.Texts()[0];
        if (c.textStart == readError) {
            // The path follows the opening words, then an empty line, then the reason, which is
            // not compared.
            EXPECT_EQ(boxes.Texts()[0].rfind(readError + w.Path("bad.zul") + "\r\r", 0), 0u);
        }
    }
}

TEST(OrgProfile, DamagedOlderFileIsUncorrectable) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    auto bytes = EncodeZulFile(kZulVersion - 1, kDataDate, w.SampleData());
    // 1000 bytes end well before the revenue at 12 + 4011, so the record is incomplete. Since the
    // version is an older one, the conversion fails and the box shows the text for that, not the
    // reading error a current file gets.
    bytes.resize(1000);
    w.files.Write("cut.zul", bytes);
    w.org->SetDefaults();
    const TOrgDiskData before = w.org->Data;
    EXPECT_FALSE(w.org->LoadFromDisk(w.Path("cut.zul")));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], UncorrectableText(w.Path("cut.zul")));
    EXPECT_TRUE(SameOrgDiskData(w.org->Data, before));
    EXPECT_EQ(ReadAll(w.Path("cut.zul")), bytes); // never rewritten
}

TEST(OrgProfile, StoredSettingsAreRepairedOnLoad) {
    struct Case {
        std::uint8_t salCalc, hi, lo, period;
        TOrgCalcValues expected;
    };
    // A value out of range goes back to its default, not to the nearest limit: a HiPct of 12
    // becomes 1, although 9 is accepted. The good values in the first case stay as they are.
    const Case cases[] = {
        {1, 9, 1, 4, {1, 9, 1, 4}},
        {2, 0, 12, 0, {0, 1, 1, 0}},
        {255, 12, 0, 9, {0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.hi));
        TOrgWorld w;
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        TOrgDiskData d = w.SampleData();
        d.SalCalcType = c.salCalc;
        d.HiPct = c.hi;
        d.LoPct = c.lo;
        d.CurPayPeriod = c.period;
        w.files.Write("p.zul", EncodeZulFile(kZulVersion, kDataDate, d));
        ASSERT_TRUE(w.org->LoadFromDisk(w.Path("p.zul")));
        EXPECT_EQ(w.org->CalcValues(), c.expected);
        // The repair alone does not make the profile modified, so the user is not asked to save
        // it.
        EXPECT_FALSE(w.org->Modified());
    }
}

TEST(OrgProfile, LostIndustryLoadsTheNationalRecord) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    TOrgDiskData d = w.SampleData();
    // The world's industry data has no such code. The load still succeeds, but with one message
    // and the national record in place of the lost one.
    industry::SetField(d.SicData.sic, "6021");
    w.files.Write("p.zul", EncodeZulFile(kZulVersion, kDataDate, d));
    ASSERT_TRUE(w.org->LoadFromDisk(w.Path("p.zul")));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{InvalidSicText(w.Path("p.zul"))});
    EXPECT_EQ(industry::FieldText(w.org->Data.SicData.sic), "0000");
    EXPECT_EQ(w.org->Data.SicData.des.Get(), "National Average");
}

TEST(OrgProfile, SetCityMessagesAndFallback) {
    TOrgWorld w;
    struct Case {
        const char* city;
        bool lacking;
        std::vector<std::string> texts;
        const char* result;
    };
    // A known area takes the spelling of the data, and an empty name gives the United States
    // Average without a box. A lost area and a lost user-defined average have messages of their
    // own. The same average is used or refused depending only on whether the data still has its
    // areas.
    const std::vector<Case> cases{
        {"PORTLAND, OREGON", false, {}, "Portland, Oregon"},
        {"", false, {}, "United States Average"},
        {"Atlantis, Oregon", false, {LostCityText("Atlantis, Oregon")}, "United States Average"},
        // Record texts are Windows-1252; the box shows them as written.
        {"Montr\xE9"
         "al, Quebec",
         false,
         {LostCityText("Montr\xC3\xA9"
                       "al, Quebec")},
         "United States Average"},
        {"Old Mix, User-Defined", false, {LostAverageText()}, "United States Average"},
        {"My Mix, User-Defined",
         true,
         {IncompleteAverageText("My Mix, User-Defined")},
         "United States Average"},
        {"My Mix, User-Defined", false, {}, "My Mix, User-Defined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        w.areas.averageLacksAreas = c.lacking;
        w.org->SetCity(c.city);
        EXPECT_EQ(boxes.Texts(), c.texts);
        EXPECT_EQ(w.org->AreaName(), c.result);
    }
    // The bytes E2 80 9D are a closing curly quote in UTF-8; the other quotes in the text are
    // straight. Lines end in \r alone.
    EXPECT_EQ(IncompleteAverageText("Mix"),
              "The current organization data contains the User-Defined Average, \"Mix,\xE2\x80\x9D "
              "\rthat includes areas no longer in the database.\r\rPlease see the Edit | "
              "User-Defined Averages menu to update \"Mix.\"\r\rThe current area will now be set "
              "to United States Average.");
}

TEST(OrgProfile, SizeMeasuresAndEmployees) {
    TOrgWorld w;
    TOrgData& o = *w.org;
    o.Data = w.SampleData();
    // Banks measure assets.
    EXPECT_EQ(o.SizeStringCh(), "Assets");
    // SizeParam counts in millions: 1,500,000,000 in assets gives 1500.
    EXPECT_EQ(o.SizeParam(), 1500.0);

    // Schools measure the budget, shown as employees on request.
    w.sic->ReadSicData("8211", industry::indSIC, o.Data.SicData, industry::kCountryUS);
    EXPECT_EQ(o.SizeStringCh(), "Fiscal Year Budget");
    o.ShowEmps = true;
    EXPECT_EQ(o.SizeStringCh(), "# of Employees");
    // One employee stands for 200,000 of budget, so 5,000,000 is shown as 25. Size(false) gives
    // the amount itself.
    EXPECT_EQ(o.Size(true), 25.0); // a budget of 5,000,000
    EXPECT_EQ(o.Size(false), 5000000.0);
    // The two ranges have limits of their own and are not converted into each other at the top:
    // 10,000 employees are a budget of 2,000,000,000, while the budget itself may reach
    // 10,000,000,000.
    EXPECT_EQ(o.SizeMinMax(), (std::pair{10.0, 10000.0}));
    EXPECT_EQ(o.SizeMinMax(false), (std::pair{2000000.0, 10000000000.0}));
    TOrgDiskData copy = o.Data;
    // Works on a copy of the record, and stores 30 employees as 30 * 200,000 = 6,000,000.
    o.SetSizeFromDisplay(copy, 30);
    EXPECT_EQ(double{copy.FYBudget}, 6000000.0);
    EXPECT_EQ(o.SizeXAxis(6000000.0), 30.0);
    EXPECT_EQ(o.DispVal(6000000.0, false, true), 30.0);
    // With the second argument true the value is in millions: 30,000,000 / 200,000 = 150. Without
    // it 6,000,000 gives 30, and without the third argument the amount comes back unchanged.
    EXPECT_EQ(o.DispVal(30.0, true, true), 150.0);
    EXPECT_EQ(o.DispVal(6000000.0, false, false), 6000000.0);
    EXPECT_EQ(o.ValFromDispVal(30.0, true), 6000000.0);

    // Other industries measure revenue ("Turnover" in the United Kingdom), clamped.
    w.sic->ReadSicData("0000", industry::indSIC, o.Data.SicData, industry::kCountryUS);
    // Below the lowest revenue of 1,000,000, so Size raises it; 9e10 below is lowered to
    // 30,000,000,000 in the same way. SizeParam uses the raised value, hence 1.0.
    o.Data.Revenue = 250000.0;
    EXPECT_EQ(o.SizeStringCh(), "Revenue");
    EXPECT_EQ(o.Size(true), 1000000.0);
    EXPECT_EQ(o.SizeParam(), 1.0);
    o.Data.Revenue = 9e10;
    EXPECT_EQ(o.Size(false), 30000000000.0);
    o.Data.City = *w.areas.FindArea("London, United Kingdom");
    EXPECT_EQ(o.SizeStringCh(), "Turnover");
    EXPECT_TRUE(o.InternationalCity());
}

TEST(OrgProfile, ModifiedFollowsTheSettingsOutsideTheRecord) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    w.org->Initialize(false);
    EXPECT_FALSE(w.org->Modified());
    auto calc = w.org->CalcValues();
    calc.CurPayPeriod = 4; // only the pay period
    w.org->SetCalcValues(calc);
    EXPECT_TRUE(w.org->Modified());
    calc.CurPayPeriod = 0;
    calc.HiPct = 3;
    w.org->SetCalcValues(calc);
    EXPECT_TRUE(w.org->Modified());
}

TEST(OrgProfile, BindingTakesOverSomeSettingsAndTheProfileKeepsTheRest) {
    TOrgWorld w;
    std::uint8_t period = 0; // the calculation settings' pay period
    // The getter asks the profile for its values and replaces only the pay period. CalcValues must
    // therefore answer this inner call with the profile's own values, or the two would call each
    // other without end.
    w.org->BindCalcValues(
        [&] {
            TOrgCalcValues v = w.org->CalcValues();
            v.CurPayPeriod = period;
            return v;
        },
        [&](const TOrgCalcValues& v) { period = v.CurPayPeriod; });
    w.org->SetCalcValues({1, 7, 3, 2});
    EXPECT_EQ(period, 2);
    // Only the bound variable changes and the profile is not told. CalcValues still gives 4,
    // because it asks the getter each time, while 1, 7 and 3 come from the profile.
    period = 4; // changed by the pay-period command
    EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{1, 7, 3, 4}));
}

TEST(OrgProfile, DefaultProfileWhenNoFileLoads) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    // A last file that has gone is no error at start: the defaults are loaded without a message,
    // and the name is dropped.
    w.org->FileName = w.Path("missing.zul");
    w.org->Initialize(false);
    EXPECT_TRUE(boxes.Texts().empty());
    const TOrgDiskData& d = w.org->Data;
    EXPECT_EQ(Rates(d), kDefaultInflatRates);
    EXPECT_EQ(industry::FieldText(d.SicData.sic), "0000");
    EXPECT_EQ(d.City.city.Get(), "United States Average");
    EXPECT_EQ(double{d.Revenue}, 100000000.0);
    EXPECT_EQ(double{d.Assets}, 100000000.0);
    EXPECT_EQ(double{d.FYBudget}, 200000000.0);
    EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{0, 1, 1, 0}));
    EXPECT_TRUE(w.org->FileName.empty());
    EXPECT_FALSE(w.org->Modified());
    EXPECT_EQ(w.told.back(), "0000|");
}

TEST(OrgProfile, FailingViewBlockLeavesTheProfileAndTheViewsAsTheyWere) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    TViewBlock a, b;
    a.Register(*w.org, 1);
    b.Register(*w.org, 2);
    w.org->Initialize(false);
    // The texts are set after Initialize and stand in no file, so the profile can give them back
    // only if it has the blocks write themselves before it starts to load.
    a.text = "list one";
    b.text = "plan two";
    const TOrgDiskData before = w.org->Data;
    // The record is whole, but the first block claims more bytes than the file has.
    const std::uint8_t blocks[] = {40, 'x'};
    w.files.Write("p.zul", EncodeZulFile(kZulVersion, kDataDate, w.SampleData(), blocks));
    w.told.clear();
    EXPECT_FALSE(w.org->LoadFromDisk(w.Path("p.zul")));
    EXPECT_TRUE(SameOrgDiskData(w.org->Data, before));
    // Every block is told the load failed, then gets back what it held before.
    const std::string ok = "ok " + std::to_string(kZulVersion);
    const std::string failed = "failed " + std::to_string(kZulVersion);
    // a is called once to read, then for the failure, then to take back its text. b comes after it
    // and was never reached, so its calls begin with the failure.
    EXPECT_EQ(a.calls, (std::vector<std::string>{ok, failed, ok}));
    EXPECT_EQ(b.calls, (std::vector<std::string>{failed, ok}));
    EXPECT_EQ(a.text, "list one");
    EXPECT_EQ(b.text, "plan two");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Error reading organization file: ", 0), 0u);
    EXPECT_EQ(w.told.back(), "0000|"); // the library is told the restored profile
}

TEST(OrgProfile, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    TViewBlock block;
    block.Register(*w.org, 1);
    w.org->Initialize(false);
    const std::string fn = w.Path("keep.zul");
    // This save gives the good file that the failing save below must not touch.
    ASSERT_TRUE(w.org->SaveToDisk(fn));
    const auto old = ReadAll(fn);
    w.org->Data.CoName.Set("Changed");
    w.org->SetModified(true);
    // A view block that fails half way.
    w.org->AddLoadSaveProcs([](base::TMyFileStream&, bool, bool, std::int32_t) {},
                            [](base::TMyFileStream&) { throw base::EWriteError("disk full"); }, 5);
    // The error reaches the caller. By then the record and the first block have already been
    // written, so they must not have gone into keep.zul itself, or its old content would be lost.
    EXPECT_THROW(w.org->SaveToDisk(fn), base::EWriteError);
    EXPECT_EQ(ReadAll(fn), old);
    EXPECT_TRUE(w.org->Modified());
    EXPECT_EQ(w.org->Data.CoName.Get(), "Changed");
}

TEST(OrgProfile, AskToSaveAnswers) {
    TOrgWorld w;
    w.org->Initialize(false);
    std::optional<std::string> chosen;
    std::vector<TFileDialogRequest> requests;
    // The hook takes the place of the file dialog. It reads chosen at the time of the call, so
    // each case sets its own answer; no value means the dialog was cancelled.
    w.org->hooks.chooseSaveFile = [&](const TFileDialogRequest& r) {
        requests.push_back(r);
        return chosen;
    };
    struct Case {
        platform::TModalResult answer;
        std::optional<std::string> file;
        int expected;
        bool saved;
    };
    // Yes followed by a cancelled dialog counts as Cancel, so the caller does not go on as if the
    // profile had been saved. The case that writes s.zul has to be last, because the file stays
    // and the others expect none.
    const Case cases[] = {
        {platform::mrNo, std::nullopt, platform::mrNo, false},
        {platform::mrCancel, std::nullopt, platform::mrCancel, false},
        {platform::mrYes, std::nullopt, platform::mrCancel, false}, // dialog cancelled
        {platform::mrYes, w.Path("s.zul"), platform::mrYes, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TScriptedMessages boxes;
        TMessagesScope scope(boxes);
        boxes.Answer(c.answer);
        chosen = c.file;
        // Null means there is no newly entered record, and true asks the question first. With
        // false, as further down, the file is saved without a box and the result is mrYes.
        EXPECT_EQ(w.org->AskToSave(nullptr, true), c.expected);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kSaveQuestion});
        EXPECT_EQ(fs::exists(w.Path("s.zul")), c.saved);
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().title, "Save Quintrel Organization File");
    EXPECT_EQ(requests.back().defaultExt, "ZUL");

    // A new record whose file cannot be written is the profile, and still to be saved.
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    const TOrgDiskData entered = w.SampleData();
    chosen = w.Path("no such folder/s.zul");
    // The entered record becomes the profile before the file is written. When the writing fails,
    // the data is therefore kept and still marked for saving.
    EXPECT_ANY_THROW(w.org->AskToSave(&entered, false));
    EXPECT_TRUE(SameOrgDiskData(w.org->Data, entered));
    EXPECT_TRUE(w.org->Modified());
    chosen = w.Path("s2.zul");
    EXPECT_EQ(w.org->AskToSave(&entered, false), platform::mrYes);
    EXPECT_FALSE(w.org->Modified());
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(OrgProfile, PostModificationsReportsOnlyDifferences) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    w.org->Initialize(false);
    w.activity.clear();
    // With true the record is compared with the defaults, which is what the profile holds here, so
    // nothing is reported.
    w.org->PostModifications(w.org->Data, true);
    EXPECT_TRUE(w.activity.empty());
    const TOrgDiskData d = w.SampleData();
    w.org->PostModifications(d, true);
    // Amounts are written as plain whole numbers without separators. The organization's name is
    // not in the list although it changed.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"OrganizationSic", "6020"},
        {"OrganizationSicDescription", "Commercial Banks"},
        {"OrganizationAreaName", "Portland, Oregon"},
        {"OrganizationAreaNumber", "4410"},
        {"OrganizationRevenue", "250000000"},
        {"OrganizationAssets", "1500000000"},
        {"OrganizationFiscalYearBudget", "5000000"},
    };
    EXPECT_EQ(w.activity, expected);
    // Against the current profile instead of the defaults: only the budget differs.
    w.org->Data = d;
    TOrgDiskData n = d;
    n.FYBudget = 6000000.0;
    // Another case in the area's name is no difference, so it must not show up in the report.
    n.City.city.Set("PORTLAND, OREGON");
    w.org->PostModifications(n, false);
    // activity was not emptied before this call, so a report replaces the one before instead of
    // adding to it.
    EXPECT_EQ(w.activity, (std::vector<std::pair<std::string, std::string>>{
                              {"OrganizationFiscalYearBudget", "6000000"}}));
}

TEST(OrgProfile, LastFileAndCommandLine) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    {
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(base::kSettingsKey, true));
        reg.WriteString("Last File", "/profiles/last.zul");
    }
    base::TSettingsLists lists;
    // An empty second argument means no file on the command line, and the name stored under "Last
    // File" is used.
    w.org->Install(lists, "");
    lists.LoadSettings();
    EXPECT_EQ(w.org->FileName, "/profiles/last.zul");

    TOrgWorld w2;
    base::TSettingsLists lists2;
    w2.org->Install(lists2, "/cmd/given.ZUL");
    lists2.LoadSettings();
    EXPECT_EQ(w2.org->FileName, "/cmd/given.ZUL");

    // Exit: a modified profile asks; Cancel keeps the program open, No lets it close and
    // remembers the file.
    w.org->Initialize(false);
    w.org->FileName = "/profiles/other.zul";
    w.org->SetModified(true);
    boxes.Answer(platform::mrCancel);
    // A false result keeps the program open.
    EXPECT_FALSE(lists.SaveSettings());
    // Yes, but the file cannot be written: the program stays open too.
    w.org->hooks.chooseSaveFile = [&](const TFileDialogRequest&) {
        return std::optional<std::string>(w.Path("no such folder/p.zul"));
    };
    boxes.shown.clear();
    boxes.Answer(platform::mrYes);
    // The write error does not leave SaveSettings as an exception. It becomes a second box after
    // the question, and the profile stays modified so nothing is lost.
    EXPECT_FALSE(lists.SaveSettings());
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1].rfind("Error creating file: ", 0), 0u) << boxes.Texts()[1];
    EXPECT_TRUE(w.org->Modified());
    boxes.Answer(platform::mrNo);
    EXPECT_TRUE(lists.SaveSettings());
    platform::TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(base::kSettingsKey));
    // The file is remembered even though the answer was No and its changes were dropped.
    EXPECT_EQ(reg.ReadString("Last File"), "/profiles/other.zul");
}

// Profiles saved in a folder are converted on the first run of a new release: saving records
// the folder in "OrgFilePaths" once, and the run whose data date differs from the last run's
// converts the folders named there.
TEST(OrgProfile, ANewReleaseConvertsTheFoldersProfilesWereSavedIn) {
    TOrgWorld w;
    TScriptedMessages boxes;
    TMessagesScope scope(boxes);
    w.org->Initialize(false);
    const fs::path second = w.files.Path() / "second";
    fs::create_directories(second);
    w.org->SaveToDisk(w.Path("one.zul"));
    // A second save in the same folder adds no second entry. Each folder in the list is followed
    // by a semicolon, the last one too.
    w.org->SaveToDisk(w.Path("two.zul"));
    w.org->SaveToDisk((second / "three.zul").string());
    const std::string expected = w.files.Str() + ";" + second.string() + ";";
    {
        platform::TRegistry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly("software\\Tolvane\\Movra"));
        EXPECT_EQ(reg.ReadString("OrgFilePaths"), expected);
    }

    // The first run of all knows of no earlier release; the run closing records its date.
    {
        // Each block with its own lists plays one run of the program: LoadSettings is the start
        // and SaveSettings the exit.
        base::TSettingsLists lists;
        w.org->Install(lists, "");
        lists.LoadSettings();
        EXPECT_FALSE(w.org->NewDataInstalled());
        EXPECT_TRUE(lists.SaveSettings());
    }
    // The same release again: nothing new.
    {
        base::TSettingsLists lists;
        w.org->Install(lists, "");
        lists.LoadSettings();
        EXPECT_FALSE(w.org->NewDataInstalled());
    }
    // A new release: an older profile in the second folder is converted at start.
    const TOrgDiskData d = w.SampleData();
    const std::uint8_t none[] = {0};
    w.files.Write("second/old.zul", EncodeZulFile(kZulVersion - 1, kDataDate - 90, d, none));
    // A later data date than the one the first run recorded is what makes this a new release.
    w.dataDate.date = kDataDate + 91;
    base::TSettingsLists lists;
    w.org->Install(lists, "");
    lists.LoadSettings();
    EXPECT_TRUE(w.org->NewDataInstalled());
    // The flag is handed on by the caller. Initialize does the conversion, so it must come after
    // LoadSettings has found out about the new release.
    w.org->Initialize(w.org->NewDataInstalled());
    EXPECT_EQ(VersionOf((second / "old.zul").string()), kZulVersion);
}

TEST(OrgProfile, ExchangeFileIsWrittenInTheRuntimeFolder) {
    TOrgWorld w;
    w.org->Data = w.SampleData();
    ASSERT_TRUE(w.org->WriteExchangeFile());
    const auto bytes = ReadAll(platform::RuntimeFolder() + kExchangeFileName);
    EXPECT_EQ(bytes, EncodeExchangeFile("Portland, Oregon", "6020"));
}

} // namespace
} // namespace movra::refdata::profile

namespace movra::refdata::profile {
namespace {

// The fuzz seeds are written by a script of their own from the layout page; every layout
// must load through the profile with the same values.
TEST(OrgProfile, SeedFilesOfEveryLayoutLoad) {
    const std::filesystem::path seeds = MOVRA_PROFILE_SEEDS_DIR;
    const char* names[] = {"current.zul",  "v6592648.zul", "v6592649.zul",
                           "v6592650.zul", "v6592651.zul", "v6592652.zul"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        test::TOrgWorld w;
        platform::TScriptedMessages boxes;
        platform::TMessagesScope scope(boxes);
        // The seed is copied because loading an older file rewrites it and its folder, and the
        // seeds must stay as they are for the next run.
        std::filesystem::copy_file(seeds / name, w.files.Path() / name);
        ASSERT_TRUE(w.org->LoadFromDisk(w.Path(name)));
        const TOrgDiskData& d = w.org->Data;
        EXPECT_EQ(d.CoName.Get(), "Acme Savings");
        EXPECT_EQ(d.City.city.Get(), "Portland, Oregon");
        EXPECT_EQ(industry::FieldText(d.SicData.sic), "6020");
        EXPECT_EQ(d.SicData.des.Get(), "Commercial Banks");
        EXPECT_EQ(double{d.Revenue}, 2.5e8);
        EXPECT_EQ(double{d.Assets}, 1.5e9);
        EXPECT_EQ(double{d.FYBudget}, 5e6);
        EXPECT_FLOAT_EQ(Rates(d)[1], 3.1f);
        // The older layouts give 3.4 at index 7, the rate repeated from index 4; only current.zul
        // has a value of its own there.
        EXPECT_FLOAT_EQ(Rates(d)[7], std::string(name) == "current.zul" ? 3.7f : 3.4f);
        EXPECT_EQ(w.org->CalcValues(), (TOrgCalcValues{1, 8, 2, 3}));
    }
}

} // namespace
} // namespace movra::refdata::profile
