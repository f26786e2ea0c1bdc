#include "refdata/areas/AreaKeys.h"

#include "base/TextCase.h"
#include "base/TextEncoding.h"
#include "base/TextHelpers.h"
#include "platform/AsciiText.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace movra::refdata::areas {
namespace {

static_assert(std::endian::native == std::endian::little, "key words are read little-endian");

// Whether the table raises ASCII letters and keeps every other ASCII byte, so that runs of
// ASCII can be folded a word at a time.
bool AsciiFoldsToUpper() {
    static const bool plain = [] {
        const auto& t = KeyTable();
        for (int b = 0; b < 128; ++b)
            if (t[b] != platform::AsciiUpper(static_cast<char>(b)))
                return false;
        return true;
    }();
    return plain;
}

} // namespace

const std::array<char, 256>& KeyTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            // A byte whose key is no Windows-1252 character stays as it is.
            const std::string one(1, static_cast<char>(b));
            const auto key = base::Utf8ToCp1252Exact(
                base::UpperCaseText(base::FoldAccents(base::Cp1252ToUtf8(one))));
            t[b] = key && key->size() == 1 ? (*key)[0] : static_cast<char>(b);
        }
        return t;
    }();
    return table;
}

void FoldKey(const char* from, std::size_t n, char* to) {
    const auto& t = KeyTable();
    std::size_t i = 0;
    if (AsciiFoldsToUpper()) {
        constexpr std::uint64_t kOnes = 0x0101010101010101u;
        constexpr std::uint64_t kHigh = 0x8080808080808080u;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, from + i, 8);
            if (w & kHigh) {
                for (std::size_t k = i; k < i + 8; ++k)
                    to[k] = t[static_cast<std::uint8_t>(from[k])];
                continue;
            }
            // The high bit of each byte: at least 'a', and above 'z'.
            const std::uint64_t geA = w + kOnes * (0x80 - 'a');
            const std::uint64_t gtZ = w + kOnes * (0x80 - 'z' - 1);
            w ^= ((geA & ~gtZ) & kHigh) >> 2;
            std::memcpy(to + i, &w, 8);
        }
    }
    for (; i < n; ++i)
        to[i] = t[static_cast<std::uint8_t>(from[i])];
}

std::string KeyOfRaw(std::string_view raw) {
    std::string k(raw.size(), '\0');
    FoldKey(raw.data(), raw.size(), k.data());
    return k;
}

std::string KeyOfText(std::string_view utf8) {
    return KeyOfRaw(base::Utf8ToCp1252(utf8, '?'));
}

// The place of the first `byte` in `s` (npos when none), eight bytes at a time: names are
// short, and a call to the library's search costs more than the search.
std::size_t FindByte(std::string_view s, char byte) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::uint64_t pattern = kOnes * static_cast<std::uint8_t>(byte);
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        const std::uint64_t x = w ^ pattern; // a zero byte where `byte` is
        // The lowest flag marks the first zero byte exactly.
        if (const std::uint64_t zero = (x - kOnes) & ~x & kHigh)
            return i + static_cast<std::size_t>(std::countr_zero(zero)) / 8;
    }
    for (; i < s.size(); ++i)
        if (s[i] == byte)
            return i;
    return std::string_view::npos;
}

std::string_view CutAtComma(std::string_view s) {
    return s.substr(0, FindByte(s, ','));
}

} // namespace movra::refdata::areas
