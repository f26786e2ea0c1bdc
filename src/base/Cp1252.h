#pragma once
// Windows-1252 <-> UTF-8 for the 8-bit texts of the release files and the library's string
// buffers. Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252; they are
// carried as the C1 control characters of the same number, so any byte string survives a
// round trip through UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace movra::base {

// Every byte maps to one character, so this never fails.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters outside Windows-1252 (and malformed UTF-8 sequences) become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

// As above, but nullopt when any character has no Windows-1252 byte.
std::optional<std::string> Utf8ToCp1252Exact(std::string_view utf8);

} // namespace movra::base
