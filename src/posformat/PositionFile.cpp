#include "posformat/PositionFile.h"

#include "codec/ByteCursor.h"
#include "codec/FormatError.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::posformat {
namespace {

constexpr std::size_t kHeaderSize = 11;
constexpr std::size_t kFixedRecordPart = 54; // everything after the title bytes

} // namespace

TPositionFileReader::TPositionFileReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    codec::TByteReader r(bytes_, kPositionFileName);
    count_ = r.U16("record count");
}

std::string TPositionFileReader::ReadHeader() {
    if (headerRead_)
        throw std::logic_error("position file header read twice");
    if (bytes_.size() < pos_ + kHeaderSize)
        throw codec::EFormatError(fmt::format("{}: header is cut short ({} of {} bytes)",
                                              kPositionFileName, bytes_.size() - pos_,
                                              kHeaderSize));
    keys_.Reseed();
    std::uint8_t header[kHeaderSize];
    for (std::size_t i = 0; i < kHeaderSize; ++i)
        header[i] = static_cast<std::uint8_t>(bytes_[pos_ + i] ^ keys_.NextKey());
    pos_ += kHeaderSize;
    headerRead_ = true;
    if (header[0] > 10)
        throw codec::EFormatError(
            fmt::format("{}: header date has length {} above 10", kPositionFileName, header[0]));
    return std::string(reinterpret_cast<const char*>(header + 1), header[0]);
}

bool TPositionFileReader::Next(TPosFileRecord& out) {
    if (!headerRead_)
        throw std::logic_error("position file records read before the header");
    if (pos_ >= bytes_.size())
        return false;
    // Unscramble a copy of the key stream first: a record cut short leaves the reader at the
    // end without consuming a partial record.
    const std::size_t left = bytes_.size() - pos_;
    codec::TScrambler keys = keys_;
    const std::size_t titleLen = bytes_[pos_] ^ keys.NextKey();
    if (titleLen > kMaxTitleLen)
        throw codec::EPosFileCorrupt(
            fmt::format("record {}: title length {} above {}", read_ + 1, titleLen, kMaxTitleLen));
    const std::size_t size = 1 + titleLen + kFixedRecordPart;
    if (left < size) {
        truncated_ = true;
        pos_ = bytes_.size();
        return false;
    }
    std::array<std::uint8_t, 1 + kMaxTitleLen + kFixedRecordPart> buffer;
    const std::span<std::uint8_t> plain(buffer.data(), size);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), size, plain.begin());
    keys_.Apply(plain);
    codec::TByteReader r(plain, kPositionFileName);
    r.U8("title length");
    TPosFileRecord rec;
    auto title = r.Bytes(titleLen, "title");
    rec.title.assign(title.begin(), title.end());
    rec.tolvane = r.I32("tolvane");
    rec.sic = r.U16("sic");
    rec.dot = r.I32("dot");
    rec.oes = r.I32("oes");
    rec.funcNum = r.U8("funcNum");
    rec.soc = r.I32("soc");
    rec.availCntrys = r.Array<30>("AvailCntrys");
    const std::uint8_t c3Len = r.U8("C3 length");
    if (c3Len > 2)
        throw codec::EPosFileCorrupt(
            fmt::format("record {}: job level code length {} above 2", read_ + 1, c3Len));
    auto c3 = r.Bytes(2, "C3");
    rec.c3.assign(c3.begin(), c3.begin() + c3Len);
    rec.svp = static_cast<char>(r.U8("SVP"));
    rec.active = r.U8("Active");
    pos_ += size;
    ++read_;
    out = std::move(rec);
    return true;
}

std::vector<std::uint8_t> EncodePositionFile(const TPositionFile& file) {
    if (file.records.size() > 0xFFFF)
        throw std::length_error("too many position records for the count word");
    codec::TByteWriter w;
    w.U16(static_cast<std::uint16_t>(file.records.size()));
    const std::size_t scrambledFrom = w.Size();
    w.ShortString(file.date, 10);
    for (const auto& rec : file.records) {
        if (rec.title.size() > kMaxTitleLen)
            throw std::length_error(
                fmt::format("title \"{}\" longer than {}", rec.title, kMaxTitleLen));
        w.U8(static_cast<std::uint8_t>(rec.title.size()));
        w.Bytes({reinterpret_cast<const std::uint8_t*>(rec.title.data()), rec.title.size()});
        w.I32(rec.tolvane);
        w.U16(rec.sic);
        w.I32(rec.dot);
        w.I32(rec.oes);
        w.U8(rec.funcNum);
        w.I32(rec.soc);
        w.Bytes(rec.availCntrys);
        w.ShortString(rec.c3, 2);
        w.U8(static_cast<std::uint8_t>(rec.svp));
        w.U8(rec.active);
    }
    auto bytes = w.Take();
    codec::TScrambler keys;
    keys.Apply(std::span<std::uint8_t>(bytes).subspan(scrambledFrom));
    return bytes;
}

TPositionFile DecodePositionFile(std::span<const std::uint8_t> bytes) {
    TPositionFileReader reader(bytes);
    TPositionFile file;
    file.date = reader.ReadHeader();
    file.records.reserve(reader.Count());
    TPosFileRecord rec;
    while (file.records.size() < reader.Count() && reader.Next(rec))
        file.records.push_back(std::move(rec));
    if (reader.Truncated() || file.records.size() < reader.Count())
        throw codec::EFormatError(
            fmt::format("{}: the count says {} records but the file ends after {}{}",
                        kPositionFileName, reader.Count(), file.records.size(),
                        reader.Truncated() ? " and part of the next" : ""));
    if (reader.Offset() != bytes.size())
        throw codec::EFormatError(fmt::format("{}: {} bytes after the last of {} records",
                                              kPositionFileName, bytes.size() - reader.Offset(),
                                              reader.Count()));
    return file;
}

} // namespace movra::posformat
