#pragma once
// The template language's syntax as the formatter reads it: where a word ends, the name and
// parameters of a command "{NAME(p1,p2,...)}", and the escaping that lets a caller's value or
// a recorded command be read again as template text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace movra::reports {

// The end of the word that begins at `pos` (after the blanks before it): the first blank,
// TAB, form feed or line end outside a command's braces and a variable's angle brackets; a
// line end also ends an unclosed command or variable. Blanks before the end belong to the
// word; the caller trims them.
std::size_t WordEnd(std::string_view text, std::size_t pos);

// A command as written.
struct TCommandText {
    std::string name;                // upper case
    std::vector<std::string> params; // trimmed unless quoted; none for "{NAME()}"
    std::vector<bool> quoted;        // by parameter: it was written in double quotes
    std::string raw;                 // from the '{' to the closing '}' (not included)
};

// Parses the command whose '{' is at word[pos]. Returns the offset after its closing '}', or
// npos when the braces do not close.
std::size_t ParseCommand(const std::string& word, std::size_t pos, TCommandText& out);

// A caller's value escaped for reading again. Plain text keeps TAB and line ends only;
// `templateText` keeps commands. A '<' always prints as itself.
std::string EscapeValue(const std::string& v, bool templateText);

// A parameter quoted when it holds a character the syntax would take for its own.
std::string QuoteParam(const std::string& p);

} // namespace movra::reports
