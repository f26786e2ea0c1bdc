#pragma once
// The key stream that scrambles the system's scrambled files (position file, report
// templates, industry outline sections) and the "AreaInit" setting.
//
// Generator: 32-bit linear congruential, state' = state * 134775813 + 1 (mod 2^32), started
// from a fixed seed. Each key is 1 + the next value in the range 0..254, where a value in
// 0..n-1 is (state' * n) >> 32 (64-bit product). Keys are never 0. Scrambling is the
// exclusive-or of each byte (or 16-bit character) with the next key, so applying the same
// stream twice restores the text. docs/formats/scramble.md documents this for the data kit.
//
// Every file starts the stream afresh from the fixed seed, so the keys from that seed are
// made once per process (KeyStream) and long runs of bytes are scrambled from them a word
// at a time; the generator itself only runs for other seeds and short pieces.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace movra::codec {

inline constexpr std::uint32_t kScrambleSeed = 0x5157'4C31; // "QWL1"

// The first `length` (or more) keys from the fixed seed. Safe to call from any thread; the
// keys are kept for the rest of the process and made again only when a longer run is asked.
std::shared_ptr<const std::vector<std::uint8_t>> KeyStream(std::size_t length);

// bytes[i] ^= keys[i] over the whole span; keys holds at least as many keys.
void XorKeys(std::span<std::uint8_t> bytes, const std::uint8_t* keys);

class TScrambler {
public:
    explicit TScrambler(std::uint32_t seed = kScrambleSeed) { Reseed(seed); }

    void Reseed(std::uint32_t seed = kScrambleSeed) {
        state_ = seed;
        offset_ = seed == kScrambleSeed ? 0 : kOffStream;
    }

    // Next value in 0..range-1 (range > 0).
    std::uint32_t Next(std::uint32_t range) {
        state_ = state_ * kMul + 1u;
        if (offset_ != kOffStream)
            ++offset_;
        return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * range) >> 32);
    }

    std::uint8_t NextKey() { return static_cast<std::uint8_t>(1 + Next(255)); }

    // Scrambles (or unscrambles) bytes in place, continuing the stream.
    void Apply(std::span<std::uint8_t> bytes) {
        if (!ApplyStored(bytes))
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(b ^ NextKey());
    }
    void Apply(std::string& bytes) {
        Apply(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    }
    // 16-bit characters, as the "AreaInit" setting scrambles its text.
    void Apply(std::u16string& text) {
        for (auto& c : text)
            c = static_cast<char16_t>(c ^ NextKey());
    }

private:
    static constexpr std::uint32_t kMul = 134775813u;
    static constexpr std::size_t kOffStream = static_cast<std::size_t>(-1);
    // Runs shorter than this are cheaper to make than to look up.
    static constexpr std::size_t kStoredMin = 256;

    // Takes the keys from KeyStream when the stream is at a known place of the fixed seed's
    // stream and the run is long; false when the generator must make them.
    bool ApplyStored(std::span<std::uint8_t> bytes);

    std::uint32_t state_ = kScrambleSeed;
    std::size_t offset_ = 0; // keys used since the fixed seed, or kOffStream
};

} // namespace movra::codec
