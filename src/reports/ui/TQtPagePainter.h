#pragma once
// Paints pages of the page description with a QPainter.

#include "reports/TPageDescription.h"

#include <QFont>
#include <QPainter>
#include <functional>
#include <span>
#include <vector>

namespace movra::reports::ui {

// Draws a CUSTOM area; the painter is set up for the page (its offset applied).
using TCustomPainter = std::function<void(QPainter&, const TCustomOp&)>;

QColor ToQColor(TColor bgr);

class TQtPagePainter {
public:
    TCustomPainter customPainter;

    // Paints the page with its top-left corner at `offset` (device pixels).
    void Paint(QPainter& painter, const TPage& page, std::span<const TFontSpec> fonts,
               QPointF offset = {});

private:
    const QFont& Font(int index, std::span<const TFontSpec> fonts);
    std::vector<QFont> fonts_;
};

} // namespace movra::reports::ui
