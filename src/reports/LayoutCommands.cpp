/*
 * Turns layout parameters into the formatter's margins, indents, spacing, modes and position. Rows
 * without a time act as their word is read and affect what is laid out from there on; the position
 * and adjustment commands wait in the line and act as it is drawn. Lengths are converted from
 * template units before they are stored. The handlers that run while reading return true, so the
 * rest of the word is read on.
 */
#include "reports/LayoutCommands.h"

#include "reports/TFormatter.h"
#include "reports/TReportRun.h"
#include "reports/TemplateParams.h"

#include <algorithm>
#include <cmath>

namespace movra::reports {

namespace {

// left, top, right, bottom (an empty one is 0); then to the left and top margins.
bool Margins(TCommandCall& c) {
    TFormatter& f = c.f;
    // Without parameters the margins stay and the command just returns to them. With some, the
    // missing ones become 0: two parameters set left and top and clear right and bottom.
    if (!c.params.empty()) {
        f.lm = Trim(c.Param(0)).empty() ? 0 : f.ParamX(c.Param(0));
        f.tm = Trim(c.Param(1)).empty() ? 0 : f.ParamY(c.Param(1));
        f.rm = Trim(c.Param(2)).empty() ? 0 : f.ParamX(c.Param(2));
        f.bm = Trim(c.Param(3)).empty() ? 0 : f.ParamY(c.Param(3));
    }
    f.x = f.lm + f.CurrentIndent();
    f.y = f.tm;
    return true;
}

bool LeftMargin(TCommandCall& c) {
    if (!c.params.empty())
        c.f.lm = c.f.ParamX(c.Param(0));
    return true;
}

bool RightMargin(TCommandCall& c) {
    if (!c.params.empty())
        c.f.rm = c.f.ParamX(c.Param(0));
    return true;
}

bool LineSpacing(TCommandCall& c) {
    if (!c.params.empty())
        c.f.lnsp = c.f.ParamY(c.Param(0));
    return true;
}

bool Align(TCommandCall& c) {
    const std::string s = Trim(c.Param(0));
    // The first letter decides, so CENTER and C mean the same; anything else keeps the alignment.
    if (!s.empty() && (s[0] == 'C' || s[0] == 'L' || s[0] == 'R'))
        c.f.align = s[0];
    return true;
}

bool Justify(TCommandCall& c) {
    if (!c.params.empty()) {
        c.f.justify = Trim(c.Param(0)) == "ON";
        // Justified text needs wrapping, so JUSTIFY ON switches wrap on and WRAP OFF switches
        // justify off. Neither handler leaves justify on without wrap.
        if (c.f.justify)
            c.f.wrap = true;
    }
    return true;
}

bool Wrap(TCommandCall& c) {
    if (!c.params.empty()) {
        c.f.wrap = Trim(c.Param(0)) == "ON";
        if (!c.f.wrap)
            c.f.justify = false;
    }
    return true;
}

// later lines, first line
bool Indent(TCommandCall& c) {
    TFormatter& f = c.f;
    if (!Trim(c.Param(0)).empty())
        f.indentLater = f.ParamX(c.Param(0));
    if (!Trim(c.Param(1)).empty())
        f.indentFirst = f.ParamX(c.Param(1));
    f.x = f.lm + f.CurrentIndent();
    return true;
}

bool UnitsPerInch(TCommandCall& c) {
    // Numbers below 1 and unreadable ones are ignored, so the scale passed on is at least 1; 95.6
    // is rounded to 96.
    if (const auto n = ParseNum(c.Param(0)); n && *n >= 1)
        c.f.ReconvertUnits(static_cast<int>(std::nearbyint(*n)));
    return true;
}

bool BoxLinesWidth(TCommandCall& c) {
    if (!c.params.empty())
        c.f.boxWidth = std::max(0, c.f.ParamX(c.Param(0)));
    return true;
}

// count, spacing: two or more columns start them at the current line (the last one ends
// exactly at the right margin); fewer end them and restore the margins.
bool Columns(TCommandCall& c) {
    TFormatter& f = c.f;
    const int count = std::clamp(ParseInt(c.Param(0)), 0, 100);
    if (count >= 2) {
        // Saved only when no columns are running: a second COLUMNS would otherwise save margins
        // already set for a column, and the page's own would be lost.
        if (f.columnCount < 2)
            f.savedMargins = {f.lm, f.tm, f.rm, f.bm};
        const int pw = static_cast<int>(f.run.device.pageWidth * f.run.proc.PageWidthHeightMult);
        f.columnCount = count;
        f.columnSpacing = std::max(0, f.U2PX(ParseNum(c.Param(1)).value_or(0)));
        // With a page 2400 wide, side margins of 100, spacing 40 and two columns this is (2400 -
        // 200 - 40) / 2 = 1080, and 1080 + 40 + 1080 fills the 2200 between the margins. The width
        // stays at 1 pixel or more even when margins and spacing use up the page.
        f.columnWidth = std::max(1, static_cast<int>(std::nearbyint(
                                        static_cast<double>(pw - f.savedMargins[0] -
                                                            f.savedMargins[2] - f.columnSpacing) /
                                        count)));
        f.columnTop = f.y;
        f.column = 0;
        f.SetColumnMargins();
    } else if (!c.params.empty() && f.columnCount >= 2) {
        // Only x goes back to the margin; f.y is left alone, so text goes on at the current
        // height.
        f.columnCount = 0;
        f.lm = f.savedMargins[0];
        f.tm = f.savedMargins[1];
        f.rm = f.savedMargins[2];
        f.bm = f.savedMargins[3];
        f.x = f.lm + f.CurrentIndent();
    }
    return true;
}

void XPos(TFormatter& f, const TLineItem& item) {
    if (!item.params.empty())
        f.x = f.ParamX(item.params[0]);
}

void YPos(TFormatter& f, const TLineItem& item) {
    if (!item.params.empty())
        f.y = f.ParamY(item.params[0]);
}

// A parameter that is no number counts as 0, which takes the adjustment back.
void XAdjust(TFormatter& f, const TLineItem& item) {
    if (!item.params.empty())
        f.xAdjust = f.U2PX(ParseNum(item.params[0]).value_or(0));
}

void YAdjust(TFormatter& f, const TLineItem& item) {
    if (!item.params.empty())
        f.yAdjust = f.U2PY(ParseNum(item.params[0]).value_or(0));
}

constexpr TReportCommand kCommands[] = {
    {.name = "MARGINS", .now = Margins},
    {.name = "LEFTMAR", .now = LeftMargin},
    {.name = "RIGHTMAR", .now = RightMargin},
    {.name = "LNSP", .now = LineSpacing},
    {.name = "ALIGN", .now = Align},
    {.name = "JUSTIFY", .now = Justify},
    {.name = "WRAP", .now = Wrap},
    {.name = "INDENT", .now = Indent},
    {.name = "UNITSPERINCH", .now = UnitsPerInch, .keepsCase = TReportCommand::kEveryParam},
    {.name = "BOXLINESWIDTH", .now = BoxLinesWidth},
    {.name = "COLUMNS", .now = Columns},
    {.name = "XPOS", .time = TCommandTime::InLine, .inLine = XPos},
    {.name = "YPOS", .time = TCommandTime::InLine, .inLine = YPos},
    {.name = "XADJUST", .time = TCommandTime::InLine, .inLine = XAdjust},
    {.name = "YADJUST", .time = TCommandTime::InLine, .inLine = YAdjust},
};

} // namespace

std::span<const TReportCommand> LayoutCommands() {
    return kCommands;
}

} // namespace movra::reports
