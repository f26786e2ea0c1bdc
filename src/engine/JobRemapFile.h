#pragma once
// "JobRemap.txt": the job-title remap list of the data release. Windows-1252 text, one entry a
// line (CR LF, LF or CR line ends): an old position title and the title that replaces it,
// separated by a comma, each field possibly in double quotes (a comma inside quotes belongs to
// the field). Layout: docs/formats/job-remap.md.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace movra::engine {

inline constexpr const char* kJobRemapFileName = "JobRemap.txt";

struct TRemapEntry {
    std::string oldTitle; // UTF-8
    std::string newTitle; // UTF-8
    friend bool operator==(const TRemapEntry&, const TRemapEntry&) = default;
};

// The entries in file order. Fields lose their double quotes and surrounding blanks. Lines
// with an empty old or new title (blank lines, a line without a comma) are not entries: a
// title is never replaced by nothing. Never fails.
std::vector<TRemapEntry> ParseJobRemap(std::span<const std::uint8_t> bytes);

// Both fields quoted, CR LF after every line. A title that is empty, holds a double quote, a
// line break or a character outside Windows-1252, or has blanks or control characters at
// either end cannot be read back as written: std::invalid_argument naming the title.
std::vector<std::uint8_t> EncodeJobRemap(const std::vector<TRemapEntry>& entries);

} // namespace movra::engine
