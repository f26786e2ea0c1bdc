/*
 * Draws a salary graph that arrives fully worked out: SetGraph drops the old series and axes,
 * builds three curves and two axes through the helpers Series and Axis, and ties them together on
 * the chart. With a logarithmic x axis, curve points and axis labels go through the same log10
 * mapping, so a change to one must be made to the other. The query methods read back what the
 * chart holds, and a right click is turned into a signal.
 */
#include "views/base/ui/TBaseSalaryChart.h"

#include "views/base/ui/ViewQt.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPen>
#include <cmath>

namespace movra::views::base::ui {

namespace {

QLineSeries* Series(const std::vector<TGraphPoint>& points, const QColor& color, int width,
                    bool logX) {
    auto* s = new QLineSeries;
    QPen pen(color);
    pen.setWidth(width);
    s->setPen(pen);
    // x is raised to at least 1e-9 before log10, so zero or a negative x lands at -9 instead of
    // giving an infinity or NaN; 1000 lands at 3.
    for (const auto& p : points)
        s->append(logX ? std::log10(std::max(p.x, 1e-9)) : p.x, p.y);
    return s;
}

QCategoryAxis* Axis(const std::vector<TAxisLabel>& labels, double lo, double hi, bool logX,
                    const QString& title) {
    auto* a = new QCategoryAxis;
    a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto at = [logX](double v) { return logX ? std::log10(std::max(v, 1e-9)) : v; };
    a->setRange(at(lo), at(hi));
    // Category labels must be distinct; a repeated value keeps its first label.
    for (const auto& l : labels) {
        QString text = Q(l.text);
        // Each repeat gets one more zero-width space, so a third "50" carries two. They look alike
        // on screen, and Labels takes the spaces out again.
        while (a->categoriesLabels().contains(text))
            text += QChar(0x200B);
        // The axis ignores a value not above the last one appended, so labels must come in rising
        // order.
        a->append(text, at(l.value));
    }
    a->setTitleText(title);
    QPen grid(Qt::gray);
    grid.setStyle(Qt::DashLine);
    a->setGridLinePen(grid);
    return a;
}

} // namespace

TBaseSalaryChart::TBaseSalaryChart(QWidget* parent) : QChartView(parent) {
    setObjectName(QStringLiteral("baseSalaryGraph"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setMargins(QMargins(2, 2, 2, 2));
}

void TBaseSalaryChart::SetGraph(const TGraph& g, const QString& yTitle) {
    QChart* c = chart();
    c->removeAllSeries();
    // A removed axis is the caller's again: deleted here, or every refresh would keep two.
    for (QAbstractAxis* a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    if (g.empty)
        return;
    auto* middle = Series(g.middle, Qt::red, 2, g.logX);
    auto* low = Series(g.low, Qt::blue, 1, g.logX);
    auto* high = Series(g.high, QColor(0, 128, 0), 1, g.logX);
    low->setVisible(g.rangesVisible);
    high->setVisible(g.rangesVisible);
    QCategoryAxis* x = Axis(g.xLabels, g.xMin, g.xMax, g.logX, Q(g.xTitle));
    QCategoryAxis* y = Axis(g.yLabels, g.yMin, g.yMax, false, yTitle);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    for (QLineSeries* s : {middle, low, high}) {
        // The series must be on the chart, as the axes already are, before attachAxis can link
        // them; the chart then owns it.
        c->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

int TBaseSalaryChart::PointCount(int series) const {
    const auto all = chart()->series();
    if (series < 0 || series >= all.size())
        return 0;
    // The cast relies on SetGraph adding nothing but QLineSeries. Hidden range curves are counted
    // here too.
    return static_cast<int>(static_cast<QLineSeries*>(all[series])->count());
}

int TBaseSalaryChart::VisibleSeries() const {
    int n = 0;
    for (const QAbstractSeries* s : chart()->series())
        n += s->isVisible() ? 1 : 0;
    return n;
}

static QStringList Labels(const QChart* c, Qt::Alignment side) {
    for (QAbstractAxis* a : c->axes(side == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical))
        if (auto* cat = qobject_cast<QCategoryAxis*>(a)) {
            QStringList out;
            for (QString s : cat->categoriesLabels())
                out << s.remove(QChar(0x200B));
            return out;
        }
    return {};
}

QStringList TBaseSalaryChart::XLabels() const {
    return Labels(chart(), Qt::AlignBottom);
}

QStringList TBaseSalaryChart::YLabels() const {
    return Labels(chart(), Qt::AlignLeft);
}

void TBaseSalaryChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit optionsRequested(event->globalPosition().toPoint());
        return;
    }
    QChartView::mousePressEvent(event);
}

} // namespace movra::views::base::ui
