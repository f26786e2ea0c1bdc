#include "posformat/PositionFile.h"

#include "codec/ByteCursor.h"
#include "codec/FormatError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>
#include <utility>

namespace movra::posformat {
namespace {

constexpr std::size_t kHeaderSize = 11;
constexpr std::size_t kScrambledFrom = 2; // the key stream starts after the count

static_assert(std::endian::native == std::endian::little, "records are read as they lie");

// Sixteen bytes, the width in which texts and the country set are unscrambled and stored.
using TWide = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kWide = sizeof(TWide);

// A record's bytes and the keys that unscramble them, read a field at a time: each field is
// its bytes exclusive-or'ed with its keys. Both hold kPosRecordSlack readable bytes past the
// record, so that texts are read sixteen bytes at a time.
struct TScrambledRecord {
    const std::uint8_t* bytes;
    const std::uint8_t* keys;

    template <class T> T Get(std::size_t at) const {
        T v, k;
        std::memcpy(&v, bytes + at, sizeof v);
        std::memcpy(&k, keys + at, sizeof k);
        return static_cast<T>(v ^ k);
    }
    std::uint8_t Byte(std::size_t at) const { return bytes[at] ^ keys[at]; }

    // The N bytes (8 < N, N <= 48) at `at` into `out`, in pieces of sixteen, the last piece
    // (eight or sixteen bytes) ending at the run's end: every store is whole.
    template <std::size_t N> void Run(std::size_t at, std::uint8_t* out) const {
        static_assert(N > 8 && N <= 48);
        if constexpr (N <= 16) {
            Put<std::uint64_t>(at, out);
            Put<std::uint64_t>(at + N - 8, out + N - 8);
        } else {
            for (std::size_t k = 0; k + kWide < N; k += kWide)
                Put<TWide>(at + k, out + k);
            if constexpr (N % kWide != 0 && N % kWide <= 8)
                Put<std::uint64_t>(at + N - 8, out + N - 8);
            else
                Put<TWide>(at + N - kWide, out + N - kWide);
        }
    }
    template <class T> void Put(std::size_t at, std::uint8_t* out) const {
        const T v = Get<T>(at);
        std::memcpy(out, &v, sizeof v);
    }

    // The record's title as a short string of capacity kMaxTitleLen (its length byte, checked
    // by the caller, and the text with every byte past the length zeroed) into both name and
    // baseName, which lie one after the other: five pieces of sixteen bytes each, the last
    // overlapping the one before, each stored twice.
    void Title(TPosDataRec& rec) const {
        constexpr std::size_t kSize = sizeof(TShortString<kMaxTitleLen>);
        static_assert(offsetof(TPosDataRec, baseName) == kSize);
        static_assert(kSize <= kKeepSpan + 1 && kMaxTitleLen < kKeepSpan);
        // Byte j of the string is kept where keep[j] is 0xFF, that is j <= len.
        const std::uint8_t* keep = kKeep.data() + kKeepSpan - 1 - Byte(0);
        auto* out = reinterpret_cast<std::uint8_t*>(&rec);
        const auto piece = [&](std::size_t at) {
            TWide mask;
            std::memcpy(&mask, keep + at, kWide);
            const TWide v = Get<TWide>(at) & mask;
            std::memcpy(out + at, &v, kWide);
            std::memcpy(out + kSize + at, &v, kWide);
        };
        piece(0);
        piece(16);
        piece(32);
        piece(48);
        piece(kSize - kWide);
    }

    // kKeepSpan bytes 0xFF, then as many 0: the masks of Title.
    static constexpr std::size_t kKeepSpan = 80;
    static constexpr auto kKeep = [] {
        std::array<std::uint8_t, 2 * kKeepSpan> a{};
        for (std::size_t i = 0; i < kKeepSpan; ++i)
            a[i] = 0xFF;
        return a;
    }();
};

// The reads of a record stay within its bytes and the slack after them: the title's pieces
// reach byte 71 of a record of at least 55 bytes; the fixed part's runs end inside it.
static_assert(sizeof(TShortString<kMaxTitleLen>) <= 1 + kPosRecordFixedPart + kPosRecordSlack);
static_assert(14 + 35 + 4 + 1 == kPosRecordFixedPart);

// Zero keys: the record at the end of the file is unscrambled into a padded copy first.
constexpr std::array<std::uint8_t, 1 + kMaxTitleLen + kPosRecordFixedPart + kPosRecordSlack>
    kNoKeys{};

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
    // One look-up of the stream for the whole file; records are then unscrambled a word at
    // a time.
    keys_ = codec::KeyStream(bytes_.size() - kScrambledFrom + kPosRecordSlack);
    std::uint8_t header[kHeaderSize];
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), kHeaderSize, header);
    codec::XorKeys(header, keys_->data() + (pos_ - kScrambledFrom));
    pos_ += kHeaderSize;
    headerRead_ = true;
    if (header[0] > 10)
        throw codec::EFormatError(
            fmt::format("{}: header date has length {} above 10", kPositionFileName, header[0]));
    return std::string(reinterpret_cast<const char*>(header + 1), header[0]);
}

