#pragma once
// Single-byte code pages as RTF documents name them: the Windows pages 874 and 1250..1258,
// the DOS pages 437 and 850, Mac Roman (10000) and ISO 8859-1 (28591).

#include <cstdint>

namespace movra::rtf {

// The Unicode character of `byte` in code page `codePage`. Code pages the reader does not
// carry (the multi-byte ones among them) give U+FFFD for bytes above 0x7F.
char32_t DecodeByte(int codePage, std::uint8_t byte);
// The code page of an RTF \fcharset number; 0 when the character set names none.
int CodePageOfCharset(int charset);

} // namespace movra::rtf
