/*
 * Adapts the library's global search, block and registration calls to the interface the hybrid
 * list uses, turning their failures into empty or false results.
 */
#include "session/TRunHybridPositions.h"

#include "posnar/Posnar.h"

namespace movra::session {

std::optional<posformat::TPosDataRec> TRunHybridPositions::FindExact(std::string_view title) const {
    TPosnarString text;
    posnar::ToPosnarString(title, text);
    std::uint16_t index = 0;
    if (title.empty() || !::FindPosition(text, &index, true, false))
        return std::nullopt;
    const poslib::TPosSharedData& block = *posnar::GetPosDataPointer();
    // The index counts from 1, so 3 means recs[2]; 0 or a value past the block's count would read
    // outside the filled records.
    if (index == 0 || index > block.count)
        return std::nullopt;
    return block.recs[index - 1];
}

bool TRunHybridPositions::BuildPosRec(std::uint16_t id, engine::TAllPosDataRec& rec) const {
    try {
        return engine::BuildAllPosDataRec(sources_, id, rec, messages_) ==
               engine::TBuildResult::Built;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRunHybridPositions::Register(std::string_view name, std::uint16_t id) {
    // Tested before adding, so a full block refuses the name and stays unchanged.
    if (posnar::GetPosDataPointer()->count >= posformat::kMaxPositions)
        return false;
    posnar::AddToPositionsData(name, id);
    return true;
}

void TRunHybridPositions::Unregister(std::string_view name) {
    posnar::DeleteFromPositionsData(name);
}

} // namespace movra::session
