#pragma once
// The printed salary planning sheet (template ZuSalPlan.prt, 11 x 8.5 inches, landscape): the
// report engine asks the sheet's view-model for every variable, so paper and screen show the
// same rows, totals and out-of-range marks.

#include "views/planning/TSalPlanSheet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QWidget;

namespace movra::reports {
class TReportProcessor;
}

namespace movra::views::planning::ui {

inline constexpr const char* kSalPlanTemplate = "ZuSalPlan.prt";

class TSalPlanReport {
public:
    // `sheet` must outlive the report; the template is looked up in `templateFolder`.
    TSalPlanReport(const TSalPlanSheet& sheet, const std::string& templateFolder);
    ~TSalPlanReport();

    // The PDF file; raises base::EMyException when the template is missing or invalid or the
    // file cannot be written.
    void ToPdf(const QString& fileName);
    QStringList ToPng(const QString& fileName);
    // The print dialog, then the printer; false when the dialog was closed without printing.
    bool Print(QWidget* parent);

private:
    const TSalPlanSheet& sheet_;
    std::unique_ptr<reports::TReportProcessor> proc_;
    bool toPdf_ = false;
};

} // namespace movra::views::planning::ui
