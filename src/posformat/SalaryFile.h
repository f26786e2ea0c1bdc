#pragma once
// "MovraWin.PDT": the salary file. An 11-byte plain header (length-prefixed "MM/DD/YYYY"
// release date), then one 102-byte plain record per position in the order of the position
// file, so the record of id k starts at 11 + (k - 1) * 102. Layout: docs/formats/salary-file.md.

#include "posformat/PosRecords.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
// only names the record in messages. Inline, so that a caller that uses a few fields (the
// position loader, once per position) decodes only those.
inline TSalaryRecord DecodeSalaryRecord(std::span<const std::uint8_t> bytes,
                                        std::size_t recordNo = 0);
// The error of DecodeSalaryRecord for `size` bytes.
[[noreturn]] void ThrowSalaryRecordSize(std::size_t size, std::size_t recordNo);
void EncodeSalaryRecord(const TSalaryRecord& rec, std::vector<std::uint8_t>& out);

std::vector<std::uint8_t> EncodeSalaryFile(const TSalaryFile& file);
// Strict: the bytes after the header must be whole records.
TSalaryFile DecodeSalaryFile(std::span<const std::uint8_t> bytes);

namespace detail {

static_assert(std::endian::native == std::endian::little, "records are read as they lie");

template <class T> T LoadSalaryField(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline TEndPtLine LoadEndLine(const std::uint8_t* p) {
    return {LoadSalaryField<float>(p), LoadSalaryField<float>(p + 4),
            LoadSalaryField<float>(p + 8)};
}

} // namespace detail

inline TSalaryRecord DecodeSalaryRecord(std::span<const std::uint8_t> bytes, std::size_t recordNo) {
    using detail::LoadSalaryField;
    if (bytes.size() != kSalaryRecordSize)
        ThrowSalaryRecordSize(bytes.size(), recordNo);
    // A record of the right size always decodes: every field at its fixed place.
    static_assert(82 + sizeof(TSicRanges) == kSalaryRecordSize);
    const std::uint8_t* p = bytes.data();
    TSalaryRecord rec;
    rec.dot = LoadSalaryField<std::int32_t>(p);
    rec.desSeek = LoadSalaryField<std::int32_t>(p + 4);
    rec.desLen = LoadSalaryField<std::uint16_t>(p + 8);
    rec.xAxis = static_cast<std::int8_t>(p[10]);
    rec.tolvaneRef = LoadSalaryField<std::uint16_t>(p + 11);
    rec.noc = LoadSalaryField<std::uint16_t>(p + 13);
    rec.sicMethod = static_cast<char>(p[15]);
    rec.vStdDev = p[16];
    for (std::size_t i = 0; i < rec.salaries.size(); ++i)
        rec.salaries[i] = LoadSalaryField<std::int32_t>(p + 17 + 4 * i);
    rec.canSal = LoadSalaryField<std::int32_t>(p + 37);
    rec.loLine = detail::LoadEndLine(p + 41);
    rec.hiLine = detail::LoadEndLine(p + 53);
    rec.reportTo = p[65];
    rec.dotExists = p[66];
    rec.popPct = LoadSalaryField<std::uint16_t>(p + 67);
    for (std::size_t i = 0; i < rec.bonusPcts.size(); ++i)
        rec.bonusPcts[i] = LoadSalaryField<std::uint16_t>(p + 69 + 2 * i);
    rec.sblScreenVer = p[81];
    std::memcpy(rec.sicRanges.data(), p + 82, rec.sicRanges.size());
    return rec;
}

} // namespace movra::posformat
