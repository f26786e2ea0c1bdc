#pragma once
// The View menu's survey commands of a view over its position and the profile's area: what
// the "Reliability Statistics", "Survey Population" and "Available Surveys" windows show, or
// nothing after the box that says why (through the view's messages). The survey data package
// must be initialised for the first two (the main window's CheckAndLoadOESData).
//
// `rowArea`: the Geographic List's current row's area, which stands for the profile's (its
// name and country, the U.K. notice of that list, and the engine as the view prepared it for
// the row). Null: the profile's area.

#include "refdata/survey/SurveyStatistics.h"
#include "views/base/TBaseView.h"

#include <filesystem>
#include <optional>
#include <string>

namespace movra::views::experience {

// The window's texts for the view's position in the profile's area.
std::optional<refdata::survey::TReliabilityWindowText>
ReliabilityWindowOf(base::TBaseView& view, refdata::survey::TSurveyData& data,
                    platform::TMessages& messages,
                    const refdata::survey::TSurveyProgress& progress = {},
                    const refdata::areas::TCityDataRec* rowArea = nullptr);

// The population text: the template `templateFile` filled for the view's position (RTF).
// A template that cannot be read raises the file-stream error naming it.
std::optional<std::string>
SurveyPopulationOf(base::TBaseView& view, refdata::survey::TSurveyData& data,
                   const std::filesystem::path& templateFile, platform::TMessages& messages,
                   const refdata::survey::TSurveyProgress& progress = {},
                   const refdata::areas::TCityDataRec* rowArea = nullptr);

// The surveys of the profile area's state from the survey list file `svaFile` (the program's
// name with ".sva"). A file that cannot be read raises the file-stream error naming it.
std::optional<refdata::survey::TAvailableSurveys>
AvailableSurveysOf(base::TBaseView& view, const std::filesystem::path& svaFile,
                   platform::TMessages& messages,
                   const refdata::areas::TCityDataRec* rowArea = nullptr);

} // namespace movra::views::experience
