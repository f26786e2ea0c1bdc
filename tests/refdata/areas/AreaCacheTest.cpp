// The cache of the loaded area database: a later start gives the very database the release
// files give, a changed release or a damaged cache is read from the files again, and the
// cache never stands in for files that changed too recently to be told apart.
#include "refdata/areas/AreaCache.h"

#include "AreaReleaseFixture.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

namespace movra::refdata::areas {
namespace {

using namespace movra::refdata::test;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that can't be opened reads as an empty vector, because the iterator over a failed stream
// equals the end iterator at once. A test that compares against expected bytes then fails on the
// content, not with an exception.
std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file, so an empty vector leaves a file of zero bytes. The unnamed stream is
// closed at the end of the statement, which puts the bytes on file before the next step examines
// or loads it.
void WriteAll(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Takes the objects' memory as it stands, so floats are compared bit by bit and padding counts
// too. Callers name T themselves, since it can't be deduced through the conversion from a list to
// a span.
template <class T> std::string RecordBytes(std::span<const T> records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T));
}

// Everything a user of the database sees, as text: every entry's names and parents, every
// filter's visible lists, what typed names find, the national averages and the records'
// bytes.
std::string Snapshot(TAreaDBase& db) {
    std::string out;
    // Names, parents and country ids go in by position, so two databases with the same entries in
    // another order give different text.
    const auto list = [&](const char* kind, const TArea& a) {
        out += fmt::format("{} {}\n", kind, a.Count());
        for (int i = 0; i < a.Count(); ++i)
            out += fmt::format("  {} | {} | {} {} {} {}\n", a.GetAreaName(i),
                               a.FullAreaName(i, true), a.GetCountryIdx(i), a.GetStateIdx(i),
                               a.GetCountyIdx(i), a.CountryId(i));
        for (const auto& u : a.AreaNameUpdates())
            out += fmt::format("  renamed {} -> {}\n", u.former, u.current);
    };
    list("countries", db.countries);
    list("states", db.states);
    list("counties", db.counties);
    list("areas", db.cities);
    // Counts through the filters by number, which relies on their values running without gaps from
    // 0 to vdfAll. Setting the filter changes the database, which is why Snapshot takes it by
    // non-const reference.
    for (int f = 0; f <= static_cast<int>(TVDataFilter::vdfAll); ++f) {
        db.SetVDataFilter(static_cast<TVDataFilter>(f));
        for (const TArea* a :
             {static_cast<const TArea*>(&db.countries), static_cast<const TArea*>(&db.states),
              static_cast<const TArea*>(&db.counties), static_cast<const TArea*>(&db.cities)})
            out += fmt::format("filter {}: {}\n", f, fmt::join(a->VData(), ","));
        for (const char* typed : {"P", "Portland, Oregon", "st louis", "ST. PAUL", "Old Town, O",
                                  "Montreal", "ramsey old", "Zzz", ""}) {
            // The -2 shows up in the text if a search leaves its result untouched, which keeps
            // that case apart from a search that stores -1 or a real index.
            int area = -2, county = -2;
            const bool a = db.cities.Find_Alt(typed, false, true, area);
            const bool c = db.counties.Find_Alt(typed, false, true, county);
            out += fmt::format("  find '{}': {} {} {} {}\n", typed, a, area, c, county);
        }
    }
    // Leaves the database on vdfAll whatever filter it came with, so two snapshots of one database
    // start from the same state and callers carry on with all entries visible.
    db.SetVDataFilter(TVDataFilter::vdfAll);
    for (const auto& s : db.cities.SuburbData())
        out += fmt::format("suburb {} {}\n", s.key, s.dataIdx);
    out += fmt::format("national {} {} {} | {} {} {}\n", db.cities.UsNatCityIdx,
                       db.cities.CanNatCityIdx, fmt::join(db.cities.NationalData(), ","),
                       db.cities.UsNatCity.city.Get(), db.cities.CanNatCity.city.Get(),
                       db.cities.UKNatCity.city.Get());
    out += fmt::format("states {} {} {}; U.S. {}; date {}; sibling {} {}\n", db.states.USStateIdx,
                       db.states.CanStateIdx, db.states.UKStateIdx, db.countries.USCountryIdx,
                       db.countries.DataFileDate, db.lombaData, db.lombaDir);
    // The raw records take in the fields that no line above prints, so a value that went wrong
    // only there still makes two snapshots differ.
    out += RecordBytes<TCountriesDataRec>(db.countries.data);
    out += RecordBytes<TStateDataRec>(db.states.data);
    out += RecordBytes<TCountyDataRec>(db.counties.data);
    out += RecordBytes<TCityDataRec>(db.cities.data);
    return out;
}

class AreaCache : public ::testing::Test {
protected:
    // Runs before each test on newly made folders, so a test starts with the full fixture release
    // and an empty cache folder, and may damage either freely.
    void SetUp() override { WriteAreaRelease(dir_.Path()); }

