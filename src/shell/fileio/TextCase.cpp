#include "shell/fileio/TextCase.h"

#include <cstdint>

namespace movra::fileio {

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        std::uint32_t cp = 0xFFFD;
        int len = 1;
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra == 0) {
            cp = b;
        } else if (extra > 0 && i + static_cast<std::size_t>(extra) < text.size()) {
            std::uint32_t v = b & (0x3Fu >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                const auto c = static_cast<std::uint8_t>(text[i + static_cast<std::size_t>(k)]);
                if ((c & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                v = (v << 6) | (c & 0x3Fu);
            }
            static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            if (ok && v >= kMin[extra] && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                cp = v;
                len = extra + 1;
            }
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

char16_t UpperChar(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c < 0xB5)
        return c;
    if (c == 0xB5)
        return 0x039C; // micro sign
    // 0xDF lies below this range and falls through unchanged; 0xF7 is the division sign, not a
    // letter.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x0178;
    // Latin Extended-A pairs lower case at odd positions, with the runs that shift.
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) ||
        (c >= 0x014A && c <= 0x0177))
        return (c & 1) ? static_cast<char16_t>(c - 1) : c;
    // Here the capitals sit at odd positions, so 0x013A becomes 0x0139. 0x0131, 0x0138, 0x0149 and
    // 0x017F lie outside the runs and are kept.
    if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E))
        return (c & 1) ? c : static_cast<char16_t>(c - 1);
    return c;
}

std::u16string UpperCase16(std::string_view text) {
    std::u16string out = Utf8ToUtf16(text);
    for (auto& c : out)
        c = UpperChar(c);
    return out;
}

std::string UpperCaseText(std::string_view text) {
    return Utf16ToUtf8(UpperCase16(text));
}

} // namespace movra::fileio
