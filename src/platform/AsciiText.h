#pragma once
// Byte-wise ASCII case and trims, for file names, keys, command words and the 8-bit texts of
// the data files. Only the ASCII letters change case and only the named bytes are trimmed;
// every other byte (Windows-1252 letters, UTF-8 sequences) passes through untouched, whatever
// the process locale. Letter case of whole characters lives in base/TextCase.h and
// base/TextHelpers.h.

#include <cstddef>
#include <string>
#include <string_view>

namespace movra::platform {

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string AsciiUpperCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

constexpr std::string AsciiLowerCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiLower(c);
    return out;
}

constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// -1, 0 or 1: bytes compared unsigned with ASCII letters raised; a text sorts before a longer
// one it begins.
constexpr int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto y = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace ascii_detail {

constexpr bool IsSpace(char c) {
    return c == ' ';
}
constexpr bool IsSpaceOrTab(char c) {
    return c == ' ' || c == '\t';
}
// Space and every byte below it (NUL..US); DEL is not among them.
constexpr bool IsSpaceOrControl(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
// What isspace() accepts in the "C" locale.
constexpr bool IsCWhitespace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <bool (*Trimmed)(char)> constexpr std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && Trimmed(s.front()))
        s.remove_prefix(1);
    return s;
}
template <bool (*Trimmed)(char)> constexpr std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && Trimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace ascii_detail

// Spaces (0x20) only.
constexpr std::string_view TrimSpaces(std::string_view s) {
    return ascii_detail::TrimRight<ascii_detail::IsSpace>(
        ascii_detail::TrimLeft<ascii_detail::IsSpace>(s));
}
constexpr std::string_view TrimRightSpaces(std::string_view s) {
    return ascii_detail::TrimRight<ascii_detail::IsSpace>(s);
}

// Spaces and tabs.
constexpr std::string_view TrimSpacesAndTabs(std::string_view s) {
    return ascii_detail::TrimRight<ascii_detail::IsSpaceOrTab>(
        ascii_detail::TrimLeft<ascii_detail::IsSpaceOrTab>(s));
}

// Spaces and the control bytes 0x00..0x1F (not DEL).
constexpr std::string_view TrimSpacesAndControls(std::string_view s) {
    return ascii_detail::TrimRight<ascii_detail::IsSpaceOrControl>(
        ascii_detail::TrimLeft<ascii_detail::IsSpaceOrControl>(s));
}
constexpr std::string_view TrimLeftSpacesAndControls(std::string_view s) {
    return ascii_detail::TrimLeft<ascii_detail::IsSpaceOrControl>(s);
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr std::string_view TrimAsciiWhitespace(std::string_view s) {
    return ascii_detail::TrimRight<ascii_detail::IsCWhitespace>(
        ascii_detail::TrimLeft<ascii_detail::IsCWhitespace>(s));
}

} // namespace movra::platform
