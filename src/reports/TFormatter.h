#pragma once
// One formatter of a report run (the body, the header or the footer): reads words from its
// sources, carries out the commands of the command table (ReportCommands.h), lays the words
// out into lines and draws the lines into the run's current page. Only the report engine uses
// this; its state is open to the command handlers, which change it as the commands say.

#include "reports/TPageDescription.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::reports {

class TReportRun;
struct TReportCommand;

enum class TWordKind : std::uint8_t { Text, Tab, FormFeed, LineEnd };

// One piece of an output line.
struct TLineItem {
    enum Kind : std::uint8_t { Text, Tab, FormFeed, Command } kind = Text;
    const TReportCommand* cmd = nullptr; // Command
    std::string text;                    // Text
    double width = 0;                    // Text: measured width in pixels
    std::vector<std::string> params;
};

struct TTabStop {
    int pos = 0; // pixels
    bool relative = false;
    char align = 'L';
    int fieldWidth = 0; // pixels, 0 = none
};

// Text being read: the template, a variable's value or a recorded header or footer.
struct TSource {
    std::string text;
    std::size_t pos = 0;
    int savedSkip = 0; // the skip level to go back to when the text is read
    long long serial = 0;
};

struct TLoopLevel {
    std::string condition;
    long long sourceSerial = 0; // the text the loop began in
    std::size_t pos = 0;        // and the place after its LOOP command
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

    // --- for the command handlers ---
    // A position parameter in units, taken from the current position when it begins with a
    // sign.
    int ParamX(const std::string& p) const;
    int ParamY(const std::string& p) const;
    int CurrentIndent() const { return paraLine == 1 ? indentFirst : indentLater; }
    // An empty text is true; otherwise the variable it describes, unless its value is "F".
    bool Condition(const std::string& text);
    void PageBreak();
    // The margins of the current column.
    void SetColumnMargins();
    // Notes a warning with the place being read.
    void Warn(const std::string& what);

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
    // TFormatter.cpp: reading words and carrying out their commands
    bool ReadWord(std::string& word, TWordKind& kind);
    void ProcessWord(const std::string& word, TWordKind kind);
    void PushValue(std::string text);
    void Record(std::string_view text);
    void RecordCommand(const TReportCommand& cmd, const std::vector<std::string>& params);

    // TFormatterLines.cpp: laying words out into lines and drawing them
    void LayoutWord(TWordKind kind, std::vector<TLineItem>& word);
    void MeasureWord(std::vector<TLineItem>& word);
    void DrawLine(bool endsParagraph, bool wrapped, bool allowJustify);
    void DrawText(const std::string& text, double width, std::optional<double>& clip);
    void StartPage();
    bool LineHasText() const;
    void TrimLineEnd();
};

} // namespace movra::reports
