/*
 * Turns the release's country, state, county and area files, and the text of name updates, into
 * records and back. State and county files are copied straight into packed structs; country files
 * are read field by field, and LoadCountries then parses their dates. Area files go through
 * WalkAreaFile, which checks each record's bounds before DecodeAreaFile or DecodeCityFile reads
 * it, the latter turning pay points into line equations at once. Name lookups are binary searches,
 * so they need records in CompareAreaNames order. Each encoder must keep the field order and
 * widths its decoder reads.
 */
#include "refdata/areas/AreaFiles.h"

#include "codec/ByteCursor.h"
#include "codec/ReleaseDate.h"
#include "codec/TScrambler.h"
#include "platform/AsciiText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace movra::refdata::areas {
namespace {

using codec::EFormatError;
using codec::TByteReader;
using codec::TByteWriter;

// DecodePacked and TScrambledRecord copy file bytes straight into integers, without swapping them.
static_assert(std::endian::native == std::endian::little, "the record layouts are little-endian");

template <std::size_t N> void WriteShort(TByteWriter& out, const TShortString<N>& field) {
    out.ShortString(field.Get(), N);
}

// A length-prefixed string field of a packed record: where it is and what it is called.
struct TShortField {
    // The place of the length byte; the characters start one byte further on.
    std::size_t offset;
    std::size_t capacity;
    std::string_view what;
};

// Records of a fixed size back to back, stored as the packed in-memory record, so each is
// copied whole; then every string's length byte is checked against its capacity and the
// unused tail of the string cleared. A trailing part record is an error.
template <class Rec, std::size_t NFields>
std::vector<Rec> DecodePacked(std::span<const std::uint8_t> bytes, std::string_view fileName,
                              std::string_view what,
                              const std::array<TShortField, NFields>& strings) {
    constexpr std::size_t size = sizeof(Rec);
    static_assert(std::is_trivially_copyable_v<Rec>);
    // Checked before anything is copied, so the division below is exact and the copy fills the
    // vector to its last byte.
    if (bytes.size() % size != 0)
        throw EFormatError(fmt::format("{}: {} bytes are not a whole number of {}-byte {} records",
                                       fileName, bytes.size(), size, what));
    std::vector<Rec> out(bytes.size() / size);
    // An empty vector or span may have a null data(), which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(static_cast<void*>(out.data()), bytes.data(), bytes.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto* rec = reinterpret_cast<std::uint8_t*>(&out[i]);
        for (const TShortField& f : strings) {
            const std::size_t len = rec[f.offset];
            if (len > f.capacity)
                throw EFormatError(fmt::format("{}: {} has length {} above its capacity {} at "
                                               "byte {}",
                                               fileName, f.what, len, f.capacity,
                                               i * size + f.offset));
            // With capacity 23 and length 5, the 18 bytes from offset + 6 to offset + 23 are
            // cleared. Records that differ only in leftovers behind a string thus come out equal
            // byte for byte.
            std::memset(rec + f.offset + 1 + len, 0, f.capacity - len);
        }
    }
    return out;
}

// The whole text must be a number: "12x" fails because from_chars stops early, though v has then
// already been set. Four characters cannot overflow an int. A leading minus gets through and is
// left to the date check.
bool ReadNumber(std::string_view s, int& v) {
    if (s.empty() || s.size() > 4)
        return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

// Takes off one pair of quotes and leaves any inside. A single quote character on its own is kept,
// since it cannot be both ends.
std::string Unquote(std::string_view f) {
    if (f.size() >= 2 && f.front() == '"' && f.back() == '"')
        f = f.substr(1, f.size() - 2);
    return std::string(f);
}

} // namespace

// ---- MovraWin.cry ----------------------------------------------------------------------

