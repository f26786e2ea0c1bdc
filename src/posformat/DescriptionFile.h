#pragma once
// The description file "MovraWin.DES": Windows-1252 text, one stretch per position, found by
// the position's desSeek (byte offset) and desLen (length). A stretch is a run of paragraphs,
// each ended by a separator byte: 254 after the overview (the short part), 255 after any other
// paragraph. Layout: docs/formats/description-file.md.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace movra::posformat {

inline constexpr const char* kDescriptionFileName = "MovraWin.DES";
inline constexpr std::uint8_t kDesParagraphEnd = 255;
inline constexpr std::uint8_t kDesOverviewEnd = 254;
// Only this many bytes of a stretch are read; the rest is ignored.
inline constexpr std::size_t kDesMaxStretch = 4999;
// A paragraph's text is cut to this many characters.
inline constexpr std::size_t kDesMaxParagraph = 2047;

struct TDesParagraph {
    std::string text;          // without separator
    bool endsOverview = false; // ended by 254
    friend bool operator==(const TDesParagraph&, const TDesParagraph&) = default;
};
using TDesStretch = std::vector<TDesParagraph>;

// Where a stretch sits in the file, as kept in the salary record.
struct TDesLocation {
    std::int32_t seek = 0;
    std::uint16_t len = 0;
    friend bool operator==(const TDesLocation&, const TDesLocation&) = default;
};

// Each paragraph's text followed by its separator. A text holding byte 254 or 255 is a
// programming error (std::invalid_argument): the format has no escape for it.
std::vector<std::uint8_t> EncodeDesStretch(const TDesStretch& stretch);

// Splits stretch bytes into paragraphs. Only the first kDesMaxStretch bytes count. Blanks
// right after a separator are dropped; bytes after the last separator form a final paragraph
// (ended as by 255); each text is cut to kDesMaxParagraph characters. Never throws.
TDesStretch DecodeDesStretch(std::span<const std::uint8_t> bytes);

// The stretch of one position inside the whole file. A negative offset or a stretch running
// past the end of the file raises EFormatError naming the file, the offset and the length.
std::span<const std::uint8_t> DesStretchBytes(std::span<const std::uint8_t> file, TDesLocation at);

// Builds the whole file stretch by stretch.
class TDescriptionFileWriter {
public:
    // Appends the stretch and returns where it went. A stretch longer than 65535 bytes (the
    // length field) or a file past 2^31 bytes is std::length_error.
    TDesLocation Add(const TDesStretch& stretch);
    const std::vector<std::uint8_t>& Bytes() const noexcept { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace movra::posformat
