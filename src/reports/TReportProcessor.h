#pragma once
// The report engine: runs a report template (the system's report language, see
// docs/formats/report-template.md) and lays it out into pages of the device-independent page
// description (TPageDescription.h). A device backend (reports/ui) supplies the measurer and
// paints the pages; this class never draws.
//
// Text a caller answers for a variable is plain text by default: braces and angle brackets
// in it print as themselves and control characters other than TAB and line ends become
// blanks. Only an answer marked `templateText` is read as template language (commands, TABs,
// line ends); even there a "<" prints as itself, so a value never asks for another variable.

#include "reports/TPageDescription.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace movra::reports {

// One variable reference as the template wrote it, e.g. <ROW10:3:4[5]>.
struct TVariable {
    std::string name; // characters before the first ':' that are neither digits nor '-'
    int id = 0;       // the digits and '-' before the first ':'
    std::array<std::uint16_t, 11> i{}; // i[1]..i[10]: numbers after the 1st..10th ':'
    std::uint16_t pageNum = 0;
    int loopLevel = 0;
    std::array<int, 10> loopIdx{}; // counters of the open loops, outermost first, from 1
    int xPos = 0;                  // template units
    int yPos = 0;
    int info = 0; // the number between '[' and ']'
};

// Parses a variable description (the text between the angle brackets).
TVariable ParseVariableDescription(std::string_view text);

struct TVariableAnswer {
    std::string text;          // UTF-8
    bool templateText = false; // read the text as template language
};

struct TNewLineArgs {
    int yPos = 0; // all in template units; changed values are taken over
    int indent1 = 0;
    int indent2 = 0;
    std::array<int, 4> margins{}; // left, top, right, bottom
};

enum class TOrientation { Portrait, Landscape };

class TReportRun;
class TFormatter;

class TReportProcessor {
public:
    TReportProcessor();
    ~TReportProcessor();
    TReportProcessor(const TReportProcessor&) = delete;
    TReportProcessor& operator=(const TReportProcessor&) = delete;

    // --- properties ---
    bool EndPrintJob = true;
    bool CalcTotalPages = false; // run once without drawing to count pages first
    bool ResetStream = true;
    std::string TxtFileName; // a name without '/' is looked up in TemplateFolder
    std::string TemplateFolder;
    std::string Title;
    TOrientation Orientation = TOrientation::Portrait;
    bool Encrypted = false; // the template file is in scrambled form
    std::string PrintToFileName;
    int PDFRotation = 0;
    int Zoom = 100;
    double PageWidthHeightMult = 1.0;
    // A loop whose condition the caller never ends stops after this many iterations; a run
    // stops all loops after MaxTotalIterations. Both are noted in Diagnostics().
    int MaxLoopIterations = 100000;
    long long MaxTotalIterations = 5'000'000;
    // A run stops after reading this many words (headers and footers included), so that a
    // hostile template cannot keep it busy for hours.
    long long MaxWords = 100'000'000;

    // --- events ---
    std::function<void(const TVariable&, TVariableAnswer&)> OnVariable;
    // bounds in device pixels (as drawn); raised while laying out a drawn page. The custom
    // area is also kept in the page as a TCustomOp for the backend's painter hook.
    std::function<void(int id, const TCustomOp& bounds)> OnCustom;
    std::function<void(TNewLineArgs&)> OnNewLine;
    std::function<void()> OnNewPage;
    std::function<void()> OnPrePrint;
    std::function<void()> OnPostPrint;
    // Progress for a status window: raised with the page number as a drawn page starts.
    std::function<void(int page)> OnPageStarted;
    // Raised after every word; a backend keeps its status window responsive here.
    std::function<void()> OnIdle;

    // Template given as text instead of a file (UTF-8); `name` is used in messages. Clears
    // TxtFileName.
    void SetTemplateText(std::string text, std::string name = "template");

    // Runs the template: the counting pass when CalcTotalPages is set, then the real pass.
    // Every drawn page goes to the sink as soon as it is complete. Raises EMyException on a
    // missing or invalid template and on "Variable buffer size limit exceeded", EAbort when
    // Cancel() was called.
    void Run(const TDeviceInfo& device, ITextMeasurer& measurer, IPageSink& sink);

    // Asks a running report to stop; Run raises EAbort after the current word.
    void Cancel();
    bool Running() const { return run_ != nullptr; }

    // Warnings of the last run: what was wrong in the template and where (template name and
    // line), for things the engine printed as text or capped.
    const std::vector<std::string>& Diagnostics() const { return diagnostics_; }
    int TotalPages() const { return totalPages_; }

    // --- drawing operations for event handlers; they refer to the body of the run in
    // progress (0 / no effect when no run is in progress) ---
    int Units2PX(int u) const;
    int Units2PY(int u) const;
    int Px2Units(int px) const;
    int Py2Units(int py) const;
    int ActualX(int u) const;
    int ActualY(int u) const;
    int RpcBottomPage() const;
    // Text at page coordinates (units), anchored on its baseline at the left, the centre
    // ('C') or the right ('R') end, rotated counter-clockwise by angle degrees.
    void WriteTextAngle(const std::string& text, int x, int y, char just, int angle);
    int GlobalXAdjust() const;
    int GlobalYAdjust() const;
    void SetGlobalXAdjust(int units);
    void SetGlobalYAdjust(int units);

private:
    friend class TReportRun;
    friend class TFormatter;
    std::string LoadTemplate() const;

    std::string templateText_;
    std::string templateName_;
    bool haveText_ = false;
    int globalXAdjustUnits_ = 0;
    int globalYAdjustUnits_ = 0;
    bool cancel_ = false;
    int totalPages_ = 0;
    std::vector<std::string> diagnostics_;
    TReportRun* run_ = nullptr;
};

} // namespace movra::reports
