/*
 * Turns font descriptions into Qt fonts and measures words with them on one paint device. Both
 * measuring calls first look up the font's cache entry, which holds its metrics object and the
 * widths found so far. Widths of plain ASCII text are added up from single characters, while other
 * text is measured whole. This works because MakeFont switches kerning off, so the painter has to
 * use the same fonts for the widths to hold.
 */
#include "reports/ui/TQtTextMeasurer.h"

#include <QString>
#include <algorithm>

namespace movra::reports::ui {

QString MapFontFace(const std::string& face) {
    const QString f = QString::fromStdString(face).trimmed();
    static const std::pair<const char*, const char*> kMap[] = {
        {"Times New Roman", "Liberation Serif"},
        {"Times", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Helvetica", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"}};
    // The whole name has to match, so a face such as "Arial Black" is kept as it is.
    for (const auto& [from, to] : kMap)
        if (f.compare(QLatin1String(from), Qt::CaseInsensitive) == 0)
            return QLatin1String(to);
    return f;
}

QFont MakeFont(const TFontSpec& fontSpec) {
    QFont font(MapFontFace(fontSpec.face));
    font.setPointSizeF(fontSpec.size);
    font.setBold((fontSpec.style & fsBold) != 0);
    font.setItalic((fontSpec.style & fsItalic) != 0);
    font.setUnderline((fontSpec.style & fsUnderline) != 0);
    font.setStrikeOut((fontSpec.style & fsStrikeOut) != 0);
    // the same outlines and advances on paper, in PDF and in pictures
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    // no kerning: a line's width is the sum of its words' widths, as the layout assumes
    font.setKerning(false);
    return font;
}

TQtTextMeasurer::TEntry& TQtTextMeasurer::EntryFor(const TFontSpec& font) {
    // colour does not change metrics
    auto same = [&](const TFontSpec& a) {
        return a.face == font.face && a.size == font.size && a.style == font.style;
    };
    // Successive words mostly share a font, so the last entry is tried before the search.
    if (last_ && same(last_->fontSpec))
        return *last_;
    auto it =
        std::find_if(cache_.begin(), cache_.end(), [&](auto& e) { return same(e->fontSpec); });
    if (it == cache_.end()) {
        auto e = std::make_unique<TEntry>();
        e->fontSpec = font;
        e->ascii.fill(-1);
        e->metrics = std::make_unique<QFontMetricsF>(MakeFont(font), device_);
        // Entries are held by pointer, so last_ and references already handed out stay valid when
        // the vector grows.
        cache_.push_back(std::move(e));
        it = std::prev(cache_.end());
    }
    last_ = it->get();
    return *last_;
}

double TQtTextMeasurer::TextWidth(const TFontSpec& font, std::string_view utf8) {
    TEntry& e = EntryFor(font);
    const auto measure = [&] {
        return e.metrics->horizontalAdvance(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    };
    double sum = 0;
    bool ascii = true;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // One character outside printable ASCII discards the sum, and the text is measured whole.
        if (b < 0x20 || b >= 0x7F) {
            ascii = false;
            break;
        }
        double& a = e.ascii[b];
        if (a < 0)
            a = e.metrics->horizontalAdvance(QChar(static_cast<char16_t>(b)));
        sum += a;
    }
    if (ascii)
        return sum;
    // Longer texts are unlikely to come again and are measured without being stored.
    if (utf8.size() > 24)
        return measure();
    const std::string key(utf8);
    if (const auto it = e.widths.find(key); it != e.widths.end())
        return it->second;
    // Bounds the memory for a font: the store is emptied as a whole and fills again with the words
    // in use.
    if (e.widths.size() > 8192)
        e.widths.clear();
    const double w = measure();
    e.widths.emplace(key, w);
    return w;
}

TFontMetrics TQtTextMeasurer::Metrics(const TFontSpec& font) {
    const QFontMetricsF& fm = *EntryFor(font).metrics;
    // The em size in device pixels: 12 points at 96 dpi are 16. With a height of 18.5 the last
    // value returned is 2.5, and it does not go below 0.
    const double em = font.size * device_->logicalDpiY() / 72.0;
    const double height = fm.ascent() + fm.descent();
    return {fm.ascent(), fm.descent(), height, std::max(0.0, height - em)};
}

} // namespace movra::reports::ui
