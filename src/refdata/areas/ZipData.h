#pragma once
// The suite library's ZIP code file zipdata.dat: 60-byte records sorted by ZIP or postal
// code, no header. It lies in the library's "sub" subfolder when there is one, else in its
// "tq" subfolder. Each record names the area (by its cityCode) that best matches the code.
// Layout: docs/formats/area-files.md.

#include "codec/FormatError.h"
#include "posformat/PosRecords.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::areas {

using posformat::TShortString;

inline constexpr const char* kZipFileName = "zipdata.dat";
inline constexpr std::size_t kZipRecordSize = 60;

#pragma pack(push, 1)
struct TZipCodeFileRec {
    TShortString<7> zip;           // ZIP or postal code, upper case, no blanks
    TShortString<30> poCity;       // post-office city name
    TShortString<2> poState;       // state or province abbreviation
    std::uint16_t tolvaneCityCode; // the closest matching area's cityCode
    double long_;                  // longitude, degrees, west negative
    double lat;                    // latitude, degrees, south negative
};
#pragma pack(pop)

static_assert(sizeof(TZipCodeFileRec) == kZipRecordSize);
static_assert(offsetof(TZipCodeFileRec, poCity) == 8);
static_assert(offsetof(TZipCodeFileRec, poState) == 39);
static_assert(offsetof(TZipCodeFileRec, tolvaneCityCode) == 42);
static_assert(offsetof(TZipCodeFileRec, long_) == 44);
static_assert(offsetof(TZipCodeFileRec, lat) == 52);

// Records back to back. A trailing part record, a string length above its capacity or a
// record whose code sorts before the previous one raises posformat::EFormatError naming the
// file, the record and what is wrong.
std::vector<TZipCodeFileRec> DecodeZipFile(std::span<const std::uint8_t> bytes);
// The ZIP file of the suite library in `folder` (its "sub" folder, else its "tq" folder), read
// and decoded; nullopt when there is none. Raises base::EStreamError when it cannot be read and
// posformat::EFormatError when it is damaged, each naming the file.
std::optional<std::vector<TZipCodeFileRec>> ReadZipFile(const std::filesystem::path& folder);
// Writes the records in the given order (callers sort them with SortZipRecords first).
std::vector<std::uint8_t> EncodeZipFile(const std::vector<TZipCodeFileRec>& records);
// Sorts by code, ordinal byte order: the order the search expects.
void SortZipRecords(std::vector<TZipCodeFileRec>& records);

// The search text as the file holds codes: every blank removed, letters in upper case.
std::string NormalizeZipKey(std::string_view typed);
// Binary search by code (ordinal): the record with an equal code, or when there is none the
// last record probed, so a code between two codes of the file still finds a neighbour.
// -1 only for an empty list.
int FindZipRecord(const std::vector<TZipCodeFileRec>& records, std::string_view key);

} // namespace movra::refdata::areas