std::vector<std::uint8_t> EncodeCountryFile(const TCountryFile& file) {
    TByteWriter out;
    out.ShortString(file.dataFileDate, 10);
    // Nothing in the file names its fields, so this order and these widths must stay the same as
    // in DecodeCountryFile.
    for (const auto& r : file.records) {
        out.ShortString(r.name, 24);
        out.ShortString(r.curncy, 23);
        out.ShortString(r.curncys, 23);
        out.U8(static_cast<std::uint8_t>(r.curSymbol));
        for (const auto* rate : {&r.exchg, &r.inflat}) {
            out.ShortString(rate->date, 10);
            out.F64(rate->rate);
        }
        out.F64(r.baseExchg);
        out.U8(r.id);
    }
    return out.Take();
}

TCountryFile DecodeCountryFile(std::span<const std::uint8_t> bytes) {
    TByteReader in(bytes, kCountryFileName);
    TCountryFile file;
    file.dataFileDate = in.ShortString(10, "data file date");
    // The date at the head is already read, so only records should remain. Refusing a part record
    // here lets the loop below test for the end between records only.
    if (in.Remaining() % kCountryFileRecordSize != 0)
        throw EFormatError(fmt::format("{}: {} bytes after the date are not a whole number of "
                                       "{}-byte country records",
                                       kCountryFileName, in.Remaining(), kCountryFileRecordSize));
    file.records.reserve(in.Remaining() / kCountryFileRecordSize);
    while (!in.AtEnd()) {
        TCountryFileRecord r;
        r.name = in.ShortString(24, "country name");
        r.curncy = in.ShortString(23, "currency name");
        r.curncys = in.ShortString(23, "currency plural");
        r.curSymbol = static_cast<char>(in.U8("currency symbol"));
        for (auto* rate : {&r.exchg, &r.inflat}) {
            rate->date = in.ShortString(10, "rate date");
            rate->rate = in.F64("rate");
        }
        r.baseExchg = in.F64("base exchange rate");
        r.id = in.U8("country id");
        // Records without a name are kept, so that encoding again gives the same number of
        // records; LoadCountries is what leaves them out.
        file.records.push_back(std::move(r));
    }
    return file;
}

// An empty text is a valid "no date" and gives 0; nullopt is kept for text that is there but
// cannot be read as a date.
std::optional<double> ParseMdyDate(std::string_view text) {
    if (text.empty())
        return 0.0;
    if (text.size() < 3)
        return std::nullopt;
    // The separator is whatever follows a month of one or two digits. In "12/5/98" the third
    // character is the slash; in "1/15/98" it is the digit 1, so the second character is taken.
    const char sep = (text[2] >= '0' && text[2] <= '9') ? text[1] : text[2];
    if (sep >= '0' && sep <= '9')
        return std::nullopt;
    // The first find succeeds because sep came from the text. Exactly two separators are accepted,
    // so "1/5/98/" is refused.
    const auto a = text.find(sep);
    const auto b = text.find(sep, a + 1);
    if (b == std::string_view::npos || text.find(sep, b + 1) != std::string_view::npos)
        return std::nullopt;
    codec::TReleaseDate d;
    if (!ReadNumber(text.substr(0, a), d.month) ||
        !ReadNumber(text.substr(a + 1, b - a - 1), d.day) ||
        !ReadNumber(text.substr(b + 1), d.year))
        return std::nullopt;
    // The number of characters decides, not the value: "1/5/98" has two after the last slash and
    // becomes 1998, while "1/5/0098" stays the year 98. This comes before the validity check so
    // that 2/29/00 is judged as a day of 2000.
    if (text.size() - b - 1 <= 2) // two-digit years: 00-49 this century, 50-99 the last
        d.year += d.year < 50 ? 2000 : 1900;
    if (!codec::IsValidDate(d))
        return std::nullopt;
    return codec::DayNumber(d);
}

