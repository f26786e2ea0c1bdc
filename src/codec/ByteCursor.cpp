/*
 * Reads and writes numbers and fixed-size strings byte by byte, lowest byte first, so the result
 * is the same on a machine of either byte order. Each read first passes Require, then advances the
 * shared position, so a failed read leaves the position where it was. The writer mirrors the
 * reader: what it appends, the read of the same name and capacity gives back.
 */
#include "codec/ByteCursor.h"

#include "codec/FormatError.h"

#include <bit>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::codec {

// Compares with what is left instead of adding n to the position, so a huge n from a damaged file
// cannot wrap around and pass.
void TByteReader::Require(std::size_t n, std::string_view what) const {
    if (Remaining() < n)
        throw EFormatError(fmt::format("{}: {} at byte {}: needs {} bytes, {} left", file_, what,
                                       pos_, n, Remaining()));
}

void TByteReader::Fail(std::string_view message) const {
    throw EFormatError(fmt::format("{}: {} at byte {}", file_, message, pos_));
}

std::uint8_t TByteReader::U8(std::string_view what) {
    Require(1, what);
    return bytes_[pos_++];
}

std::uint16_t TByteReader::U16(std::string_view what) {
    Require(2, what);
    // The bytes 34 12 give 0x1234.
    const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::int32_t TByteReader::I32(std::string_view what) {
    Require(4, what);
    // Gathered unsigned, from the highest byte down, because shifting into the sign bit is left to
    // the final cast: FF FF FF FF becomes -1.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

float TByteReader::F32(std::string_view what) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(I32(what)));
}

double TByteReader::F64(std::string_view what) {
    const auto b = Bytes(8, what);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return std::bit_cast<double>(v);
}

// The result is a view into the reader's input, not a copy, and is valid only as long as that
// input is.
std::span<const std::uint8_t> TByteReader::Bytes(std::size_t n, std::string_view what) {
    Require(n, what);
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::string TByteReader::ShortString(std::size_t capacity, std::string_view what) {
    Require(capacity + 1, what);
    const std::size_t len = bytes_[pos_];
    // Checked before the position moves, so the error names the offset of the length byte.
    if (len > capacity)
        Fail(fmt::format("{} has length {} above its capacity {}", what, len, capacity));
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_ + 1), len);
    // The whole field is passed over, whatever the length: capacity 5 with length 2 returns 2
    // bytes and advances 6.
    pos_ += capacity + 1;
    return out;
}

void TByteWriter::U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v & 0xFF));
    U8(static_cast<std::uint8_t>(v >> 8));
}

void TByteWriter::I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        U8(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF));
}

void TByteWriter::F32(float v) {
    I32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v)));
}

void TByteWriter::F64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < 8; ++i)
        U8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void TByteWriter::ShortString(std::string_view text, std::size_t capacity) {
    // The length has to fit its single byte, hence the limit of 255. Nothing has been written yet
    // when this throws.
    if (text.size() > capacity || capacity > 255)
        throw std::length_error(fmt::format("text of {} bytes does not fit a string of capacity {}",
                                            text.size(), capacity));
    U8(static_cast<std::uint8_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.insert(bytes_.end(), capacity - text.size(), 0);
}

} // namespace movra::codec
