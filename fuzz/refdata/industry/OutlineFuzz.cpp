// The industry browser's outline reader: a tree it accepts has every parent above its child
// and one level up, and the search and code look-ups stay inside it.
#include "codec/FormatError.h"
#include "refdata/industry/TIndustryOutline.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace movra::refdata::industry;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TSicIndexTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].code = static_cast<std::uint16_t>(i % 37);
        table[i].offset = i < size ? 0 : -1;
    }
    try {
        const auto o = TIndustryOutline::Build(text, table, kSicIndexFileName, "code outline");
        for (std::size_t i = 0; i < o.Size(); ++i) {
            const auto& n = o.Node(i);
            if (n.parent >= static_cast<int>(i) ||
                (n.parent >= 0 &&
                 o.Node(static_cast<std::size_t>(n.parent)).depth != n.depth - 1) ||
                (n.parent < 0 && n.depth != 0) || o.TopOf(static_cast<int>(i)) < 0)
                std::abort();
        }
        if (o.Size() > 0) {
            const auto& first = o.Node(0).upper;
            if (!first.empty() && o.Find(first) != 0)
                std::abort();
        }
        o.FindCode("0005");
    } catch (const movra::codec::EFormatError&) {
    }
    return 0;
}
