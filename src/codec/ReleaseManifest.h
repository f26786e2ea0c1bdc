#pragma once
// The release's manifest "MANIFEST.sha256": the size and SHA-256 of every file the data kit
// wrote, so that a damaged file is known by name before its figures are used. Plain text, one
// line a file after a first line that names the format (docs/formats/release-manifest.md):
//
//   quintrel-manifest 1
//   <64 lowercase hex digits> <size in bytes, decimal> <path within the release>
//
// Paths use '/' between folders and are unique without regard to ASCII case (release files
// are found that way).

#include "codec/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace movra::codec {

inline constexpr const char* kReleaseManifestName = "MANIFEST.sha256";
inline constexpr const char* kReleaseManifestHeader = "quintrel-manifest 1";
// A larger file is no manifest of ours (a release has a few dozen files).
inline constexpr std::size_t kReleaseManifestMostBytes = std::size_t{1} << 20;

struct TManifestEntry {
    std::string path;
    std::uint64_t size = 0;
    TSha256 sum{};
    friend bool operator==(const TManifestEntry&, const TManifestEntry&) = default;
};

// Whether `path` may stand in a manifest: relative, its parts separated by single '/', none
// empty, "." or "..", printable ASCII without '\', no blank at either end, at most 1024
// characters.
bool IsManifestPath(std::string_view path);

// The manifest's text, entries in the order given. A path IsManifestPath refuses, or a path
// given twice, is std::invalid_argument.
std::string FormatReleaseManifest(const std::vector<TManifestEntry>& entries);

// The entries of a manifest's text. Raises EFormatError "MANIFEST.sha256: line N: ..." for a
// text that is too large, a wrong first line, a line that is not a digest, a size and a path,
// a path given twice, or a last line without its line end.
std::vector<TManifestEntry> ParseReleaseManifest(std::string_view text);

} // namespace movra::codec
