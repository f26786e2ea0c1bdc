/*
 * Packs names into one flat byte block; the end marker goes through the same record builder as the
 * names.
 */
#include "ProfileKinds.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace movra::datakit {

std::vector<std::uint8_t> OlderAreaListBlock(const std::vector<std::string>& names) {
    constexpr std::size_t kRecord = 172, kMost = 100;
    std::vector<std::uint8_t> out;
    auto record = [&out](std::string_view name) {
        std::array<std::uint8_t, kRecord> rec{};
        // The length byte stores the cut length: a 75-character name gives 60, which keeps the
        // copy inside the record.
        const std::size_t n = std::min<std::size_t>(name.size(), 60);
        rec[0] = static_cast<std::uint8_t>(n);
        std::memcpy(rec.data() + 1, name.data(), n);
        out.insert(out.end(), rec.begin(), rec.end());
    };
    for (std::size_t i = 0; i < names.size() && i < kMost; ++i)
        record(names[i]);
    if (names.size() < kMost)
        record("^^^~~~ENDAREALIST");
    return out;
}

} // namespace movra::datakit
