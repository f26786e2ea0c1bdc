#pragma once
// The counter file "<name>.CNT" that stamps a data release with its release date: 22 little-
// endian words (44 bytes) starting with a fixed six-word tag. An older 22-byte form is
// converted on reading. Layout and tag: docs/formats/counter-file.md.

#include "codec/ReleaseDate.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace movra::posformat {

inline constexpr std::size_t kCounterSize = 44;
inline constexpr std::size_t kOldCounterSize = 22;
// "TOLVANE_CNT_" as six little-endian words.
inline constexpr std::array<std::uint16_t, 6> kCounterTag = {0x4F54, 0x564C, 0x4E41,
                                                             0x5F45, 0x4E43, 0x5F54};

struct TCounterRecord {
    std::array<std::uint16_t, 22> words{}; // word i lies at byte 2 * i

    // The release date (words at bytes 26, 28 and 30).
    codec::TReleaseDate ReleaseDate() const { return {words[15], words[13], words[14]}; }
    // A record with the tag, the release date at bytes 26..30 and the same date at 20..24.
    static TCounterRecord ForRelease(const codec::TReleaseDate& date);
    friend bool operator==(const TCounterRecord&, const TCounterRecord&) = default;
};

// The record in either form; nullopt when the tag is wrong or the size is neither form
// (files longer than 44 bytes are read by their first 44).
std::optional<TCounterRecord> DecodeCounterFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeCounterFile(const TCounterRecord& rec);

// Reads folder/name.CNT (name found without regard to case). A wrong tag, a missing file or
// a read error gives nullopt ("not valid"). With `strict` a wrong tag raises EFormatError
// "Invalid <name>.CNT file.", and the errors of opening and reading pass through as the
// stream errors that name the file.
std::optional<TCounterRecord> ReadCounterFile(const std::filesystem::path& folder,
                                              std::string_view name, bool strict);

} // namespace movra::posformat
