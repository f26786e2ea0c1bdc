#pragma once
// The key stream that scrambles the system's scrambled files (position file, report
// templates, industry outline sections) and the "AreaInit" setting.
//
// Generator: 32-bit linear congruential, state' = state * 134775813 + 1 (mod 2^32), started
// from a fixed seed. Each key is 1 + the next value in the range 0..254, where a value in
// 0..n-1 is (state' * n) >> 32 (64-bit product). Keys are never 0. Scrambling is the
// exclusive-or of each byte (or 16-bit character) with the next key, so applying the same
// stream twice restores the text. docs/formats/scramble.md documents this for the data kit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace movra::fileio {

inline constexpr std::uint32_t kScrambleSeed = 0x5157'4C31; // "QWL1"

class TScrambler {
public:
    explicit TScrambler(std::uint32_t seed = kScrambleSeed) : state_(seed) {}

    void Reseed(std::uint32_t seed = kScrambleSeed) { state_ = seed; }

    // Next value in 0..range-1 (range > 0).
    std::uint32_t Next(std::uint32_t range) {
        state_ = state_ * 134775813u + 1u;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * range) >> 32);
    }

    std::uint8_t NextKey() { return static_cast<std::uint8_t>(1 + Next(255)); }

    // Scrambles (or unscrambles) bytes in place, continuing the stream.
    void Apply(std::span<std::uint8_t> bytes) {
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(b ^ NextKey());
    }
    void Apply(std::string& bytes) {
        for (auto& c : bytes)
            c = static_cast<char>(static_cast<std::uint8_t>(c) ^ NextKey());
    }
    // 16-bit characters, as the "AreaInit" setting scrambles its text.
    void Apply(std::u16string& text) {
        for (auto& c : text)
            c = static_cast<char16_t>(c ^ NextKey());
    }

private:
    std::uint32_t state_;
};

} // namespace movra::fileio
