/*
 * Turns bytes of a numbered code page into Unicode characters and writes characters as UTF-8. The
 * number that CodePageOfCharset finds for a character set can go to DecodeByte, and the character
 * from there to AppendUtf8. No function keeps state or reports an error: what cannot be decoded or
 * encoded becomes U+FFFD.
 */
#include "shell/rtf/CodePages.h"

#include <array>

namespace movra::rtf {

namespace {

constexpr char32_t kBad = 0xFFFD;

// Bytes 0x80..0x9F. The five unassigned ones all give U+FFFD, so the byte cannot be recovered from
// the character.
constexpr std::array<char32_t, 32> k1252High = {
    0x20AC, kBad,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, kBad,   0x017D, kBad,   kBad,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kBad,   0x017E, 0x0178};

// Bytes 0x80..0xBF only; DecodeByte computes the rest.
constexpr std::array<char32_t, 64> k1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, kBad,   0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

} // namespace

char32_t DecodeByte(int codePage, std::uint8_t byte) {
    if (byte < 0x80)
        return byte;
    switch (codePage) {
    case 1252:
        return byte < 0xA0 ? k1252High[byte - 0x80] : char32_t{byte};
    case 28591: // ISO 8859-1
        return byte;
    case 1251:
        // 0xC0..0xFF run in order from U+0410, so 0xE0 gives 0x0410 + 0x20 = U+0430.
        return byte < 0xC0 ? k1251High[byte - 0x80] : char32_t{0x0410u + (byte - 0xC0u)};
    default:
        return kBad;
    }
}

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
    case 2: // symbol fonts: read as their bytes
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        // 0 is not a page to decode with: DecodeByte would give U+FFFD for every byte above 0x7F.
        // Callers test for it and use another page.
        return 0;
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so a lone surrogate such as 0xD800 is written as EF BF
    // BD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = kBad;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace movra::rtf
