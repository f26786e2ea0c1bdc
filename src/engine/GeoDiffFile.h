#pragma once
// The geographic differential file "movrawin.geo": per area and occupational group, the
// area's pay differential at the nine salary-level breakpoints. 40-byte records, no header,
// sorted ascending by (city code, occupational group):
//   0  Word       area cityCode
//   2  Word       occupational group (first three digits of a position's SOC code)
//   4  9 Singles  d_0..d_8, fractions of national pay (0.05 = 5 % above national) at
//                 15080, 24000, 36000, 48000, 72000, 108000, 144000, 192000, 999999
// Layout: docs/formats/geo-differentials.md. The engine reads the file once and keeps it.

#include "codec/FormatError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace movra::engine {

inline constexpr const char* kGeoDiffFileName = "movrawin.geo";
inline constexpr std::size_t kGeoDiffRecordSize = 40;
inline constexpr std::size_t kGeoDiffPoints = 9;

struct TGeoDiffRec {
    std::uint16_t cityCode = 0;
    std::uint16_t socGroup = 0;
    std::array<float, kGeoDiffPoints> d{};
    friend bool operator==(const TGeoDiffRec&, const TGeoDiffRec&) = default;
};

// Records in the order given. Records out of key order (or a key given twice), or a differential
// that is not a finite number, are std::invalid_argument (the reader would refuse the file).
std::vector<std::uint8_t> EncodeGeoDiffFile(const std::vector<TGeoDiffRec>& records);

// Every record. Raises posformat::EFormatError naming `fileName` and the record for a part
// record at the end, a key out of order or repeated (the lookup is a binary search) or a
// differential that is not a finite number. An empty file holds no records.
std::vector<TGeoDiffRec> DecodeGeoDiffFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName = kGeoDiffFileName);

// The record of (cityCode, socGroup) by binary search; nullptr when there is none.
const TGeoDiffRec* FindGeoDiff(const std::vector<TGeoDiffRec>& records, std::uint16_t cityCode,
                               std::uint16_t socGroup);

// The file of `folder` (found without regard to case) decoded; nullopt when it is missing.
// An unreadable or damaged file raises posformat::EFormatError.
std::optional<std::vector<TGeoDiffRec>> LoadGeoDiffFile(const std::filesystem::path& folder);

} // namespace movra::engine