    // The default settle time of zero allows a release written a moment ago to be cached at once.
    // Siblings are searched only when the test has filled siblings_, so a test must do that before
    // it opens a database.
    TAreaDBaseOptions Options(std::chrono::nanoseconds settle = {}) const {
        TAreaDBaseOptions o;
        o.dataFolder = dir_.Path();
        o.readSettings = false;
        o.searchSibling = !siblings_.empty();
        o.siblingFolders = siblings_;
        o.cacheFolder = cache_.Path();
        o.cacheSettle = settle;
        return o;
    }
    // Opening does the whole work: it tries the cache and, on a miss, loads the release files and
    // writes a cache if they have settled. A call whose result is dropped is therefore there to
    // fill the cache.
    std::unique_ptr<TAreaDBase> Open(std::chrono::nanoseconds settle = {}) const {
        return std::make_unique<TAreaDBase>(Options(settle));
    }
    // The database as the release files give it, without any cache.
    std::string Uncached() const {
        // Starts from the same options as Open, siblings included, so that the cache is the one
        // difference between the two snapshots a test compares.
        TAreaDBaseOptions o = Options();
        o.cacheFolder.clear();
        TAreaDBase db(o);
        return Snapshot(db);
    }
    // A directory listing has no fixed order, so taking element 0 is meaningful only while the
    // folder holds a single file.
    std::vector<fs::path> CacheFiles() const {
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(cache_.Path()))
            files.push_back(f.path());
        return files;
    }

    movra::test::TTempSettings settings_; // the sibling search reads the suite's settings
    TTempDir dir_{"areacache-release"};
    TTempDir cache_{"areacache-cache"};
    // Left empty, it switches the sibling search off. Once filled, it changes what Open and
    // Uncached load alike.
    std::vector<fs::path> siblings_;
};

TEST_F(AreaCache, ALaterStartGivesTheDatabaseTheReleaseFilesGive) {
    const std::string expected = Uncached();
    // The first start finds an empty cache folder, loads the files and leaves one cache file
    // behind; the second start must be served from that file.
    auto first = Open();
    EXPECT_FALSE(first->LoadedFromCache());
    ASSERT_EQ(CacheFiles().size(), 1u);
    auto later = Open();
    ASSERT_TRUE(later->LoadedFromCache());
    EXPECT_TRUE(later->cities.data.Borrowed());
    EXPECT_EQ(Snapshot(*later), expected);

    // The user's changes to a database read from the cache work as on one read from the
    // files (a borrowed list is copied before it changes).
    TCityDataRec mine = later->cities.GetDataRec(3);
    // The name is set again before Update so that the record has the plain name whatever
    // AddNewAverage left in it. The entry itself is looked up as "My Average, User-Defined", while
    // the record carries only "My Average".
    mine.city.Set("My Average");
    for (TAreaDBase* db : {first.get(), later.get()}) {
        db->cities.AddNewAverage(mine);
        mine.city.Set("My Average");
        ASSERT_TRUE(db->cities.Update("My Average, User-Defined", mine));
        ASSERT_TRUE(db->cities.Delete("Paris, France"));
    }
    // Both databases went through the same three changes, one on borrowed records and one on
    // records read from the files, so their snapshots must still agree.
    EXPECT_FALSE(later->cities.data.Borrowed());
    EXPECT_EQ(Snapshot(*later), Snapshot(*first));
}

