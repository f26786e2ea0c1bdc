#pragma once
// Measures report text with real fonts at a paint device's resolution, so that what the
// engine lays out is what QPainter paints on that device. The Windows face names templates
// use map to their metric-compatible Liberation faces.

#include "reports/TPageDescription.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <array>
#include <memory>
#include <unordered_map>

namespace movra::reports::ui {

// "Times New Roman" -> "Liberation Serif", "Arial" -> "Liberation Sans", "Arial Narrow" ->
// "Liberation Sans Narrow", "Courier New" -> "Liberation Mono" (compared without case); any
// other face is kept.
QString MapFontFace(const std::string& face);

// The QFont for a font of the page description.
QFont MakeFont(const TFontSpec& fontSpec);

class TQtTextMeasurer : public ITextMeasurer {
public:
    explicit TQtTextMeasurer(QPaintDevice* device) : device_(device) {}

    double TextWidth(const TFontSpec& font, std::string_view utf8) override;
    TFontMetrics Metrics(const TFontSpec& font) override;

private:
    struct TEntry {
        TFontSpec fontSpec;
        std::unique_ptr<QFontMetricsF> metrics;
        // advances of the printable ASCII characters (negative: not measured yet); fonts
        // are set up without kerning, so a run of them is as wide as the sum
        std::array<double, 128> ascii;
        // widths of other measured words: report text repeats a small vocabulary
        std::unordered_map<std::string, double> widths;
    };
    TEntry& EntryFor(const TFontSpec& font);

    QPaintDevice* device_;
    TEntry* last_ = nullptr;
    std::vector<std::unique_ptr<TEntry>> cache_;
};

} // namespace movra::reports::ui
