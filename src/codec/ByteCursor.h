#pragma once
// Bounds-checked little-endian reading and writing of release-file bytes. Every read names
// what it reads, so a short file is reported as "<file>: <what> at byte <n>: needs <k>
// bytes, <m> left" instead of reading past the end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::codec {

class TByteReader {
public:
    TByteReader(std::span<const std::uint8_t> bytes, std::string fileName)
        : bytes_(bytes), file_(std::move(fileName)) {}

    std::size_t Offset() const noexcept { return pos_; }
    std::size_t Remaining() const noexcept { return bytes_.size() - pos_; }
    bool AtEnd() const noexcept { return pos_ == bytes_.size(); }
    const std::string& FileName() const noexcept { return file_; }

    // Throws EFormatError unless n more bytes are available.
    void Require(std::size_t n, std::string_view what) const;

    std::uint8_t U8(std::string_view what);
    std::int8_t I8(std::string_view what) { return static_cast<std::int8_t>(U8(what)); }
    std::uint16_t U16(std::string_view what);
    std::int32_t I32(std::string_view what);
    float F32(std::string_view what);
    double F64(std::string_view what);
    std::span<const std::uint8_t> Bytes(std::size_t n, std::string_view what);

    template <std::size_t N> std::array<std::uint8_t, N> Array(std::string_view what) {
        std::array<std::uint8_t, N> out{};
        auto src = Bytes(N, what);
        for (std::size_t i = 0; i < N; ++i)
            out[i] = src[i];
        return out;
    }

    // A length-prefixed 8-bit string of the given capacity (capacity + 1 bytes). A length
    // byte above the capacity is an error naming the field.
    std::string ShortString(std::size_t capacity, std::string_view what);

    // Raises EFormatError "<file>: <message> at byte <offset>".
    [[noreturn]] void Fail(std::string_view message) const;

private:
    std::span<const std::uint8_t> bytes_;
    std::string file_;
    std::size_t pos_ = 0;
};

class TByteWriter {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    void U16(std::uint16_t v);
    void I32(std::int32_t v);
    void F32(float v);
    void F64(double v);
    void Bytes(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    // Writes length byte + text + zero fill to the capacity. Text longer than the capacity
    // is a programming error of the caller (std::length_error).
    void ShortString(std::string_view text, std::size_t capacity);

    std::size_t Size() const noexcept { return bytes_.size(); }
    std::vector<std::uint8_t>& Data() noexcept { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace movra::codec
