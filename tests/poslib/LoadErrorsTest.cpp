// Every way a release can fail to load: the error and its text, no box of the library's own
// (the caller shows the error, once), the request to end where the counter file is at fault,
// and a block left unloaded.

#include "PoslibTestSupport.h"
#include "base/TMyFileStream.h"
#include "codec/TScrambler.h"
#include "platform/TMessages.h"
#include "posformat/CounterFile.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"
#include "poslib/TPosDatabase.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

namespace movra::poslib {
namespace {

namespace fs = std::filesystem;

// The exception class a case expects; IsKind maps each value to its type.
enum class TKind { Open, Read, Format, Load };

// Replaces the plain byte at `offset` of a scrambled position file (offset >= 2) by `plain`,
// scrambling it with the key stream the file uses.
void SetPlainPosByte(const fs::path& file, std::size_t offset, std::uint8_t plain) {
    codec::TScrambler keys;
    std::uint8_t key = 0;
    for (std::size_t i = 2; i <= offset; ++i)
        key = keys.NextKey();
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(offset));
    f.put(static_cast<char>(plain ^ key));
}

// Replaces the whole file, unlike SetPlainPosByte, which patches one byte in place.
void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct TCase {
    const char* name;
    std::function<void(datakit::TReleaseData&)> changeRelease;
    std::function<void(const fs::path&)> changeFiles;
    TKind kind;
    std::string message; // "{dir}" stands for the data folder
    bool terminates;     // counter file errors ask the application to end
};

std::vector<TCase> Cases() {
    return {
        {"counter file missing", nullptr, [](const fs::path& d) { fs::remove(d / "MOVRA.CNT"); },
         TKind::Open, "Error opening file: {dir}/MOVRA.CNT", true},
        {"counter file wrong tag", nullptr,
         [](const fs::path& d) {
             auto rec = posformat::TCounterRecord::ForRelease({2018, 1, 1});
             rec.words[0] = 0x1234;
             WriteFile(d / "MOVRA.CNT", posformat::EncodeCounterFile(rec));
         },
         TKind::Format, "Invalid MOVRA.CNT file.", true},
        {"counter file cut short", nullptr,
         [](const fs::path& d) { fs::resize_file(d / "MOVRA.CNT", 30); }, TKind::Read,
         "Error reading from the file: {dir}/MOVRA.CNT", true},
        {"crosswalk missing", nullptr, [](const fs::path& d) { fs::remove(d / "industries.dat"); },
         TKind::Load, "The industry crosswalk file is missing.", false},
        {"position file missing", nullptr,
         [](const fs::path& d) { fs::remove(d / "MovraWin.POS"); }, TKind::Open,
         "Error opening file: {dir}/MovraWin.POS", false},
        {"salary header of another date", [](auto& r) { r.salaries.date = "04/01/2018"; }, nullptr,
         TKind::Load, "Data date mismatch between program and data files.  Reinstall all files.",
         false},
        {"position header of another date", [](auto& r) { r.positions.date = "01/01/2017"; },
         nullptr, TKind::Load,
         "Data date mismatch between program and data files.  Reinstall all files.", false},
        {"position header not a date", [](auto& r) { r.positions.date = "garbage"; }, nullptr,
         TKind::Load, "Data date mismatch between program and data files.  Reinstall all files.",
         false},
        {"salary file shorter than its header", nullptr,
         [](const fs::path& d) { fs::resize_file(d / "MovraWin.PDT", 5); }, TKind::Read,
         "Error reading from the file: {dir}/MovraWin.PDT", false},
        {"count above 13000",
         [](auto& r) {
             r.positions.records.resize(13001, r.positions.records[0]);
             r.salaries.records.resize(13001, r.salaries.records[0]);
         },
         nullptr, TKind::Load, "Total positions in file exceeds CMaxPositions.", false},
        {"title length above 70", nullptr,
         [](const fs::path& d) {
             // The second record's title length byte: after count, header and record 1.
             SetPlainPosByte(d / "MovraWin.POS", 2 + 11 + 55 + 10, 71);
         },
         TKind::Read, "Error reading MovraWin.POS data file. File corrupted.", false},
        {"Pelt code mismatch", [](auto& r) { r.salaries.records[2].dot = 1; }, nullptr, TKind::Read,
         "Data mismatch between MovraWin.POS and MovraWin.PDT.", false},
        {"salary file shorter than the positions", nullptr,
         [](const fs::path& d) {
             fs::resize_file(d / "MovraWin.PDT", fs::file_size(d / "MovraWin.PDT") - 1);
         },
         TKind::Read, "Error reading from the file: {dir}/MovraWin.PDT", false},
        {"salary file ending inside a later run of records",
         [](auto& r) {
             r.positions.records.resize(1100, r.positions.records[0]);
             r.salaries.records.resize(1100, r.salaries.records[0]);
         },
         [](const fs::path& d) {
             fs::resize_file(d / "MovraWin.PDT", posformat::kSalaryHeaderSize +
                                                     1050 * posformat::kSalaryRecordSize + 50);
         },
         TKind::Read, "Error reading from the file: {dir}/MovraWin.PDT", false},
        {"word list missing", nullptr, [](const fs::path& d) { fs::remove(d / "MovraInt.pos"); },
         TKind::Open, "Error opening file: {dir}/MovraInt.pos", false},
    };
}

bool IsKind(const std::exception& e, TKind kind) {
    switch (kind) {
    case TKind::Open:
        return dynamic_cast<const base::EFOpenError*>(&e) != nullptr;
    case TKind::Read:
        return dynamic_cast<const base::EReadError*>(&e) != nullptr;
    case TKind::Format:
        return dynamic_cast<const base::EMyException*>(&e) != nullptr;
    case TKind::Load:
        return dynamic_cast<const EPosLoadError*>(&e) != nullptr;
    }
    return false;
}

TEST(LoadErrorsTest, EveryErrorHasItsTextAndLeavesTheBlockUnloaded) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        test::TPrivateBlock block;
        test::TTempDir data;
        auto release = test::ThreePositions();
        if (c.changeRelease)
            c.changeRelease(release);
        datakit::WriteRelease(release, data.Path());
        if (c.changeFiles)
            c.changeFiles(data.Path());

        platform::TScriptedMessages messages;
        TNoScreens screens;
        TPosDatabase db(messages, block.name);
        db.SetScreens(&screens);
        std::string expected = c.message;
        if (auto at = expected.find("{dir}"); at != std::string::npos)
            expected.replace(at, 5, data.Str());
        try {
            db.LoadMovraData(true, data.Str() + "/", "");
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), expected);
            EXPECT_TRUE(IsKind(e, c.kind)) << typeid(e).name();
        }
        EXPECT_EQ(+db.Shared().loaded, 0);
        EXPECT_EQ(+db.Shared().count, 0);
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(screens.terminateRequested, c.terminates);
    }
}

TEST(LoadErrorsTest, ReleaseFilesAreFoundWithoutRegardToCase) {
    test::TPrivateBlock block;
    test::TTempDir data;
    datakit::WriteRelease(test::ThreePositions(), data.Path());
    fs::rename(data.Path() / "MovraWin.POS", data.Path() / "movrawin.pos");
    fs::rename(data.Path() / "MOVRA.CNT", data.Path() / "movra.cnt");
    TPosDatabase db(platform::Messages(), block.name);
    db.LoadMovraData(true, data.Str(), "");
    EXPECT_EQ(+db.Shared().count, 3);
}

} // namespace
} // namespace movra::poslib
