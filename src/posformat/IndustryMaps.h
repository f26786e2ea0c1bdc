#pragma once
// The two industry relevance files of the position data, kept in memory as sorted arrays of
// packed numbers so that a look-up is a binary search over a few bytes per entry.
//
// "JobIndustryMap.dat": lines "IIII,PPPPPPPPP" (industry code, Pelt code with leading zeros);
// a position is typical of an industry when its line exists.
// "StateSkarnMatrix.dat": lines "SS,IIII,N" (state, industry code, a number); the industry has
// survey data in the state when the number is above 0.
// Both are 8-bit text with CR LF line ends, sorted without case. Layouts:
// docs/formats/industry-maps.md.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kJobIndustryMapFileName = "JobIndustryMap.dat";
inline constexpr const char* kStateMatrixFileName = "StateSkarnMatrix.dat";

struct TJobIndustryEntry {
    std::uint16_t industry = 0; // 0..9999
    std::uint32_t pelt = 0;     // 0..999999999
    friend bool operator==(const TJobIndustryEntry&, const TJobIndustryEntry&) = default;
};

struct TStateMatrixEntry {
    char state[2] = {' ', ' '}; // capitals
    std::uint16_t industry = 0; // 0..9999
    std::int32_t count = 0;
    friend bool operator==(const TStateMatrixEntry&, const TStateMatrixEntry&) = default;
};

// Writers: entries are written in the files' order (industry, then Pelt code; state, then
// industry). A value out of range is a programming error (std::invalid_argument).
std::vector<std::uint8_t> EncodeJobIndustryMap(std::vector<TJobIndustryEntry> entries);
std::vector<std::uint8_t> EncodeStateMatrix(std::vector<TStateMatrixEntry> entries);

// Readers: empty lines are skipped; any other line that does not have the layout raises
// EFormatError naming the file, the line number and what is wrong.
std::vector<TJobIndustryEntry> DecodeJobIndustryMap(std::span<const std::uint8_t> bytes);
std::vector<TStateMatrixEntry> DecodeStateMatrix(std::span<const std::uint8_t> bytes);

// Four ASCII digits as a number; nullopt for anything else.
std::optional<std::uint16_t> ParseIndustryCode(std::string_view text);

// The in-memory form of both files.
class TIndustryMaps {
public:
    TIndustryMaps() = default;
    TIndustryMaps(std::span<const TJobIndustryEntry> map,
                  std::span<const TStateMatrixEntry> matrix);

    // Whether the line "industry,pelt" exists.
    bool Typical(std::uint16_t industry, std::uint32_t pelt) const;
    // The Pelt codes of the lines of `industry`, in order: those Typical answers true for.
    std::vector<std::uint32_t> TypicalPelts(std::uint16_t industry) const;
    // The number of the first line for this state (either case) and industry; nullopt when
    // there is none.
    std::optional<std::int32_t> StateCount(char s0, char s1, std::uint16_t industry) const;

    std::size_t MapSize() const { return map_.size(); }
    std::size_t MatrixSize() const { return matrix_.size(); }

private:
    std::vector<std::uint64_t> map_; // industry * 10^9 + pelt, sorted
    struct TCell {
        std::uint32_t key; // state bytes << 16 | industry
        std::int32_t count;
    };
    std::vector<TCell> matrix_; // sorted by key; the file's first line first among equals
};

} // namespace movra::posformat
