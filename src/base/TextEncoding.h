#pragma once
// The one place that knows UTF-8 and Windows-1252: the release files, the library's string
// buffers, report templates and RTF all convert through these. Bytes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D have no character in Windows-1252; they are carried as the C1 control characters
// of the same number, so any byte string survives a round trip through UTF-8.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace movra::base {

// Decodes the UTF-8 sequence at s[i] and advances i past it. A bad lead or continuation byte
// or a cut-short sequence gives nullopt and advances one byte; a well-formed sequence of a
// value UTF-8 may not carry (overlong, surrogate, beyond U+10FFFF) gives nullopt for the whole
// sequence.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

// Appends `cp` as UTF-8; surrogates (U+D800..U+DFFF) and values beyond U+10FFFF, which UTF-8
// may not carry, become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// The character of a Windows-1252 byte. The five bytes without one (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) give the C1 control character of the same number, so every byte string survives a
// round trip.
char32_t Cp1252CodePoint(std::uint8_t b);
// False for those five bytes.
bool Cp1252Assigned(std::uint8_t b);
// The byte of a character in Windows-1252 (C1 controls of the five unassigned bytes included);
// nullopt when it has none.
std::optional<std::uint8_t> Cp1252Byte(char32_t cp);

// Windows-1252 bytes as UTF-8. Every byte maps to one character, so this never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters outside Windows-1252 (and malformed UTF-8 sequences) become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// As above, but nullopt when any character has no Windows-1252 byte.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8);

} // namespace movra::base
