/*
 * Connects a report processor to the view-model and sends the page to a PDF, to PNG pictures or to
 * a printer. The constructor sets the processor up once; each output method then zeroes the graph
 * counter and passes the processor, with a new graph painter, to a print function. Texts come
 * through OnVariable and the chart through the painter, both from the same view-model, so the page
 * shows its state at output time.
 */
#include "views/experience/ui/TIndivProfileReport.h"

#include "reports/TReportProcessor.h"
#include "reports/ui/TReportOutput.h"
#include "views/base/ui/TBaseSalaryChart.h"
#include "views/base/ui/ViewQt.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

namespace movra::views::experience::ui {

TIndivProfileReport::TIndivProfileReport(TIndivProfileView& view, const std::string& templateFolder,
                                         const char* templateName, const char* title)
    : view_(view), proc_(std::make_unique<reports::TReportProcessor>()), template_(templateName) {
    proc_->TemplateFolder = templateFolder;
    proc_->TxtFileName = templateName;
    proc_->Title = title;
    proc_->Orientation = reports::TOrientation::Landscape;
    proc_->CalcTotalPages = true;
    // The lambda reads toPdf_ when a variable is asked for, not here, so the flag set by ToPdf
    // reaches the view-model.
    proc_->OnVariable = [this](const reports::TVariable& v, reports::TVariableAnswer& a) {
        const std::string text =
            view_.ReportVariable({v.id, v.loopIdx[0], double(v.i[1]), v.name, template_, toPdf_});
        a.text = movra::base::Cp1252ToUtf8(text);
    };
}

// Defined here because the header only forward-declares TReportProcessor, and unique_ptr needs the
// full type to delete it.
TIndivProfileReport::~TIndivProfileReport() = default;

namespace {

// The tab's chart, drawn into the report's area at its size.
reports::ui::TCustomPainter GraphPainter(TIndivProfileView& view, int& drawn) {
    // Both captures are references: the view and the counter must live as long as the painter is
    // used.
    return [&view, &drawn](QPainter& painter, const reports::TCustomOp& op) {
        if (op.id != 0 || view.Graph().empty)
            return;
        const QRectF area(op.x1, op.y1, op.x2 - op.x1, op.y2 - op.y1);
        // Laid out at screen resolution, then scaled into the area: the chart's fonts and
        // pens keep the proportions they have on screen on any device.
        const double dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
        // At 600 dpi the scale is 6.25, so an area 5000 dots wide is laid out as a chart 800 wide.
        // At 96 dpi or less the scale stays 1.
        const double scale = dpi > 96 ? dpi / 96 : 1;
        const QSize logical(int(area.width() / scale), int(area.height() / scale));
        base::ui::TBaseSalaryChart chart;
        chart.SetGraph(view.Graph(), base::ui::Q(view.LeftAxisTitle(false)));
        chart.chart()->setTitle(base::ui::Q(view.GraphTitle()));
        // The chart is never shown: its scene is sized here rather than by a resize event.
        const QRectF scene(QPointF(0, 0), QSizeF(logical));
        chart.chart()->setGeometry(scene);
        chart.scene()->setSceneRect(scene);
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        chart.scene()->render(&painter, scene, scene);
        painter.restore();
        ++drawn;
    };
}

} // namespace

void TIndivProfileReport::ToPdf(const QString& fileName) {
    toPdf_ = true;
    graphsDrawn_ = 0;
    // Clears the flag even when PrintToPDF throws; otherwise a later Print would still report PDF
    // output to the view-model.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{toPdf_};
    reports::ui::PrintToPDF(*proc_, fileName, QStringLiteral("Tolvane Halvorn"),
                            QStringLiteral("Quintrel"), 0, 8.5, 11,
                            GraphPainter(view_, graphsDrawn_));
}

QStringList TIndivProfileReport::ToPng(const QString& fileName) {
    graphsDrawn_ = 0;
    return reports::ui::PrintToPngFile(*proc_, fileName, 0, 0, GraphPainter(view_, graphsDrawn_));
}

bool TIndivProfileReport::Print(QWidget* parent) {
    graphsDrawn_ = 0;
    QPrinter printer;
    return reports::ui::PrintReport(*proc_, printer, parent, true,
                                    GraphPainter(view_, graphsDrawn_));
}

void TIndivProfileReport::PrintOn(QPrinter& printer, QWidget* parent) {
    graphsDrawn_ = 0;
    reports::ui::PrintReport(*proc_, printer, parent, false, GraphPainter(view_, graphsDrawn_));
}

} // namespace movra::views::experience::ui
