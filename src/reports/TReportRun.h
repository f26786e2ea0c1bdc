#pragma once
// Internals of one pass of the report engine: the run, shared by its three formatters (body,
// header and footer, TFormatter.h). Only the report engine uses this.

#include "reports/TFormatter.h"
#include "reports/TReportProcessor.h"

#include <string>
#include <vector>

namespace movra::reports {

class TReportRun {
public:
    TReportRun(TReportProcessor& proc, const TDeviceInfo& device, ITextMeasurer& measurer,
               IPageSink* sink, int firstDraw, int lastDraw, int totalPages);

    void Execute(std::string templateText);

    bool PageDrawn() const; // the body's current page is drawn
    int FontIndex(const TFontSpec& font);
    void Emit(TPageOp op);
    void FinishPage(); // the body's page is complete
    void PrintHeader();
    void PrintFooter();
    TVariableAnswer AskVariable(const std::string& description, const TFormatter& from);
    void CountIteration();
    void Warn(const std::string& what);

    TReportProcessor& proc;
    TDeviceInfo device;
    ITextMeasurer& measurer;
    IPageSink* sink;
    int firstDraw, lastDraw;
    int totalPages;
    TFormatter body, header, footer;
    std::string headerBuffer, footerBuffer;
    bool printingHeader = false, printingFooter = false;
    bool stopped = false;
    long long iterations = 0;
    long long words = 0;
    long long nextSerial = 1;
    int globalXPx = 0, globalYPx = 0;

private:
    std::vector<TFontSpec> fonts_;
    int lastFont_ = -1;
    TPage page_;
    bool pageOpen_ = false;
};

} // namespace movra::reports
