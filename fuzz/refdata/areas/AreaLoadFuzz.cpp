// The whole load of the area database, through the real path: the input becomes the release
// files of a data folder and of the sibling program's folder, and the database is made from
// them as the programs make it at start.
//
// Input: one byte of switches, then the files, parted by kFilePart, in the order of kFiles
// (the data folder's countries, states, counties, areas and name updates, then the sibling's
// areas and counties). A file the input does not reach is missing. Switches:
//   bit 0  the sibling's folder is one of the places searched;
//   bit 1  the sibling's program is in its folder (without it the folder is not the sibling's);
//   bit 2  the release's names in lower case, as a copy from a case-blind medium has them;
//   bit 3  with a cache folder: a second start must hold the same database, taken from the
//          first start's cache (unless the sibling's folder looked complete but did not load);
//   bit 4  after the start, the sibling's folder is chosen again, as in the area settings.
//
// A load either gives a complete database or fails with the program's own error (file
// missing, damaged, without its national records); a database it gives stands up to the
// lists being built under every filter and searched.
//
// With AREALOAD_WRITE_SEEDS=<folder> in the environment the harness first writes its seed
// inputs there, made from the release of the area database tests.
#include "AreaReleaseFixture.h"
#include "MovraTestSupport.h"
#include "platform/MovraError.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/TAreaDBase.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace movra::refdata::areas;

constexpr std::string_view kFilePart = "\n%%QUINTREL-FILE%%\n";

struct TFile {
    bool sibling;
    const char* name;
};
constexpr std::array<TFile, 7> kFiles{{{false, kCountryFileName},
                                       {false, kStateFileName},
                                       {false, kCountyFileName},
                                       {false, kAreaFileName},
                                       {false, kAreaNameUpdatesFileName},
                                       {true, "LOMBA.DAT"},
                                       {true, "LOMBA.CTY"}}};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

struct TWorld {
    movra::test::TTempSettings settings; // a private settings store (the suite's key)
    movra::test::TTempDir root{"quintrel-areaload"};
    fs::path data = root.Path() / "data";
    fs::path sibling = root.Path() / "Lomba Win";
    fs::path cache = root.Path() / "cache";
};