bool TPositionFileReader::Next(TPosDataRec& out) {
    return ReadRecords(&out, 1) == 1;
}

std::size_t TPositionFileReader::ReadRecords(TPosDataRec* out, std::size_t n) {
    if (!headerRead_)
        throw std::logic_error("position file records read before the header");
    // The offset is kept in a register across the records: the next record's place depends on
    // this one's title length, and that chain is the loop's critical path.
    std::size_t pos = pos_;
    std::size_t done = 0;
    const std::size_t end = bytes_.size();
    const auto stop = [&] {
        pos_ = pos;
        read_ += done;
    };
    for (; done < n && pos < end; ++done) {
        // A record cut short leaves the reader at the end without consuming a partial record.
        const std::size_t left = end - pos;
        const std::uint8_t* keys = keys_->data() + (pos - kScrambledFrom);
        const std::size_t titleLen = bytes_[pos] ^ keys[0];
        if (titleLen > kMaxTitleLen) {
            stop();
            throw codec::EPosFileCorrupt(fmt::format("record {}: title length {} above {}",
                                                     read_ + 1, titleLen, kMaxTitleLen));
        }
        const std::size_t size = 1 + titleLen + kPosRecordFixedPart;
        if (left < size) {
            truncated_ = true;
            pos = end;
            break;
        }
        TScrambledRecord r{bytes_.data() + pos, keys};
        if (left < size + kPosRecordSlack) {
            std::memcpy(plain_.data(), r.bytes, size);
            std::memset(plain_.data() + size, 0, plain_.size() - size);
            codec::XorKeys(std::span(plain_.data(), size), keys);
            r = {plain_.data(), kNoKeys.data()};
        }
        const std::size_t f = 1 + titleLen; // the fixed part
        const std::uint8_t c3Len = r.Byte(f + 49);
        if (c3Len > 2) {
            stop();
            throw codec::EPosFileCorrupt(
                fmt::format("record {}: job level code length {} above 2", read_ + 1, c3Len));
        }
        TPosDataRec& rec = out[done];
        auto* bytes = reinterpret_cast<std::uint8_t*>(&rec);
        // The title with its length byte, the same 71 bytes for name and baseName.
        r.Title(rec);
        // The fields of the fixed part lie in the record in the file's order, in three runs:
        // tolvane, sic, dot and oes; funcNum, soc and the country set; C3 and SVP.
        r.Run<14>(f, bytes + offsetof(TPosDataRec, tolvane));
        r.Run<35>(f + 14, bytes + offsetof(TPosDataRec, funcNum));
        // C3's text past its length is zeroed.
        static constexpr std::uint32_t kC3Keep[3] = {0xFF0000FFu, 0xFF00FFFFu, 0xFFFFFFFFu};
        const std::uint32_t c3AndSvp = r.Get<std::uint32_t>(f + 49) & kC3Keep[c3Len];
        std::memcpy(bytes + offsetof(TPosDataRec, C3), &c3AndSvp, 4);
        rec.Active = r.Byte(f + 53);
        pos += size;
    }
    stop();
    return done;
}

bool TPositionFileReader::Next(TPosFileRecord& out) {
    TPosDataRec rec;
    if (!Next(rec))
        return false;
    out.title = rec.name.Get();
    out.tolvane = rec.tolvane;
    out.sic = rec.sic;
    out.dot = rec.dot;
    out.oes = rec.oes;
    out.funcNum = rec.funcNum;
    out.soc = rec.soc;
    out.availCntrys = rec.AvailCntrys;
    out.c3 = rec.C3.Get();
    out.svp = rec.SVP;
    out.active = rec.Active;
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
