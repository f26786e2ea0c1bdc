// The area database's cache of an earlier load. The first byte picks how the rest is handed
// over: bit 0 set, as a mapped cache is (the lists used in place, kept alive by a keeper);
// clear, copied. With bit 1 set the header is first stamped with this build's version and
// fingerprint, so that the seeds stay caches this build takes when the derived lists' rules
// change (the checksum does not cover the header). A cache that is turned down must leave the
// database as it was. One that is taken must hold what the writer put in it: the checksum
// lets no damaged cache through with other contents. It must hold up under
// everything the program does with the lists, and must come back whole through the writer.
// The content check's two ways (vector and word by word) must agree on every input.
//
// With AREACACHE_WRITE_SEEDS=<folder> in the environment the harness first writes its seed
// inputs there (the start-up database's own cache and a few damaged forms of it).
#include "AreaReleaseFixture.h"
#include "refdata/areas/AreaCache.h"
#include "refdata/areas/AreaChecksum.h"
#include "refdata/areas/AreaFiles.h"
#include "refdata/areas/TAreaDBase.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace movra::refdata;
using namespace movra::refdata::areas;

void WriteFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::abort();
}

bool AcceptAll(const std::vector<TCacheSource>&, const std::string&) {
    return true;
}

// The cache a database restored from `bytes` writes again: the same bytes, but for the
// flags (a source's presence, the sibling's use), which any non-zero byte sets and the
// writer writes as 1.
std::vector<std::uint8_t> Rewritten(std::span<const std::uint8_t> bytes,
                                    const std::vector<TCacheSource>& sources) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    std::size_t at = sizeof kAreaCacheMagic + 3 * sizeof(std::uint32_t);
    const auto flag = [&] {
        out.at(at) = out.at(at) != 0;
        ++at;
    };
    for (const TCacheSource& s : sources) {
        at += sizeof(std::uint32_t) + s.path.size();
        flag();
        at +=
            sizeof s.size + sizeof s.mtimeNs + sizeof s.ctimeNs + sizeof s.inode + sizeof s.device;
    }
    flag();
    return out;
}

void WriteSeeds(const fs::path& dir, const std::vector<std::uint8_t>& cache) {
    fs::create_directories(dir);
    const auto seed = [&](const char* name, std::uint8_t mode, std::vector<std::uint8_t> bytes) {
        bytes.insert(bytes.begin(), mode);
        WriteFile(dir / name, bytes);
    };
    seed("cache-copied", 2, cache);
    seed("cache-kept", 3, cache);
    // Cut inside the area records, and just before the end mark.
    seed("cut-areas", 3, {cache.begin(), cache.begin() + static_cast<long>(cache.size() * 2 / 3)});
    seed("cut-end-mark", 2, {cache.begin(), cache.end() - 3});
    // One byte changed halfway through.
    auto bad = cache;
    bad[bad.size() / 2] ^= 0x40;
    seed("flipped-middle", 3, bad);
}

struct THarness {
    fs::path dir;
    std::unique_ptr<TAreaDBase> db;
    std::vector<TCacheSource> sources;
    std::vector<std::uint8_t> original;      // the start-up database's cache
    std::vector<std::uint8_t> originalPlain; // the same without sources

