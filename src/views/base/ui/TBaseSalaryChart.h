#pragma once
// The "Base Salary Graph": a chart view that draws a TGraph as the view-model made it (the
// three curves, the axis ranges and the labels at the values the model lists). It computes
// nothing; SetGraph replaces everything shown.

#include "views/base/TBaseGraph.h"

#include <QChartView>

namespace movra::views::base::ui {

class TBaseSalaryChart : public QChartView {
    Q_OBJECT
public:
    explicit TBaseSalaryChart(QWidget* parent = nullptr);
    // `yTitle`: the left axis title; hourly figures show their labels as the model wrote them.
    void SetGraph(const TGraph& graph, const QString& yTitle);

    // What is drawn, for tests: points per series (middle, low, high), visible series.
    int PointCount(int series) const;
    int VisibleSeries() const;
    QStringList XLabels() const;
    QStringList YLabels() const;

signals:
    // A right click: the graph options menu.
    void optionsRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace movra::views::base::ui
