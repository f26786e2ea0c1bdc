#pragma once
// The international position file "MovraWin.int": per position (keyed by its Pelt code), the
// countries it is offered in, its pay there and the country's incentive addition. 329-byte
// records, no header, sorted ascending by key (compared as signed integers):
//   0              Integer  key: the position's dotCode
//   4 + 13(i - 1)  entry i, i = 1..25:
//                    Byte     country id (0: unused entry)
//                    Integer  annual pay at the position's middle point, in the country's
//                             currency
//                    Double   addition to the incentive fraction in that country
// Layout: docs/formats/international-positions.md. The engine reads the file once and keeps
// it.

#include "codec/FormatError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace movra::engine {

inline constexpr const char* kIntlPosFileName = "MovraWin.int";
inline constexpr std::size_t kIntlPosRecordSize = 329;
inline constexpr std::size_t kIntlEntries = 25;
inline constexpr std::size_t kIntlEntrySize = 13;

struct TIntlEntry {
    std::uint8_t country = 0;
    std::int32_t pay = 0;
    double bonusPctMod = 0;
    friend bool operator==(const TIntlEntry&, const TIntlEntry&) = default;
};

struct TIntlPosRec {
    std::int32_t key = 0;
    std::array<TIntlEntry, kIntlEntries> entries{};
    friend bool operator==(const TIntlPosRec&, const TIntlPosRec&) = default;
};

// Records in the order given. Keys out of order or repeated, or an incentive addition that is
// not a finite number, are std::invalid_argument.
std::vector<std::uint8_t> EncodeIntlPosFile(const std::vector<TIntlPosRec>& records);

// Every record. Raises posformat::EFormatError naming `fileName` and the record for a part
// record at the end, a key out of order or repeated (the lookup is a binary search) or an
// incentive addition that is not a finite number. An empty file holds no records.
std::vector<TIntlPosRec> DecodeIntlPosFile(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName = kIntlPosFileName);

// The record keyed `key` by binary search; nullptr when there is none.
const TIntlPosRec* FindIntlPosRec(const std::vector<TIntlPosRec>& records, std::int32_t key);

// The first entry (1..25) whose country byte is `country`, or -1. An area of no known country
// (id 0) thus finds the first unused entry and is priced as in the United States.
int IntlEntryIndex(const TIntlPosRec& rec, std::uint8_t country);

// The file of `folder` (found without regard to case) decoded. A missing, unreadable or
// damaged file raises posformat::EFormatError with a message naming what is wrong.
std::vector<TIntlPosRec> LoadIntlPosFile(const std::filesystem::path& folder);

} // namespace movra::engine
