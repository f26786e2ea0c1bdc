#pragma once
// Text helpers shared by the engine, the views and the reports. Texts are UTF-8; the letter
// cases known here are those of Basic Latin, Latin-1 Supplement and Latin Extended-A. Bytes
// that are not valid UTF-8 are carried through unchanged.

#include <string>
#include <string_view>

namespace movra::base {

// The n-th field (from 1) of `text`, fields separated by `separator`; separators inside
// double quotes do not count. With `trim` the text and the field lose blanks and control
// characters at both ends; with `removeQuotes` every double quote of the field is removed.
// A missing field (n below 1 or past the last) gives an empty text and sets *missing.
std::string GetField(std::string_view text, int n, char separator = ',', bool trim = true,
                     bool removeQuotes = true, bool* missing = nullptr);

// Each of "ÉãéèüöúóáíÎøôæîâÁØÚŠäñëÖšà" becomes the letter at the same place in
// "EaeeuouoaiIooaiaAOUSaneOsa"; everything else stays ("Montréal" -> "Montreal").
std::string FoldAccents(std::string_view text);

// Capitalization of position titles. Leading blanks are dropped; a letter starts a word when
// it follows a character below "A" other than an apostrophe (or begins the text); the first
// letter of each word is raised and every other letter lowered. Unless `names` is set, a text
// that begins with one of the acronyms IT, CD, IBM, EEO, I.T. CRT, LAN, LAN/WAN, LTYPE,
// OB/GYN, PC, TV, EDP, I.T. followed by a blank keeps that acronym in capitals.
std::string ProperCase(std::string_view text, bool names = false);

// Leading control characters and blanks are dropped; a letter following a non-letter other
// than an apostrophe is raised, every other letter lowered ("o'brien-smith" -> "O'brien-Smith").
std::string TitleCase(std::string_view text);

// Every "&" doubled, for captions where a single one marks a shortcut.
std::string DoubleAmpersands(std::string_view text);
// Every occurrence of `from` (non-empty) replaced by `to`, scanning left to right.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// `text` followed by blanks up to `n` bytes; a longer text is returned unchanged.
std::string PadRight(std::string_view text, std::size_t n);
// `text` without its leading blanks and control characters.
std::string TrimLeftBlanks(std::string_view text);
// `text` without blanks and control characters at either end.
std::string TrimBlanks(std::string_view text);
// A CSV field: in double quotes, inner quotes doubled, when it holds a comma, a quote or a line
// break; else as it is.
std::string CsvField(std::string_view text);

// Letter case of one code point (the ranges above; anything else is returned unchanged).
char32_t LowerLetter(char32_t c);
char32_t UpperLetter(char32_t c);
bool IsLetter(char32_t c);

} // namespace movra::base
