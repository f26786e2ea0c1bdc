/*
 * Replays the operations of a page, in their stored order, on a QPainter. Paint shifts the origin
 * by the offset, then draws text, rectangles and lines itself and hands custom areas to the
 * customPainter callback. Font builds QFont objects on demand and keeps them in fonts_ for later
 * pages, so one painter object must be used with a font list whose existing entries do not change.
 */
#include "reports/ui/TQtPagePainter.h"

#include "reports/ui/TQtTextMeasurer.h"

namespace movra::reports::ui {

namespace {

Qt::PenStyle ToQt(TPenStyle s) {
    switch (s) {
    case TPenStyle::Dash:
        return Qt::DashLine;
    case TPenStyle::Dot:
        return Qt::DotLine;
    case TPenStyle::DashDot:
        return Qt::DashDotLine;
    case TPenStyle::DashDotDot:
        return Qt::DashDotDotLine;
    case TPenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// There is no default case, so a value outside the enumerators ends up as NoBrush; the pen version
// above falls back to a solid line.
Qt::BrushStyle ToQt(TBrushStyle s) {
    switch (s) {
    case TBrushStyle::Solid:
        return Qt::SolidPattern;
    case TBrushStyle::Clear:
        return Qt::NoBrush;
    case TBrushStyle::Horizontal:
        return Qt::HorPattern;
    case TBrushStyle::Vertical:
        return Qt::VerPattern;
    case TBrushStyle::FDiagonal:
        return Qt::FDiagPattern;
    case TBrushStyle::BDiagonal:
        return Qt::BDiagPattern;
    case TBrushStyle::Cross:
        return Qt::CrossPattern;
    case TBrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

// Corners may come in either order: x1 = 10 and x2 = 4 give a left edge of 4 and a width of 6.
QRectF Rect(int x1, int y1, int x2, int y2) {
    return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
}

} // namespace

// Red sits in the lowest byte, so 0xFF8000 gives red 0, green 128 and blue 255. Bits above the low
// 24 are ignored.
QColor ToQColor(TColor bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// Fills the cache in list order, so that fonts_[i] matches fonts[i]: asking for index 3 with one
// font cached creates 1, 2 and 3. An index beyond the list makes at() throw. The reference holds
// only until the cache grows again.
const QFont& TQtPagePainter::Font(int index, std::span<const TFontSpec> fonts) {
    while (fonts_.size() <= static_cast<std::size_t>(index) && fonts_.size() < fonts.size())
        fonts_.push_back(MakeFont(fonts[fonts_.size()]));
    return fonts_.at(static_cast<std::size_t>(index));
}

void TQtPagePainter::Paint(QPainter& painter, const TPage& page, std::span<const TFontSpec> fonts,
                           QPointF offset) {
    painter.save();
    painter.translate(offset);
    painter.setBackgroundMode(Qt::TransparentMode);
    int currentFont = -1;
    bool textPen = false; // the pen is the current font's colour
    for (const auto& op : page.ops) {
        if (const auto* t = std::get_if<TTextOp>(&op)) {
            if (t->font < 0 || static_cast<std::size_t>(t->font) >= fonts.size())
                continue;
            if (t->font != currentFont) {
                painter.setFont(Font(t->font, fonts));
                currentFont = t->font;
                // The next font may have another colour, so the pen must be set again.
                textPen = false;
            }
            if (!textPen) {
                painter.setPen(ToQColor(fonts[static_cast<std::size_t>(t->font)].color));
                textPen = true;
            }
            const QString text =
                QString::fromUtf8(t->text.data(), static_cast<qsizetype>(t->text.size()));
            if (t->angle == 0) {
                painter.drawText(QPointF(t->x, t->y), text);
            } else {
                // Moving the origin to the text position first makes the text turn about its own
                // start. QPainter turns clockwise for positive angles, hence the minus sign: an
                // angle of 90 reads upwards.
                painter.save();
                painter.translate(t->x, t->y);
                painter.rotate(-t->angle);
                painter.drawText(QPointF(0, 0), text);
                painter.restore();
            }
            continue;
        }
        textPen = false; // pens change below
        if (const auto* r = std::get_if<TRectOp>(&op)) {
            // In Qt a pen of width 0 still draws a thin line, so a rectangle without a border
            // needs NoPen.
            if (r->penWidth > 0) {
                QPen pen(ToQColor(r->penColor), r->penWidth, ToQt(r->pen));
                // Qt's default bevel join would cut the corners of a thick border.
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(QBrush(ToQColor(r->brushColor), ToQt(r->brush)));
            painter.drawRect(Rect(r->x1, r->y1, r->x2, r->y2));
            painter.setBrush(Qt::NoBrush);
        } else if (const auto* l = std::get_if<TLineOp>(&op)) {
            // A width of 0 or less is drawn 1 unit wide.
            painter.setPen(QPen(ToQColor(l->color), std::max(1, l->width), ToQt(l->pen)));
            painter.drawLine(QPointF(l->x1, l->y1), QPointF(l->x2, l->y2));
        } else if (const auto* c = std::get_if<TCustomOp>(&op)) {
            if (customPainter) {
                // The callback may change the pen, font or transform; restoring them keeps
                // currentFont true for the text that follows.
                painter.save();
                customPainter(painter, *c);
                painter.restore();
            }
        }
    }
    painter.restore();
}

} // namespace movra::reports::ui
