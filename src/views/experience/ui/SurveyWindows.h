#pragma once
// The View menu's survey windows as every tab opens them: "Reliability Statistics" and the
// available surveys of the tab's position, for the profile's area or the row's (`rowArea`).
// Without survey data the first says it is not available; a window the data cannot fill says
// why through `messages` and does not open. `show` runs the window (exec when empty).

#include "refdata/areas/AreaRecords.h"
#include "refdata/survey/ui/SurveyWindows.h"

#include <QDialog>
#include <functional>

namespace movra::platform {
class TMessages;
}
namespace movra::refdata::survey {
class TSurveyData;
}
namespace movra::views::base {
class TBaseView;
}

namespace movra::views::experience::ui {

using TShowWindow = std::function<void(QDialog&)>;

void ShowReliabilityStatistics(base::TBaseView& view, refdata::survey::TSurveyData* data,
                               platform::TMessages& messages,
                               const refdata::survey::ui::TSurveyWindowSeams& seams,
                               QWidget* parent,
                               const refdata::areas::TCityDataRec* rowArea = nullptr,
                               const TShowWindow& show = {});

void ShowAvailableSurveys(base::TBaseView& view, platform::TMessages& messages,
                          const refdata::survey::ui::TSurveyWindowSeams& seams, QWidget* parent,
                          const refdata::areas::TCityDataRec* rowArea = nullptr,
                          const TShowWindow& show = {});

} // namespace movra::views::experience::ui
