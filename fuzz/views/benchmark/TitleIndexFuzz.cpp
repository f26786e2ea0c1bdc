// The import's title index against the library's exact title search: the input's first lines
// are a block's titles (kept in the input's order, so the block may be out of the search's
// order), the rest the texts looked up; every answer must be the search's, and the title a
// hit copies into a row the block's.
#include "poslib/TPosSearch.h"
#include "poslib/TPosSharedData.h"
#include "views/benchmark/TTitleIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace bm = movra::views::benchmark;
    namespace pl = movra::poslib;
    static const auto block = std::make_unique<pl::TPosSharedData>();
    std::vector<std::string_view> lines;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && lines.size() < 400) {
        const std::size_t at = rest.find('\n');
        lines.push_back(rest.substr(0, at));
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    }
    // The first byte tells how many lines are titles.
    const std::size_t titles =
        lines.empty() || lines[0].empty()
            ? 0
            : std::min<std::size_t>(lines.size() - 1, static_cast<unsigned char>(lines[0][0]));
    block->count = static_cast<std::uint16_t>(titles);
    for (std::size_t i = 0; i < titles; ++i) {
        block->recs[i].name.Set(lines[i + 1]);
        block->recs[i].id = static_cast<std::uint16_t>(i + 1);
    }
    bm::TTitleIndex index;
    index.Build(*block);
    if (!index.Current(*block))
        std::abort();
    for (const std::string_view q : lines) {
        std::uint16_t place = 0;
        const bool found = pl::FindPosition(*block, q, place, true, false);
        const bm::TTitleIndex::THit hit = index.Find(q);
        if (hit.place != (found ? place : 0))
            std::abort();
        if (found && (hit.id != block->recs[place - 1].id ||
                      hit.title != block->recs[place - 1].name.View()))
            std::abort();
        // The row's title text the import copies from the hit: the block's bytes.
        if (found) {
            char text[70];
            std::memset(text, '#', sizeof text);
            bm::TTitleIndex::CopyTitle(hit, text);
            if (std::memcmp(text, block->recs[place - 1].name.text, sizeof text) != 0)
                std::abort();
        }
    }
    return 0;
}
