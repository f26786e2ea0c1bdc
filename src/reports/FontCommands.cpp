/*
 * Parses the parameters of the drawing tool commands and changes the formatter's font, pen and
 * brush as a line is drawn, so what follows in the line picks them up. Both font commands go
 * through DrawInFont, which calls the row's own font function; as that function knows nothing of
 * the formatter, layout can apply the same change to the font it measures with. Names are matched
 * in upper case, and an unknown style name leaves the style as it was.
 */
#include "reports/FontCommands.h"

#include "reports/TFormatter.h"
#include "reports/TemplateParams.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace movra::reports {

namespace {

struct TNamedColor {
    const char* name;
    TColor value;
};
// Values are 0xBBGGRR with blue in the high byte: RED is 0x0000FF and BLUE 0xFF0000. DKGRAY equals
// GRAY, and LTGRAY equals SILVER.
constexpr TNamedColor kColors[] = {
    {"AQUA", 0xFFFF00},    {"BLACK", 0x000000},  {"BLUE", 0xFF0000},   {"DKGRAY", 0x808080},
    {"FUCHSIA", 0xFF00FF}, {"GRAY", 0x808080},   {"GREEN", 0x008000},  {"LIME", 0x00FF00},
    {"LTGRAY", 0xC0C0C0},  {"MAROON", 0x000080}, {"NAVY", 0x800000},   {"OLIVE", 0x008080},
    {"PURPLE", 0x800080},  {"RED", 0x0000FF},    {"SILVER", 0xC0C0C0}, {"TEAL", 0x808000},
    {"WHITE", 0xFFFFFF},   {"YELLOW", 0x00FFFF}};

// "$BBGGRR" or a colour name; black for anything else.
TColor ParseColor(const std::string& raw) {
    const std::string s = Trim(raw);
    if (!s.empty() && s[0] == '$') {
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
        // Everything after the "$" must be hexadecimal: "$FF0000" gives blue, while "$FF00G0" and
        // a lone "$" give black. The mask keeps the low 24 bits, so "$1FF0000" is blue too.
        return (end == s.c_str() + s.size() && s.size() > 1) ? static_cast<TColor>(v & 0xFFFFFF)
                                                             : 0;
    }
    for (const auto& c : kColors)
        if (s == c.name)
            return c.value;
    return 0;
}

std::optional<TPenStyle> ParsePen(const std::string& s) {
    static const std::pair<const char*, TPenStyle> k[] = {{"SOLID", TPenStyle::Solid},
                                                          {"DASH", TPenStyle::Dash},
                                                          {"DOT", TPenStyle::Dot},
                                                          {"DASHDOT", TPenStyle::DashDot},
                                                          {"DASHDOTDOT", TPenStyle::DashDotDot}};
    for (const auto& [n, v] : k)
        if (Trim(s) == n)
            return v;
    return std::nullopt;
}

std::optional<TBrushStyle> ParseBrush(const std::string& s) {
    static const std::pair<const char*, TBrushStyle> k[] = {
        {"SOLID", TBrushStyle::Solid},           {"CLEAR", TBrushStyle::Clear},
        {"HORIZONTAL", TBrushStyle::Horizontal}, {"VERTICAL", TBrushStyle::Vertical},
        {"FDIAGONAL", TBrushStyle::FDiagonal},   {"BDIAGONAL", TBrushStyle::BDiagonal},
        {"CROSS", TBrushStyle::Cross},           {"DIAGCROSS", TBrushStyle::DiagCross}};
    for (const auto& [n, v] : k)
        if (Trim(s) == n)
            return v;
    return std::nullopt;
}

// A blank name keeps the current face. The row's keepsCase = 0 lets the name arrive as typed.
void FontName(TFontSpec& font, const std::vector<std::string>& ps) {
    if (!ps.empty() && !Trim(ps[0]).empty())
        font.face = Trim(ps[0]);
}

// "[+/-]size letters, colour": B I U S styles added (+), removed (-) or replacing.
void Font(TFontSpec& font, const std::vector<std::string>& ps) {
    if (!ps.empty() && !ps[0].empty()) {
        const std::string& s = ps[0];
        std::size_t k = 0;
        // Without a sign the styles are replaced, so "12" sets size 12 and clears all styles,
        // while "+B12" sets the size and adds bold to what is there.
        char mode = '=';
        if (s[0] == '+' || s[0] == '-') {
            mode = s[0];
            k = 1;
        }
        int size = 0;
        std::uint8_t bits = 0;
        for (; k < s.size(); ++k) {
            const char c = s[k];
            // Digits join up wherever they stand, so "1B2" is size 12 in bold, and unknown letters
            // are passed over. The cap at 10000 keeps a long run of digits from overflowing int;
            // the size is clamped to 500 further down.
            if (c >= '0' && c <= '9')
                size = std::min(size * 10 + (c - '0'), 10000);
            else if (c == 'B')
                bits |= fsBold;
            else if (c == 'I')
                bits |= fsItalic;
            else if (c == 'U')
                bits |= fsUnderline;
            else if (c == 'S')
                bits |= fsStrikeOut;
        }
        // No digits, or a zero, leave the size alone: "BI" changes the styles only.
        if (size > 0)
            font.size = std::clamp(size, 1, 500);
        if (mode == '+')
            font.style |= bits;
        else if (mode == '-')
            font.style &= static_cast<std::uint8_t>(~bits);
        else
            font.style = bits;
    }
    if (ps.size() > 1 && !Trim(ps[1]).empty())
        font.color = ParseColor(ps[1]);
}

// The item carries its command row, so one handler serves both FONTNAME and FONT.
void DrawInFont(TFormatter& f, const TLineItem& item) {
    item.cmd->font(f.drawFont, item.params);
}

void PenStyle(TFormatter& f, const TLineItem& item) {
    const auto& ps = item.params;
    if (const auto s = ParsePen(ps.empty() ? std::string() : ps[0]))
        f.penStyle = *s;
    // A second parameter that is present but blank goes to ParseColor and gives black, whereas
    // FONT keeps its colour in that case.
    if (ps.size() > 1)
        f.penColor = ParseColor(ps[1]);
}

void Brush(TFormatter& f, const TLineItem& item) {
    const auto& ps = item.params;
    if (const auto s = ParseBrush(ps.empty() ? std::string() : ps[0]))
        f.brushStyle = *s;
    if (ps.size() > 1)
        f.brushColor = ParseColor(ps[1]);
}

constexpr TReportCommand kCommands[] = {
    {.name = "FONTNAME",
     .time = TCommandTime::InLine,
     .inLine = DrawInFont,
     .font = FontName,
     .keepsCase = 0},
    {.name = "FONT", .time = TCommandTime::InLine, .inLine = DrawInFont, .font = Font},
    {.name = "PENSTYLE", .time = TCommandTime::InLine, .inLine = PenStyle},
    {.name = "BRUSH", .time = TCommandTime::InLine, .inLine = Brush},
};

} // namespace

std::span<const TReportCommand> FontCommands() {
    return kCommands;
}

} // namespace movra::reports