TEST_F(AreaCache, EmptyListsAndNoNameUpdatesComeBackToo) {
    // A county file of zero bytes is valid and means no counties, and the name updates file may be
    // absent altogether. The cache has to bring back both states as they are and not take them for
    // damage.
    WriteAll(dir_.Path() / kCountyFileName, {});
    fs::remove(dir_.Path() / kAreaNameUpdatesFileName);
    const std::string expected = Uncached();
    Open();
    auto later = Open();
    ASSERT_TRUE(later->LoadedFromCache());
    EXPECT_EQ(later->counties.Count(), 0);
    EXPECT_EQ(Snapshot(*later), expected);
    const auto accept = [](const std::vector<TCacheSource>&, const std::string&) { return true; };
    std::string why;
    // The bytes are a temporary that is gone after this statement, and the null second argument
    // gives the database nothing to keep them alive with. The snapshot below therefore also shows
    // that the restore made its own copy. The accept callback agrees to everything, so the empty
    // source list is no obstacle.
    EXPECT_TRUE(later->RestoreCache(later->CacheBytes({}), nullptr, accept, &why)) << why;
    EXPECT_EQ(Snapshot(*later), expected);
}

TEST_F(AreaCache, TheSiblingsAreasAreCachedWithTheirFolder) {
    const fs::path sibling = dir_.Path() / "LombaWin";
    fs::create_directories(sibling);
    // The areas stand in name order and include the three national averages, which
    // CheckNationalAverages demands of an area list.
    WriteAll(sibling / "LOMBA.DAT",
             EncodeAreaFile(
                 {FixtureArea("Canada Average", kCan, -1, kCountyNationalAverage, 2),
                  FixtureArea("Sibling Town", kUsa, sOR, 0, 900),
                  FixtureArea("United Kingdom Average", kGbr, -1, kCountyNationalAverage, 4),
                  FixtureArea("United States Average", kUsa, -1, kCountyNationalAverage, 1)}));
    WriteAll(sibling / "LOMBA.CTY", EncodeCountyFile({FixtureCounty("Sibling County", 7, sOR)}));
    WriteAll(sibling / "lombawin", {});
    // The first folder doesn't exist and has to be passed over, so the search must go on to the
    // second entry.
    siblings_ = {dir_.Path() / "nowhere", sibling};

    const std::string expected = Uncached();
    Open();
    auto later = Open();
    ASSERT_TRUE(later->LoadedFromCache());
    EXPECT_TRUE(later->lombaData);
    EXPECT_EQ(later->lombaDir, sibling.string() + "/");
    // The sibling's four areas take the place of the release's own 17 and are not added to them;
    // the own ones return below, once the sibling is gone.
    EXPECT_EQ(later->cities.Count(), 4);
    EXPECT_EQ(Snapshot(*later), expected);

    // The sibling gone, the own areas are read from the files (and cached in turn).
    fs::remove_all(sibling);
    // The cache still on disk was made from the sibling's files. With those gone it must be
    // refused, or the database would show areas whose source no longer exists.
    auto own = Open();
    EXPECT_FALSE(own->LoadedFromCache());
    EXPECT_FALSE(own->lombaData);
    EXPECT_EQ(own->cities.Count(), 17);
}

