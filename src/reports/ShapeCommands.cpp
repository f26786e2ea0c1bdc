/*
 * Draws boxes, lines, shaded areas and custom shapes as the line holding them is drawn. Each
 * handler gets its corners from Bounds, builds an operation and hands it to f.run.Emit; without
 * corners it does nothing. Pen, brush and box width are those in force at that moment, so a
 * PENSTYLE or BRUSH earlier in the same line already counts.
 */
#include "reports/ShapeCommands.h"

#include "reports/TFormatter.h"
#include "reports/TReportRun.h"
#include "reports/TemplateParams.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace movra::reports {

namespace {

// The percentage is darkness: 0 is white, 100 black, and 25 gives 255 * 75 / 100 = 191.25, rounded
// to 191, so 0xBFBFBF. The three bytes are equal, so their order does not matter.
TColor Grey(int percent) {
    const int p = std::clamp(percent, 0, 100);
    const auto v = static_cast<TColor>(std::lround(255.0 * (100 - p) / 100.0));
    return v | (v << 8) | (v << 16);
}

const std::string& Param(const TLineItem& item, std::size_t k) {
    static const std::string empty;
    return k < item.params.size() ? item.params[k] : empty;
}

struct TBounds {
    int x1, y1, x2, y2; // device pixels, as drawn
};

// The corners x1, y1, x2, y2 from parameter `first` on; nullopt when some are missing or the
// page is not drawn.
std::optional<TBounds> Bounds(const TFormatter& f, const TLineItem& item, std::size_t first) {
    // With its id first, CUSTOM needs five parameters where the others need four. Testing the page
    // here also keeps CUSTOM's callback from running for a page that is not drawn.
    if (item.params.size() < first + 4 || !f.run.PageDrawn())
        return std::nullopt;
    return TBounds{f.ActX(f.ParamX(Param(item, first))), f.ActY(f.ParamY(Param(item, first + 1))),
                   f.ActX(f.ParamX(Param(item, first + 2))),
                   f.ActY(f.ParamY(Param(item, first + 3)))};
}

// BOX1 and BOX2: x1, y1, x2, y2, shade %, text.
void Box(TFormatter& f, const TLineItem& item, bool twoLines) {
    const auto b = Bounds(f, item, 0);
    if (!b)
        return;
    const auto [x1, y1, x2, y2] = *b;
    const int shade = ParseInt(Param(item, 4));
    TRectOp outer{x1, y1, x2, y2, std::max(1, f.boxWidth), f.penStyle, f.penColor};
    // BOX1 shades its single rectangle; BOX2 shades the inner one instead, so the strip between
    // its two lines gets no shade.
    if (!twoLines && shade > 0) {
        outer.brush = TBrushStyle::Solid;
        outer.brushColor = Grey(shade);
    }
    f.run.Emit(outer);
    if (twoLines) {
        // With a box width of 3 the inner rectangle starts 6 pixels in, which leaves a gap about
        // as wide as the lines.
        const int inset = 2 * f.boxWidth;
        TRectOp inner{x1 + inset, y1 + inset, x2 - inset, y2 - inset, std::max(1, f.boxWidth),
                      f.penStyle, f.penColor};
        if (shade > 0) {
            inner.brush = TBrushStyle::Solid;
            inner.brushColor = Grey(shade);
        }
        f.run.Emit(inner);
    }
    const std::string& text = Param(item, 5);
    if (!text.empty()) {
        const TFontMetrics m = f.run.measurer.Metrics(f.drawFont);
        TTextOp t;
        t.width = f.run.measurer.TextWidth(f.drawFont, text);
        // Centres the text: corners 100 and 300 and a text 60 wide give x 170. In y the baseline
        // lies half of ascent minus descent below the middle, so middle 50, ascent 12 and descent
        // 4 give 54.
        t.x = static_cast<int>(std::nearbyint((x1 + x2) / 2.0 - t.width / 2));
        t.y = static_cast<int>(std::nearbyint((y1 + y2) / 2.0 + (m.ascent - m.descent) / 2));
        t.font = f.run.FontIndex(f.drawFont);
        t.text = text;
        f.run.Emit(std::move(t));
    }
}

void Box1(TFormatter& f, const TLineItem& item) {
    Box(f, item, false);
}

void Box2(TFormatter& f, const TLineItem& item) {
    Box(f, item, true);
}

// x1, y1, x2, y2, width (units; 0 or none: one pixel).
void Line(TFormatter& f, const TLineItem& item) {
    const auto b = Bounds(f, item, 0);
    if (!b)
        return;
    TLineOp op{b->x1, b->y1, b->x2, b->y2, 1, f.penStyle, f.penColor};
    if (const int w = ParseInt(Param(item, 4)); w != 0)
        op.width = std::max(1, f.U2PX(w));
    f.run.Emit(op);
}

// x1, y1, x2, y2, percent: filled in the brush style (solid for a clear brush).
void Shade(TFormatter& f, const TLineItem& item) {
    const auto b = Bounds(f, item, 0);
    if (!b)
        return;
    TRectOp op{b->x1, b->y1, b->x2, b->y2};
    op.brush = f.brushStyle == TBrushStyle::Clear ? TBrushStyle::Solid : f.brushStyle;
    op.brushColor = Grey(ParseInt(Param(item, 4)));
    f.run.Emit(op);
}

// id, x1, y1, x2, y2, text.
void Custom(TFormatter& f, const TLineItem& item) {
    const auto b = Bounds(f, item, 1);
    if (!b)
        return;
    TCustomOp op{ParseInt(Param(item, 0)), b->x1, b->y1, b->x2, b->y2, Param(item, 5)};
    // The callback is optional and runs before the operation is emitted, which happens either way.
    if (f.run.proc.OnCustom)
        f.run.proc.OnCustom(op.id, op);
    f.run.Emit(op);
}

// keepsCase = 5 counts from zero and points at the text, the sixth parameter of BOX1, BOX2 and
// CUSTOM alike.
constexpr TReportCommand kCommands[] = {
    {.name = "BOX1", .time = TCommandTime::InLine, .inLine = Box1, .keepsCase = 5},
    {.name = "BOX2", .time = TCommandTime::InLine, .inLine = Box2, .keepsCase = 5},
    {.name = "LINE", .time = TCommandTime::InLine, .inLine = Line},
    {.name = "SHADE", .time = TCommandTime::InLine, .inLine = Shade},
    {.name = "CUSTOM", .time = TCommandTime::InLine, .inLine = Custom, .keepsCase = 5},
};

} // namespace

std::span<const TReportCommand> ShapeCommands() {
    return kCommands;
}

} // namespace movra::reports
