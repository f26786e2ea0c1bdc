#include "session/TPositionLibrary.h"

#include "posnar/Posnar.h"

namespace movra::session {

TPositionLibrary::TPositionLibrary(const std::filesystem::path& dataFolder, TPositionLoad load,
                                   const std::string& editionText) {
    if (load == TPositionLoad::Quiet)
        posnar::LoadMovraData(true, dataFolder.string() + "/", "");
    else
        posnar::LoadMovraData(false, "", editionText);
}

double TPositionLibrary::DataDate() const {
    return posnar::GetPosDataPointer()->dataDate;
}

std::uint16_t TPositionLibrary::Count() const {
    return posnar::GetPosDataPointer()->count;
}

posformat::TPosDataRec TPositionLibrary::Record(std::uint16_t id) const {
    return posnar::PosRecFromPosId(id);
}

bool TPositionLibrary::InCountry(std::uint16_t id, std::uint8_t country) const {
    return posnar::PosInCountry(id, country, true);
}

} // namespace movra::session
