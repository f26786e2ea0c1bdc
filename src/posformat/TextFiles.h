#pragma once
// The two 8-bit text files of the position data: the international word list "MovraInt.pos"
// and the industry crosswalk "industries.dat". Both are Windows-1252 text with carriage
// return + line feed line ends. Layouts: docs/formats/international-words.md and
// docs/formats/industries-dat.md.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kIntlWordsFileName = "MovraInt.pos";
inline constexpr const char* kIndustriesFileName = "industries.dat";

// Splits text at CR LF, lone LF or lone CR; a final line end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The international word list as the library keeps it: each line with a comma has the text
// before its first comma in capitals; the list is sorted ignoring case.
std::vector<std::string> ParseInternationalWords(std::span<const std::uint8_t> bytes);

struct TIntlWord {
    std::string american; // a word in capitals
    std::string british;  // its replacement
    friend bool operator==(const TIntlWord&, const TIntlWord&) = default;
};
std::vector<std::uint8_t> EncodeInternationalWords(const std::vector<TIntlWord>& words);
// Lines as "WORD,Replacement"; a line without a comma raises EFormatError naming the line.
std::vector<TIntlWord> DecodeInternationalWords(std::span<const std::uint8_t> bytes);

// industries.dat: five sections of comma-separated records, sections separated by one empty
// line, lines of a section sorted without case, every field in double quotes.
inline constexpr std::size_t kIndustrySections = 5;
using TIndustryRow = std::vector<std::string>;
struct TIndustriesFile {
    std::array<std::vector<TIndustryRow>, kIndustrySections> sections;
    friend bool operator==(const TIndustriesFile&, const TIndustriesFile&) = default;
};
// Sorts each section's lines (without case) before writing. A field holding a double quote
// is a programming error (std::invalid_argument): the format has no escape for it.
std::vector<std::uint8_t> EncodeIndustriesFile(const TIndustriesFile& file);
// Lines after a sixth section would begin are ignored. An unterminated quote raises
// EFormatError naming the line.
TIndustriesFile DecodeIndustriesFile(std::span<const std::uint8_t> bytes);
// One record: fields split at commas outside double quotes, quotes removed, blanks trimmed.
// nullopt-free: an unterminated quote is reported through `ok`.
TIndustryRow SplitIndustryFields(std::string_view line, bool& ok);

// Case-blind comparison of 8-bit texts (ASCII letters folded), the order of both files.
int CompareNoCase(std::string_view a, std::string_view b);

} // namespace movra::posformat
