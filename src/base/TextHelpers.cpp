#include "base/TextHelpers.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"

#include <array>
#include <cstdint>

namespace movra::base {
namespace {

// Calls fn(codePoint) for each code point, and copies invalid bytes through untouched.
template <typename Fn> std::string MapCodePoints(std::string_view text, Fn fn) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (const auto cp = movra::base::NextCodePoint(text, i))
            movra::base::AppendUtf8(out, fn(*cp));
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

} // namespace

char32_t LowerLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178)
        return 0xFF;
    return c;
}

char32_t UpperLetter(char32_t c) {
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 0) ? c - 1 : c;
    return c;
}

bool IsLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) || (c >= 0x100 && c <= 0x17F);
}

std::string TrimLeftBlanks(std::string_view text) {
    return std::string(platform::TrimLeftSpacesAndControls(text));
}

std::string TrimBlanks(std::string_view text) {
    return std::string(platform::TrimSpacesAndControls(text));
}

std::string GetField(std::string_view text, int n, char separator, bool trim, bool removeQuotes,
                     bool* missing) {
    std::string whole = trim ? TrimBlanks(text) : std::string(text);
    if (missing)
        *missing = true;
    if (n < 1)
        return {};
    int field = 1;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= whole.size(); ++i) {
        const bool end = i == whole.size();
        if (!end && whole[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (end || (whole[i] == separator && !quoted)) {
            if (field == n) {
                std::string f = whole.substr(start, i - start);
                if (removeQuotes)
                    std::erase(f, '"');
                if (trim)
                    f = TrimBlanks(f);
                if (missing)
                    *missing = false;
                return f;
            }
            ++field;
            start = i + 1;
        }
    }
    return {};
}

std::string FoldAccents(std::string_view text) {
    static constexpr std::u32string_view kFrom = U"ÉãéèüöúóáíÎøôæîâÁØÚŠäñëÖšà";
    static constexpr std::u32string_view kTo = U"EaeeuouoaiIooaiaAOUSaneOsa";
    static_assert(kFrom.size() == kTo.size());
    return MapCodePoints(text, [](char32_t c) {
        const auto at = kFrom.find(c);
        return at == std::u32string_view::npos ? c : kTo[at];
    });
}

std::string ProperCase(std::string_view text, bool names) {
    const std::string trimmed = TrimLeftBlanks(text);
    char32_t prev = 0;
    bool first = true;
    std::string out = MapCodePoints(trimmed, [&](char32_t c) {
        const bool wordStart = first || (prev < 'A' && prev != '\'');
        first = false;
        prev = c;
        return wordStart ? UpperLetter(c) : LowerLetter(c);
    });
    if (names)
        return out;
    // Longest first, so "I.T. CRT" wins over "I.T." and "LAN/WAN" never meets "LAN".
    static constexpr std::array<std::string_view, 13> kAcronyms = {
        "I.T. CRT", "LAN/WAN", "OB/GYN", "LTYPE", "I.T.", "IBM", "EEO",
        "LAN",      "EDP",     "IT",     "CD",    "PC",   "TV"};
    for (std::string_view a : kAcronyms) {
        if (out.size() <= a.size() || out[a.size()] != ' ')
            continue;
        bool same = true;
        for (std::size_t i = 0; i < a.size() && same; ++i) {
            same = platform::AsciiUpper(out[i]) == a[i];
        }
        if (same) {
            out.replace(0, a.size(), a);
            break;
        }
    }
    return out;
}

std::string TitleCase(std::string_view text) {
    const std::string trimmed = TrimLeftBlanks(text);
    char32_t prev = 0;
    bool first = true;
    return MapCodePoints(trimmed, [&](char32_t c) {
        const bool afterNonLetter = first || (!IsLetter(prev) && prev != '\'');
        first = false;
        prev = c;
        return afterNonLetter ? UpperLetter(c) : LowerLetter(c);
    });
}

std::string DoubleAmpersands(std::string_view text) {
    return ReplaceAll(text, "&", "&&");
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty())
        return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        const auto at = text.find(from, pos);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string PadRight(std::string_view text, std::size_t n) {
    std::string out(text);
    if (out.size() < n)
        out.append(n - out.size(), ' ');
    return out;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

} // namespace movra::base
