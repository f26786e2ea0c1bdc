#pragma once
// The user's file of user-defined averages, MOVRA.USR (layout: docs/formats/user-averages.md):
// an 8-byte header (the survey data date the averages were computed for) and one record of
// 6550 bytes a average (name, member count, member list, the average as an area record). An
// older layout (header date before 1 April 2011) has records of 6502 bytes whose 156-byte
// average is of a former layout and is not read. A record with an empty name is a deleted
// average. Texts are the file's Windows-1252 bytes.

#include "refdata/areas/AreaRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace movra::refdata::areas {

inline constexpr const char* kUserAveFileName = "MOVRA.USR";
inline constexpr const char* kUserAveBackupName = "MOVRAUSR.BAK";
inline constexpr std::size_t kUserAveHeaderSize = 8;
inline constexpr std::size_t kUserAveRecordSize = 6550;
inline constexpr std::size_t kOldUserAveRecordSize = 6502;
inline constexpr std::size_t kUserAveNameSize = 61;
inline constexpr std::size_t kUserAveMemberSlots = 103;
inline constexpr std::size_t kUserAveMemberListSize = kUserAveMemberSlots * 61; // 6283
inline constexpr std::size_t kCityRecSize = 204;
// Where a record's count, member list and average begin.
inline constexpr std::size_t kUserAveCountAt = 61;
inline constexpr std::size_t kUserAveMembersAt = 63;
inline constexpr std::size_t kUserAveAverageAt = 6346;
// Files whose header date is before this day (1 April 2011) have the older record size.
inline constexpr double kUserAveNewLayoutDate = 40634;

// The member list: 103 names, in four groups (countries, states, counties, areas), each closed
// by an empty name.
using TUserAveMembers = std::array<std::string, kUserAveMemberSlots>;

struct TUserAveRecord {
    std::string name; // empty: deleted
    std::uint16_t count = 0;
    TUserAveMembers members;
    TCityDataRec average{}; // zeros in the older layout
};

// The record size of a file whose header holds `headerDate`.
std::size_t UserAveRecordSize(double headerDate);

// A record of the given size from `bytes` (exactly that many). A length byte above 60 is
// taken as 60 (the name is cut, as the writer cuts it).
TUserAveRecord DecodeUserAveRecord(std::span<const std::uint8_t> bytes, std::size_t recordSize);
// A record of the current size (6550 bytes); names cut to 60 bytes.
std::vector<std::uint8_t> EncodeUserAveRecord(const TUserAveRecord& record);

std::array<std::uint8_t, kUserAveMemberListSize> EncodeMemberList(const TUserAveMembers& members);
TUserAveMembers DecodeMemberList(std::span<const std::uint8_t> bytes);

// The 204-byte area record, field by field (little-endian).
std::array<std::uint8_t, kCityRecSize> EncodeCityRec(const TCityDataRec& rec);
TCityDataRec DecodeCityRec(std::span<const std::uint8_t> bytes);

// A name slot: its length byte (at most 60 kept) and text.
std::string DecodeAreaString(std::span<const std::uint8_t> slot);
void EncodeAreaString(std::string_view text, std::span<std::uint8_t> slot);

double DecodeHeaderDate(std::span<const std::uint8_t> bytes);
void EncodeHeaderDate(double date, std::span<std::uint8_t> bytes);

} // namespace movra::refdata::areas
