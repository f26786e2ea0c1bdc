#pragma once
// The rows of the Geographic List and block 3 of the organization profile file that keeps
// them.
//
// A row (TAreaTableRec, 220 bytes, also its layout in the file): the area record (its name is
// the row's title; an empty name is an empty row), the survey salary in the area, the actual
// salary, the cost-of-living salary (annual amounts in the area's currency) and four flags.
//
// The block holds rows 1 .. n (n the highest row with a name) back to back, then a terminator
// record of the same size whose name is kAreaListTerminator and whose other bytes are 0.
// Profiles written by older versions (up to 6,592,652) hold 172-byte records of which only
// the name is read, and at most 100 of them. Layouts: docs/formats/profile-file.md.
//
// Readers raise codec::EFormatError naming the file, the row and what is wrong: a record cut
// off by the end of the file, a name longer than its 60 characters, an amount that is no
// finite number, or a block without its terminator.

#include "codec/ByteCursor.h"
#include "refdata/areas/AreaRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace movra::views::geographic {

using refdata::areas::TCityDataRec;

#pragma pack(push, 1)
struct TAreaTableRec {
    TCityDataRec Data;     // the area; its name is the row's title
    float Sal;             // adjusted survey salary in the area, annual
    float Act;             // actual / present salary, annual
    float Col;             // cost-of-living salary, annual
    std::uint8_t User;     // the row is frozen: not recomputed
    std::uint8_t UserSal;  // Sal was typed
    std::uint8_t UserCol;  // Col was typed
    std::uint8_t UserArea; // the name was typed, or the area no longer exists
};
#pragma pack(pop)

static_assert(sizeof(TAreaTableRec) == 220);
static_assert(offsetof(TAreaTableRec, Sal) == 204);
static_assert(offsetof(TAreaTableRec, Act) == 208);
static_assert(offsetof(TAreaTableRec, Col) == 212);
static_assert(offsetof(TAreaTableRec, User) == 216);
static_assert(offsetof(TAreaTableRec, UserArea) == 219);

inline constexpr int kAreaListCapacity = 9999;
inline constexpr int kAreaListBlockOrder = 3;
inline constexpr std::size_t kAreaRecSize = sizeof(TAreaTableRec);
inline constexpr std::size_t kOlderAreaRecSize = 172;
inline constexpr int kOlderAreaListMax = 100;
// The last version whose profiles hold the older records.
inline constexpr std::int32_t kLastOlderAreaListVersion = 6592652;
inline constexpr const char* kAreaListTerminator = "^^^~~~ENDAREALIST";

// A row of zero bytes: the empty row.
TAreaTableRec EmptyAreaRow();
inline bool RowHasName(const TAreaTableRec& r) {
    return r.Data.city.len != 0;
}

// One record of the block: a row or the terminator.
void EncodeAreaRow(const TAreaTableRec& row, codec::TByteWriter& out);
TAreaTableRec DecodeAreaRow(codec::TByteReader& in);

// The block of `rows` (row 1 first): the rows up to the last with a name, then the terminator.
std::vector<std::uint8_t> EncodeAreaListBlock(std::span<const TAreaTableRec> rows);

// Reads up to n bytes into the buffer; the number read (0 at the end).
using TBlockSource = std::function<std::size_t(std::uint8_t* buffer, std::size_t n)>;

// What a block held: the rows (current layout) or the names (older layout) in order.
struct TAreaListContent {
    std::vector<TAreaTableRec> rows;
    std::vector<std::string> names; // Windows-1252, older layout only
    std::size_t bytesRead = 0;
};

// Reads a block from `source`, `older` for the 172-byte layout. A source that ends before the
// first byte of the block gives an empty list (a file written before the block existed).
// Rows beyond the capacity are read and dropped.
TAreaListContent ReadAreaListBlock(const TBlockSource& source, bool older,
                                   const std::string& fileName);
// The same over bytes in memory.
TAreaListContent DecodeAreaListBlock(std::span<const std::uint8_t> bytes, bool older,
                                     const std::string& fileName);

} // namespace movra::views::geographic
