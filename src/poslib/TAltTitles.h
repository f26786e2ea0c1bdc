#pragma once
// Alternate titles: the other positions that share a position's Pelt code. Texts are
// Windows-1252 bytes, titles as the block holds them (`name`).

#include "poslib/TPosDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::poslib {

inline constexpr const char* kNoAltTitles = "(none)";

// Which positions count as alternate titles: those with Pelt code `peltCode`, except the one
// at index `exceptIndex` (0: none) and those whose title equals `exceptTitle` exactly, and,
// when `country` is set, only those available in that country (PosInCountry).
struct TAltTitleQuery {
    std::int32_t peltCode = 0;
    std::uint16_t exceptIndex = 0;
    std::optional<std::string> exceptTitle;
    std::optional<std::uint8_t> country;
};

// The indices of the matching positions, in index order.
std::vector<std::uint16_t> AltTitlePositions(const TPosDatabase& db, const TAltTitleQuery& query);

// The alternate-titles text of the position at `index`: the titles of the other positions with
// its Pelt code that are available in the organization's country (from the shared block),
// joined by "; "; "(none)" when there are none or the position is a hybrid job.
std::string AltTitlesText(const TPosDatabase& db, std::uint16_t index);

// The titles of all positions with Pelt code `code` whose title differs from `title`, in index
// order, no country test; at most `high` + 1 of them (none when `high` is negative).
std::vector<std::string> RetrieveAltTitles(const TPosDatabase& db, int high, std::string_view title,
                                           std::int32_t code);

} // namespace movra::poslib
