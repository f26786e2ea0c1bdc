/*
 * Sends the salary planning sheet to PDF, PNG or a printer through one report processor that the
 * constructor sets up. During output the processor calls OnVariable, which answers the font and
 * the date here and asks the sheet for the rest. toPdf_ tells that callback which kind of output
 * is running.
 */
#include "views/planning/ui/TSalPlanReport.h"

#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"

#include <QPrinter>

namespace movra::views::planning::ui {

TSalPlanReport::TSalPlanReport(const TSalPlanSheet& sheet, const std::string& templateFolder)
    : sheet_(sheet), proc_(std::make_unique<reports::TReportProcessor>()) {
    proc_->TemplateFolder = templateFolder;
    proc_->TxtFileName = kSalPlanTemplate;
    proc_->Title = "Printing Salary Planning Sheet";
    proc_->Orientation = reports::TOrientation::Landscape;
    proc_->CalcTotalPages = true;
    proc_->OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
        std::string text;
        if (v.id == 998)
            text = toPdf_ ? "Arial Narrow" : "Times New Roman";
        else if (v.id == 151)
            text = PlanDateText(movra::base::DateToDayNumber(movra::base::Today()));
        else
            text = sheet_.ReportVariable(v.id, v.loopIdx[0], v.i[1]);
        // Converted once for every branch, since the texts above are taken as Windows-1252.
        a.text = movra::base::Cp1252ToUtf8(text);
    };
}

// Defined where TReportProcessor is a complete type, which the unique_ptr needs to delete it.
TSalPlanReport::~TSalPlanReport() = default;

void TSalPlanReport::ToPdf(const QString& fileName) {
    toPdf_ = true;
    // Clears the flag even when PrintToPDF throws; otherwise a later Print or ToPng would keep
    // Arial Narrow.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{toPdf_};
    reports::ui::PrintToPDF(*proc_, fileName, QStringLiteral("Tolvane Halvorn"),
                            QStringLiteral("Quintrel"), 0, 8.5, 11);
}

QStringList TSalPlanReport::ToPng(const QString& fileName) {
    return reports::ui::PrintToPngFile(*proc_, fileName, 0, 0);
}

bool TSalPlanReport::Print(QWidget* parent) {
    QPrinter printer;
    return reports::ui::PrintReport(*proc_, printer, parent, true);
}

} // namespace movra::views::planning::ui
