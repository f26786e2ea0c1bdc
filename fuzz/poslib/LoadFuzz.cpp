// The position loader over hostile position and salary files: whatever the bytes, the load
// either fills the block with at most 13000 positions or raises one of its errors, and never
// reads or writes out of bounds.
//
// Input: a 4-byte little-endian length L, then L bytes of "MovraWin.POS", then the rest as
// "MovraWin.PDT". The counter file, crosswalk and word list beside them are valid.
#include "base/TMyFileStream.h"
#include "posformat/CounterFile.h"
#include "posformat/TextFiles.h"
#include "poslib/TPosDatabase.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace movra;
using namespace movra::base;

void Write(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

struct TFixture {
    fs::path folder;
    platform::TScriptedMessages messages; // the counter file's box of a failed load
    poslib::TPosDatabase* db = nullptr;

    TFixture() {
        std::string dir = (fs::temp_directory_path() / "poslib-fuzz-XXXXXX").string();
        if (::mkdtemp(dir.data()) == nullptr)
            std::abort();
        folder = dir;
        fs::create_directory(folder / "run");
        ::setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        Write(folder / "MOVRA.CNT",
              posformat::EncodeCounterFile(posformat::TCounterRecord::ForRelease({2018, 1, 1})));
        Write(folder / "MovraInt.pos", posformat::EncodeInternationalWords({{"COLOR", "Colour"}}));
        posformat::TIndustriesFile industries;
        Write(folder / "industries.dat", posformat::EncodeIndustriesFile(industries));
        db = new poslib::TPosDatabase(messages, "_MovraGMemFuzz" + std::to_string(::getpid()));
    }
    ~TFixture() {
        delete db;
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TFixture fixture;
    if (size < 4)
        return 0;
    const std::size_t posLen = std::min<std::size_t>(
        size - 4, data[0] | (data[1] << 8) | (data[2] << 16) | (std::size_t{data[3]} << 24));
    Write(fixture.folder / "MovraWin.POS", {data + 4, posLen});
    Write(fixture.folder / "MovraWin.PDT", {data + 4 + posLen, size - 4 - posLen});

    auto& db = *fixture.db;
    db.Shared().loaded = 0;
    try {
        db.LoadMovraData(true, fixture.folder.string(), "");
        if (db.Shared().loaded != 1 || db.Shared().count > posformat::kMaxPositions)
            std::abort();
        for (std::uint16_t i = 1; i <= db.Shared().count; ++i)
            if (db.Record(i).id != i || db.Record(i).name.len > 70)
                std::abort();
        db.SetPositionTitles("Industry", "Prefix");
    } catch (const EMyException&) {
    } catch (const movra::base::EStreamError&) {
    }
    return 0;
}
