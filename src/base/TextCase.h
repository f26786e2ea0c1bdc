#pragma once
// Capitals for file names and search keys. Texts are UTF-8; letters of Basic Latin, Latin-1
// Supplement and Latin Extended-A are raised, everything else is kept. Invalid UTF-8 bytes
// become U+FFFD.

#include <string>
#include <string_view>

namespace movra::base {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// UpperLetter of base/TextHelpers.h, and the micro sign raised to capital mu.
char16_t UpperChar(char16_t c);
std::u16string UpperCase16(std::string_view text);
std::string UpperCaseText(std::string_view text);

} // namespace movra::base
