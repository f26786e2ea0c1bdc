/*
 * Keeps a ready-made binary copy of the area database, its records and the lists derived from
 * them, so that a later start can skip reading the source files. SaveCache writes the copy under a
 * name made from the source paths, and LoadCache maps that file and hands it to RestoreCache.
 * There the header, the checksum, the sources' stamps and every list are checked into local
 * variables before any member changes. The large lists may then stay in the mapped bytes, which a
 * shared pointer keeps alive. WriteCacheBody and RestoreCache must agree on the order and width of
 * every value. A cache that fails a check only yields false.
 */
#include "refdata/areas/AreaCache.h"

#include "base/TMyFileStream.h"
#include "platform/Folders.h"
#include "refdata/areas/AreaChecksum.h"
#include "refdata/areas/TAreaDBase.h"

#include <algorithm>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace movra::refdata::areas {

namespace fs = std::filesystem;

// The cast assigns only the stamp part of the record; the path is added after it, since it both
// names the cache file and takes part in the comparison of sources.
TCacheSource ExamineSource(const fs::path& path) {
    TCacheSource s;
    static_cast<platform::TFileStamp&>(s) = platform::StampOf(path);
    s.path = path.string();
    return s;
}

bool SourceSettled(const TCacheSource& s, std::int64_t nowNs, std::int64_t settleNs) {
    return s.Settled(nowNs, settleNs);
}

