#pragma once
// The salary engine's two release files as data kit file kinds: the geographic differentials
// "movrawin.geo" and the international positions "MovraWin.int", with the sample models that
// fill them. The models are described in docs/formats/sample-release.md ("Engine files").

#include "Release.h"
#include "engine/GeoDiffFile.h"
#include "engine/IntlPosFile.h"
#include "posformat/PositionFile.h"
#include "posformat/SalaryFile.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace movra::datakit {

// movrawin.geo and MovraWin.int, written from the release's positions, salaries, countries and
// areas (the U.S. and Canadian areas' modelled differentials).
std::vector<TFileKind> EngineFileKinds();

// ---- MovraWin.int ----------------------------------------------------------------------

// A country of the release's country file as the international model needs it.
struct TIntlCountry {
    std::uint8_t id = 0;
    double exchangeRate = 1; // local currency units per U.S. dollar
};

// The model's pay level of a country (its pay for the same work as a fraction of U.S. pay,
// before the exchange) and its addition to the incentive fraction.
struct TCountryPayModel {
    double payLevel = 1;
    double bonusPctMod = 0;
};
TCountryPayModel CountryPayModel(std::uint8_t countryId);

// One record per Pelt code of the salary file (the first position of a code sets its
// figures), in key order. Entry 1 is the United States (the middle pay Salaries[2]), entry 2
// Canada (CanSal); then, in ascending id, each other country of `countries` that the position
// is offered in (its availCntrys), at Salaries[2] x pay level x exchange rate, rounded to the
// currency unit, up to 25 entries. Positions and salaries correspond by index.
std::vector<engine::TIntlPosRec> BuildIntlPositions(const posformat::TPositionFile& positions,
                                                    const posformat::TSalaryFile& salaries,
                                                    const std::vector<TIntlCountry>& countries);

// CSV: key, then country, pay and incentive addition of each of the 25 entries.
void DumpIntlPositions(std::span<const std::uint8_t> bytes, std::ostream& out);

// ---- movrawin.geo ----------------------------------------------------------------------

// An area of the United States or Canada with its modelled pay differentials at the nine
// salary-level breakpoints (fractions of national pay).
struct TGeoArea {
    std::uint16_t cityCode = 0;
    std::array<float, engine::kGeoDiffPoints> payDiff{};
};

// The SOC groups (first three digits of the SOC code) of the positions, ascending.
std::vector<std::uint16_t> SocGroups(const posformat::TPositionFile& positions);

// For every area whose differentials are not all zero and every SOC group: the area's
// differentials scaled by a seeded group factor in [0.7, 1.3) and rounded to 1/10000.
// Records in key order; an area listed twice keeps its first entry.
std::vector<engine::TGeoDiffRec> BuildGeoDiffs(std::vector<TGeoArea> areas,
                                               const std::vector<std::uint16_t>& groups);

// CSV: city code, SOC group and the nine differentials.
void DumpGeoDiffs(std::span<const std::uint8_t> bytes, std::ostream& out);

} // namespace movra::datakit
