#pragma once
// The device-independent page description the report engine lays out, and the two interfaces
// that connect it to a device: a text measurer (fonts and widths at the device's resolution)
// and a page sink (receives each finished page). Every coordinate here is in device pixels,
// already shifted by the adjusts and the unprintable offsets: a backend draws it as it stands.
//
// Text is UTF-8 throughout. Colours are 0x00BBGGRR (blue-green-red byte order, as templates
// write them).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace movra::reports {

using TColor = std::uint32_t;

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontSpec {
    std::string face = "Times New Roman";
    int size = 10; // points
    std::uint8_t style = 0;
    TColor color = 0;

    bool operator==(const TFontSpec&) const = default;
};

struct TFontMetrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;          // cell height: ascent + descent
    double internalLeading = 0; // cell height minus the em size
};

// Measures text as the device will paint it. Implementations may cache per font.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual double TextWidth(const TFontSpec& font, std::string_view utf8) = 0;
    virtual TFontMetrics Metrics(const TFontSpec& font) = 0;
};

// What the engine needs to know of a device. Sizes are of the whole sheet (physical paper).
struct TDeviceInfo {
    double dpiX = 300;
    double dpiY = 300;
    int pageWidth = 2550; // pixels
    int pageHeight = 3300;
    int offsetLeft = 0; // unprintable margins, pixels
    int offsetTop = 0;
    int offsetRight = 0;
    int offsetBottom = 0;
};

enum class TPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot };
enum class TBrushStyle : std::uint8_t {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

// Text with its baseline starting at (x, y); rotated counter-clockwise by angle degrees
// around that point.
struct TTextOp {
    int x = 0;
    int y = 0;
    int font = 0; // index into the run's font table
    std::string text;
    double width = 0; // as measured
    int angle = 0;
};

// A rectangle: outlined when penWidth > 0, filled when brush is not Clear.
struct TRectOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int penWidth = 0;
    TPenStyle pen = TPenStyle::Solid;
    TColor penColor = 0;
    TBrushStyle brush = TBrushStyle::Clear;
    TColor brushColor = 0;
};

struct TLineOp {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 1;
    TPenStyle pen = TPenStyle::Solid;
    TColor color = 0;
};

// An area the caller draws itself (a graph, a description text).
struct TCustomOp {
    int id = 0;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string text;
};

using TPageOp = std::variant<TTextOp, TRectOp, TLineOp, TCustomOp>;

struct TPage {
    int number = 1;
    std::vector<TPageOp> ops;
};

// Receives every page that is drawn, in order, once it is complete. The page is only valid
// during the call; fonts is the run's font table that TTextOp::font indexes.
class IPageSink {
public:
    virtual ~IPageSink() = default;
    virtual void PageDone(const TPage& page, std::span<const TFontSpec> fonts) = 0;
};

// Keeps every page in memory (tests, small pictures).
class TPageCollector : public IPageSink {
public:
    void PageDone(const TPage& page, std::span<const TFontSpec> table) override {
        pages.push_back(page);
        fonts.assign(table.begin(), table.end());
    }
    std::vector<TPage> pages;
    std::vector<TFontSpec> fonts;
};

} // namespace movra::reports
