#pragma once
// The survey statistics of a position in an area, as the three survey windows and the scatter
// graph ask for them: the reliability lookup, the survey population lookup, and the texts the
// windows show (reliability rows, the population text filled into its template, the list of
// available surveys). Messages go to the TMessages given; texts handed out are UTF-8.

#include "refdata/areas/AreaRecords.h"
#include "refdata/survey/TSurveyData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace movra::platform {
class TMessages;
}

namespace movra::refdata::survey {

// The message prefix of the reliability lookup by its caller.
enum class TReliabKind { Window, Scatter };
inline constexpr const char* kReliabPrefixWindow = "Reliability statistics not";
inline constexpr const char* kReliabPrefixScatter = "No scattering of dots/plots";

struct TReliability {
    std::int32_t observations = 0;
    std::uint16_t compError = 0, popError = 0;
    std::string surveyAreaName; // display name
};

// Reliability of the position with `soc` in `city` (step by step: user-defined average, no
// state, country, the area's data, the record). Every refusal shows its message; nullopt then
// (and when the job has no record in the area).
std::optional<TReliability> ReliabilityOf(TSurveyData& data, const areas::TAreaDBase& db,
                                          const areas::TCityDataRec& city, std::int32_t soc,
                                          TReliabKind kind, platform::TMessages& messages,
                                          const TSurveyProgress& progress = {});

struct TSurveyPopulation {
    std::int64_t population = 1;
    std::string surveyAreaName; // display name without a final ","
};
// Survey population for the position's `soc` and population share `popPct` (hundredths of a
// percent) in `city`; nullopt (after its message) when refused.
std::optional<TSurveyPopulation> SurveyPopulationOf(TSurveyData& data, const areas::TAreaDBase& db,
                                                    const areas::TCityDataRec& city,
                                                    std::int32_t soc, std::int32_t popPct,
                                                    platform::TMessages& messages,
                                                    const TSurveyProgress& progress = {});

// ---- the reliability window ----------------------------------------------------------------

struct TReliabilityRow {
    std::string caption, value;
};
struct TReliabilityWindowText {
    std::string title;
    std::vector<TReliabilityRow> rows;
    std::string sourceNotice; // "Population & SE Source:" text; empty for the United States
    bool usLink = false;      // the U.S. sources link in its place
};
// `geographicList`: the window was opened from the Geographic List's row (the U.K. notice
// differs). `totalComp`: the total compensation figure as the view shows it.
TReliabilityWindowText ReliabilityWindowText(const std::string& title, const TReliability& r,
                                             const std::string& totalComp,
                                             const std::string& areaName, std::uint8_t country,
                                             bool geographicList);
// "33.30%    (As reported)" for 0 (below 0.01), "12.34%    (As reported)" for 1234.
std::string StandardErrorText(std::uint16_t hundredths);
inline constexpr const char* kUsSourcesAddress = "https://www.bls.gov/oes/oes_emp.htm";

// ---- the survey population window -----------------------------------------------------------

// The range the population lies in: 0-20, 20-34, 35-59, 60-94, ... (each 10 values wider),
// the last cut at 9999; nullopt above 9999.
struct TPopulationRange {
    std::int64_t lo = 0, hi = 0;
};
std::optional<TPopulationRange> PopulationRange(std::int64_t p);
// The template's first 10,000 bytes with the placeholders filled (RTF text, Windows-1252).
std::string FillPopulationTemplate(std::string_view rtf, std::int64_t population,
                                   const std::string& title, const std::string& surveyAreaName);

// ---- available surveys ----------------------------------------------------------------------

struct TAvailableSurveys {
    std::string caption;
    std::string topText;
    std::vector<TSvaEntry> rows; // UTF-8, in the window's first order
    std::string bottomText;
};
// The list for `city` from the survey list file's bytes (`svaName` names it in errors);
// nullopt after the information box when the area is not served.
std::optional<TAvailableSurveys> AvailableSurveysOf(const areas::TAreaDBase& db,
                                                    const areas::TCityDataRec& city,
                                                    std::span<const std::uint8_t> svaFile,
                                                    const std::string& svaName,
                                                    platform::TMessages& messages);
// The first order: by source without case, "Tolvane " sources first, then by title.
void SortSurveys(std::vector<TSvaEntry>& rows);

} // namespace movra::refdata::survey
