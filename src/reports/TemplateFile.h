#pragma once
// Report template files: reading (plain or scrambled), scrambling for the data kit, and the
// 8-bit to UTF-8 conversion of template text.
//
// Scrambled form: byte 0 is 0, bytes 1..4 hold the text length N (little-endian 32-bit), and
// N scrambled bytes follow; the file is exactly N + 5 bytes. Each text byte is combined by
// exclusive-or with the system key stream (fileio/TScrambler.h), restarted for every file.
// Every unscrambled byte lies between 9 and 127.
//
// Telling the forms apart: a plain template never holds a NUL byte (the reader rejects one),
// so a file whose first byte is 0 is scrambled, any other file is plain.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace movra::reports {

// The text "Invalid printer file (enc)." is shown when a scrambled template is not valid.
inline constexpr std::string_view kInvalidScrambledTemplate = "Invalid printer file (enc).";

// Scrambles plain template text. Raises EMyException when a byte lies outside 9..127 (such a
// template could not be read back) or the text is longer than 4 GiB.
std::string ScrambleTemplate(std::string_view text);

// Checks and unscrambles a scrambled template. Raises EMyException with
// kInvalidScrambledTemplate on a first byte other than 0, a length that does not match the
// size, or an unscrambled byte outside 9..127.
std::string UnscrambleTemplate(std::span<const std::uint8_t> bytes);
std::string UnscrambleTemplate(std::string_view bytes);

// True when the bytes are in scrambled form (first byte 0).
bool IsScrambledTemplate(std::string_view bytes);

// Reads a template file. With `scrambled` the file must be in scrambled form; otherwise it
// must be plain. Returns UTF-8 text. Raises EMyException naming the file when it cannot be
// read, when a plain template holds a NUL byte (with its offset), or as UnscrambleTemplate.
std::string ReadTemplateFile(const std::string& path, bool scrambled);

// Windows-1252 (the templates' 8-bit text) to UTF-8.
std::string Cp1252ToUtf8(std::string_view text);
// One Windows-1252 code as UTF-8 (empty for the five unassigned codes and for 0).
std::string Cp1252CharToUtf8(unsigned char c);

} // namespace movra::reports
