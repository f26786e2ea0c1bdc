#pragma once
// The ids of the country table ("id" of the country file, MovraWin.cry) that the programs
// treat specially. An id of 0 is an area whose country the table does not know.

#include <cstdint>

namespace movra::codec {

inline constexpr std::uint8_t kCountryCanada = 30;
inline constexpr std::uint8_t kCountryUK = 192;
inline constexpr std::uint8_t kCountryUS = 193;

} // namespace movra::codec