void Write(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

std::string Bytes(const std::vector<std::uint8_t>& b) {
    return {b.begin(), b.end()};
}

void WriteSeeds(const fs::path& dir) {
    namespace fx = movra::refdata::test;
    fs::create_directories(dir);
    const std::string own[] = {
        Bytes(EncodeCountryFile(fx::FixtureCountries())),
        Bytes(EncodeStateFile(fx::FixtureStates())), Bytes(EncodeCountyFile(fx::FixtureCounties())),
        Bytes(EncodeAreaFile(fx::FixtureAreas())), FormatAreaNameUpdates(fx::FixtureNameUpdates())};
    auto siblingAreas = fx::FixtureAreas();
    siblingAreas.insert(siblingAreas.begin() + 9,
                        fx::FixtureArea("Pendleton", fx::kUsa, fx::sOR, 0, 107));
    const std::string siblingDat = Bytes(EncodeAreaFile(siblingAreas));
    const std::string siblingCty = Bytes(EncodeCountyFile(
        {fx::FixtureCounty("Umatilla", 59, fx::sOR), fx::FixtureCounty("Hennepin", 53, fx::sMN)}));
    const auto seed = [&](const char* name, std::uint8_t flags, std::vector<std::string> files) {
        std::string bytes(1, static_cast<char>(flags));
        for (std::size_t i = 0; i < files.size(); ++i)
            bytes += (i ? std::string(kFilePart) : std::string()) + files[i];
        Write(dir / name, bytes);
    };
    const std::vector<std::string> release(std::begin(own), std::end(own));
    auto with = [&](std::vector<std::string> files, std::string dat, std::string cty) {
        files.push_back(std::move(dat));
        files.push_back(std::move(cty));
        return files;
    };
    seed("own", 0, release);
    seed("own-cached", 8, release);
    seed("sibling", 1 | 2 | 16, with(release, siblingDat, siblingCty));
    seed("sibling-lower-cached", 1 | 2 | 4 | 8, with(release, siblingDat, siblingCty));
    seed("sibling-without-program", 1 | 16, with(release, siblingDat, siblingCty));
    seed("sibling-cut", 1 | 2 | 16,
         with(release, siblingDat.substr(0, siblingDat.size() / 2), siblingCty));
    // The areas without the United States average, and a release without name updates.
    auto noNational = fx::FixtureAreas();
    noNational.erase(noNational.begin() + 15);
    auto damaged = release;
    damaged[3] = Bytes(EncodeAreaFile(noNational));
    seed("no-national-average", 0, damaged);
    seed("no-name-updates", 8, {release.begin(), release.begin() + 4});
}

TWorld& World() {
    static TWorld w;
    static const bool seeds = [] {
        if (const char* dir = std::getenv("AREALOAD_WRITE_SEEDS"); dir && *dir)
            WriteSeeds(dir);
        return true;
    }();
    (void)seeds;
    return w;
}

void Exercise(TAreaDBase& db) {
    TArea* const lists[] = {&db.countries, &db.states, &db.counties, &db.cities};
    static const char* const kTyped[] = {"", "S", "ST PAUL", "Portland, Oregon", "UNITED", "\xE9"};
    for (int f = 0; f <= static_cast<int>(TVDataFilter::vdfAll); ++f) {
        db.SetVDataFilter(static_cast<TVDataFilter>(f));
        for (TArea* a : lists) {
            for (int v = -1; v <= a->VCount(); ++v)
                (void)a->VFullAreaName(v, f % 2 == 0);
            for (const char* typed : kTyped) {
                int found = 0;
                (void)a->Find(typed, false, true, found);
                (void)a->Find_Alt(typed, true, true, found);
            }
        }
    }
    for (TArea* a : lists)
        for (int i = -1; i <= a->Count(); ++i) {
            (void)a->FullAreaName(i, true);
            (void)a->GetCountryIdx(i);
            (void)a->GetStateIdx(i);
            (void)a->CountryId(i);
        }
    for (const TCityDataRec& c : db.cities.data) {
        (void)db.cities.NatAveRec(c);
        (void)db.cities.ParentAreaStr(c, true);
        (void)db.IsCanadianCity(c);
        (void)db.IsInternationalCity(c, false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    TWorld& w = World();
    const std::uint8_t flags = data[0];
    const bool offerSibling = flags & 1, siblingProgram = flags & 2, lower = flags & 4,
               cached = flags & 8, chooseAgain = flags & 16;

    std::error_code ec;
    for (const fs::path& dir : {w.data, w.sibling, w.cache}) {
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
    }
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t written = 0;
    for (std::size_t k = 0; k < kFiles.size(); ++k) {
        const std::size_t end = rest.find(kFilePart);
        const std::string name = lower ? Lower(kFiles[k].name) : kFiles[k].name;
        Write((kFiles[k].sibling ? w.sibling : w.data) / name, rest.substr(0, end));
        ++written;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + kFilePart.size());
    }
    if (siblingProgram)
        Write(w.sibling / (lower ? "lomba.exe" : "LOMBA.EXE"), "program");

    TAreaDBaseOptions o;
    o.dataFolder = w.data;
    o.readSettings = false;
    o.searchSibling = offerSibling;
    o.siblingFolders = std::vector<fs::path>{w.sibling};
    if (cached) {
        o.cacheFolder = w.cache;
        o.cacheSettle = std::chrono::nanoseconds(0);
    }
    int waitBoxes = 0;
    o.waitBox = [&waitBoxes](const std::string& text) { waitBoxes += text.empty() ? -1 : 1; };

    std::optional<TAreaDBase> db;
    try {
        db.emplace(o);
    } catch (const movra::platform::EMovraError& e) {
        // The program's own error (a file that cannot be opened or read, a damaged one, one
        // without its national records), which names what is wrong.
        if (std::string_view(e.what()).empty())
            std::abort();
        return 0;
    }
    if (!db->Complete() || db->LoadedFromCache() || db->cities.Count() == 0)
        std::abort();
    const std::string siblingDir = w.sibling.string() + "/";
    if (db->lombaData && (!offerSibling || !siblingProgram || db->lombaDir != siblingDir))
        std::abort();
    if (cached) {
        // The next start has the same database, from the cache unless the sibling's folder
        // looked complete but did not load (then the next start tries it again).
        const bool siblingFailed = offerSibling && siblingProgram && written > 5 && !db->lombaData;
        const TAreaDBase again(o);
        if (again.LoadedFromCache() == siblingFailed ||
            again.CacheBytes({}) != db->CacheBytes({}) || again.lombaData != db->lombaData)
            std::abort();
    }
    Exercise(*db);
    if (chooseAgain) {
        const std::vector<std::uint8_t> before = db->CacheBytes({});
        if (!db->CheckLombaDir(w.sibling.string(), false, true)) {
            // A folder that does not load leaves the database as it was.
            if (db->CacheBytes({}) != before)
                std::abort();
        } else if (!db->lombaData || db->lombaDir != siblingDir) {
            std::abort();
        }
        if (waitBoxes != 0)
            std::abort();
        Exercise(*db);
    }
    return 0;
}
