#pragma once
// The search keys of the area database and the byte scans its lists are made with. A key is
// a name's Windows-1252 bytes with accents folded and letters raised (as base::FoldAccents and
// base::UpperCaseText do), so the names of the files need no conversion and typed text
// converts once.

#include "posformat/PosRecords.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace movra::refdata::areas {

// The key byte of every Windows-1252 byte.
const std::array<char, 256>& KeyTable();
// to[i] := key byte of from[i], for n bytes (to may be from).
void FoldKey(const char* from, std::size_t n, char* to);
// The key of Windows-1252 text.
std::string KeyOfRaw(std::string_view raw);
// The key of UTF-8 text (characters outside Windows-1252 become '?').
std::string KeyOfText(std::string_view utf8);

// The place of the first `byte` in `s` (npos when none).
std::size_t FindByte(std::string_view s, char byte);
// `s` up to its first comma.
std::string_view CutAtComma(std::string_view s);

// A record's text field as it stands (Windows-1252).
template <std::size_t N> std::string_view View(const posformat::TShortString<N>& s) {
    return {s.text, s.len <= N ? s.len : N};
}

} // namespace movra::refdata::areas
