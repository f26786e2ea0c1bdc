#pragma once
// "MovraWin.POS": the position file. A plain record count (Word), then, scrambled with one
// continuous key stream restarted before the header, an 11-byte header (length-prefixed
// "MM/DD/YYYY" release date) and the records in ascending order of title compared without
// case. Each record is 55 + L bytes: title length L (0..70), title, tolvane, sic, dot, oes,
// funcNum, soc, AvailCntrys (30 bytes), C3 (string[2]), SVP, Active.
// Layout and key stream: docs/formats/position-file.md.

#include "codec/TScrambler.h"
#include "posformat/PosRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kPositionFileName = "MovraWin.POS";
// The bytes of a record after its title: 55 + L in all.
inline constexpr std::size_t kPosRecordFixedPart = 54;
// Bytes the reader reads past a record's end (its texts and country set are read word-wide).
inline constexpr std::size_t kPosRecordSlack = 32;

struct TPosFileRecord {
    std::string title; // Windows-1252 bytes, at most 70
    std::int32_t tolvane = 0;
    std::uint16_t sic = 0;
    std::int32_t dot = 0;
    std::int32_t oes = 0;
    std::uint8_t funcNum = 0;
    std::int32_t soc = 0;
    TAvailCntrys availCntrys{};
    std::string c3; // at most 2 bytes
    char svp = ' ';
    std::uint8_t active = 0;
    friend bool operator==(const TPosFileRecord&, const TPosFileRecord&) = default;
};

struct TPositionFile {
    std::string date; // header text, normally "MM/DD/YYYY"
    std::vector<TPosFileRecord> records;
    friend bool operator==(const TPositionFile&, const TPositionFile&) = default;
};

// Reads the file one record at a time, the way the position loader does: the caller checks
// the count and the header date before the records. A title length above 70 or a job level
// code length above 2 raises EPosFileCorrupt. A file that ends before its count (at a record
// boundary or inside a record) simply ends: Next returns false and Truncated() says so.
class TPositionFileReader {
public:
    // Raises EFormatError when the count is missing. The bytes must outlive the reader.
    explicit TPositionFileReader(std::span<const std::uint8_t> bytes);

    std::uint16_t Count() const noexcept { return count_; }
    // The unscrambled header text; raises EFormatError when the header is cut short or its
    // length byte exceeds 10. Must be called once, before Next.
    std::string ReadHeader();
    bool Next(TPosFileRecord& out);
    // The loader's way: the record's fields straight into the shared block's record (name and
    // baseName both the title, texts zero-filled to their capacity); the fields the position
    // file does not hold (the salary file's and the id) are left as they are.
    bool Next(TPosDataRec& out);
    // Up to `n` records the same way into out[0..n); fewer only at the end of the file (or of
    // a file cut short). An EPosFileCorrupt leaves the records before the bad one read.
    std::size_t ReadRecords(TPosDataRec* out, std::size_t n);
    // Records read so far.
    std::size_t Read() const noexcept { return read_; }
    bool Truncated() const noexcept { return truncated_; }
    // Byte offset of the next record.
    std::size_t Offset() const noexcept { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 2;
    std::uint16_t count_ = 0;
    std::size_t read_ = 0;
    bool truncated_ = false;
    bool headerRead_ = false;
    // The keys of the fixed seed's stream, from the header on (the whole file's worth).
    std::shared_ptr<const std::vector<std::uint8_t>> keys_;
    // The record at the end of the file, plain, padded for word-wide reads.
    std::array<std::uint8_t, 1 + kMaxTitleLen + kPosRecordFixedPart + kPosRecordSlack> plain_{};
};

std::vector<std::uint8_t> EncodePositionFile(const TPositionFile& file);

// Strict decode for tools and tests: the file must hold exactly its count of whole records
// and nothing after them; every failure is an EFormatError naming the file and the record.
TPositionFile DecodePositionFile(std::span<const std::uint8_t> bytes);

} // namespace movra::posformat
