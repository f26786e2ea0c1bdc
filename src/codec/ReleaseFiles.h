#pragma once
// Finding and reading release files. Release files keep the names of their Windows origin
// ("MovraWin.POS", "MOVRA.CNT"), and an installation may have them in any case, so they are
// found without regard to case in their folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace movra::codec {

// folder/name when it exists, else the one entry of folder whose name equals `name` without
// regard to ASCII case (the first in name order when several do); nullopt when none.
std::optional<std::filesystem::path> FindReleaseFile(const std::filesystem::path& folder,
                                                     std::string_view name);

// The whole file; nullopt when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

} // namespace movra::codec
