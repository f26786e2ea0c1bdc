/*
 * Prints the list by running a report template whose variables are answered by the view. The
 * constructor sets up one processor with its callback, and the PDF, PNG and printer methods all
 * run that same processor, so toPdf_ is the one thing that tells them apart for the view.
 */
#include "views/benchmark/ui/TBenchmarkReport.h"

#include "base/TextEncoding.h"
#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"

#include <QPrinter>

namespace movra::views::benchmark::ui {

TBenchmarkReport::TBenchmarkReport(TBenchmarkView& view, const std::string& templateFolder)
    : view_(view), proc_(std::make_unique<reports::TReportProcessor>()) {
    proc_->TemplateFolder = templateFolder;
    proc_->TxtFileName = kTemplateName;
    proc_->Title = "Printing Benchmark List";
    proc_->Orientation = reports::TOrientation::Portrait;
    proc_->CalcTotalPages = true;
    // The callback keeps this, so the report must stay at its address, and the view must live,
    // while the processor can run.
    proc_->OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
        const std::string text = view_.ReportVariable(
            {v.id, v.loopIdx[0], double(v.i[1]), v.name, kTemplateName, toPdf_});
        // The view answers in Windows-1252, while the processor's text is UTF-8.
        a.text = movra::base::Cp1252ToUtf8(text);
    };
}

TBenchmarkReport::~TBenchmarkReport() = default;

void TBenchmarkReport::ToPdf(const QString& fileName) {
    toPdf_ = true;
    // Clears the flag on leaving, also when PrintToPDF throws, so a later print from this object
    // is not answered as a PDF.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{toPdf_};
    reports::ui::PrintToPDF(*proc_, fileName, QStringLiteral("Tolvane Halvorn"),
                            QStringLiteral("Quintrel"), 0, 8.5, 11, {});
}

QStringList TBenchmarkReport::ToPng(const QString& fileName) {
    return reports::ui::PrintToPngFile(*proc_, fileName, 0, 0, {});
}

bool TBenchmarkReport::Print(QWidget* parent) {
    QPrinter printer;
    return reports::ui::PrintReport(*proc_, printer, parent, true, {});
}

// Uses the caller's printer with its settings, where Print makes a fresh one; the result is
// dropped.
void TBenchmarkReport::PrintOn(QPrinter& printer, QWidget* parent) {
    reports::ui::PrintReport(*proc_, printer, parent, false, {});
}

} // namespace movra::views::benchmark::ui
