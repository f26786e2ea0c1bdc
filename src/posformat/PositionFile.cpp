#include "posformat/PositionFile.h"

#include "codec/ByteCursor.h"
#include "codec/FormatError.h"

#include <algorithm>
#include <array>
#include <bit>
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

    // The N bytes at `at` into `out`, sixteen at a time (N rounded up to 16 are read).
    template <std::size_t N> void Copy(std::size_t at, std::uint8_t* out) const {
        [&]<std::size_t... W>(std::index_sequence<W...>) {
            ((StoreBytes<kWide * W, (N - kWide * W < kWide ? N - kWide * W : kWide)>(at, out)),
             ...);
        }
        (std::make_index_sequence<(N + kWide - 1) / kWide>());
    }
    template <std::size_t kAt, std::size_t kBytes>
    void StoreBytes(std::size_t at, std::uint8_t* out) const {
        const auto v = Get<TWide>(at + kAt);
        std::memcpy(out + kAt, &v, kBytes);
    }

    // The short string of capacity N whose length byte (at most N, checked by the caller) is
    // at `at`, into each of `outs`: every byte past its length zeroed, sixteen at a time, each
    // piece stored straight into its place.
    template <std::size_t N, class... Out> void ShortString(std::size_t at, Out&... outs) const {
        static_assert((N + kWide - 1) / kWide * kWide <= kKeepSpan);
        const std::size_t len = Byte(at);
        ((outs.len = static_cast<std::uint8_t>(len)), ...);
        // Byte j of the text is kept where keep[j] is 0xFF, that is j < len.
        const std::uint8_t* keep = kKeep.data() + kKeepSpan - len;
        [&]<std::size_t... W>(std::index_sequence<W...>) {
            (StoreText<N, kWide * W>(at + 1, keep, outs...), ...);
        }
        (std::make_index_sequence<(N + kWide - 1) / kWide>());
    }

    // The piece of a short string's text at byte `kAt`, its bytes past the length zeroed (by
    // the mask bytes `keep`), stored (cut to the capacity) into each of `outs`.
    template <std::size_t N, std::size_t kAt, class... Out>
    void StoreText(std::size_t text, const std::uint8_t* keep, Out&... outs) const {
        constexpr std::size_t kBytes = N - kAt < kWide ? N - kAt : kWide;
        TWide mask;
        std::memcpy(&mask, keep + kAt, kWide);
        const TWide v = Get<TWide>(text + kAt) & mask;
        (std::memcpy(outs.text + kAt, &v, kBytes), ...);
    }

    // kKeepSpan bytes 0xFF, then as many 0: the masks of ShortString.
    static constexpr std::size_t kKeepSpan = 80;
    static constexpr auto kKeep = [] {
        std::array<std::uint8_t, 2 * kKeepSpan> a{};
        for (std::size_t i = 0; i < kKeepSpan; ++i)
            a[i] = 0xFF;
        return a;
    }();
};

// The reads of a record stay within its bytes and the slack after them: the title's pieces,
// the country set's and C3's.
static_assert(1 + (kMaxTitleLen + kWide - 1) / kWide * kWide <=
              kPosRecordFixedPart + 1 + kPosRecordSlack);
static_assert(19 + 2 * kWide <= kPosRecordFixedPart + kPosRecordSlack);
static_assert(50 + kWide <= kPosRecordFixedPart + kPosRecordSlack);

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
    if (!headerRead_)
        throw std::logic_error("position file records read before the header");
    if (pos_ >= bytes_.size())
        return false;
    // A record cut short leaves the reader at the end without consuming a partial record.
    const std::size_t left = bytes_.size() - pos_;
    const std::uint8_t* keys = keys_->data() + (pos_ - kScrambledFrom);
    const std::size_t titleLen = bytes_[pos_] ^ keys[0];
    if (titleLen > kMaxTitleLen)
        throw codec::EPosFileCorrupt(
            fmt::format("record {}: title length {} above {}", read_ + 1, titleLen, kMaxTitleLen));
    const std::size_t size = 1 + titleLen + kPosRecordFixedPart;
    if (left < size) {
        truncated_ = true;
        pos_ = bytes_.size();
        return false;
    }
    TScrambledRecord r{bytes_.data() + pos_, keys};
    if (left < size + kPosRecordSlack) {
        std::memcpy(plain_.data(), r.bytes, size);
        std::memset(plain_.data() + size, 0, plain_.size() - size);
        codec::XorKeys(std::span(plain_.data(), size), keys);
        r = {plain_.data(), kNoKeys.data()};
    }
    const std::size_t f = 1 + titleLen; // the fixed part
    const std::uint8_t c3Len = r.Byte(f + 49);
    if (c3Len > 2)
        throw codec::EPosFileCorrupt(
            fmt::format("record {}: job level code length {} above 2", read_ + 1, c3Len));
    r.ShortString<kMaxTitleLen>(0, out.name, out.baseName);
    out.tolvane = r.Get<std::int32_t>(f);
    out.sic = r.Get<std::uint16_t>(f + 4);
    out.dot = r.Get<std::int32_t>(f + 6);
    out.oes = r.Get<std::int32_t>(f + 10);
    out.funcNum = r.Byte(f + 14);
    out.soc = r.Get<std::int32_t>(f + 15);
    r.Copy<sizeof(TAvailCntrys)>(f + 19, out.AvailCntrys.data());
    r.ShortString<2>(f + 49, out.C3);
    out.SVP = static_cast<char>(r.Byte(f + 52));
    out.Active = r.Byte(f + 53);
    pos_ += size;
    ++read_;
    return true;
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
