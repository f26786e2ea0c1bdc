/*
 * Opens the two survey windows for a tab: the content is made first, and a window is built only
 * when there is content. Both functions hand the finished window to one helper, which runs it
 * through the caller's function or modally. The windows live only for the duration of the call.
 */
#include "views/experience/ui/SurveyWindows.h"

#include "base/TProgram.h"
#include "mainwindow/ui/TChildForm.h"
#include "refdata/survey/SurveyFiles.h"
#include "views/base/ui/TBaseListViewForm.h"
#include "views/experience/SurveyCommands.h"

#include <memory>

namespace movra::views::experience::ui {

namespace {
// A supplied function must be done with the window when it returns, since the callers destroy the
// window straight afterwards.
void Show(QDialog& window, const TShowWindow& show) {
    if (show)
        show(window);
    else
        window.exec();
}
} // namespace

void ShowReliabilityStatistics(base::TBaseView& view, refdata::survey::TSurveyData* data,
                               platform::TMessages& messages,
                               const refdata::survey::ui::TSurveyWindowSeams& seams,
                               QWidget* parent, const refdata::areas::TCityDataRec* rowArea,
                               const TShowWindow& show) {
    if (!data)
        return mainwindow::ui::NotAvailableYet(QStringLiteral("Reliability Statistics"));
    // An empty result ends the call quietly, because the reason has already gone out through
    // messages.
    const auto text = ReliabilityWindowOf(view, *data, messages, {}, rowArea);
    if (!text)
        return;
    refdata::survey::ui::TReliabilityForm window(*text, seams, parent);
    Show(window, show);
}

void ShowAvailableSurveys(base::TBaseView& view, platform::TMessages& messages,
                          const refdata::survey::ui::TSurveyWindowSeams& seams, QWidget* parent,
                          const refdata::areas::TCityDataRec* rowArea, const TShowWindow& show) {
    const auto surveys =
        AvailableSurveysOf(view, movra::base::ProgramFilePath(refdata::survey::kSurveyListFileName),
                           messages, rowArea);
    if (!surveys)
        return;
    // The form is owned here although it also has a Qt parent: deleting it takes it off the
    // parent's list of children, so it is not deleted twice.
    std::unique_ptr<QDialog> window(
        refdata::survey::ui::MakeAvailableSurveysForm(*surveys, seams, parent));
    Show(*window, show);
}

} // namespace movra::views::experience::ui
