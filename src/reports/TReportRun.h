#pragma once
// Internals of one pass of the report engine: the run (shared by the three formatters) and a
// formatter (body, header or footer). Only TReportProcessor.cpp and TFormatter.cpp use this.

#include "reports/TReportProcessor.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace movra::reports {

enum TCommand : int {
    cFONTNAME,
    cFONT,
    cMARGINS,
    cLNSP,
    cALIGN,
    cJOIN,
    cTABS,
    cBOX1,
    cBOX2,
    cLINE,
    cIF,
    cELSEIF,
    cENDIF,
    cUNITSPERINCH,
    cBOXLINESWIDTH,
    cSHADE,
    cJUSTIFY,
    cXPOS,
    cYPOS,
    cWRAP,
    cINDENT,
    cEOP,
    cPAGENUM,
    cNEWPAGE,
    cHEADER,
    cENDHEADER,
    cFOOTER,
    cENDFOOTER,
    cCLRHEADER,
    cCLRFOOTER,
    cTOTPAGES,
    cSETPAGENUM,
    cLOOP,
    cENDLOOP,
    cADDTABS,
    cCUSTOM,
    cLEFTMAR,
    cRIGHTMAR,
    cCLRBUF,
    cPENSTYLE,
    cXADJUST,
    cYADJUST,
    cBRUSH,
    cASCII,
    cCOLUMNS,
    cCommandCount
};

// Command name by number; -1 for an unknown name (compared in upper case).
const char* CommandName(int cmd);
int FindCommand(std::string_view upperName);

enum class TWordKind : std::uint8_t { Text, Tab, FormFeed, LineEnd };

// One piece of an output line.
struct TLineItem {
    enum Kind : std::uint8_t { Text, Tab, FormFeed, Command } kind = Text;
    int cmd = -1;
    std::string text; // Text
    double width = 0; // Text: measured width in pixels
    std::vector<std::string> params;
};

struct TTabStop {
    int pos = 0; // pixels
    bool relative = false;
    char align = 'L';
    int fieldWidth = 0; // pixels, 0 = none
};

struct TSource {
    std::string text;
    std::size_t pos = 0;
    int savedSkip = 0;
    long long serial = 0;
};

struct TLoopLevel {
    std::string condition;
    long long sourceSerial = 0;
    std::size_t pos = 0;
    int counter = 1;
    int iterations = 0;
};

enum class TRole { Body, Header, Footer };

class TFormatter {
public:
    TFormatter(TReportRun& run, TRole role);

    void ProcessAll(); // until the sources are exhausted (or the run stops)
    void Replay(const std::string& buffer, const TFontSpec& canvasFont);
    void Finish(); // draws the pending line
    void ReconvertUnits(int newUpi);

    int U2PX(double u) const;
    int U2PY(double u) const;
    int PX2U(int px) const;
    int PY2U(int py) const;
    int ActX(int px) const;
    int ActY(int py) const;

    // state (pixels unless noted)
    TReportRun& run;
    TRole role;
    int upi = 300;
    int lm, tm, rm, bm;
    int lnsp, boxWidth;
    int x, y;
    int indentLater = 0, indentFirst = 0;
    char align = 'L';
    bool justify = false, wrap = false;
    std::array<TTabStop, 30> tabs{};
    int tabCount = 0;
    TFontSpec layoutFont; // font for measuring as words are read
    TFontSpec lineFont;   // font in effect when the current line began
    TFontSpec drawFont;   // the canvas font while drawing
    TPenStyle penStyle = TPenStyle::Solid;
    TColor penColor = 0;
    TBrushStyle brushStyle = TBrushStyle::Clear;
    TColor brushColor = 0;
    int xAdjust = 0, yAdjust = 0;
    int pageNum = 1, pagesStarted = 0, totalPages = 0;
    std::vector<TLoopLevel> loops;
    int skip = 0;
    // columns
    int columnCount = 0, columnSpacing = 0, columnWidth = 0, column = 0, columnTop = 0;
    std::array<int, 4> savedMargins{};
    // the line being built
    std::vector<TLineItem> line;
    bool eopPending = false;
    int paraLine = 1;
    bool lastWasLineEnd = false;
    bool swallowEmptyLine = false;
    int layoutTabIndex = 0;
    double justSpacing = 0;
    // recording a header or footer
    std::string* recording = nullptr;

    std::vector<TSource> sources;
    std::size_t wordStart = 0; // offset of the current word in its source

private:
    bool ReadWord(std::string& word, TWordKind& kind);
    void ProcessWord(const std::string& word, TWordKind kind);
    void SkipWord(const std::string& word);
    void PushValue(std::string text);
    // Parses the command at word[pos] == '{'. Returns the offset after it, or npos when the
    // braces do not close. name is upper case.
    std::vector<bool> quotedParams_; // of the command ParseCommand read last
    std::size_t ParseCommand(const std::string& word, std::size_t pos, std::string& name,
                             std::vector<std::string>& params, std::string& rawText);
    // Returns false when processing of the rest of the word must stop (a loop jumped).
    bool ExecuteNow(int cmd, std::vector<std::string>& params, std::vector<TLineItem>& word,
                    std::size_t cmdEnd);
    void Record(std::string_view text);
    void RecordCommand(int cmd, const std::vector<std::string>& params);
    void LayoutWord(TWordKind kind, std::vector<TLineItem>& word);
    void MeasureWord(std::vector<TLineItem>& word);
    void DrawLine(bool endsParagraph, bool wrapped, bool allowJustify);
    void DrawText(const std::string& text, double width, std::optional<double>& clip);
    void ExecuteInLine(const TLineItem& item);
    void PageBreak();
    void StartPage();
    void SetColumnMargins();
    void ParseTabs(const std::vector<std::string>& params, bool append);
    bool Condition(const std::string& text);
    int CurrentIndent() const { return paraLine == 1 ? indentFirst : indentLater; }
    bool LineHasText() const;
    void TrimLineEnd();
    void ApplyFontCommand(TFontSpec& font, const TLineItem& item) const;
    int ParamX(const std::string& p) const;
    int ParamY(const std::string& p) const;
    void Warn(const std::string& what);
};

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
