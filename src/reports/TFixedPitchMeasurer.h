#pragma once
// A measurer without fonts: every character is half an em wide. Layout tests and the fuzz
// harness use it so that positions can be worked out by hand.

#include "reports/TPageDescription.h"

namespace movra::reports {

class TFixedPitchMeasurer : public ITextMeasurer {
public:
    explicit TFixedPitchMeasurer(double dpiY = 300) : dpiY_(dpiY) {}

    double TextWidth(const TFontSpec& font, std::string_view utf8) override {
        std::size_t chars = 0;
        for (char c : utf8)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++chars;
        return static_cast<double>(chars) * Em(font) / 2;
    }
    TFontMetrics Metrics(const TFontSpec& font) override {
        const double em = Em(font);
        return {em * 0.9, em * 0.3, em * 1.2, em * 0.2};
    }
    double Em(const TFontSpec& font) const { return font.size * dpiY_ / 72.0; }

private:
    double dpiY_;
};

} // namespace movra::reports
