/*
 * Converts between Windows-1252 bytes and UTF-8 one character at a time, with a Unicode code point
 * as the step between.
 */
#include "base/Cp1252.h"

#include "base/TextEncoding.h"

#include <cstdint>

namespace movra::base {

using movra::base::AppendUtf8;
using movra::base::Cp1252Byte;
using movra::base::Cp1252CodePoint;
using movra::base::NextCodePoint;

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // The cast comes first because a plain char may be signed: 0xE9 would otherwise arrive as -23.
    for (char c : bytes)
        AppendUtf8(out, Cp1252CodePoint(static_cast<std::uint8_t>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // NextCodePoint moves i past what it read, which is why the loop header has no step of its
        // own.
        const auto cp = NextCodePoint(utf8, i);
        const auto b = cp ? Cp1252Byte(*cp) : std::nullopt;
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = NextCodePoint(utf8, i);
        const auto b = cp ? Cp1252Byte(*cp) : std::nullopt;
        // The part converted so far is dropped, so a caller never sees a shortened text.
        if (!b)
            return std::nullopt;
        out += static_cast<char>(*b);
    }
    return out;
}

} // namespace movra::base
