#include "engine/GeoDiffFile.h"

#include "codec/ByteCursor.h"
#include "codec/ReleaseFiles.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::engine {
namespace {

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
    std::vector<TGeoDiffRec> out;
    out.reserve(bytes.size() / kGeoDiffRecordSize);
    codec::TByteReader r(bytes, std::string(fileName));
    while (!r.AtEnd()) {
        const std::size_t no = out.size() + 1;
        TGeoDiffRec rec;
        rec.cityCode = r.U16("city code");
        rec.socGroup = r.U16("occupational group");
        for (std::size_t k = 0; k < kGeoDiffPoints; ++k) {
            rec.d[k] = r.F32("differential");
            if (!std::isfinite(rec.d[k]))
                throw codec::EFormatError(
                    fmt::format("{}: record {} (area {}, group {}): differential {} is not a "
                                "number",
                                fileName, no, rec.cityCode, rec.socGroup, k + 1));
        }
        if (!out.empty() && !KeyLess(out.back(), rec))
            throw codec::EFormatError(
                fmt::format("{}: record {} (area {}, group {}) is out of order or repeated",
                            fileName, no, rec.cityCode, rec.socGroup));
        out.push_back(rec);
    }
    return out;
}

const TGeoDiffRec* FindGeoDiff(const std::vector<TGeoDiffRec>& records, std::uint16_t cityCode,
                               std::uint16_t socGroup) {
    TGeoDiffRec key;
    key.cityCode = cityCode;
    key.socGroup = socGroup;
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
