#pragma once
// "MovraWin.PDT": the salary file. An 11-byte plain header (length-prefixed "MM/DD/YYYY"
// release date), then one 102-byte plain record per position in the order of the position
// file, so the record of id k starts at 11 + (k - 1) * 102. Layout: docs/formats/salary-file.md.

#include "posformat/PosRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kSalaryFileName = "MovraWin.PDT";
inline constexpr std::size_t kSalaryHeaderSize = 11;
inline constexpr std::size_t kSalaryRecordSize = 102;

struct TSalaryRecord {
    std::int32_t dot = 0; // must equal the position file's dot of the same record
    std::int32_t desSeek = 0;
    std::uint16_t desLen = 0;
    std::int8_t xAxis = 0;
    std::uint16_t tolvaneRef = 0;
    std::uint16_t noc = 0;
    char sicMethod = ' ';
    std::uint8_t vStdDev = 0;
    std::array<std::int32_t, 5> salaries{};
    std::int32_t canSal = 0;
    TEndPtLine loLine{};
    TEndPtLine hiLine{};
    std::uint8_t reportTo = 0;
    std::uint8_t dotExists = 0; // not carried into the salary record
    std::uint16_t popPct = 0;
    TBonusPcts bonusPcts{};
    std::uint8_t sblScreenVer = 0;
    TSicRanges sicRanges{};

    friend bool operator==(const TSalaryRecord& a, const TSalaryRecord& b);
};

struct TSalaryFile {
    std::string date;
    std::vector<TSalaryRecord> records;
    friend bool operator==(const TSalaryFile&, const TSalaryFile&) = default;
};

// The header's date text; EFormatError when the file is shorter than the header or the length
// byte exceeds 10.
std::string DecodeSalaryHeader(std::span<const std::uint8_t> bytes);
// One record from exactly kSalaryRecordSize bytes (EFormatError otherwise). `recordNo` (1-based)
// only names the record in messages.
TSalaryRecord DecodeSalaryRecord(std::span<const std::uint8_t> bytes, std::size_t recordNo = 0);
void EncodeSalaryRecord(const TSalaryRecord& rec, std::vector<std::uint8_t>& out);

std::vector<std::uint8_t> EncodeSalaryFile(const TSalaryFile& file);
// Strict: the bytes after the header must be whole records.
TSalaryFile DecodeSalaryFile(std::span<const std::uint8_t> bytes);

} // namespace movra::posformat