TEST_F(AreaCache, AChangedReleaseIsReadFromItsFilesAgain) {
    // The changes come well after the cache was made, as a new release would: the file
    // times then always differ (the settle time rules out changes within one clock tick).
    const auto later = [] { std::this_thread::sleep_for(30ms); };
    // The changes pile up in one release folder and run in this order: putting the name updates
    // back only means something after the case that removed them. A new case has to work on what
    // the earlier ones left.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {{"other areas of the same size",
                  [](const fs::path& d) {
                      auto areas = FixtureAreas();
                      // An area record's length depends on its name, so the file keeps its size
                      // only if the name replaced here also has six letters. With the size equal,
                      // the change has to be noticed by other means, such as the file times.
                      areas[0].name = "Bremen";
                      areas[0].cityCode = 777;
                      WriteAll(d / kAreaFileName, EncodeAreaFile(areas));
                  }},
                 {"a longer country file",
                  [](const fs::path& d) {
                      auto cry = FixtureCountries();
                      // Repeats the last record under a new name and id, which makes the file
                      // exactly one record longer.
                      cry.records.push_back(cry.records.back());
                      cry.records.back().name = "Zembla";
                      cry.records.back().id = 222;
                      WriteAll(d / kCountryFileName, EncodeCountryFile(cry));
                  }},
                 {"the same states in a new file",
                  [](const fs::path& d) {
                      const auto bytes = ReadAll(d / kStateFileName);
                      // Removing the file first makes a new one with the old bytes. The cache is
                      // refused even so: it goes by the state of the files and not by a comparison
                      // of their contents.
                      fs::remove(d / kStateFileName);
                      WriteAll(d / kStateFileName, bytes);
                  }},
                 {"the name updates removed",
                  [](const fs::path& d) { fs::remove(d / kAreaNameUpdatesFileName); }},
                 {"the name updates back",
                  [](const fs::path& d) {
                      const std::string text = FormatAreaNameUpdates(FixtureNameUpdates());
                      WriteAll(d / kAreaNameUpdatesFileName, {text.begin(), text.end()});
                  }},
                 {"other counties", [](const fs::path& d) {
                      auto counties = FixtureCounties();
                      // County records have a fixed size, so a new name leaves the file's length
                      // as it was.
                      counties[1].name.Set("Renamed County");
                      WriteAll(d / kCountyFileName, EncodeCountyFile(counties));
                  }}};
    // The wait of 30 ms makes the release older than the settle time of 10 ms. Without it the
    // first Open would cache nothing and the check after it would fail.
    later();
    Open(10ms);
    ASSERT_TRUE(Open(10ms)->LoadedFromCache());
    for (const auto& c : cases) {
        // The wait before the change sets the new file times apart from the cached ones; the wait
        // after it lets the change outlast the settle time, so that the Open which misses can
        // write a new cache for the next one to hit.
        later();
        c.change(dir_.Path());
        later();
        auto db = Open(10ms);
        EXPECT_FALSE(db->LoadedFromCache()) << c.what;
        EXPECT_EQ(Snapshot(*db), Uncached()) << c.what;
        auto next = Open(10ms);
        EXPECT_TRUE(next->LoadedFromCache()) << c.what;
        EXPECT_EQ(Snapshot(*next), Uncached()) << c.what;
    }
}

