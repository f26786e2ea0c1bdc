#pragma once
// Codecs of the three industry files, shared by the reader (TSicFile) and the data kit:
//   MovraWinPba.Idx  the index: three 1600-entry tables and two scrambled outline sections
//   MovraWin.Pba     the industry records, 3726 bytes each, at the offsets of the index
//   MovraInt.pba     the Canadian overlay: 2885-byte records sorted by PBA code
// Layouts: docs/formats/industry-file.md. Every decoder raises posformat::EFormatError naming
// the file and what is wrong; none reads past its bytes.

#include "codec/ByteCursor.h"
#include "codec/CountryIds.h"
#include "refdata/industry/SicRecords.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::industry {

inline constexpr const char* kSicRecordFileName = "MovraWin.Pba";
inline constexpr const char* kSicIndexFileName = "MovraWinPba.Idx";
inline constexpr const char* kSicIntlFileName = "MovraInt.pba";

inline constexpr std::size_t kSicIndexEntries = 1600;
inline constexpr std::size_t kSicIndexEntrySize = 16;
inline constexpr std::size_t kSicIndexTableSize = kSicIndexEntries * kSicIndexEntrySize; // 25600
inline constexpr std::size_t kSicOutlineLengthsAt = 3 * kSicIndexTableSize;              // 76800
inline constexpr std::size_t kSicOutlinesAt = kSicOutlineLengthsAt + 8;                  // 76808
inline constexpr std::size_t kSicIntlRecordSize = 4 + 1 + kExecCompDataSize;             // 2885

// The country ids the industry file distinguishes (codec/CountryIds.h).
using codec::kCountryCanada;
using codec::kCountryUK;
using codec::kCountryUS;

// One 16-byte index entry. The record lookup reads only `code` and `offset`; the industry
// browser also shows `sec` and `naics`.
struct TSicIndexEntry {
    std::uint16_t code = 0; // industry code as a number, 0..9999
    std::uint16_t sec = 0;  // SEC code as a number
    std::int32_t naics = 0; // NAICS code as a number
    std::array<std::uint8_t, 4> spare{};
    std::int32_t offset = -1; // byte offset of the record in MovraWin.Pba; -1 unused
    friend bool operator==(const TSicIndexEntry&, const TSicIndexEntry&) = default;
};
using TSicIndexTable = std::array<TSicIndexEntry, kSicIndexEntries>;

// Exactly kSicIndexTableSize bytes (fewer is an error naming `fileName`).
TSicIndexTable DecodeSicIndexTable(std::span<const std::uint8_t> bytes, std::string_view fileName);
void EncodeSicIndexTable(const TSicIndexTable& table, codec::TByteWriter& out);

// The whole index file with its outlines as plain text (CR LF lines, depth = leading tabs).
struct TSicIndexFile {
    TSicIndexTable primary; // code order; node k of the code outline is entry k
    TSicIndexTable byName;  // name order; node k of the name outline is entry k
    TSicIndexTable spare;   // a block of the same shape that nothing reads
    std::string codeOutline;
    std::string nameOutline;
    friend bool operator==(const TSicIndexFile&, const TSicIndexFile&) = default;
};
std::vector<std::uint8_t> EncodeSicIndexFile(const TSicIndexFile& file);
// Outline lengths that are negative or run past the file's end are errors naming the file.
TSicIndexFile DecodeSicIndexFile(std::span<const std::uint8_t> bytes);

// Scrambles or unscrambles one outline section: the key stream of codec::TScrambler,
// restarted from its fixed seed for each section.
std::string ScrambleOutline(std::string text);

struct TOutlineNode {
    int depth = 0; // number of leading tab characters
    std::string text;
    friend bool operator==(const TOutlineNode&, const TOutlineNode&) = default;
};
// Calls `each` with every line of an outline's text in order, empty ones included; a line
// ends at CR LF, LF or CR, and a last line without an end is a line too.
template <class F> void ForEachOutlineLine(std::string_view text, F each) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' || text[i] == '\n') {
            each(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    if (start < text.size())
        each(text.substr(start));
}

// One node per line (CR LF, LF or CR); empty lines are not nodes.
std::vector<TOutlineNode> ParseOutline(std::string_view text);
std::string FormatOutline(const std::vector<TOutlineNode>& nodes);

// One record from exactly kSicRecordSize bytes, as stored: a description length byte above
// 100 is kept (the reader cuts it), blanks in `ntee` are kept.
TSicDataRecord DecodeSicRecord(std::span<const std::uint8_t> bytes, std::string_view fileName);
void EncodeSicRecord(const TSicDataRecord& record, codec::TByteWriter& out);
// The executive block alone (kExecCompDataSize bytes).
TExecCompData DecodeExecCompData(codec::TByteReader& in);
void EncodeExecCompData(const TExecCompData& data, codec::TByteWriter& out);

// A record file holds records back to back; a trailing part record is an error.
std::vector<TSicDataRecord> DecodeSicRecordFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeSicRecordFile(const std::vector<TSicDataRecord>& records);

struct TSicIntlRecord {
    std::array<char, 4> pba{};
    std::uint8_t country = kCountryCanada;
    TExecCompData execCompData{};
};
// The records are written sorted by PBA code (ComparePba).
std::vector<std::uint8_t> EncodeSicIntlFile(std::vector<TSicIntlRecord> records);
// The record count is the size divided by 2885; a trailing part record is ignored, as the
// reader ignores it.
std::vector<TSicIntlRecord> DecodeSicIntlFile(std::span<const std::uint8_t> bytes);
TSicIntlRecord DecodeSicIntlRecord(std::span<const std::uint8_t> bytes);

// Compares two 4-character PBA codes: letters a-z fold to A-Z, then byte order; each text
// ends early at a zero byte.
int ComparePba(const char* a, const char* b);

} // namespace movra::refdata::industry