    THarness() {
        std::string pattern = (fs::temp_directory_path() / "quintrel-areacache-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir = pattern;
        // The release the area database tests use: countries with the national records, a
        // hyphenated and an accented area, renamed areas and counties.
        test::WriteAreaRelease(dir);
        TAreaDBaseOptions o;
        o.dataFolder = dir;
        o.readSettings = false;
        o.searchSibling = false;
        db = std::make_unique<TAreaDBase>(std::move(o));
        for (const char* name : {kCountryFileName, kStateFileName, kCountyFileName, kAreaFileName,
                                 kAreaNameUpdatesFileName})
            sources.push_back(ExamineSource(dir / name));
        original = db->CacheBytes(sources);
        // Every input starts from the state a restore of the original leaves.
        if (!db->RestoreCache(original, nullptr, AcceptAll))
            std::abort();
        originalPlain = db->CacheBytes({});
        if (const char* seeds = std::getenv("AREACACHE_WRITE_SEEDS"); seeds && *seeds)
            WriteSeeds(seeds, original);
    }
    ~THarness() {
        db.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

THarness& Harness() {
    static THarness h;
    return h;
}

// What the program does with a database: the visible lists of every filter, the names of
// every entry, searches as typed, the second names, the parents and national averages, a
// user-defined average added and deleted, averages hidden and shown again.
void Exercise(TAreaDBase& db) {
    TArea* const lists[] = {&db.countries, &db.states, &db.counties, &db.cities};
    static const char* const kTyped[] = {"",         "S",     "ST ",      "ST PAUL",
                                         "st. paul", "Saint", "PORT",     "Portland, Oregon",
                                         "Old Town", "Twin",  "Montréal", "UNITED",
                                         "NW",       "HTS",   "Ramsey O", "\xE9\xFF"};
    for (int f = 0; f <= static_cast<int>(TVDataFilter::vdfAll); ++f) {
        db.SetVDataFilter(static_cast<TVDataFilter>(f));
        for (TArea* a : lists) {
            for (int v = -1; v <= a->VCount(); ++v) {
                (void)a->VFullAreaName(v, f % 2 == 0);
                (void)a->MapToVData(a->VDataIdx(v));
            }
            // Searches under a filter that hides entries and under the one that hides none.
            if (f != static_cast<int>(TVDataFilter::vdfUS) &&
                f != static_cast<int>(TVDataFilter::vdfAll))
                continue;
            for (const char* typed : kTyped) {
                int found = 0;
                (void)a->Find(typed, false, true, found);
                (void)a->Find(typed, true, false, found);
                (void)a->Find_Alt(typed, false, true, found);
                (void)a->Find_Alt(typed, true, true, found);
                (void)a->FindAreaNameUpdate(typed);
            }
        }
    }
    for (TArea* a : lists)
        for (int i = -1; i <= a->Count(); ++i) {
            (void)a->FullAreaName(i, false);
            (void)a->FullAreaName(i, true);
            (void)a->GetAreaName(i);
            (void)a->GetCountryIdx(i);
            (void)a->GetStateIdx(i);
            (void)a->GetCountyIdx(i);
            (void)a->CountryId(i);
        }
    for (int i = -1; i <= db.countries.Count(); ++i) {
        (void)db.countries.curSymbol(i, true);
        (void)db.countries.Currency(i);
    }
    (void)db.states.ExpandAbbrev("Springfield, MN");

    TCities& cities = db.cities;
    (void)cities.SuburbData();
    for (const TCityDataRec& c : cities.data) {
        (void)cities.NatAveRec(c);
        (void)cities.ParentAreaStr(c, false);
        (void)cities.ParentAreaStr(c, true);
        (void)cities.FullAreaNamePtr(c, true);
        (void)db.IsCanadianCity(c);
        (void)db.IsInternationalCity(c, true);
    }
    for (int i = 0; i < cities.Count(); ++i)
        (void)cities.StateCountyCode(i);
    (void)cities.FillTolvaneNumList();
    (void)cities.FindTolvaneNum(101);
    for (const TArea* a : {static_cast<TArea*>(&db.countries), static_cast<TArea*>(&db.states),
                           static_cast<TArea*>(&db.counties)})
        for (int i = -1; i <= a->Count(); ++i)
            (void)cities.HasCities(*a, i);

    TCityDataRec ave{};
    ave.city.Set("Fuzz Valley Average");
    ave.StateIdx = -1;
    ave.CountyIdx = kCountyNone;
    cities.AddNewAverage(ave);
    int found = 0;
    (void)cities.Find_Alt("FUZZ VALLEY", false, true, found);
    // Just added, so it is there to delete.
    if (!cities.Delete("Fuzz Valley Average, User-Defined"))
        std::abort();

    cities.IgnoreAverages(true);
    for (int f = 0; f <= static_cast<int>(TVDataFilter::vdfAll); ++f) {
        db.SetVDataFilter(static_cast<TVDataFilter>(f));
        (void)cities.Find("UNITED", false, true, found);
        (void)cities.Find_Alt("ST PAUL", false, true, found);
    }
    cities.IgnoreAverages(false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    THarness& h = Harness();
    if (size == 0)
        return 0;
    // The content check's vector way reckons what the word-by-word way does, at any length.
    if (AreaCacheChecksum({data, size}) != AreaCacheChecksumWordByWord({data, size}))
        std::abort();
    TAreaDBase& db = *h.db;
    const bool kept = data[0] & 1;
    const bool stamp = data[0] & 2;
    std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::shared_ptr<std::vector<std::uint8_t>> own;
    if (kept || stamp) {
        own = std::make_shared<std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
        constexpr std::size_t kHeader = sizeof kAreaCacheMagic;
        if (stamp && own->size() >= kHeader + 8) {
            const std::uint32_t header[2] = {kAreaCacheVersion, DerivedListsFingerprint()};
            std::memcpy(own->data() + kHeader, header, sizeof header);
        }
        bytes = *own;
    }
    std::shared_ptr<const void> keeper;
    if (kept)
        keeper = own;

    std::string why;
    std::vector<TCacheSource> made;
    const auto accept = [&made](const std::vector<TCacheSource>& sources, const std::string&) {
        made = sources;
        return true;
    };
    if (!db.RestoreCache(bytes, keeper, accept, &why)) {
        // Turned down: nothing changed, and the reason is given.
        if (why.empty() || db.CacheBytes({}) != h.originalPlain)
            std::abort();
        return 0;
    }
    // Only a cache as the writer made it is taken: whatever its sources, it holds the
    // start-up database.
    if (db.CacheBytes({}) != h.originalPlain)
        std::abort();
    // Nothing read was lost or moved.
    if (db.CacheBytes(made) != Rewritten(bytes, made))
        std::abort();
    // Only the database keeps the bytes now.
    keeper.reset();
    own.reset();

    Exercise(db);
    const std::vector<std::uint8_t> again = db.CacheBytes(h.sources);
    if (!db.RestoreCache(again, nullptr, AcceptAll, &why) || db.CacheBytes(h.sources) != again)
        std::abort();

    // Back to the start-up database; nothing may still point into the input's bytes.
    db.SetVDataFilter(TVDataFilter::vdfAll);
    if (!db.RestoreCache(h.original, nullptr, AcceptAll) || db.CacheBytes({}) != h.originalPlain)
        std::abort();
    return 0;
}
