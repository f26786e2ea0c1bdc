/*
 * Answers the engine's questions by forwarding them to the area database and the position library,
 * and checks table indexes and position ids itself where a bad one would otherwise be used for a
 * lookup.
 */
#include "session/TRunLookups.h"

namespace movra::session {

using refdata::areas::TCityDataRec;

std::uint8_t TRunLookups::CountryId(const TCityDataRec& area) const {
    return areas_.CountryIdOf(area);
}

double TRunLookups::ExchangeRate(const TCityDataRec& area) const {
    const auto& countries = areas_.countries.data;
    return area.cntryIdx < countries.size() ? countries[area.cntryIdx].exchg.rate : 1.0;
}

TCityDataRec TRunLookups::NationalAverage(const TCityDataRec& area) const {
    return areas_.cities.NatAveRec(area);
}

TCityDataRec TRunLookups::USNational() const {
    return areas_.cities.UsNatCity;
}

std::optional<refdata::areas::TStateDataRec> TRunLookups::StateOf(const TCityDataRec& area) const {
    const auto& states = areas_.states.data;
    // With 50 states, 0 to 49 give a record, while -1 and 50 give none.
    if (area.StateIdx < 0 || static_cast<std::size_t>(area.StateIdx) >= states.size())
        return std::nullopt;
    return states[static_cast<std::size_t>(area.StateIdx)];
}

std::optional<posformat::TPosDataRec> TRunLookups::PositionOfId(std::uint16_t id) const {
    // Hybrid ids, from 20000 up, lie above Count() and give no record here. BuildPosRec has no
    // such range test, so it passes them on to the builder with sources_.
    if (id == 0 || id > positions_.Count())
        return std::nullopt;
    return positions_.Record(id);
}

std::uint16_t TRunLookups::PositionCount() const {
    return positions_.Count();
}

bool TRunLookups::PosInCountry(std::uint16_t id, std::uint8_t country) const {
    return positions_.InCountry(id, country);
}

bool TRunLookups::BuildPosRec(std::uint16_t id, posformat::TAllPosDataRec& rec) const {
    return engine::BuildAllPosDataRec(sources_, id, rec) == engine::TBuildResult::Built;
}

} // namespace movra::session
