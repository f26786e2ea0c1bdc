/*
 * Turns the per-area differential table into bytes and back, and looks up single records in it.
 * Loading finds the file in the folder, reads it whole and hands the bytes to the decoder, which
 * builds the vector that the lookup searches. Encoder, decoder and lookup share one ordering,
 * KeyLess: both directions reject a list that breaks it, because the binary search gives right
 * answers only on strictly ascending keys.
 */
#include "engine/GeoDiffFile.h"

#include "codec/ByteCursor.h"
#include "codec/ReleaseFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::engine {
namespace {

static_assert(std::endian::native == std::endian::little, "differentials are read as they lie");
// Two 2-byte key fields and nine 4-byte floats give 4 + 36 = 40 bytes; the single memcpy in the
// decoder relies on this size.
static_assert(kGeoDiffRecordSize == 4 + sizeof(TGeoDiffRec::d));

// The city code decides first, the group only between equal cities: (5, 300) comes before (5,
// 310), and that before (6, 100). Being strict, it is false for equal keys, so one !KeyLess test
// on neighbours catches both a wrong order and a repeat.
bool KeyLess(const TGeoDiffRec& a, const TGeoDiffRec& b) {
    return a.cityCode != b.cityCode ? a.cityCode < b.cityCode : a.socGroup < b.socGroup;
}

} // namespace

std::vector<std::uint8_t> EncodeGeoDiffFile(const std::vector<TGeoDiffRec>& records) {
    codec::TByteWriter w;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        if (i > 0 && !KeyLess(records[i - 1], r))
            throw std::invalid_argument(fmt::format(
                "{}: record {} is out of key order or repeats a key", kGeoDiffFileName, i + 1));
        w.U16(r.cityCode);
        w.U16(r.socGroup);
        for (float d : r.d) {
            if (!std::isfinite(d))
                throw std::invalid_argument(
                    fmt::format("{}: record {} has a differential that is not a number",
                                kGeoDiffFileName, i + 1));
            w.F32(d);
        }
    }
    return w.Take();
}

std::vector<TGeoDiffRec> DecodeGeoDiffFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName) {
    if (bytes.size() % kGeoDiffRecordSize != 0)
        throw codec::EFormatError(
            fmt::format("{}: {} bytes is not a whole number of {}-byte records", fileName,
                        bytes.size(), kGeoDiffRecordSize));
    // Whole records only, so every field is read at its fixed place.
    const std::size_t n = bytes.size() / kGeoDiffRecordSize;
    std::vector<TGeoDiffRec> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* p = bytes.data() + i * kGeoDiffRecordSize;
        TGeoDiffRec rec;
        rec.cityCode = static_cast<std::uint16_t>(p[0] | p[1] << 8);
        rec.socGroup = static_cast<std::uint16_t>(p[2] | p[3] << 8);
        std::memcpy(rec.d.data(), p + 4, sizeof rec.d);
        for (std::size_t k = 0; k < kGeoDiffPoints; ++k)
            if (!std::isfinite(rec.d[k]))
                throw codec::EFormatError(
                    fmt::format("{}: record {} (area {}, group {}): differential {} is not a "
                                "number",
                                fileName, i + 1, rec.cityCode, rec.socGroup, k + 1));
        if (i > 0 && !KeyLess(out.back(), rec))
            throw codec::EFormatError(
                fmt::format("{}: record {} (area {}, group {}) is out of order or repeated",
                            fileName, i + 1, rec.cityCode, rec.socGroup));
        out.push_back(rec);
    }
    return out;
}

const TGeoDiffRec* FindGeoDiff(const std::vector<TGeoDiffRec>& records, std::uint16_t cityCode,
                               std::uint16_t socGroup) {
    TGeoDiffRec key;
    key.cityCode = cityCode;
    key.socGroup = socGroup;
    // lower_bound stops at the first record not below the key, which may be a later one or the
    // end, so the match is checked afterwards. The pointer returned leads into `records` and is
    // good only while that vector is left unchanged.
    const auto it = std::lower_bound(records.begin(), records.end(), key, KeyLess);
    if (it == records.end() || it->cityCode != cityCode || it->socGroup != socGroup)
        return nullptr;
    return &*it;
}

std::optional<std::vector<TGeoDiffRec>> LoadGeoDiffFile(const std::filesystem::path& folder) {
    const auto path = codec::FindReleaseFile(folder, kGeoDiffFileName);
    if (!path)
        return std::nullopt;
    const auto bytes = codec::ReadWholeFile(*path);
    if (!bytes)
        throw codec::EFormatError(fmt::format("{}: the file cannot be read", kGeoDiffFileName));
    return DecodeGeoDiffFile(*bytes);
}

} // namespace movra::engine
