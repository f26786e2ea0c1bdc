#pragma once
// The printed page of the "Benchmark List" (template ZuBenchmark.prt, 8.5 x 11 inches): the
// report engine asks the view-model for every variable.

#include "views/benchmark/TBenchmarkView.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QPrinter;
class QWidget;

namespace movra::reports {
class TReportProcessor;
}

namespace movra::views::benchmark::ui {

class TBenchmarkReport {
public:
    // `view` must outlive the report; the template is looked up in `templateFolder`.
    TBenchmarkReport(TBenchmarkView& view, const std::string& templateFolder);
    ~TBenchmarkReport();
    // The PDF file; raises base::EMyException when the template is missing or invalid or the
    // file cannot be written.
    void ToPdf(const QString& fileName);
    QStringList ToPng(const QString& fileName);
    // The print dialog, then the printer; false when closed without printing.
    bool Print(QWidget* parent);
    // On `printer` as it is set up (no dialog).
    void PrintOn(QPrinter& printer, QWidget* parent);

private:
    TBenchmarkView& view_;
    std::unique_ptr<reports::TReportProcessor> proc_;
    bool toPdf_ = false;
};

} // namespace movra::views::benchmark::ui
