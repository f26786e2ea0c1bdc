/*
 * Draws the dots by mapping their axis values linearly into the chart's current plot area, so
 * nothing has to be recalculated when the chart is resized. SetDots stores the dots with the axis
 * ranges, and ScenePos turns them into positions for both paint and DotAt, which keeps hit testing
 * and drawing in agreement. LegendRect and paint likewise share the font, the line height and the
 * rule of skipping kinds without text. The highlight is an index into the stored dots, so it has
 * to be set after SetDots.
 */
#include "views/experience/ui/TScatterDotsItem.h"

#include <QChart>
#include <QFontMetrics>
#include <QLegend>
#include <QPainter>
#include <cmath>

namespace movra::views::experience::ui {

namespace {

QColor ColorOf(const TDotColor& c) {
    return QColor(c.r, c.g, c.b);
}

// Height of one legend line; LegendRect sizes the box with it and paint steps down by it.
constexpr int kLegendLine = 14;

} // namespace

TScatterDotsItem::TScatterDotsItem(QChart* chart) : QGraphicsObject(chart), chart_(chart) {
    setZValue(-1); // behind the curves
    setAcceptedMouseButtons(Qt::NoButton);
    // The positions depend on the plot area, so a new layout must invalidate the item. With `this`
    // as context the connection ends when the item is destroyed.
    connect(chart, &QChart::plotAreaChanged, this, [this] { prepareGeometryChange(); });
}

void TScatterDotsItem::SetDots(std::vector<TScatterDot> dots, double xMin, double xMax, double yMin,
                               double yMax) {
    dots_ = std::move(dots);
    xMin_ = xMin;
    // An empty range is widened to 1, since ScenePos divides by it: 5 to 5 becomes 5 to 6.
    xMax_ = xMax > xMin ? xMax : xMin + 1;
    yMin_ = yMin;
    yMax_ = yMax > yMin ? yMax : yMin + 1;
    // The old index would point at an unrelated dot of the new list, or past its end.
    highlight_ = -1;
    prepareGeometryChange();
    update();
}

void TScatterDotsItem::SetLegend(std::vector<int> kinds) {
    legend_ = std::move(kinds);
    prepareGeometryChange();
    update();
}

void TScatterDotsItem::SetHighlight(int index) {
    if (index == highlight_)
        return;
    highlight_ = index;
    update();
}

// The y axis is turned over because screen y grows downwards. With y from 0 to 100 and a plot
// whose bottom is 450 and height 400, the value 25 lands at 450 - 100 = 350. Values outside the
// range are not clamped.
QPointF TScatterDotsItem::ScenePos(const TScatterDot& d) const {
    const QRectF plot = chart_->plotArea();
    const double fx = (d.x - xMin_) / (xMax_ - xMin_);
    const double fy = (d.y - yMin_) / (yMax_ - yMin_);
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

int TScatterDotsItem::DotAt(const QPointF& scenePos) const {
    int best = -1;
    double bestDistance = 1e300;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const auto& d = dots_[i];
        // Dots left of the axis are not painted, so they must not be found either.
        if (d.x < xMin_)
            continue;
        const QPointF p = ScenePos(d);
        const double dist = std::hypot(p.x() - scenePos.x(), p.y() - scenePos.y());
        // Observations win over statistical dots at the same place.
        if (dist <= d.radius + 2 &&
            (dist < bestDistance ||
             (d.observation >= 0 && best >= 0 && dots_[std::size_t(best)].observation < 0))) {
            best = static_cast<int>(i);
            bestDistance = dist;
        }
    }
    return best;
}

QRectF TScatterDotsItem::LegendRect() const {
    if (legend_.empty())
        return {};
    // Must be the font paint uses, or the measured width will not fit the text.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    const QFontMetrics fm(f);
    int width = 0;
    for (int k : legend_)
        width = std::max(width, fm.horizontalAdvance(QString::fromStdString(DotLegend(k))));
    const QRectF legend = chart_->legend()->isVisible() ? chart_->legend()->geometry() : QRectF();
    const QRectF plot = chart_->plotArea();
    int lines = 0;
    for (int k : legend_)
        lines += DotLegend(k).empty() ? 0 : 1;
    // The text starts 18 from the left edge, after the dot, which leaves 6 on the right. Three
    // lines give a height of 3 * 14 + 4 = 46.
    const double w = width + 24, h = lines * kLegendLine + 4;
    const QRectF all = chart_->boundingRect();
    // Below the curves' legend (its box spans the chart's height with its three lines in the
    // middle), kept inside the chart.
    double left = legend.isValid() ? legend.left() : plot.right() - w;
    double top = legend.isValid() ? legend.center().y() + 3 * 12 + 8 : plot.top();
    // The left and top limits are applied last, so a box larger than the chart keeps its top left
    // corner visible.
    left = std::max(all.left(), std::min(left, all.right() - w - 2));
    top = std::max(all.top(), std::min(top, all.bottom() - h - 2));
    return {left, top, w, h};
}

QRectF TScatterDotsItem::boundingRect() const {
    // The whole chart: the legend's place is known only once the chart is laid out.
    return chart_->boundingRect();
}

void TScatterDotsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    const QRectF plot = chart_->plotArea();
    // The margin of 3 lets dots on the edge of the plot show a little beyond it.
    painter->setClipRect(plot.adjusted(-3, -3, 3, 3));
    int kind = -1;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        const auto& d = dots_[i];
        if (d.x < xMin_)
            continue; // placed off the visible axis
        const bool lit = static_cast<int>(i) == highlight_;
        // The brush is changed only when the kind differs from the previous dot's. The highlighted
        // dot counts as kind -2, so it gets its own brush and the next dot sets its colour again.
        const int k = lit ? -2 : d.kind;
        if (k != kind) {
            painter->setBrush(lit ? ColorOf(kHighlightColor) : ColorOf(DotColor(d.kind)));
            kind = k;
        }
        const double r = d.radius;
        painter->drawEllipse(ScenePos(d), r, r);
    }
    // The legend can lie outside the plot area, where the clip would hide it.
    painter->setClipping(false);
    if (!legend_.empty()) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(8);
        painter->setFont(f);
        const QRectF box = LegendRect();
        double y = box.top() + 2;
        for (int k : legend_) {
            const QString text = QString::fromStdString(DotLegend(k));
            if (text.isEmpty())
                continue;
            painter->setPen(Qt::NoPen);
            painter->setBrush(ColorOf(DotColor(k)));
            painter->drawEllipse(QPointF(box.left() + 8, y + kLegendLine / 2.0), 4, 4);
            painter->setPen(Qt::black);
            painter->drawText(QRectF(box.left() + 18, y, box.width() - 18, kLegendLine),
                              Qt::AlignVCenter | Qt::AlignLeft, text);
            y += kLegendLine;
        }
    }
    painter->restore();
}

} // namespace movra::views::experience::ui