// A 64-bit FNV-1a hash over the paths alone, not the stamps. When a source file changes, the name
// stays the same, so the new cache replaces the stale one instead of piling up beside it.
fs::path AreaCacheFile(const fs::path& folder, const std::vector<TCacheSource>& sources) {
    std::uint64_t h = 14695981039346656037u;
    for (const auto& s : sources) {
        for (const char c : s.path)
            h = (h ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
        // Hashes a zero byte after each path (the xor changes nothing, the multiplication does),
        // so that the paths "ab", "c" and "a", "bc" do not run together into the same input.
        h = (h ^ 0u) * 1099511628211u;
    }
    return folder / fmt::format("areas-{:016x}.cache", h);
}

namespace {

// The derived lists of one kind of area, read and checked before anything changes. The
// texts are views of the cache's bytes.
struct TIndexParts {
    // Both views are valid only while the cache's bytes are; RestoreCache either copies them or
    // stores the keeper of those bytes beside them.
    std::string_view fullNames;
    std::string_view keys;
    // One place more than there are entries: entry i lies between nameAt[i] and nameAt[i + 1]. Two
    // names of four bytes each give 0, 4, 8.
    std::vector<std::uint32_t> nameAt;
    std::vector<std::uint8_t> classes;
    std::vector<int> sorted;
};

// Leaves the whole restore at once; RestoreCache catches the exception and passes its text on as
// the reason.
[[noreturn]] void Invalid(const std::string& what) {
    throw EAreaCacheInvalid(what);
}

// What the lists' users rely on: every name place lies in the texts, the keys carry their
// sixteen zero bytes, the order holds every entry once. (Wrong keys or a wrong order would
// only mislead a search, and the cache is written whole or not at all.) The records are
// taken as they are: their texts are read clamped to their capacity everywhere.
void CheckIndex(const TIndexParts& x, std::size_t count, const char* list) {
    // The sizes come first because the checks below index without bounds. Even with no entries
    // nameAt must hold one place, which makes front() and back() valid.
    if (x.nameAt.size() != count + 1 || x.classes.size() != count || x.sorted.size() != count)
        Invalid(fmt::format("the {} lists do not match their {} records", list, count));
    if (x.nameAt.front() != 0 || x.nameAt.back() != x.fullNames.size())
        Invalid(fmt::format("the {} full names do not fill their text", list));
    bool ordered = true;
    // With the first place 0 and the last the text's length, rising order is enough to keep every
    // place inside the text. For 8 bytes of text, 0, 9, 8 fails because 9 is greater than 8.
    for (std::size_t i = 0; i < count; ++i)
        ordered &= x.nameAt[i] <= x.nameAt[i + 1];
    if (!ordered)
        Invalid(fmt::format("a {} full name ends before it begins", list));
    // For 100 bytes of names the keys must have 116. The length is compared first, so the substr
    // starts inside the keys and takes exactly the last sixteen bytes.
    static constexpr char kZeros[16] = {};
    if (x.keys.size() != x.fullNames.size() + 16 ||
        x.keys.substr(x.fullNames.size()) != std::string_view(kZeros, sizeof kZeros))
        Invalid(fmt::format("the {} search keys do not match the full names", list));
    // One combined value shows whether any entry has the average bit. WriteIndexOf clears that
    // bit, and a restored list starts with its averages unmarked, so a set bit here cannot come
    // from a proper cache.
    std::uint8_t classBits = 0;
    for (const std::uint8_t c : x.classes)
        classBits |= c;
    if (classBits & kAverageBit)
        Invalid(fmt::format("a {} filter class is out of range", list));
    // As many places as entries, all in range and none repeated, make a full permutation. With
    // three entries, 0, 2, 2 fails at the second 2; a negative index becomes a large unsigned
    // number and fails the range test.
    std::vector<std::uint8_t> seen(count);
    for (const int i : x.sorted) {
        if (static_cast<unsigned>(i) >= count || seen[static_cast<std::size_t>(i)])
            Invalid(fmt::format("the {} order is not an order of the entries", list));
        seen[static_cast<std::size_t>(i)] = 1;
    }
}

// Reads the five parts in the order WriteIndexOf puts them out. The count comes from the records
// read just before, so the records must precede their lists in the cache.
TIndexParts ReadIndex(TCacheReader& r, std::size_t count, const char* list) {
    TIndexParts x;
    x.fullNames = r.TextView("full names");
    x.keys = r.TextView("search keys");
    r.Vector(x.nameAt, "name places");
    r.Vector(x.classes, "filter classes");
    r.Vector(x.sorted, "alphabetical order");
    CheckIndex(x, count, list);
    return x;
}

// A list of records of texts: the count, then each record's texts in the members' order.
template <class T, class... Text>
std::vector<T> ReadTextRecords(TCacheReader& r, const char* what, Text T::*... texts) {
    // The count is not used to reserve memory, so a wrong one does not cause a huge allocation up
    // front. The comma fold below runs left to right, which keeps the texts in the order they were
    // written.
    const auto n = r.Value<std::uint64_t>(what);
    std::vector<T> out;
    for (std::uint64_t i = 0; i < n; ++i) {
        T& rec = out.emplace_back();
        ((rec.*texts = r.Text(what)), ...);
    }
    return out;
}

// Requires the former names in ascending byte order; equal neighbours pass, since only a strictly
// smaller successor breaks the order.
std::vector<TAreaNameUpdate> ReadUpdates(TCacheReader& r) {
    auto out =
        ReadTextRecords(r, "name updates", &TAreaNameUpdate::former, &TAreaNameUpdate::current);
    if (!std::is_sorted(out.begin(), out.end(),
                        [](const auto& x, const auto& y) { return x.former < y.former; }))
        Invalid("the name updates are out of order");
    return out;
}

// Unlike ReadUpdates this accepts the lines in any order and keeps the order they were written in.
std::vector<TNameUpdate> ReadUpdateLines(TCacheReader& r) {
    return ReadTextRecords(r, "name update lines", &TNameUpdate::former, &TNameUpdate::current,
                           &TNameUpdate::abbrev);
}

// Accepts -1 for no such record and otherwise an index below count: with 50 records -1 to 49 pass.
// For an empty list only -1 is left.
int ReadIdx(TCacheReader& r, std::size_t count, const char* what) {
    const auto v = r.Value<std::int32_t>(what);
    if (v < -1 || (v >= 0 && static_cast<std::size_t>(v) >= count))
        Invalid(fmt::format("{} {} is out of range", what, v));
    return v;
}

} // namespace

// ---- writing -------------------------------------------------------------------------------

namespace {

// The classes are taken by value because the average bit is cleared before writing; the database's
// own marks must survive a save.
void WriteIndexOf(TCacheWriter& w, std::string_view fullNames, std::string_view keys,
                  const std::vector<std::uint32_t>& nameAt, std::vector<std::uint8_t> classes,
                  const std::vector<int>& sorted) {
    w.Text(fullNames);
    w.Text(keys);
    w.Vector(nameAt);
    for (auto& c : classes)
        c = static_cast<std::uint8_t>(c & ~kAverageBit);
    w.Vector(classes);
    w.Vector(sorted);
}

// Counterpart of ReadTextRecords: both must be given the same members in the same order, as
// nothing in the cache labels the texts.
template <class T, class... Text>
void WriteTextRecords(TCacheWriter& w, const std::vector<T>& records, Text T::*... texts) {
    w.Value(static_cast<std::uint64_t>(records.size()));
    for (const T& rec : records)
        (w.Text(rec.*texts), ...);
}

void WriteUpdates(TCacheWriter& w, const std::vector<TAreaNameUpdate>& updates) {
    WriteTextRecords(w, updates, &TAreaNameUpdate::former, &TAreaNameUpdate::current);
}

void WriteUpdateLines(TCacheWriter& w, const std::vector<TNameUpdate>& lines) {
    WriteTextRecords(w, lines, &TNameUpdate::former, &TNameUpdate::current, &TNameUpdate::abbrev);
}

} // namespace

// The result is a complete cache file image. Both passes must produce the same bytes, or the
// reserved size would not fit the second one.
std::vector<std::uint8_t> TAreaDBase::CacheBytes(const std::vector<TCacheSource>& sources) const {
    // Everything but the checksum; written twice, first only to count the bytes.
    const auto write = [&](TCacheWriter& w) { WriteCacheBody(w, sources); };
    TCacheWriter sizing = TCacheWriter::Counting();
    write(sizing);
    TCacheWriter w;
    w.Reserve(sizing.Size() + sizeof(std::uint64_t));
    write(w);
    // The checksum is worked out over the body before it is appended itself, so it does not cover
    // its own eight bytes. The header is left out too, since RestoreCache compares those fields
    // directly.
    w.Value(AreaCacheChecksum(std::span(w.Out()).subspan(kAreaCacheHeaderBytes)));
    return std::move(w.Out());
}

// The sequence of calls is the file format. A value added, moved or widened here needs the same
// change in RestoreCache and a new kAreaCacheVersion, or older caches would be read with the wrong
// layout.
void TAreaDBase::WriteCacheBody(TCacheWriter& w, const std::vector<TCacheSource>& sources) const {
    w.Bytes(kAreaCacheMagic, sizeof kAreaCacheMagic);
    w.Value(kAreaCacheVersion);
    w.Value(DerivedListsFingerprint());
    w.Value(static_cast<std::uint32_t>(sources.size()));
    // Every source is stored with its full stamp, so that a restore can compare it with the files
    // as they are then.
    for (const auto& s : sources) {
        w.Text(s.path);
        w.Value(static_cast<std::uint8_t>(s.exists));
        w.Value(s.size);
        w.Value(s.mtimeNs);
        w.Value(s.ctimeNs);
        w.Value(s.inode);
        w.Value(s.device);
    }
    w.Value(static_cast<std::uint8_t>(lombaData));
    // The folder is written empty while the sibling is not in use, even if lombaDir still holds
    // one; RestoreCache rejects a folder without its use.
    w.Text(lombaData ? lombaDir : std::string());

    const auto index = [&w](const TArea& a) {
        WriteIndexOf(w, a.fullNames_, a.keys_, a.nameAt_, a.classes_, a.sorted_);
    };
    w.Vector(countries.data);
    w.Text(countries.DataFileDate);
    w.Value(static_cast<std::int32_t>(countries.USCountryIdx));
    index(countries);

    w.Vector(states.data);
    for (const int i : {states.USStateIdx, states.CanStateIdx, states.UKStateIdx})
        w.Value(static_cast<std::int32_t>(i));
    index(states);

    // Passed as a span because this list may own its records or borrow them from an earlier cache;
    // both are written alike. The areas below are handled the same way.
    w.Vector(std::span<const TCountyDataRec>(counties.data));
    index(counties);
    WriteUpdates(w, counties.AreaNameUpdates_);

    w.Vector(std::span<const TCityDataRec>(cities.data));
    index(cities);
    w.Vector(cities.NationalData_);
    w.Value(static_cast<std::int32_t>(cities.UsNatCityIdx));
    w.Value(static_cast<std::int32_t>(cities.CanNatCityIdx));
    WriteUpdates(w, cities.AreaNameUpdates_);

    WriteUpdateLines(w, nameUpdates_.areas);
    WriteUpdateLines(w, nameUpdates_.counties);
    // The magic is repeated as an end mark, which lets the reader notice when it has consumed more
    // or less than was written.
    w.Bytes(kAreaCacheMagic, sizeof kAreaCacheMagic);
}

// ---- reading -------------------------------------------------------------------------------

bool TAreaDBase::RestoreCache(std::span<const std::uint8_t> bytes,
                              std::shared_ptr<const void> keeper, const TCacheSourcesCheck& current,
                              std::string* why) {
    try {
        constexpr std::size_t kChecksum = sizeof(std::uint64_t);
        // Guards the subtractions below: with fewer bytes than the header and the checksum need,
        // the unsigned lengths would wrap around.
        if (bytes.size() < kAreaCacheHeaderBytes + kChecksum)
            Invalid("the cache ends inside the header");
        // The reader never sees the trailing checksum, so AtEnd can be true right after the end
        // mark.
        TCacheReader r(bytes.first(bytes.size() - kChecksum));
        if (std::memcmp(r.Take(sizeof kAreaCacheMagic, "the header"), kAreaCacheMagic,
                        sizeof kAreaCacheMagic) != 0)
            Invalid("not an area cache");
        // The order of evaluation matters: the version is read first, and the fingerprint only
        // when the version matches. Otherwise the exception ends the reading anyway.
        if (r.Value<std::uint32_t>("the header") != kAreaCacheVersion ||
            r.Value<std::uint32_t>("the header") != DerivedListsFingerprint())
            Invalid("made by another build");
        // Copied bytewise because the checksum follows texts of any length and need not be aligned
        // for a 64-bit read.
        std::uint64_t stored;
        std::memcpy(&stored, bytes.data() + bytes.size() - kChecksum, kChecksum);
        if (AreaCacheChecksum(bytes.subspan(
                kAreaCacheHeaderBytes, bytes.size() - kChecksum - kAreaCacheHeaderBytes)) != stored)
            Invalid("the checksum does not match: the cache is damaged");
        const auto nSources = r.Value<std::uint32_t>("the sources");
        // The count is limited before it sizes the vector below.
        if (nSources > 64)
            Invalid(fmt::format("{} sources", nSources));
        std::vector<TCacheSource> sources(nSources);
        for (auto& s : sources) {
            s.path = r.Text("a source");
            s.exists = r.Value<std::uint8_t>("a source") != 0;
            s.size = r.Value<std::uint64_t>("a source");
            s.mtimeNs = r.Value<std::int64_t>("a source");
            s.ctimeNs = r.Value<std::int64_t>("a source");
            s.inode = r.Value<std::uint64_t>("a source");
            s.device = r.Value<std::uint64_t>("a source");
        }
        const bool sibling = r.Value<std::uint8_t>("the sibling's use") != 0;
        std::string siblingDir = r.Text("the sibling's folder");
        if (!sibling && !siblingDir.empty())
            Invalid("a sibling's folder without its use");
        // A missing check counts as changed files. It is asked before the lists are parsed, so a
        // stale cache is turned down without building them.
        if (!current || !current(sources, siblingDir))
            Invalid("the release files have changed");

        // From here to the end mark everything goes into locals. A failure in the last list
        // therefore leaves the database with its former contents, not a mixture of two.
        std::vector<TCountriesDataRec> cry;
        r.Vector(cry, "countries");
        std::string dataFileDate = r.Text("the data date");
        const int usCountry = ReadIdx(r, cry.size(), "the U.S. country");
        TIndexParts cryIndex = ReadIndex(r, cry.size(), "country");

        std::vector<TStateDataRec> sts;
        r.Vector(sts, "states");
        const int usState = ReadIdx(r, sts.size(), "the U.S. state record");
        const int canState = ReadIdx(r, sts.size(), "the Canadian state record");
        const int ukState = ReadIdx(r, sts.size(), "the U.K. state record");
        TIndexParts stsIndex = ReadIndex(r, sts.size(), "state");

        // Yields a span over the cache's own bytes, not a vector; the records lambda below decides
        // whether to borrow or copy them. The areas are read this way too.
        const auto cty = r.Records<TCountyDataRec>("counties");
        TIndexParts ctyIndex = ReadIndex(r, cty.size(), "county");
        auto ctyUpdates = ReadUpdates(r);

        const auto loc = r.Records<TCityDataRec>("areas");
        TIndexParts locIndex = ReadIndex(r, loc.size(), "area");
        std::vector<int> national;
        r.Vector(national, "national averages");
        // The cast to unsigned also catches negative values: unlike the single indexes read by
        // ReadIdx, -1 is not allowed in this list.
        for (const int i : national)
            if (static_cast<unsigned>(i) >= loc.size())
                Invalid(fmt::format("national average {} is out of range", i));
        const int usNat = ReadIdx(r, loc.size(), "the U.S. average");
        const int canNat = ReadIdx(r, loc.size(), "the Canadian average");
        auto locUpdates = ReadUpdates(r);

        TAreaNameUpdates lines;
        lines.areas = ReadUpdateLines(r);
        lines.counties = ReadUpdateLines(r);
        if (std::memcmp(r.Take(sizeof kAreaCacheMagic, "the end mark"), kAreaCacheMagic,
                        sizeof kAreaCacheMagic) != 0 ||
            !r.AtEnd())
            Invalid("the end mark is not at the end");

        // Everything read and checked: only now does the database change. With a keeper the
        // large lists stay in the cache's bytes.
        const auto adopt = [&keeper](TArea& a, TIndexParts&& x) {
            // Each of the four lists stores its own reference to the keeper, so the bytes live
            // until the last list using them lets go. The own buffers are emptied because nothing
            // points into them any more.
            if (keeper) {
                a.namesBuf_.clear();
                a.keysBuf_.clear();
                a.fullNames_ = x.fullNames;
                a.keys_ = x.keys;
                a.borrowedTexts_ = keeper;
            } else {
                // The views are set only after both buffers are filled, since assigning a longer
                // text may move a buffer and leave an earlier view dangling.
                a.borrowedTexts_.reset();
                a.namesBuf_.assign(x.fullNames);
                a.keysBuf_.assign(x.keys);
                a.fullNames_ = a.namesBuf_;
                a.keys_ = a.keysBuf_;
            }
            a.nameAt_ = std::move(x.nameAt);
            a.classes_ = std::move(x.classes);
            a.sorted_ = std::move(x.sorted);
            // Filters, average marks and the current view were worked out from the previous
            // entries and would mismatch the new ones, so they are reset with every list.
            a.filtersMade_ = 0;
            a.averagesMarked_ = false;
            a.VData_.clear();
        };
        // Borrowing avoids copying the counties and areas; without a keeper the caller's bytes may
        // vanish after the call, so a full copy is made.
        const auto records = [&keeper](auto& list, auto span) {
            if (keeper)
                list.Borrow(span, keeper);
            else
                list = std::vector(span.begin(), span.end());
        };
        countries.data = std::move(cry);
        countries.DataFileDate = std::move(dataFileDate);
        countries.USCountryIdx = usCountry;
        adopt(countries, std::move(cryIndex));

        states.data = std::move(sts);
        states.USStateIdx = usState;
        states.CanStateIdx = canState;
        states.UKStateIdx = ukState;
        adopt(states, std::move(stsIndex));

        records(counties.data, cty);
        adopt(counties, std::move(ctyIndex));
        counties.AreaNameUpdates_ = std::move(ctyUpdates);

        records(cities.data, loc);
        adopt(cities, std::move(locIndex));
        cities.NationalData_ = std::move(national);
        cities.UsNatCityIdx = usNat;
        cities.CanNatCityIdx = canNat;
        // Called only after the new records, NationalData_ and both national indexes are in place,
        // so that it cannot work from old ones. The suburb list is dropped next for the same
        // reason.
        cities.SetNatCities();
        cities.SuburbData_.clear();
        cities.suburbsMade_ = false;
        cities.AreaNameUpdates_ = std::move(locUpdates);

        nameUpdates_ = std::move(lines);
        lombaData = sibling;
        // Without a sibling lombaDir keeps its former value; lombaData alone then says that it is
        // not in use.
        if (sibling)
            lombaDir = std::move(siblingDir);
        return true;
    } catch (const std::exception& e) {
        // The reason is optional: callers such as LoadCache pass no string and learn only that the
        // restore failed.
        if (why)
            *why = e.what();
        return false;
    }
}

// Lists the five files a load would read. With a sibling folder the county and area files come
// from there, the other three still from the data folder. The order is part of the result: it
// affects both the cache's name and the comparison in LoadCache.
std::vector<TCacheSource> TAreaDBase::PlannedSources(const std::string& siblingDir) const {
    const auto own = [this](const char* name) {
        return ExamineSource(platform::ResolveNoCase(dataFolder_, name));
    };
    std::vector<TCacheSource> sources{own(kCountryFileName), own(kStateFileName)};
    if (siblingDir.empty()) {
        sources.push_back(own(kCountyFileName));
        sources.push_back(own(kAreaFileName));
    } else {
        sources.push_back(ExamineSource(platform::ResolveNoCase(siblingDir, "LOMBA.CTY")));
        sources.push_back(ExamineSource(platform::ResolveNoCase(siblingDir, "Lomba.dat")));
    }
    sources.push_back(own(kAreaNameUpdatesFileName));
    return sources;
}

namespace {

// A cache file mapped read-only for as long as the database uses it.
struct TMappedCache {
    // Null means that nothing is mapped, and the destructor then does nothing. Copying is
    // forbidden because two owners would unmap the same range twice.
    void* at = nullptr;
    std::size_t size = 0;
    TMappedCache() = default;
    TMappedCache(const TMappedCache&) = delete;
    TMappedCache& operator=(const TMappedCache&) = delete;
    ~TMappedCache() {
        if (at)
            ::munmap(at, size);
    }
};

// Returns null for whatever cannot be used: a file that does not open, is no regular file, is
// empty or is larger than kAreaCacheMostBytes, or a failed mapping. The descriptor may be closed
// right after mmap, as the mapping stays valid without it.
std::shared_ptr<const TMappedCache> MapCache(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        static_cast<std::uint64_t>(st.st_size) > kAreaCacheMostBytes) {
        ::close(fd);
        return nullptr;
    }
    auto map = std::make_shared<TMappedCache>();
    map->size = static_cast<std::size_t>(st.st_size);
    // Mapped as the check first reads it, not all up front: a fault maps a run of pages
    // around it at once, cheaper than populating the mapping page by page. (The cache is only
    // ever replaced by a rename, so the mapped file is never cut short under it.)
    void* const at = ::mmap(nullptr, map->size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // mmap reports failure with MAP_FAILED, not null. Testing before at is set keeps the
    // destructor from unmapping an invalid address.
    if (at == MAP_FAILED)
        return nullptr;
    map->at = at;
    return map;
}

} // namespace

// The mapping is handed over twice, as the bytes to read and as their keeper. On success the lists
// hold it; on failure the last reference ends here and the file is unmapped.
bool TAreaDBase::LoadCache(const std::vector<TCacheSource>& sources,
                           const std::string& siblingDir) {
    const auto map = MapCache(AreaCacheFile(options_.cacheFolder, sources));
    if (!map)
        return false;
    return RestoreCache(std::span(static_cast<const std::uint8_t*>(map->at), map->size), map,
                        [&](const std::vector<TCacheSource>& made, const std::string& madeSibling) {
                            // The file's name proves only which paths were meant, so the recorded
                            // sources are compared with the present ones, and the sibling's folder
                            // with the wanted one.
                            return made == sources && madeSibling == siblingDir;
                        });
}

void TAreaDBase::SaveCache(const std::vector<TCacheSource>& sources) const {
    // The cache is only a copy: when it cannot be made, the next start reads the files.
    try {
        const std::int64_t now = platform::NowNs();
        // One unsettled source is enough to give up the save, before the folder is created or any
        // file touched; a later call can try again.
        for (const auto& s : sources)
            if (!SourceSettled(s, now, options_.cacheSettle.count()))
                return;
        std::error_code ec;
        // The error is not looked at here: if the folder is still missing, writing the file fails
        // and the handler below ends the save quietly.
        fs::create_directories(options_.cacheFolder, ec);
        // The whole image is built before the file is opened, so an exception while building it
        // leaves an existing cache alone. Only Commit puts the new file under its final name.
        const std::vector<std::uint8_t> bytes = CacheBytes(sources);
        base::TAtomicFile out(AreaCacheFile(options_.cacheFolder, sources).string());
        out.Stream().WriteBuffer(bytes.data(), bytes.size());
        out.Commit();
    } catch (const std::exception&) {
    }
}

} // namespace movra::refdata::areas