TCountriesDataRec MakeCountryRec(const TCountryFileRecord& r) {
    TCountriesDataRec c{};
    c.name.Set(r.name);
    c.curncy.Set(r.curncy);
    c.curncys.Set(r.curncys);
    c.curSymbol = r.curSymbol;
    // Both rates share this, so the error can say which of them is wrong and for which country. An
    // empty date passes as 0.
    const auto date = [&](const TRateText& t, std::string_view what) {
        const auto d = ParseMdyDate(t.date);
        if (!d)
            throw EFormatError(fmt::format("{}: country \"{}\": {} date \"{}\" is not a "
                                           "month/day/year date",
                                           kCountryFileName, r.name, what, t.date));
        return *d;
    };
    c.exchg = {date(r.exchg, "exchange rate"), r.exchg.rate};
    c.inflat = {date(r.inflat, "inflation rate"), r.inflat.rate};
    c.baseExchg = r.baseExchg;
    c.id = r.id;
    return c;
}

std::vector<TCountriesDataRec> LoadCountries(const TCountryFile& file) {
    std::vector<TCountriesDataRec> out;
    out.reserve(file.records.size());
    // Nameless records are skipped before their dates are parsed, so an unreadable date in one
    // does not stop the load. Positions in the result can therefore differ from those in the file.
    for (const auto& r : file.records)
        if (!r.name.empty())
            out.push_back(MakeCountryRec(r));
    return out;
}

// ---- MovraWin.sts and MOVRA.CTY ------------------------------------------------------------

static_assert(sizeof(TStateDataRec) == kStateFileRecordSize);
// DecodePacked lays file bytes over these structs, so a field added or padding let in must stop
// the build rather than shift every later field.
static_assert(sizeof(TCountyDataRec) == kCountyFileRecordSize);

std::vector<TStateDataRec> DecodeStateFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName) {
    // Only the strings need describing, because their length bytes are the one thing that can be
    // out of range; the numbers are taken as they come.
    return DecodePacked<TStateDataRec>(
        bytes, fileName, "state",
        std::array{TShortField{offsetof(TStateDataRec, name), 23, "state name"},
                   TShortField{offsetof(TStateDataRec, abrev), 2, "state abbreviation"}});
}

std::vector<std::uint8_t> EncodeStateFile(const std::vector<TStateDataRec>& records) {
    TByteWriter out;
    // Written field by field but read back as a whole struct, so this order must be the order of
    // the struct's members.
    for (const auto& r : records) {
        WriteShort(out, r.name);
        WriteShort(out, r.abrev);
        out.U8(r.canada);
        out.I32(r.surveySeek);
        out.I32(r.surveyLen);
        out.U16(r.code);
        out.U8(r.hpw);
        out.U16(r.minWage);
        out.U8(r.CountryIdx);
        out.U8(r.mpy);
    }
    return out.Take();
}

std::vector<TCountyDataRec> DecodeCountyFile(std::span<const std::uint8_t> bytes,
                                             std::string_view fileName) {
    return DecodePacked<TCountyDataRec>(
        bytes, fileName, "county",
        std::array{TShortField{offsetof(TCountyDataRec, name), 40, "county name"}});
}

std::vector<std::uint8_t> EncodeCountyFile(const std::vector<TCountyDataRec>& records) {
    TByteWriter out;
    for (const auto& r : records) {
        WriteShort(out, r.name);
        out.U16(r.code);
        out.U16(static_cast<std::uint16_t>(r.StateIdx));
        out.U8(r.CountryIdx);
    }
    return out.Take();
}

// The first record with code 69 or 70 wins, but the last one with the abbreviation "UK". A missing
// UK record is no error here, and when both others are missing the message names the Canadian one.
TStateIndexes FindStateIndexes(const std::vector<TStateDataRec>& states) {
    TStateIndexes x;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const int code = states[i].code;
        if (code == 69 && x.can < 0)
            x.can = static_cast<int>(i);
        if (code == 70 && x.us < 0)
            x.us = static_cast<int>(i);
        if (states[i].abrev.Get() == "UK")
            x.uk = static_cast<int>(i);
    }
    // Not found is -1: record 0 is a real index, so a missing national record is what fails.
    if (x.can < 0 || x.us < 0)
        throw ELoadLombaError(fmt::format("{}: no {} national record", kStateFileName,
                                          x.can < 0 ? "Canadian" : "U.S."),
                              "There are errors in the MovraWin.sts file. Program must abort.");
    return x;
}

// ---- Movra.loc ---------------------------------------------------------------------------

