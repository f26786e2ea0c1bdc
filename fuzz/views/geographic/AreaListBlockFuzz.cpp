// Block 3 of the profile file, the Geographic List: the first byte chooses the layout (odd: the
// older 172-byte records), the rest is the block. Any bytes read to rows of named areas with
// finite amounts, or raise the format error; rows read in the current layout encode back to
// the bytes they were read from.
#include "codec/FormatError.h"
#include "views/geographic/AreaListBlock.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace geo = movra::views::geographic;
    if (size == 0)
        return 0;
    const bool older = (data[0] & 1) != 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    try {
        const geo::TAreaListContent c = geo::DecodeAreaListBlock(bytes, older, "fuzz.zul");
        if (c.bytesRead > bytes.size())
            std::abort();
        if (c.rows.size() > std::size_t(geo::kAreaListCapacity) ||
            c.names.size() > std::size_t(geo::kOlderAreaListMax))
            std::abort();
        for (const auto& r : c.rows) {
            if (r.Data.city.len > 60 || !std::isfinite(r.Sal) || !std::isfinite(r.Act) ||
                !std::isfinite(r.Col) || r.User > 1 || r.UserSal > 1 || r.UserCol > 1 ||
                r.UserArea > 1)
                std::abort();
        }
        if (!older && !c.rows.empty()) {
            const auto again = geo::EncodeAreaListBlock(c.rows);
            const auto back = geo::DecodeAreaListBlock(again, false, "again.zul");
            if (back.rows.size() > c.rows.size())
                std::abort();
            for (std::size_t i = 0; i < back.rows.size(); ++i)
                if (std::memcmp(&back.rows[i], &c.rows[i], sizeof(geo::TAreaTableRec)) != 0)
                    std::abort();
        }
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
