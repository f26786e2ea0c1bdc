#pragma once
// The scatter graph's dots over the "Base Salary Graph": one graphics item on the chart that
// paints every dot (a filled circle of the dot's pixel radius in its kind's colour, the
// highlighted one fuchsia) and, in big-graph mode, the legend of the dot kinds below the
// chart's legend. Positions follow the chart's plot area; it computes nothing else.

#include "views/experience/TScatterGraph.h"

#include <QGraphicsObject>
#include <vector>

class QChart;

namespace movra::views::experience::ui {

class TScatterDotsItem : public QGraphicsObject {
    Q_OBJECT
public:
    explicit TScatterDotsItem(QChart* chart);

    // The dots in the axes' values; the x range and y range of the axes.
    void SetDots(std::vector<TScatterDot> dots, double xMin, double xMax, double yMin, double yMax);
    // Big-graph mode: the dot kinds' legend lines (empty: none).
    void SetLegend(std::vector<int> kinds);
    void SetHighlight(int index);
    int Highlight() const { return highlight_; }

    const std::vector<TScatterDot>& Dots() const { return dots_; }
    // The dot under a point of the chart's scene (within its radius and 2 pixels), -1 none.
    int DotAt(const QPointF& scenePos) const;
    // Where a dot is drawn, in scene coordinates.
    QPointF ScenePos(const TScatterDot& d) const;
    // The rectangle of the dot kinds' legend (empty when none).
    QRectF LegendRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* chart_;
    std::vector<TScatterDot> dots_;
    double xMin_ = 0, xMax_ = 1, yMin_ = 0, yMax_ = 1;
    std::vector<int> legend_;
    int highlight_ = -1;
};

} // namespace movra::views::experience::ui