TEST_F(AreaCache, FilesChangedTooRecentlyAreNotCached) {
    // The release was written just now: within the settle time nothing is cached.
    auto db = Open(std::chrono::seconds(60));
    EXPECT_FALSE(db->LoadedFromCache());
    // The load itself works as usual; only the writing of the cache is held back.
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_EQ(Snapshot(*db), Uncached());

    const TCacheSource fresh = ExamineSource(dir_.Path() / kAreaFileName);
    ASSERT_TRUE(fresh.exists);
    // The later of the two times counts, because a file can get new contents while its
    // modification time is set back to an old value.
    const std::int64_t changed = std::max(fresh.mtimeNs, fresh.ctimeNs);
    // The limit itself counts as settled: 1,999,999,999 ns after the change is one nanosecond
    // short of the two seconds, and 2,000,000,000 ns is enough.
    EXPECT_FALSE(SourceSettled(fresh, changed + 1'999'999'999, 2'000'000'000));
    EXPECT_TRUE(SourceSettled(fresh, changed + 2'000'000'000, 2'000'000'000));
    // An absent file has no change to wait for, so it is settled even at time 0. This lets a
    // release without the optional name updates file be cached.
    EXPECT_TRUE(SourceSettled(ExamineSource(dir_.Path() / "absent"), 0, 2'000'000'000));
}

TEST_F(AreaCache, ADamagedCacheIsPassedOverAndMadeAgain) {
    const std::string expected = Uncached();
    Open();
    ASSERT_EQ(CacheFiles().size(), 1u);
    const fs::path file = CacheFiles()[0];
    const std::vector<std::uint8_t> good = ReadAll(file);

    // Each case starts from its own copy of the good bytes, so the damages don't add up.
    const auto damaged = [&](auto change) {
        std::vector<std::uint8_t> b = good;
        change(b);
        return b;
    };
    const std::vector<std::uint8_t> cases[] = {
        damaged([](auto& b) { b.resize(b.size() / 2); }),
        damaged([](auto& b) { b[0] ^= 0xFF; }),   // the magic
        damaged([](auto& b) { b[8] ^= 0x01; }),   // the version
        damaged([](auto& b) { b.pop_back(); }),   // the end mark
        damaged([](auto& b) { b.push_back(0); }), // bytes after it
        // One bit of an area's name: the cache would rename the area.
        damaged([](auto& b) {
            const std::string_view name = "Portland";
            const auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
            ASSERT_NE(at, b.end());
            // Turns the 't' (0x74) into a 'u' (0x75), giving "Poruland". Lengths and structure
            // stay right, so only a check over the content can notice it.
            at[3] ^= 0x01;
        }),
        {},
    };
    // Each round overwrites the cache file and expects Open to write it anew. Comparing with the
    // good bytes also requires that the same release gives the same cache, byte for byte.
    for (const auto& bytes : cases) {
        WriteAll(file, bytes);
        auto db = Open();
        EXPECT_FALSE(db->LoadedFromCache()) << bytes.size();
        EXPECT_EQ(Snapshot(*db), expected) << bytes.size();
        EXPECT_EQ(ReadAll(file), good) << "made again";
    }
}

TEST_F(AreaCache, ARestoreIsAllOrNothingAndSaysWhy) {
    auto db = Open();
    const std::string before = Snapshot(*db);
    const std::vector<TCacheSource> sources{ExamineSource(dir_.Path() / kAreaFileName)};
    const std::vector<std::uint8_t> bytes = db->CacheBytes(sources);
    const auto accept = [](const std::vector<TCacheSource>&, const std::string&) { return true; };

    std::string why;
    // The callback is given the sources and the sibling folder recorded in the cache and has the
    // last word on whether they still hold. The sibling is empty here because this database was
    // loaded without one.
    EXPECT_FALSE(db->RestoreCache(
        bytes, nullptr,
        [&](const std::vector<TCacheSource>& s, const std::string& sib) {
            EXPECT_EQ(s, sources);
            EXPECT_EQ(sib, "");
            return false;
        },
        &why));
    EXPECT_EQ(why, "the release files have changed");

    // Cut anywhere, the cache is refused and the database stays as it was.
    for (std::size_t n = 0; n < bytes.size(); n += 1 + n / 7) {
        // The step grows with the length: 0 to 7 one by one, then 9, 11, 13, 15, 18 and so on. The
        // short cuts that fall in the header are tried closely, and the long ones without a
        // restore for every byte. The whole length is never reached.
        why.clear();
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        EXPECT_FALSE(db->RestoreCache(cut, nullptr, accept, &why)) << n;
        EXPECT_FALSE(why.empty()) << n;
    }
    EXPECT_EQ(Snapshot(*db), before);

    // A damaged header names what is wrong.
    for (const auto& [offset, what] :
         {std::pair{std::size_t{0}, "not an area cache"},
          std::pair{std::size_t{8}, "another build"}, std::pair{std::size_t{12}, "another build"},
          std::pair{bytes.size() / 2, "the cache is damaged"}}) {
        // Turns one bit in a fresh copy. The first three offsets lie in the header, where the
        // reason can be told exactly; the middle of the file lies beyond it and gives the general
        // message.
        std::vector<std::uint8_t> b = bytes;
        b[offset] ^= 0x40;
        EXPECT_FALSE(db->RestoreCache(b, nullptr, accept, &why));
        EXPECT_NE(why.find(what), std::string::npos) << why;
    }
    EXPECT_EQ(Snapshot(*db), before);

    // Whole, it restores, with or without keeping its bytes.
    auto kept = std::make_shared<std::vector<std::uint8_t>>(bytes);
    // The first argument must refer to the very vector the second one owns. With another owner the
    // database would keep the wrong bytes alive while its borrowed lists point into these.
    ASSERT_TRUE(db->RestoreCache(*kept, kept, accept, &why)) << why;
    EXPECT_EQ(Snapshot(*db), before);
    ASSERT_TRUE(db->RestoreCache(bytes, nullptr, accept, &why)) << why;
    EXPECT_EQ(Snapshot(*db), before);
}

TEST_F(AreaCache, TheDatabaseOutlivesItsCacheFile) {
    Open();
    auto db = Open();
    ASSERT_TRUE(db->LoadedFromCache());
    const std::string before = Snapshot(*db);
    // Another start replaces the file, or the user clears the cache folder.
    const fs::path file = CacheFiles()[0];
    // Removing the file first gives a new file under the old name. The old contents stay readable
    // to a process that still has them open or mapped, whereas writing in place would change them
    // underneath it.
    fs::remove(file);
    WriteAll(file, std::vector<std::uint8_t>(100, 0xEE));
    EXPECT_EQ(Snapshot(*db), before);
    fs::remove_all(cache_.Path());
    EXPECT_EQ(Snapshot(*db), before);
}

} // namespace
} // namespace movra::refdata::areas