void ScrambleAreaFile(std::span<std::uint8_t> bytes) {
    // A new scrambler starts its stream at the beginning, so the whole file must be passed in one
    // call; pieces scrambled separately would not match the keys WalkAreaFile uses.
    codec::TScrambler s;
    s.Apply(bytes);
}

std::vector<std::uint8_t> EncodeAreaFile(const std::vector<TAreaFileRecord>& records) {
    TByteWriter out;
    for (const auto& r : records) {
        // The length is stored in one byte, hence 255, and WalkAreaFile refuses names below 2
        // characters, so a shorter one would make a file that cannot be read back.
        if (r.name.size() < 2 || r.name.size() > 255)
            throw std::length_error(
                fmt::format("area name \"{}\" must hold 2 to 255 characters", r.name));
        out.U8(static_cast<std::uint8_t>(r.name.size()));
        out.Bytes(std::span(reinterpret_cast<const std::uint8_t*>(r.name.data()), r.name.size()));
        out.U8(r.cntryIdx);
        // A negative index keeps its bits: -1 is written as 65535, and Tail turns it back into -1.
        out.U16(static_cast<std::uint16_t>(r.StateIdx));
        out.U16(static_cast<std::uint16_t>(r.CountyIdx));
        for (auto p : r.salPoints)
            out.I32(p);
        for (auto p : r.colPoints)
            out.I32(p);
        out.U16(r.latitude);
        out.U16(r.longitude);
        out.U16(r.cityCode);
    }
    auto bytes = out.Take();
    // Scrambling comes last because the stream runs on across records, length bytes included.
    ScrambleAreaFile(bytes);
    return bytes;
}

namespace {

// One record of the scrambled area file, unscrambled field by field as it is read: the
// bytes and the keys at the same place, combined in registers.
class TScrambledRecord {
public:
    // Both pointers stand on the record's length byte. Nothing is copied or checked here: the
    // caller must know that the record is whole, and the object is of use only while the file's
    // bytes and the keys live.
    TScrambledRecord(const std::uint8_t* bytes, const std::uint8_t* keys, std::size_t nameLength)
        : bytes_(bytes), keys_(keys), len_(nameLength) {}

    std::size_t NameLength() const { return len_; }
    // The first n characters of the name into `to`.
    void Name(char* to, std::size_t n) const {
        for (std::size_t i = 0; i < n; ++i)
            to[i] = static_cast<char>(bytes_[1 + i] ^ keys_[1 + i]);
    }
    // The first n characters of the name into `to` of `room` bytes (n <= room), a word at a
    // time, the bytes after them in the word cleared. The record's tail follows its name, so
    // whole words of the name never read past the record.
    void NameWords(char* to, std::size_t n, std::size_t room) const {
        std::size_t i = 0;
        // A last word may be read beyond the name but is written only while it fits in the room.
        // If the room is not a multiple of 8, the loop below finishes the name byte by byte. Bytes
        // neither loop reaches keep what they held, so the caller must start from a zeroed record.
        for (; i < n && i + 8 <= room; i += 8) {
            std::uint64_t b, k;
            std::memcpy(&b, bytes_ + 1 + i, 8);
            std::memcpy(&k, keys_ + 1 + i, 8);
            std::uint64_t w = b ^ k;
            // For a name of 10, the second word has 2 bytes left: the shift is 8 * (8 - 2) = 48
            // bits, which keeps the low 16 bits, the first two bytes in memory.
            if (n - i < 8) // keep the name's last bytes only
                w &= ~std::uint64_t{0} >> (8 * (8 - (n - i)));
            std::memcpy(to + i, &w, 8);
        }
        for (; i < n; ++i)
            to[i] = static_cast<char>(bytes_[1 + i] ^ keys_[1 + i]);
    }
    // After the name: country, state, county, both rows of points, coordinates, number.
    void Tail(TAreaFileRecord& r) const {
        // Offsets count from the end of the name. Each row of points is 9 four-byte values, 36
        // bytes, so the rows start at 5 and 41 and the coordinates at 77; the number at 81 ends
        // the tail at 83 bytes.
        r.cntryIdx = static_cast<std::uint8_t>(Get<std::uint8_t>(0));
        r.StateIdx = static_cast<std::int16_t>(Get<std::uint16_t>(1));
        r.CountyIdx = static_cast<std::int16_t>(Get<std::uint16_t>(3));
        Points(5, r.salPoints);
        Points(41, r.colPoints);
        r.latitude = Get<std::uint16_t>(77);
        r.longitude = Get<std::uint16_t>(79);
        r.cityCode = Get<std::uint16_t>(81);
    }

private:
    // Copied with memcpy because names of different lengths leave the fields at odd addresses,
    // where a direct load through a cast pointer is not allowed.
    template <class T> T Get(std::size_t offset) const {
        T b, k;
        std::memcpy(&b, bytes_ + 1 + len_ + offset, sizeof b);
        std::memcpy(&k, keys_ + 1 + len_ + offset, sizeof k);
        return static_cast<T>(b ^ k);
    }
    // The row is copied whole and combined as unsigned words; the sign returns only with the final
    // cast.
    void Points(std::size_t offset, TPayPoints& to) const {
        std::array<std::uint32_t, kSalaryLevels + 1> b, k;
        std::memcpy(b.data(), bytes_ + 1 + len_ + offset, sizeof b);
        std::memcpy(k.data(), keys_ + 1 + len_ + offset, sizeof k);
        for (std::size_t i = 0; i < b.size(); ++i)
            to[i] = static_cast<std::int32_t>(b[i] ^ k[i]);
    }

