#pragma once
// What the salary engine requires of the run (engine::TCalcLookups), answered by the run's
// area database and position library: the one implementation the programs, the tests over a
// release and the benchmarks use.

#include "engine/BuildAllPosDataRec.h"
#include "engine/TCalcSalary.h"
#include "refdata/areas/TAreaDBase.h"
#include "session/TPositionLibrary.h"

namespace movra::session {

class TRunLookups final : public engine::TCalcLookups {
public:
    // Every argument must outlive this object.
    TRunLookups(const refdata::areas::TAreaDBase& areas, const TPositionLibrary& positions,
                const engine::TPosDataSources& salarySources)
        : areas_(areas), positions_(positions), sources_(salarySources) {}

    std::uint8_t CountryId(const refdata::areas::TCityDataRec& area) const override;
    // The country's rate, 1 for an area whose country index is outside the country table.
    double ExchangeRate(const refdata::areas::TCityDataRec& area) const override;
    refdata::areas::TCityDataRec
    NationalAverage(const refdata::areas::TCityDataRec& area) const override;
    refdata::areas::TCityDataRec USNational() const override;
    // StateIdx below 0 means no state; an index outside the state table too.
    std::optional<refdata::areas::TStateDataRec>
    StateOf(const refdata::areas::TCityDataRec& area) const override;
    // Ids 1..PositionCount().
    std::optional<posformat::TPosDataRec> PositionOfId(std::uint16_t id) const override;
    std::uint16_t PositionCount() const override;
    bool PosInCountry(std::uint16_t id, std::uint8_t country) const override;
    bool BuildPosRec(std::uint16_t id, posformat::TAllPosDataRec& rec) const override;

private:
    const refdata::areas::TAreaDBase& areas_;
    const TPositionLibrary& positions_;
    const engine::TPosDataSources& sources_;
};

} // namespace movra::session
