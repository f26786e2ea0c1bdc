#include "base/TextCase.h"

#include "base/TextEncoding.h"
#include "base/TextHelpers.h"

#include <cstdint>

namespace movra::base {

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = NextCodePoint(text, i).value_or(0xFFFD);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        AppendUtf8(out, cp); // a lone surrogate becomes U+FFFD
    }
    return out;
}

char16_t UpperChar(char16_t c) {
    if (c == 0xB5)
        return 0x039C; // micro sign
    return static_cast<char16_t>(UpperLetter(c));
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

} // namespace movra::base
