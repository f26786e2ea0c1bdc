/*
 * Serialises the per-position country table, decodes and validates it, and answers two lookups:
 * the position's record by key, then the country's entry within that record. Loading chains the
 * folder search, the whole-file read and the decoder, and raises when one of these steps fails, a
 * missing file included. Encoder and decoder both insist on strictly ascending keys, which the
 * binary search in FindIntlPosRec depends on.
 */
#include "engine/IntlPosFile.h"

#include "codec/ByteCursor.h"
#include "codec/ReleaseFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::engine {

std::vector<std::uint8_t> EncodeIntlPosFile(const std::vector<TIntlPosRec>& records) {
    codec::TByteWriter w;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        // Keys compare as signed numbers, so -5 must come before 3; the <= rejects repeats as
        // well.
        if (i > 0 && r.key <= records[i - 1].key)
            throw std::invalid_argument(
                fmt::format("{}: key {} is out of order or repeated", kIntlPosFileName, r.key));
        w.I32(r.key);
        // All 25 entries are written, unused ones too, since the record has a fixed length; their
        // additions must be finite as well.
        for (const auto& e : r.entries) {
            if (!std::isfinite(e.bonusPctMod))
                throw std::invalid_argument(
                    fmt::format("{}: key {} has an incentive addition that is not a number",
                                kIntlPosFileName, r.key));
            w.U8(e.country);
            w.I32(e.pay);
            w.F64(e.bonusPctMod);
        }
    }
    return w.Take();
}

namespace {

static_assert(std::endian::native == std::endian::little, "records are read as they lie");

// An entry: country id, pay, incentive addition.
static_assert(kIntlEntrySize == 1 + 4 + 8);
static_assert(kIntlPosRecordSize == 4 + kIntlEntries * kIntlEntrySize);

// Copies the bytes because entries are 13 bytes long and their fields fall on unaligned offsets
// (the first pay lies at offset 5), where reading through a cast pointer would be undefined.
template <class T> T Load(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

std::vector<TIntlPosRec> DecodeIntlPosFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName) {
    if (bytes.size() % kIntlPosRecordSize != 0)
        throw codec::EFormatError(
            fmt::format("{}: {} bytes is not a whole number of {}-byte records", fileName,
                        bytes.size(), kIntlPosRecordSize));
    // Whole records only, so every field is read at its fixed place.
    const std::size_t n = bytes.size() / kIntlPosRecordSize;
    std::vector<TIntlPosRec> out;
    out.reserve(n);
    for (std::size_t no = 1; no <= n; ++no) {
        const std::uint8_t* p = bytes.data() + (no - 1) * kIntlPosRecordSize;
        TIntlPosRec rec;
        rec.key = Load<std::int32_t>(p);
        p += 4;
        // p moves along with i: country at p, pay at p + 1, addition at p + 5. Entry 2 (i = 1)
        // thus starts at byte 4 + 13 = 17 of the record.
        for (std::size_t i = 0; i < kIntlEntries; ++i, p += kIntlEntrySize) {
            auto& e = rec.entries[i];
            e.country = p[0];
            e.pay = Load<std::int32_t>(p + 1);
            e.bonusPctMod = Load<double>(p + 5);
            if (!std::isfinite(e.bonusPctMod))
                throw codec::EFormatError(
                    fmt::format("{}: record {} (key {}): the incentive addition of entry {} is "
                                "not a number",
                                fileName, no, rec.key, i + 1));
        }
        if (!out.empty() && rec.key <= out.back().key)
            throw codec::EFormatError(fmt::format(
                "{}: record {} (key {}) is out of order or repeated", fileName, no, rec.key));
        out.push_back(rec);
    }
    return out;
}

const TIntlPosRec* FindIntlPosRec(const std::vector<TIntlPosRec>& records, std::int32_t key) {
    const auto it =
        std::lower_bound(records.begin(), records.end(), key,
                         [](const TIntlPosRec& r, std::int32_t k) { return r.key < k; });
    return it != records.end() && it->key == key ? &*it : nullptr;
}

// The result counts from 1, so a caller must subtract 1 before indexing `entries`. If a country
// appears twice, the earlier entry wins.
int IntlEntryIndex(const TIntlPosRec& rec, std::uint8_t country) {
    for (std::size_t i = 0; i < kIntlEntries; ++i)
        if (rec.entries[i].country == country)
            return static_cast<int>(i) + 1;
    return -1;
}

std::vector<TIntlPosRec> LoadIntlPosFile(const std::filesystem::path& folder) {
    const auto path = codec::FindReleaseFile(folder, kIntlPosFileName);
    if (!path)
        throw codec::EFormatError(
            fmt::format("{}: the file cannot be found in {}", kIntlPosFileName, folder.string()));
    const auto bytes = codec::ReadWholeFile(*path);
    if (!bytes)
        throw codec::EFormatError(fmt::format("{}: the file cannot be read", kIntlPosFileName));
    return DecodeIntlPosFile(*bytes);
}

} // namespace movra::engine