    const std::uint8_t* bytes_;
    const std::uint8_t* keys_;
    std::size_t len_;
};

// Walks the scrambled area file (the keys are the stream from the start of the file; the
// file is never copied): `take` gets each record once it is known to lie whole in the file.
template <class Take>
void WalkAreaFile(std::span<const std::uint8_t> bytes, std::string_view fileName, Take&& take) {
    if (bytes.empty())
        throw ELoadLombaError(fmt::format("{}: the file is empty", fileName));
    // Held until the walk ends, because keys and the records handed to take point into it.
    const auto stream = codec::KeyStream(bytes.size());
    const std::uint8_t* const keys = stream->data();
    const std::size_t size = bytes.size();
    std::size_t count = 0;
    for (std::size_t at = 0; at < size; ++count) {
        // The length must be unscrambled first: it alone tells where this record's tail and the
        // next record lie.
        const std::size_t len = bytes[at] ^ keys[at];
        if (len < 2)
            throw ELoadLombaError(fmt::format("{}: area {} at byte {}: name of {} characters",
                                              fileName, count + 1, at, len));
        // Written as a subtraction that cannot go below zero, since at is less than size. With 100
        // bytes left and a tail of 83, a name of 16 just fits and one of 17 is cut off.
        // TScrambledRecord has no checks of its own, so this must come before take.
        if (size - at - 1 < len + kAreaRecordTailSize)
            throw ELoadLombaError(fmt::format("{}: area {} at byte {} is cut off by the end of "
                                              "the file",
                                              fileName, count + 1, at));
        take(TScrambledRecord(bytes.data() + at, keys + at, len));
        at += 1 + len + kAreaRecordTailSize;
    }
}

// The most records `size` bytes can hold: every name is at least 2 characters.
std::size_t MostAreaRecords(std::size_t size) {
    // An upper bound for reserving, so the vector is not moved while it fills. Longer names only
    // make the true count smaller, at the cost of some spare room.
    return size / (1 + 2 + kAreaRecordTailSize) + 1;
}

// Names compared with letters raised, byte by byte; a shorter name sorts before a longer one
// it begins.
int CompareAreaNames(std::string_view a, std::string_view b) {
    return platform::CompareIgnoringAsciiCase(a, b);
}

template <class Records, class NameOf>
int FindByName(const Records& records, std::string_view name, NameOf nameOf) {
    // The answer, if there is one, lies in lo up to but not including hi. The records must be
    // sorted by CompareAreaNames, which is not checked: out of order, a name that is present can
    // be missed. Among equal names any one may be returned.
    std::size_t lo = 0, hi = records.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = CompareAreaNames(nameOf(records[mid]), name);
        if (c == 0)
            return static_cast<int>(mid);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

// The length is capped at the array's size, so a length byte that is too large cannot lead past
// the text. The view points into the record and lasts no longer than it.
std::string_view CityName(const TCityDataRec& c) {
    return {c.city.text, std::min<std::size_t>(c.city.len, sizeof c.city.text)};
}

// Everything of the in-memory record but its name and userDef, from the file's record.
void SetCityFields(TCityDataRec& c, const TAreaFileRecord& r) {
    c.cntryIdx = r.cntryIdx;
    c.StateIdx = r.StateIdx;
    c.CountyIdx = r.CountyIdx;
    // Only the equations are kept, not the points they came from.
    c.salEq = EquationsFromPayPoints(r.salPoints);
    c.colEq = EquationsFromPayPoints(r.colPoints);
    c.latitude = r.latitude;
    c.longitude = r.longitude;
    c.cityCode = r.cityCode;
}

} // namespace

std::vector<TAreaFileRecord> DecodeAreaFile(std::span<const std::uint8_t> bytes,
                                            std::string_view fileName) {
    // Keeps names at full length and the pay points as stored, which is what EncodeAreaFile needs
    // to write the file again.
    std::vector<TAreaFileRecord> out;
    out.reserve(MostAreaRecords(bytes.size()));
    WalkAreaFile(bytes, fileName, [&](const TScrambledRecord& rec) {
        TAreaFileRecord& r = out.emplace_back();
        r.name.resize(rec.NameLength());
        rec.Name(r.name.data(), r.name.size());
        rec.Tail(r);
    });
    return out;
}

std::vector<TCityDataRec> DecodeCityFile(std::span<const std::uint8_t> bytes,
                                         std::string_view fileName) {
    std::vector<TCityDataRec> out;
    out.reserve(MostAreaRecords(bytes.size()));
    // Each record starts as a copy of a blank one (cheaper than clearing it), so what is
    // never written stays zero.
    static constexpr TCityDataRec kBlank{};
    // One record serves the whole walk: Tail sets each of the fields SetCityFields reads, so
    // nothing is carried over from the area before.
    TAreaFileRecord r; // the name stays empty: only the fixed part is read into it
    WalkAreaFile(bytes, fileName, [&](const TScrambledRecord& rec) {
        rec.Tail(r);
        TCityDataRec& c = out.emplace_back(kBlank);
        // A name longer than the field is cut, not refused. The walk goes on by the length in the
        // file, so the next record is still found.
        const std::size_t kept = std::min(rec.NameLength(), sizeof c.city.text);
        c.city.len = static_cast<std::uint8_t>(kept);
        rec.NameWords(c.city.text, kept, sizeof c.city.text);
        SetCityFields(c, r);
    });
    return out;
}

int FindAreaRecord(const std::vector<TAreaFileRecord>& records, std::string_view name) {
    return FindByName(records, name,
                      [](const TAreaFileRecord& r) -> std::string_view { return r.name; });
}

// Names cut by DecodeCityFile are compared as cut, so searching for the full form of such a name
// gives -1.
int FindCityRecord(std::span<const TCityDataRec> records, std::string_view name) {
    return FindByName(records, name, CityName);
}

namespace {

// The lookup is the binary search, so a file out of order can fail here even though it holds all
// three records.
template <class Records, class Find>
void CheckNationalAveragesWith(const Records& records, std::string_view fileName, Find find) {
    for (const char* name : {kCanadaAverage, kUSAverage, kUKAverage})
        if (find(records, name) < 0)
            throw ELoadLombaError(fmt::format("{}: no \"{}\" record", fileName, name));
}

} // namespace

void CheckNationalAverages(const std::vector<TAreaFileRecord>& records, std::string_view fileName) {
    CheckNationalAveragesWith(records, fileName, FindAreaRecord);
}

void CheckNationalAverages(std::span<const TCityDataRec> records, std::string_view fileName) {
    CheckNationalAveragesWith(records, fileName, FindCityRecord);
}

std::uint16_t CoordinateWord(double degrees) {
    // Put as a negated range so that NaN, for which every comparison is false, is refused too.
    if (!(degrees >= -180.0 && degrees <= 180.0))
        throw std::out_of_range(fmt::format("coordinate {} is outside -180..180 degrees", degrees));
    // Hundredths of a degree stay within -18000 to 18000 and so fit 16 bits. For example -87.65
    // becomes -8765, stored as 65536 - 8765 = 56771.
    const auto hundredths = static_cast<std::int16_t>(std::lround(degrees * 100.0));
    return static_cast<std::uint16_t>(hundredths);
}

double CoordinateDegrees(std::uint16_t word) {
    // The cast to a signed type restores the sign: 56771 is read as -8765 and gives -87.65.
    return static_cast<std::int16_t>(word) / 100.0;
}

// Each point is an amount above its break point, and each level becomes the line joining its two
// ends. With breaks 10000 and 20000 and points 500 and 1500, the ends are 10500 and 21500, coef is
// 11000 / 10000 = 1.1 and intr is 10500 - 11000 = -500.
TCityDataEqs EquationsFromPayPoints(const TPayPoints& p) {
    const auto& b = kSalLevelBreakPoints;
    TCityDataEqs eqs;
#if defined(__SSE2__)
    // Two levels at a time: one division instruction gives both quotients, each rounded as
    // the division of one level would round it, so the values are the same to the bit. A
    // load of many areas waits on little else.
    static_assert(kSalaryLevels % 2 == 0 && sizeof(TCityEqRec) == 2 * sizeof(float));
    static constexpr auto kBreaks = [] {
        std::array<double, kSalaryLevels + 1> d{};
        for (std::size_t i = 0; i < d.size(); ++i)
            d[i] = kSalLevelBreakPoints[i];
        return d;
    }();
    static constexpr auto kSpans = [] {
        std::array<double, kSalaryLevels> d{};
        for (std::size_t i = 0; i < d.size(); ++i)
            d[i] = double(kSalLevelBreakPoints[i + 1] - kSalLevelBreakPoints[i]);
        return d;
    }();
    // There is one more end than there are levels, since neighbouring levels share an end.
    std::array<double, kSalaryLevels + 1> ends; // the line's value at each break point
    for (std::size_t i = 0; i < ends.size(); ++i)
        ends[i] = double(p[i]) + b[i];
    // The pairs are made from registers: loads spanning values just stored one by one would
    // wait for the stores.
    for (std::size_t i = 0; i < kSalaryLevels; i += 2) {
        // _mm_set_pd takes the upper value first, so level i lies in the lower half. In the last
        // pass i + 2 is kSalaryLevels, the last element of ends.
        const __m128d lo = _mm_set_pd(ends[i + 1], ends[i]);
        const __m128d hi = _mm_set_pd(ends[i + 2], ends[i + 1]);
        const __m128d coef = _mm_div_pd(_mm_sub_pd(hi, lo), _mm_loadu_pd(kSpans.data() + i));
        const __m128d intr = _mm_sub_pd(lo, _mm_mul_pd(_mm_loadu_pd(kBreaks.data() + i), coef));
        // [coef i, intr i, coef i+1, intr i+1]: the two records as they lie.
        const __m128 both = _mm_movelh_ps(_mm_cvtpd_ps(coef), _mm_cvtpd_ps(intr));
        // One store fills two records, so coef must stay the first member and intr the second; the
        // assertion above checks only the size. The order 0, 2, 1, 3 turns the two coefs and two
        // intrs into pairs.
        _mm_storeu_ps(&eqs[i].coef, _mm_shuffle_ps(both, both, _MM_SHUFFLE(3, 1, 2, 0)));
    }
    return eqs;
#else
    for (std::size_t i = 0; i < kSalaryLevels; ++i) {
        // Must stay step for step the same as the vector way. Everything is reckoned in double,
        // and intr uses coef before it is rounded to float; using the rounded one would shift the
        // line.
        const double lo = double(p[i]) + b[i];
        const double hi = double(p[i + 1]) + b[i + 1];
        const double coef = (hi - lo) / double(b[i + 1] - b[i]);
        eqs[i].coef = static_cast<float>(coef);
        eqs[i].intr = static_cast<float>(lo - double(b[i]) * coef);
    }
    return eqs;
#endif
}

TCityDataRec MakeCityRec(const TAreaFileRecord& r) {
    TCityDataRec c{};
    c.city.Set(r.name);
    SetCityFields(c, r);
    // The same value that DecodeCityFile leaves from its blank record.
    c.userDef = 0;
    return c;
}

// ---- AreaNameUpdates.txt -----------------------------------------------------------------

TAreaNameUpdates ParseAreaNameUpdates(std::string_view text) {
    TAreaNameUpdates out;
    // Reading starts among the areas. A line beginning with a bracket moves on: "(counties)" opens
    // the counties, any other is followed by lines that are skipped until "(counties)", and once
    // in the counties any such line ends the reading.
    enum { kAreas, kBetween, kCounties, kDone } section = kAreas;
    std::size_t pos = 0;
    while (pos < text.size() && section != kDone) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const auto line = text.substr(pos, end - pos);
        // After a last line without a break this is one past the end, which the loop's condition
        // and the test below both allow for.
        pos = end + 1;
        if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;

        // The heading must match exactly: "(counties)" with a blank after it counts as some other
        // section, and the counties would be skipped.
        if (!line.empty() && line.front() == '(') {
            if (section == kCounties)
                section = kDone;
            else
                section = line == "(counties)" ? kCounties : kBetween;
            continue;
        }
        if (section == kBetween)
            continue;
        std::array<std::string, 3> f;
        std::size_t from = 0;
        // Missing fields stay empty: "Old<tab>New" gives an empty third one. The third field takes
        // the rest of the line, further tabs included. The test allows from to equal the line's
        // size, so a tab at the end yields an empty field rather than a read past it.
        for (std::size_t k = 0; k < 3 && from <= line.size(); ++k) {
            auto tab = line.find('\t', from);
            if (tab == std::string_view::npos || k == 2)
                tab = line.size();
            f[k] = Unquote(line.substr(from, tab - from));
            from = tab + 1;
        }
        // Drops blank lines as well as entries with nothing to look up.
        if (f[0].empty())
            continue;
        // Only the two list sections get this far, so whatever is not an area is a county.
        auto& list = section == kAreas ? out.areas : out.counties;
        list.push_back({std::move(f[0]), std::move(f[1]), std::move(f[2])});
    }
    return out;
}

std::string FormatAreaNameUpdates(const TAreaNameUpdates& updates) {
    std::string out;
    const auto lines = [&](const std::vector<TNameUpdate>& list) {
        for (const auto& u : list) {
            // Fields are written without quotes and the parser knows no escapes, so these
            // characters would come back as other fields or lines, or be stripped.
            for (const auto* f : {&u.former, &u.current, &u.abbrev})
                if (f->find_first_of("\t\"\r\n") != std::string::npos)
                    throw std::invalid_argument(fmt::format(
                        "name update field \"{}\" holds a tab, quote or line break", *f));
            // The parser would drop an empty former name and take a leading bracket for a heading,
            // so either would lose entries without a word.
            if (u.former.empty() || u.former.front() == '(')
                throw std::invalid_argument(
                    fmt::format("former name \"{}\" is empty or starts a section", u.former));
            out += u.former + '\t' + u.current + '\t' + u.abbrev + "\r\n";
        }
    };
    lines(updates.areas);
    // Written even when there are no counties. It must be exactly the text the parser compares
    // with, and the closing "(end)" is what stops its reading.
    out += "(counties)\r\n";
    lines(updates.counties);
    out += "(end)\r\n";
    return out;
}

} // namespace movra::refdata::areas
