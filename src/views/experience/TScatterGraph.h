#pragma once
// The salary scatter graph's dots as data: the cloud of statistically distributed salary
// points (TSDCalcNumPts), the survey observations of the position in the profile's area and
// industry, their colours and legend texts, and the hint of a dot. The chart draws what this
// holds. Salaries are in the view's pay period; experience in years.

#include "engine/TSDCalcNumPts.h"
#include "refdata/survey/SurveyFiles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace movra::views::experience {

// Dot kinds: 0 the statistical dots, 1..6 the observations' source types.
inline constexpr int kStatDot = 0;
inline constexpr int kDotKinds = 7;
struct TDotColor {
    std::uint8_t r, g, b;
};
// Olive, lime, aqua, navy, green, sky blue, fuchsia.
TDotColor DotColor(int kind);
// The legend line of a kind; empty for the source type without one (3).
std::string DotLegend(int kind);
// The highlighted dot.
inline constexpr TDotColor kHighlightColor{255, 0, 255};

struct TScatterDot {
    double x = 0, y = 0;
    int radius = 2; // pixels
    int kind = kStatDot;
    int observation = -1; // index into the observations for kind 1..6
};

// The observations of the position wanted in the profile's area and industry.
struct TEmployerKey {
    std::int32_t dotCode = 0;
    std::uint8_t country = 0;
    std::int64_t areaCode = 0; // the profile area's survey area code
    bool stateWide = false;    // a state-wide area: codes compared ÷ 10,000
    bool anyArea = false;      // a national average, or no area code: areas not compared
    int industryGroup = 0;     // the profile's industry code ÷ 100; 0: industries not compared
};
// The county index 9998 is state-wide, 9999 (or an area code 0) any area.
TEmployerKey EmployerKeyOf(std::int32_t dotCode, std::uint8_t country, std::int64_t areaCode,
                           std::int16_t countyIdx, int industryCode);

// The records of `all` (sorted as the file is) that match the key and lie within the axes:
// salary (per pay period, `perPeriod` of the annual salary) in [yMin, yMax], experience in
// [xMin, xMax]. Names of source types 2 and 6 are emptied.
std::vector<refdata::survey::TGraphPtRec>
LoadEmployerData(const std::vector<refdata::survey::TGraphPtRec>& all, const TEmployerKey& key,
                 const std::function<double(double annual)>& perPeriod, double yMin, double yMax,
                 double xMin, double xMax);

struct TStatDotInputs {
    double xAxis = 0;
    int observations = 0;      // capped at 1000
    double yMin = 0, yMax = 0; // the left axis
    int loPct = 1, hiPct = 1;
    bool dotsOkForSicAndArea = false;
    std::uint32_t seed = 0;
    engine::TGetSalFunc getSal; // per pay period when asked
};
// The statistical dots (olive, radius 2); a dot above the upper band moves to x = -1.
std::vector<TScatterDot> StatisticalDots(const TStatDotInputs& in);

// The observation dots (radius 3, the source type's colour) at experience ÷ 100 (at least
// 1.1), with the same rule for dots above the band.
std::vector<TScatterDot> ObservationDots(const std::vector<refdata::survey::TGraphPtRec>& obs,
                                         const std::function<double(double annual)>& perPeriod,
                                         double xAxis, bool dotsOkForSicAndArea);

// The hint of an observation: name (a blank when empty), area, "Salary: ...", "Experience: ...
// years", "Data date: mm/dd/yyyy". `salary` is the text of the salary in the view's format.
std::vector<std::string> DotHint(const refdata::survey::TGraphPtRec& obs, const std::string& area,
                                 const std::string& salary);

// The seed of a run's statistical dots: from the clock. Tests fix it through the test switch
// MOVRA_SCATTER_SEED (platform::TTestConfig).
std::uint32_t ScatterSeed();

} // namespace movra::views::experience
