/*
 * Loads the release through the position library's global functions and answers queries from the
 * library's block, keeping just the count of real positions itself.
 */
#include "session/TPositionLibrary.h"

#include "posnar/Posnar.h"

namespace movra::session {

TPositionLibrary::TPositionLibrary(const std::filesystem::path& dataFolder, TPositionLoad load,
                                   const std::string& editionText) {
    if (load == TPositionLoad::Quiet)
        posnar::LoadMovraData(true, dataFolder.string() + "/", "");
    else
        posnar::LoadMovraData(false, "", editionText);
    // Hybrid jobs registered in the block (ids from 20000) are not positions of the file.
    const poslib::TPosSharedData& block = *posnar::GetPosDataPointer();
    // Hybrids may already be in the block when an earlier run of the process registered them. With
    // 905 records of which 5 have dot -1, count_ becomes 900. The kMaxPositions bound stops the
    // scan there even if the block's count is larger.
    for (unsigned i = 0; i < block.count && i < posformat::kMaxPositions; ++i)
        if (block.recs[i].dot != -1)
            ++count_;
}

double TPositionLibrary::DataDate() const {
    return posnar::GetPosDataPointer()->dataDate;
}

std::uint16_t TPositionLibrary::Count() const {
    return count_;
}

posformat::TPosDataRec TPositionLibrary::Record(std::uint16_t id) const {
    return posnar::PosRecFromPosId(id);
}

bool TPositionLibrary::InCountry(std::uint16_t id, std::uint8_t country) const {
    return posnar::PosInCountry(id, country, true);
}

} // namespace movra::session
