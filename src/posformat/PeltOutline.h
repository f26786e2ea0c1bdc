#pragma once
// The occupational-group outline of the Pelt code browser: "MOVRADOT.OUT", the text form of a
// tree (one node per CR LF line, its depth the number of leading tabs, Windows-1252), and
// "MOVRADOT.IDX", 655 entries of three characters, entry k holding the first three digits of
// the Pelt code for node k in tree order. Layout: docs/formats/pelt-outline.md.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kDotOutlineFileName = "MOVRADOT.OUT";
inline constexpr const char* kDotIndexFileName = "MOVRADOT.IDX";
inline constexpr std::size_t kDotIndexEntries = 655;
inline constexpr std::size_t kDotDigits = 3;
inline constexpr std::size_t kDotIndexSize = kDotIndexEntries * kDotDigits; // 1965

struct TDotNode {
    int depth = 0;
    std::string text;
    // Digits 1 to 3 of the Pelt code; "?" for a digit the node leaves open.
    std::string digits;
    friend bool operator==(const TDotNode&, const TDotNode&) = default;
};

// A node more than 655, a node deeper than one level below the node above it, or digits that
// are not three of '0'..'9' and '?' are programming errors of the writer
// (std::invalid_argument).
std::vector<std::uint8_t> EncodeDotOutline(const std::vector<TDotNode>& nodes);
// Entries after the last node are blanks.
std::vector<std::uint8_t> EncodeDotIndex(const std::vector<TDotNode>& nodes);

// The tree with each node's digits. Raises codec::EFormatError naming the file and the line
// (or entry): an index that is not 1965 bytes, a first node below the top, a node more than
// one level below the node above it, more nodes than 655, and a node's entry that is not
// three of '0'..'9' and '?'.
std::vector<TDotNode> DecodeDotFiles(std::span<const std::uint8_t> outline,
                                     std::span<const std::uint8_t> index);

} // namespace movra::posformat
