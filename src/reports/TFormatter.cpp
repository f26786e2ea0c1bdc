// One formatter of a report run: reads words from its sources, executes commands, lays words
// out into lines and draws lines into the run's current page.

#include "base/MyExceptions.h"
#include "reports/TReportRun.h"
#include "reports/TemplateFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace movra::reports {

namespace {

constexpr double kMaxUnits = 1e6;     // absurd template numbers are clamped to this
constexpr long long kMaxPixels = 1e8; // and pixel values to this
constexpr int kMaxLoops = 10;
constexpr std::size_t kMaxCondition = 30;
constexpr std::size_t kMaxValueBytes = 33'554'432 / 2; // the buffer holds 2-byte characters

bool IsBlank(char c) {
    return c == ' ';
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::optional<double> ParseNum(std::string_view text) {
    const std::string s = Trim(text);
    if (s.empty() || s.size() > 40)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return std::clamp(v, -kMaxUnits, kMaxUnits);
}

int ParseInt(std::string_view text, int fallback = 0) {
    const auto v = ParseNum(text);
    return v ? static_cast<int>(std::nearbyint(*v)) : fallback;
}

int ClampPx(double v) {
    return static_cast<int>(std::nearbyint(
        std::clamp<double>(v, -static_cast<double>(kMaxPixels), static_cast<double>(kMaxPixels))));
}

struct TNamedColor {
    const char* name;
    TColor value;
};
constexpr TNamedColor kColors[] = {
    {"AQUA", 0xFFFF00},    {"BLACK", 0x000000},  {"BLUE", 0xFF0000},   {"DKGRAY", 0x808080},
    {"FUCHSIA", 0xFF00FF}, {"GRAY", 0x808080},   {"GREEN", 0x008000},  {"LIME", 0x00FF00},
    {"LTGRAY", 0xC0C0C0},  {"MAROON", 0x000080}, {"NAVY", 0x800000},   {"OLIVE", 0x008080},
    {"PURPLE", 0x800080},  {"RED", 0x0000FF},    {"SILVER", 0xC0C0C0}, {"TEAL", 0x808000},
    {"WHITE", 0xFFFFFF},   {"YELLOW", 0x00FFFF}};

TColor ParseColor(const std::string& raw) {
    const std::string s = Trim(raw);
    if (!s.empty() && s[0] == '$') {
        char* end = nullptr;
        const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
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

TColor Grey(int percent) {
    const int p = std::clamp(percent, 0, 100);
    const auto v = static_cast<TColor>(std::lround(255.0 * (100 - p) / 100.0));
    return v | (v << 8) | (v << 16);
}

bool IsInLine(int cmd) {
    switch (cmd) {
    case cFONTNAME:
    case cFONT:
    case cBOX1:
    case cBOX2:
    case cLINE:
    case cSHADE:
    case cXPOS:
    case cYPOS:
    case cNEWPAGE:
    case cCUSTOM:
    case cPENSTYLE:
    case cXADJUST:
    case cYADJUST:
    case cBRUSH:
        return true;
    default:
        return false;
    }
}

bool IsFlow(int cmd) {
    return cmd == cIF || cmd == cELSEIF || cmd == cENDIF || cmd == cLOOP || cmd == cENDLOOP;
}

// Parameters that keep their case: the face of FONTNAME, the texts of BOX1, BOX2 and CUSTOM,
// the number of UNITSPERINCH.
bool KeepsCase(int cmd, std::size_t index) {
    return (cmd == cFONTNAME && index == 0) || ((cmd == cBOX1 || cmd == cBOX2) && index == 5) ||
           (cmd == cCUSTOM && index == 5) || cmd == cUNITSPERINCH;
}

// Escapes a caller's value for re-reading. Plain text keeps TAB and line ends only.
std::string EscapeValue(const std::string& v, bool templateText) {
    std::string out;
    out.reserve(v.size() + 8);
    for (char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            continue;
        if (c == '<') {
            out += "<<";
        } else if (!templateText && c == '{') {
            out += "{{";
        } else if (!templateText && b < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string QuoteParam(const std::string& p) {
    if (p.find_first_of(",(){}\" <") == std::string::npos)
        return p;
    std::string out = "\"";
    for (char c : p) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::size_t Utf8Next(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

} // namespace

TFormatter::TFormatter(TReportRun& r, TRole ro) : run(r), role(ro) {
    lm = tm = rm = bm = U2PX(300);
    tm = bm = U2PY(300);
    lnsp = U2PY(50);
    boxWidth = U2PX(5);
    x = lm;
    y = tm;
    lineFont = drawFont = layoutFont;
}

// ---------------------------------------------------------------- units

int TFormatter::U2PX(double u) const {
    const double v = std::nearbyint(u * run.device.dpiX / upi);
    return (u > 0 && v == 0) ? 1 : ClampPx(v);
}
int TFormatter::U2PY(double u) const {
    const double v = std::nearbyint(u * run.device.dpiY / upi);
    return (u > 0 && v == 0) ? 1 : ClampPx(v);
}
int TFormatter::PX2U(int px) const {
    return ClampPx(std::nearbyint(static_cast<double>(px) * upi / run.device.dpiX));
}
int TFormatter::PY2U(int py) const {
    return ClampPx(std::nearbyint(static_cast<double>(py) * upi / run.device.dpiY));
}
int TFormatter::ActX(int px) const {
    return ClampPx(static_cast<double>(px) + xAdjust + run.globalXPx - run.device.offsetLeft);
}
int TFormatter::ActY(int py) const {
    return ClampPx(static_cast<double>(py) + yAdjust + run.globalYPx - run.device.offsetTop);
}

int TFormatter::ParamX(const std::string& p) const {
    const std::string s = Trim(p);
    const int v = U2PX(ParseNum(s).value_or(0));
    return (!s.empty() && (s[0] == '+' || s[0] == '-')) ? ClampPx(static_cast<double>(x) + v) : v;
}
int TFormatter::ParamY(const std::string& p) const {
    const std::string s = Trim(p);
    const int v = U2PY(ParseNum(s).value_or(0));
    return (!s.empty() && (s[0] == '+' || s[0] == '-')) ? ClampPx(static_cast<double>(y) + v) : v;
}

// Values in effect keep their physical size; only later numbers use the new units.
void TFormatter::ReconvertUnits(int newUpi) {
    upi = std::clamp(newUpi, 1, 100000);
}

void TFormatter::Warn(const std::string& what) {
    std::string where;
    if (role == TRole::Header)
        where = "header";
    else if (role == TRole::Footer)
        where = "footer";
    else if (sources.size() > 1)
        where = "variable value";
    else if (!sources.empty()) {
        const auto& t = sources[0].text;
        const auto end = std::min(wordStart, t.size());
        where = "line " + std::to_string(1 + std::count(t.begin(), t.begin() + end, '\n'));
    }
    run.Warn(where + ": " + what);
}

// ---------------------------------------------------------------- reading

bool TFormatter::ReadWord(std::string& word, TWordKind& kind) {
    while (!sources.empty()) {
        TSource& s = sources.back();
        const std::string& t = s.text;
        if (s.pos >= t.size()) {
            if (sources.size() == 1)
                return false;
            skip = s.savedSkip;
            sources.pop_back();
            continue;
        }
        wordStart = s.pos;
        const char c = t[s.pos];
        if (c == '\t' || c == '\f') {
            ++s.pos;
            kind = c == '\t' ? TWordKind::Tab : TWordKind::FormFeed;
            word.assign(1, c);
            return true;
        }
        if (c == '\n' || (c == '\r' && s.pos + 1 < t.size() && t[s.pos + 1] == '\n')) {
            s.pos += c == '\r' ? 2 : 1;
            kind = TWordKind::LineEnd;
            word = "\r\n";
            return true;
        }
        if (c == '\r') { // a lone CR is not a line end
            ++s.pos;
            continue;
        }
        std::size_t p = s.pos;
        while (p < t.size() && IsBlank(t[p]))
            ++p;
        int braces = 0;
        bool angle = false, quote = false;
        while (p < t.size()) {
            const char ch = t[p];
            if (ch == '\t' || ch == '\f' || ch == '\r' || ch == '\n')
                break; // a line end also ends an unclosed command or variable
            if (braces > 0) {
                if (quote) {
                    if (ch == '"')
                        quote = false;
                } else if (ch == '"') {
                    quote = true;
                } else if (ch == '{') {
                    ++braces;
                } else if (ch == '}') {
                    --braces;
                }
            } else if (angle) {
                if (ch == '>')
                    angle = false;
            } else if (IsBlank(ch)) {
                break;
            } else if (ch == '{') {
                if (p + 1 < t.size() && t[p + 1] == '{')
                    ++p;
                else
                    braces = 1;
            } else if (ch == '<') {
                if (p + 1 < t.size() && t[p + 1] == '<')
                    ++p;
                else
                    angle = true;
            }
            ++p;
        }
        std::size_t e = p;
        while (e > s.pos && IsBlank(t[e - 1]))
            --e;
        word.assign(t, s.pos, e - s.pos);
        s.pos = p;
        if (word.empty())
            continue;
        kind = TWordKind::Text;
        return true;
    }
    return false;
}

void TFormatter::ProcessAll() {
    std::string word;
    TWordKind kind{};
    while (!run.stopped && ReadWord(word, kind)) {
        if (++run.words > run.proc.MaxWords) {
            Warn("report stopped after " + std::to_string(run.proc.MaxWords) + " words");
            run.stopped = true;
            break;
        }
        ProcessWord(word, kind);
        if (run.proc.cancel_)
            throw base::EAbort();
        if (run.proc.OnIdle)
            run.proc.OnIdle();
        if (role == TRole::Body && pageNum > run.lastDraw)
            run.stopped = true;
    }
}

void TFormatter::PushValue(std::string text) {
    // A value source that is exhausted is replaced rather than stacked, so that a word with
    // many variables does not nest sources.
    int saved = skip;
    if (sources.size() > 1 && sources.back().pos >= sources.back().text.size()) {
        saved = sources.back().savedSkip;
        sources.pop_back();
    }
    if (sources.size() > 64)
        throw base::EMyException("Variable buffer size limit exceeded");
    sources.push_back(TSource{std::move(text), 0, saved, run.nextSerial++});
    skip = 0;
}

std::size_t TFormatter::ParseCommand(const std::string& word, std::size_t pos, std::string& name,
                                     std::vector<std::string>& params, std::string& rawText) {
    params.clear();
    quotedParams_.clear();
    std::size_t i = pos + 1;
    while (i < word.size() && word[i] != '(' && word[i] != ')' && word[i] != ',' && word[i] != '}')
        ++i;
    if (i >= word.size())
        return std::string::npos;
    name = Upper(Trim(std::string_view(word).substr(pos + 1, i - pos - 1)));
    if (word[i] == '(') {
        ++i;
        std::string cur;
        bool quote = false, quoted = false;
        int depth = 0;
        for (;; ++i) {
            if (i >= word.size())
                return std::string::npos;
            const char c = word[i];
            if (quote) {
                if (c == '"') {
                    if (i + 1 < word.size() && word[i + 1] == '"') {
                        cur += '"';
                        ++i;
                    } else {
                        quote = false;
                    }
                } else {
                    cur += c;
                }
            } else if (c == '"') {
                quote = quoted = true;
            } else if (c == '(') {
                ++depth;
                cur += c;
            } else if (c == ')' && depth > 0) {
                --depth;
                cur += c;
            } else if (c == ')' || (c == ',' && depth == 0)) {
                params.push_back(quoted ? cur : Trim(cur));
                quotedParams_.push_back(quoted);
                cur.clear();
                quoted = false;
                if (c == ')') {
                    ++i;
                    break;
                }
            } else {
                cur += c;
            }
        }
    }
    const auto close = word.find('}', i);
    if (close == std::string::npos)
        return std::string::npos;
    rawText = word.substr(pos, close - pos);
    if (params.size() == 1 && params[0].empty())
        params.clear();
    return close + 1;
}

void TFormatter::Record(std::string_view text) {
    if (recording->size() + text.size() > kMaxValueBytes)
        throw base::EMyException("Variable buffer size limit exceeded");
    recording->append(text);
}

void TFormatter::RecordCommand(int cmd, const std::vector<std::string>& params) {
    std::string s = "{";
    s += CommandName(cmd);
    if (!params.empty()) {
        s += '(';
        for (std::size_t k = 0; k < params.size(); ++k) {
            if (k)
                s += ',';
            s += QuoteParam(params[k]);
        }
        s += ')';
    }
    s += '}';
    Record(s);
}

void TFormatter::ProcessWord(const std::string& word, TWordKind kind) {
    if (kind != TWordKind::Text) {
        if (skip > 0)
            return;
        if (recording) {
            Record(kind == TWordKind::Tab ? "\t" : kind == TWordKind::FormFeed ? "\f" : "\r\n");
            return;
        }
        std::vector<TLineItem> none;
        LayoutWord(kind, none);
        return;
    }
    if (skip == 0)
        lastWasLineEnd = false; // a template line with words, even commands only, is not empty
    std::vector<TLineItem> items;
    std::string lit;
    auto flush = [&] {
        if (lit.empty())
            return;
        if (recording) {
            Record(EscapeValue(lit, false));
        } else {
            TLineItem it;
            it.text = std::move(lit);
            items.push_back(std::move(it));
        }
        lit.clear();
    };
    std::string name, raw;
    std::vector<std::string> params;
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        if (c == '{' && i + 1 < word.size() && word[i + 1] == '{') {
            if (skip == 0)
                lit += '{';
            i += 2;
            continue;
        }
        if (c == '{') {
            const auto end = ParseCommand(word, i, name, params, raw);
            if (end == std::string::npos) {
                if (skip == 0) {
                    Warn("command without closing brace: " + word.substr(i, 40));
                    lit += word.substr(i);
                }
                break;
            }
            int cmd = FindCommand(name);
            if (skip > 0) {
                if (IsFlow(cmd) && !ExecuteNow(cmd, params, items, end))
                    return;
                i = end;
                continue;
            }
            if (!name.empty() && name[0] == '<') { // the name comes from a variable
                const auto close = raw.find('>');
                const auto desc = raw.substr(2, close == std::string::npos ? 0 : close - 2);
                cmd = FindCommand(Upper(Trim(run.AskVariable(desc, *this).text)));
            }
            if (cmd < 0) {
                Warn("unknown command printed as text: " + raw.substr(0, 40));
                lit += raw;
                i = end;
                continue;
            }
            for (std::size_t k = 0; k < params.size(); ++k) {
                // a quoted parameter is text, even when it starts with '<'
                if (!params[k].empty() && params[k][0] == '<' && !quotedParams_[k]) {
                    const auto close = params[k].find('>');
                    params[k] = run.AskVariable(params[k].substr(1, close == std::string::npos
                                                                        ? std::string::npos
                                                                        : close - 1),
                                                *this)
                                    .text;
                }
                if (!KeepsCase(cmd, k))
                    params[k] = Upper(params[k]);
            }
            flush();
            if (recording && !IsFlow(cmd) && cmd != cJOIN && cmd != cENDHEADER &&
                cmd != cENDFOOTER) {
                RecordCommand(cmd, params);
            } else if (IsInLine(cmd)) {
                TLineItem it;
                it.kind = TLineItem::Command;
                it.cmd = cmd;
                it.params = params;
                items.push_back(std::move(it));
            } else {
                if (cmd == cENDLOOP && !items.empty()) {
                    LayoutWord(TWordKind::Text, items);
                    items.clear();
                }
                if (!ExecuteNow(cmd, params, items, end))
                    return;
                if (cmd == cPAGENUM || cmd == cTOTPAGES || cmd == cASCII) {
                    // the inserted text joins the word's literal text
                    if (!items.empty() && items.back().kind == TLineItem::Text) {
                        lit = std::move(items.back().text);
                        items.pop_back();
                    }
                }
            }
            i = end;
            continue;
        }
        if (skip == 0 && c == '<') {
            if (i + 1 < word.size() && word[i + 1] == '<') {
                lit += '<';
                i += 2;
                continue;
            }
            const auto close = word.find('>', i + 1);
            if (close == std::string::npos) {
                Warn("variable reference without '>'");
                lit += c;
                ++i;
                continue;
            }
            // The text so far is laid out; the value, then the rest of the word, are read
            // again as template text.
            const auto answer = run.AskVariable(word.substr(i + 1, close - i - 1), *this);
            if (answer.text.size() > kMaxValueBytes)
                throw base::EMyException("Variable buffer size limit exceeded");
            flush();
            if (!recording && !items.empty())
                LayoutWord(TWordKind::Text, items);
            PushValue(EscapeValue(answer.text, answer.templateText) + word.substr(close + 1));
            return;
        }
        if (skip == 0)
            lit += c;
        ++i;
    }
    if (skip > 0)
        return;
    flush();
    if (!recording && !items.empty())
        LayoutWord(TWordKind::Text, items);
}

bool TFormatter::Condition(const std::string& text) {
    if (Trim(text).empty())
        return true;
    return Upper(run.AskVariable(text, *this).text) != "F";
}

// ---------------------------------------------------------------- commands acting now

void TFormatter::ParseTabs(const std::vector<std::string>& params, bool append) {
    if (params.empty())
        return;
    if (!append)
        tabCount = 0;
    for (const auto& raw : params) {
        if (tabCount >= static_cast<int>(tabs.size()))
            break;
        std::string s = Trim(raw);
        TTabStop stop;
        if (!s.empty() && (s[0] == 'C' || s[0] == 'L' || s[0] == 'R')) {
            stop.align = s[0];
            s.erase(0, 1);
        }
        if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
            stop.relative = s[0] == '+';
            s.erase(0, 1);
        }
        const auto colon = s.find(':');
        stop.pos = U2PX(ParseNum(s.substr(0, colon)).value_or(0));
        if (colon != std::string::npos)
            stop.fieldWidth = std::max(0, U2PX(ParseNum(s.substr(colon + 1)).value_or(0)));
        tabs[tabCount++] = stop;
    }
}

bool TFormatter::ExecuteNow(int cmd, std::vector<std::string>& params, std::vector<TLineItem>& word,
                            std::size_t cmdEnd) {
    const auto p = [&](std::size_t k) -> const std::string& {
        static const std::string empty;
        return k < params.size() ? params[k] : empty;
    };
    const bool any = !params.empty();
    auto addText = [&](std::string text) {
        TLineItem it;
        it.text = std::move(text);
        word.push_back(std::move(it));
    };
    switch (cmd) {
    case cIF:
        if (skip > 0)
            ++skip;
        else if (!Condition(p(0)))
            skip = 1;
        break;
    case cELSEIF:
        if (skip <= 1)
            skip = 1 - skip;
        break;
    case cENDIF:
        if (skip > 0)
            --skip;
        break;
    case cLOOP: {
        if (skip > 0) {
            ++skip;
            break;
        }
        if (static_cast<int>(loops.size()) == kMaxLoops)
            loops.pop_back(); // a LOOP at the deepest level reuses it
        TLoopLevel level;
        level.condition = p(0).substr(0, kMaxCondition);
        level.sourceSerial = sources.back().serial;
        level.pos = wordStart + cmdEnd;
        loops.push_back(level);
        if (!Condition(level.condition)) {
            loops.pop_back();
            skip = 1;
        }
        break;
    }
    case cENDLOOP: {
        if (skip > 0) {
            --skip;
            break;
        }
        if (loops.empty())
            break;
        TLoopLevel& level = loops.back();
        ++level.counter;
        if (++level.iterations >= run.proc.MaxLoopIterations) {
            Warn("loop stopped after " + std::to_string(level.iterations) + " iterations");
            loops.pop_back();
            break;
        }
        run.CountIteration();
        if (run.stopped || !Condition(level.condition)) {
            loops.pop_back();
            break;
        }
        auto it = std::find_if(sources.begin(), sources.end(),
                               [&](const TSource& s) { return s.serial == level.sourceSerial; });
        if (it == sources.end()) {
            loops.pop_back(); // the text that opened the loop is gone
            break;
        }
        const auto keep = static_cast<std::size_t>(it - sources.begin()) + 1;
        while (sources.size() > keep) {
            skip = sources.back().savedSkip;
            sources.pop_back();
        }
        sources.back().pos = level.pos;
        return false;
    }
    case cMARGINS:
        if (any) {
            lm = Trim(p(0)).empty() ? 0 : ParamX(p(0));
            tm = Trim(p(1)).empty() ? 0 : ParamY(p(1));
            rm = Trim(p(2)).empty() ? 0 : ParamX(p(2));
            bm = Trim(p(3)).empty() ? 0 : ParamY(p(3));
        }
        x = lm + CurrentIndent();
        y = tm;
        break;
    case cLNSP:
        if (any)
            lnsp = ParamY(p(0));
        break;
    case cALIGN: {
        const std::string s = Trim(p(0));
        if (!s.empty() && (s[0] == 'C' || s[0] == 'L' || s[0] == 'R'))
            align = s[0];
        break;
    }
    case cJOIN: {
        // the line end follows in the text that continues after this one when the command
        // ends a variable's value
        std::size_t k = sources.size() - 1;
        const auto atEnd = [](const TSource& src) {
            return src.text.find_first_not_of(' ', src.pos) == std::string::npos;
        };
        while (k > 0 && atEnd(sources[k]))
            --k;
        TSource& s = sources[k];
        while (s.pos < s.text.size() && IsBlank(s.text[s.pos]))
            ++s.pos;
        if (s.pos < s.text.size() && s.text[s.pos] == '\r')
            ++s.pos;
        if (s.pos < s.text.size() && s.text[s.pos] == '\n')
            ++s.pos;
        break;
    }
    case cTABS:
        ParseTabs(params, false);
        break;
    case cADDTABS:
        ParseTabs(params, true);
        break;
    case cUNITSPERINCH:
        if (const auto n = ParseNum(p(0)); n && *n >= 1)
            ReconvertUnits(static_cast<int>(std::nearbyint(*n)));
        break;
    case cBOXLINESWIDTH:
        if (any)
            boxWidth = std::max(0, ParamX(p(0)));
        break;
    case cJUSTIFY:
        if (any) {
            justify = Trim(p(0)) == "ON";
            if (justify)
                wrap = true;
        }
        break;
    case cWRAP:
        if (any) {
            wrap = Trim(p(0)) == "ON";
            if (!wrap)
                justify = false;
        }
        break;
    case cINDENT:
        if (!Trim(p(0)).empty())
            indentLater = ParamX(p(0));
        if (!Trim(p(1)).empty())
            indentFirst = ParamX(p(1));
        x = lm + CurrentIndent();
        break;
    case cEOP:
        eopPending = true;
        break;
    case cPAGENUM:
        addText(std::to_string(pageNum));
        break;
    case cTOTPAGES:
        addText(std::to_string(totalPages));
        break;
    case cASCII: {
        const int n = ParseInt(p(0));
        if (n >= 32 && n <= 255)
            addText(Cp1252CharToUtf8(static_cast<unsigned char>(n)));
        break;
    }
    case cHEADER:
        if (role == TRole::Body) {
            run.headerBuffer.clear();
            recording = &run.headerBuffer;
        }
        break;
    case cFOOTER:
        if (role == TRole::Body) {
            run.footerBuffer.clear();
            recording = &run.footerBuffer;
        }
        break;
    case cENDHEADER:
        if (role == TRole::Body && recording) {
            recording = nullptr;
            if (pagesStarted > 0)
                run.PrintHeader();
        }
        break;
    case cENDFOOTER:
        if (role == TRole::Body)
            recording = nullptr;
        break;
    case cCLRHEADER:
        run.headerBuffer.clear();
        break;
    case cCLRFOOTER:
        run.footerBuffer.clear();
        break;
    case cSETPAGENUM:
        break;
    case cLEFTMAR:
        if (any)
            lm = ParamX(p(0));
        break;
    case cRIGHTMAR:
        if (any)
            rm = ParamX(p(0));
        break;
    case cCLRBUF:
        line.clear();
        layoutTabIndex = 0;
        x = lm + CurrentIndent();
        break;
    case cCOLUMNS: {
        const int count = std::clamp(ParseInt(p(0)), 0, 100);
        if (count >= 2) {
            if (columnCount < 2)
                savedMargins = {lm, tm, rm, bm};
            const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
            columnCount = count;
            columnSpacing = std::max(0, U2PX(ParseNum(p(1)).value_or(0)));
            columnWidth = std::max(
                1, static_cast<int>(std::nearbyint(
                       static_cast<double>(pw - savedMargins[0] - savedMargins[2] - columnSpacing) /
                       count)));
            columnTop = y;
            column = 0;
            SetColumnMargins();
        } else if (any && columnCount >= 2) {
            columnCount = 0;
            lm = savedMargins[0];
            tm = savedMargins[1];
            rm = savedMargins[2];
            bm = savedMargins[3];
            x = lm + CurrentIndent();
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void TFormatter::SetColumnMargins() {
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    lm = savedMargins[0] + column * (columnWidth + columnSpacing);
    // the last column ends exactly at the right margin, whatever the rounding of the width
    rm = column == columnCount - 1 ? savedMargins[2] : pw - lm - columnWidth;
    x = lm + CurrentIndent();
}

// ---------------------------------------------------------------- layout

void TFormatter::ApplyFontCommand(TFontSpec& font, const TLineItem& item) const {
    const auto& ps = item.params;
    if (item.cmd == cFONTNAME) {
        if (!ps.empty() && !Trim(ps[0]).empty())
            font.face = Trim(ps[0]);
        return;
    }
    if (!ps.empty() && !ps[0].empty()) {
        const std::string& s = ps[0];
        std::size_t k = 0;
        char mode = '=';
        if (s[0] == '+' || s[0] == '-') {
            mode = s[0];
            k = 1;
        }
        int size = 0;
        std::uint8_t bits = 0;
        for (; k < s.size(); ++k) {
            const char c = s[k];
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

void TFormatter::MeasureWord(std::vector<TLineItem>& word) {
    for (auto& it : word) {
        if (it.kind == TLineItem::Command && (it.cmd == cFONT || it.cmd == cFONTNAME))
            ApplyFontCommand(layoutFont, it);
        else if (it.kind == TLineItem::Text)
            it.width = run.measurer.TextWidth(layoutFont, it.text);
    }
}

bool TFormatter::LineHasText() const {
    for (const auto& it : line)
        if (it.kind == TLineItem::Text && it.text.find_first_not_of(' ') != std::string::npos)
            return true;
    return false;
}

void TFormatter::TrimLineEnd() {
    for (auto k = line.size(); k-- > 0;) {
        auto& it = line[k];
        if (it.kind == TLineItem::Command)
            continue;
        if (it.kind != TLineItem::Text)
            return;
        const auto keep = it.text.find_last_not_of(' ');
        if (keep == it.text.size() - 1)
            return;
        const double old = it.width;
        it.text.erase(keep == std::string::npos ? 0 : keep + 1);
        // measured with the font the item was laid out in: the layout font unless a font
        // command follows in the line, which is rare and only costs a blank's width
        it.width = it.text.empty() ? 0 : run.measurer.TextWidth(layoutFont, it.text);
        x = ClampPx(x - (old - it.width));
        if (keep != std::string::npos)
            return;
    }
}

void TFormatter::LayoutWord(TWordKind kind, std::vector<TLineItem>& word) {
    const bool lineEnd = kind == TWordKind::LineEnd;
    if (kind == TWordKind::FormFeed ||
        (lineEnd && (!wrap || eopPending || line.empty() || lastWasLineEnd))) {
        if (kind == TWordKind::FormFeed) {
            TLineItem ff;
            ff.kind = TLineItem::FormFeed;
            line.push_back(ff);
        }
        DrawLine(true, false, false);
        lastWasLineEnd = lineEnd;
        return;
    }
    lastWasLineEnd = lineEnd;
    if (kind == TWordKind::Tab) {
        if (layoutTabIndex < tabCount) {
            const TTabStop& stop = tabs[layoutTabIndex];
            if (stop.align == 'L')
                x = stop.relative ? x + stop.pos : std::max(x, lm + stop.pos);
        }
        ++layoutTabIndex;
        TLineItem tab;
        tab.kind = TLineItem::Tab;
        line.push_back(tab);
        return;
    }
    if (lineEnd) {
        if (!LineHasText())
            return; // a template line of commands only
        for (auto k = line.size(); k-- > 0;) {
            if (line[k].kind == TLineItem::Command)
                continue;
            if (line[k].kind == TLineItem::Text && !line[k].text.empty() &&
                line[k].text.back() == ' ')
                return; // one blank joins the lines, not one per template line
            break;
        }
        TLineItem blank;
        blank.text = " ";
        word.push_back(blank);
    }
    if (line.empty())
        lineFont = layoutFont;
    const TFontSpec fontBefore = layoutFont;
    MeasureWord(word);
    double width = 0;
    for (const auto& it : word)
        width += it.width;
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    if (wrap && x + width > pw - rm && LineHasText()) {
        TrimLineEnd();
        long blanks = 0;
        for (const auto& it : line)
            if (it.kind == TLineItem::Text)
                blanks += std::count(it.text.begin(), it.text.end(), ' ');
        const double blankWidth = run.measurer.TextWidth(fontBefore, " ");
        justSpacing = static_cast<double>(pw - rm - x) / std::max(1L, blanks) + blankWidth;
        DrawLine(false, true, true);
        lineFont = fontBefore;
        for (auto& it : word) {
            if (it.kind != TLineItem::Text)
                continue;
            const auto first = it.text.find_first_not_of(' ');
            if (first != 0) {
                it.text.erase(0, first == std::string::npos ? it.text.size() : first);
                width -= it.width;
                // the font of this item is the layout font after the word's font commands
                // before it; re-measuring from the font in effect keeps it exact
                TFontSpec f = fontBefore;
                for (const auto& o : word) {
                    if (&o == &it)
                        break;
                    if (o.kind == TLineItem::Command && (o.cmd == cFONT || o.cmd == cFONTNAME))
                        ApplyFontCommand(f, o);
                }
                it.width = it.text.empty() ? 0 : run.measurer.TextWidth(f, it.text);
                width += it.width;
            }
            break;
        }
    }
    for (auto& it : word) {
        if (it.kind == TLineItem::Text && it.text.empty())
            continue;
        // runs of text without commands between become one item, drawn in one call
        if (it.kind == TLineItem::Text && !line.empty() && line.back().kind == TLineItem::Text) {
            line.back().text += it.text;
            line.back().width += it.width;
        } else {
            line.push_back(std::move(it));
        }
    }
    x = ClampPx(x + width);
}

// ---------------------------------------------------------------- drawing

void TFormatter::StartPage() {
    ++pagesStarted;
    const TFontMetrics m = run.measurer.Metrics(lineFont);
    if (role == TRole::Body && columnCount >= 2) {
        y = columnTop;
    } else {
        y = ClampPx(tm + std::nearbyint(m.height - m.internalLeading));
    }
    x = lm + CurrentIndent();
    if (role == TRole::Body) {
        if (run.PageDrawn() && run.proc.OnPageStarted)
            run.proc.OnPageStarted(pageNum);
        if (run.firstDraw == 1 || pageNum >= run.firstDraw)
            run.PrintHeader();
    }
}

void TFormatter::PageBreak() {
    if (role != TRole::Body) {
        const TFontMetrics m = run.measurer.Metrics(drawFont);
        y = ClampPx(tm + std::nearbyint(m.height - m.internalLeading));
        x = lm + CurrentIndent();
        return;
    }
    if (columnCount >= 2 && column < columnCount - 1) {
        ++column;
        SetColumnMargins();
        y = columnTop;
        return;
    }
    run.PrintFooter();
    if (run.proc.OnNewPage)
        run.proc.OnNewPage();
    if (run.PageDrawn())
        run.FinishPage();
    ++pageNum;
    ++pagesStarted;
    if (pageNum > run.lastDraw) {
        run.stopped = true;
        return;
    }
    if (run.PageDrawn() && run.proc.OnPageStarted)
        run.proc.OnPageStarted(pageNum);
    run.PrintHeader();
    if (columnCount >= 2) {
        column = 0;
        columnTop = savedMargins[1];
        SetColumnMargins();
        y = columnTop;
    } else {
        const TFontMetrics m = run.measurer.Metrics(drawFont);
        y = ClampPx(tm + std::nearbyint(m.height - m.internalLeading));
    }
    x = lm + CurrentIndent();
}

void TFormatter::DrawText(const std::string& text, double width, std::optional<double>& clip) {
    std::string shown;
    const std::string* out = &text;
    if (clip) {
        if (width > *clip) {
            std::size_t k = 0;
            while (k < text.size()) {
                const auto next = Utf8Next(text, k);
                if (run.measurer.TextWidth(drawFont, std::string_view(text).substr(0, next)) >
                    *clip)
                    break;
                k = next;
            }
            shown = text.substr(0, k);
            out = &shown;
            width = shown.empty() ? 0 : run.measurer.TextWidth(drawFont, shown);
        }
        *clip = std::max(0.0, *clip - width);
    }
    if (!out->empty() && run.PageDrawn()) {
        TTextOp op;
        op.x = ActX(x);
        op.y = ActY(y);
        op.font = run.FontIndex(drawFont);
        op.text = *out;
        op.width = width;
        run.Emit(std::move(op));
    }
    x = ClampPx(x + std::nearbyint(width));
}

void TFormatter::ExecuteInLine(const TLineItem& item) {
    const auto& ps = item.params;
    const auto p = [&](std::size_t k) -> const std::string& {
        static const std::string empty;
        return k < ps.size() ? ps[k] : empty;
    };
    switch (item.cmd) {
    case cFONTNAME:
    case cFONT:
        ApplyFontCommand(drawFont, item);
        break;
    case cXPOS:
        if (!ps.empty())
            x = ParamX(p(0));
        break;
    case cYPOS:
        if (!ps.empty())
            y = ParamY(p(0));
        break;
    case cXADJUST:
        if (!ps.empty())
            xAdjust = U2PX(ParseNum(p(0)).value_or(0));
        break;
    case cYADJUST:
        if (!ps.empty())
            yAdjust = U2PY(ParseNum(p(0)).value_or(0));
        break;
    case cPENSTYLE:
        if (const auto s = ParsePen(p(0)))
            penStyle = *s;
        if (ps.size() > 1)
            penColor = ParseColor(p(1));
        break;
    case cBRUSH:
        if (const auto s = ParseBrush(p(0)))
            brushStyle = *s;
        if (ps.size() > 1)
            brushColor = ParseColor(p(1));
        break;
    case cNEWPAGE: {
        const int n = ParseInt(p(0));
        if (n <= 0 || pagesStarted < n)
            PageBreak();
        break;
    }
    case cBOX1:
    case cBOX2:
    case cSHADE:
    case cLINE:
    case cCUSTOM: {
        const std::size_t first = item.cmd == cCUSTOM ? 1 : 0;
        if (ps.size() < first + 4 || !run.PageDrawn())
            break;
        const int x1 = ActX(ParamX(p(first))), y1 = ActY(ParamY(p(first + 1)));
        const int x2 = ActX(ParamX(p(first + 2))), y2 = ActY(ParamY(p(first + 3)));
        if (item.cmd == cLINE) {
            TLineOp op{x1, y1, x2, y2, 1, penStyle, penColor};
            if (const int w = ParseInt(p(4)); w != 0)
                op.width = std::max(1, U2PX(w));
            run.Emit(op);
        } else if (item.cmd == cSHADE) {
            TRectOp op{x1, y1, x2, y2};
            op.brush = brushStyle == TBrushStyle::Clear ? TBrushStyle::Solid : brushStyle;
            op.brushColor = Grey(ParseInt(p(4)));
            run.Emit(op);
        } else if (item.cmd == cCUSTOM) {
            TCustomOp op{ParseInt(p(0)), x1, y1, x2, y2, p(5)};
            if (run.proc.OnCustom)
                run.proc.OnCustom(op.id, op);
            run.Emit(op);
        } else {
            const int shade = ParseInt(p(4));
            TRectOp outer{x1, y1, x2, y2, std::max(1, boxWidth), penStyle, penColor};
            if (item.cmd == cBOX1 && shade > 0) {
                outer.brush = TBrushStyle::Solid;
                outer.brushColor = Grey(shade);
            }
            run.Emit(outer);
            if (item.cmd == cBOX2) {
                const int inset = 2 * boxWidth;
                TRectOp inner{x1 + inset, y1 + inset, x2 - inset, y2 - inset, std::max(1, boxWidth),
                              penStyle,   penColor};
                if (shade > 0) {
                    inner.brush = TBrushStyle::Solid;
                    inner.brushColor = Grey(shade);
                }
                run.Emit(inner);
            }
            if (!p(5).empty()) {
                const TFontMetrics m = run.measurer.Metrics(drawFont);
                TTextOp t;
                t.width = run.measurer.TextWidth(drawFont, p(5));
                t.x = static_cast<int>(std::nearbyint((x1 + x2) / 2.0 - t.width / 2));
                t.y =
                    static_cast<int>(std::nearbyint((y1 + y2) / 2.0 + (m.ascent - m.descent) / 2));
                t.font = run.FontIndex(drawFont);
                t.text = p(5);
                run.Emit(std::move(t));
            }
        }
        break;
    }
    default:
        break;
    }
}

void TFormatter::DrawLine(bool endsParagraph, bool wrapped, bool allowJustify) {
    if (swallowEmptyLine) {
        swallowEmptyLine = false;
        if (line.empty()) {
            if (endsParagraph) {
                paraLine = 1;
                eopPending = false;
            }
            x = lm + CurrentIndent();
            return;
        }
    }
    TrimLineEnd();
    const int lineEnd = x;
    if (pagesStarted == 0)
        StartPage();
    drawFont = lineFont;
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    const int ph = static_cast<int>(run.device.pageHeight * run.proc.PageWidthHeightMult);
    if (align == 'C')
        x = lm + (pw - rm - lineEnd) / 2;
    else if (align == 'R')
        x = pw + lm - rm - lineEnd;
    else
        x = lm + CurrentIndent();
    const bool doJustify = allowJustify && justify && wrapped;
    double carry = 0;
    int tabIndex = 0;
    std::optional<double> clip;
    for (std::size_t k = 0; k < line.size() && !run.stopped; ++k) {
        const TLineItem& it = line[k];
        switch (it.kind) {
        case TLineItem::Text:
            if (!doJustify) {
                DrawText(it.text, it.width, clip);
                break;
            }
            for (std::size_t a = 0; a < it.text.size();) {
                if (it.text[a] == ' ') {
                    carry += justSpacing;
                    const double whole = std::trunc(carry);
                    x = ClampPx(x + whole);
                    carry -= whole;
                    ++a;
                    continue;
                }
                auto b = it.text.find(' ', a);
                if (b == std::string::npos)
                    b = it.text.size();
                const std::string piece = it.text.substr(a, b - a);
                DrawText(piece, run.measurer.TextWidth(drawFont, piece), clip);
                a = b;
            }
            break;
        case TLineItem::Command:
            ExecuteInLine(it);
            break;
        case TLineItem::Tab: {
            const int index = tabIndex++;
            if (index >= tabCount)
                break;
            const TTabStop& stop = tabs[index];
            if (align != 'L' && !stop.relative)
                break;
            double w = 0;
            for (std::size_t n = k + 1; n < line.size(); ++n) {
                if (line[n].kind == TLineItem::Tab || line[n].kind == TLineItem::FormFeed)
                    break;
                w += line[n].width;
            }
            clip.reset();
            if (stop.fieldWidth > 0 && stop.fieldWidth < w) {
                clip = stop.fieldWidth;
                w = stop.fieldWidth;
            }
            const int iw = static_cast<int>(std::nearbyint(w));
            if (stop.align == 'C')
                x = lm + stop.pos - iw / 2;
            else if (stop.align == 'R')
                x = (stop.relative ? x : lm) + stop.pos - iw;
            else
                x = stop.relative ? x + stop.pos : lm + stop.pos;
            break;
        }
        case TLineItem::FormFeed:
            PageBreak();
            break;
        }
    }
    if (endsParagraph || wrapped) {
        y = ClampPx(static_cast<double>(y) + lnsp);
        if (role == TRole::Body && run.proc.OnNewLine) {
            TNewLineArgs a{PY2U(y),
                           PX2U(indentFirst),
                           PX2U(indentLater),
                           {PX2U(lm), PY2U(tm), PX2U(rm), PY2U(bm)}};
            const TNewLineArgs before = a;
            run.proc.OnNewLine(a);
            if (a.yPos != before.yPos)
                y = U2PY(a.yPos);
            if (a.indent1 != before.indent1)
                indentFirst = U2PX(a.indent1);
            if (a.indent2 != before.indent2)
                indentLater = U2PX(a.indent2);
            if (a.margins[0] != before.margins[0])
                lm = U2PX(a.margins[0]);
            if (a.margins[1] != before.margins[1])
                tm = U2PY(a.margins[1]);
            if (a.margins[2] != before.margins[2])
                rm = U2PX(a.margins[2]);
            if (a.margins[3] != before.margins[3])
                bm = U2PY(a.margins[3]);
        }
    }
    if (endsParagraph) {
        paraLine = 1;
        eopPending = false;
    } else if (wrapped) {
        ++paraLine;
    }
    if (bm > 0 && y > ph - bm && !run.stopped) {
        PageBreak();
        swallowEmptyLine = true;
    }
    line.clear();
    layoutTabIndex = 0;
    x = lm + CurrentIndent();
    lineFont = layoutFont;
}

void TFormatter::Finish() {
    if (!line.empty() && !run.stopped)
        DrawLine(true, false, false);
}

void TFormatter::Replay(const std::string& buffer, const TFontSpec& canvasFont) {
    sources.clear();
    sources.push_back(TSource{buffer, 0, 0, run.nextSerial++});
    skip = 0;
    loops.clear();
    line.clear();
    pagesStarted = 0;
    layoutTabIndex = 0;
    lastWasLineEnd = false;
    swallowEmptyLine = false;
    eopPending = false;
    paraLine = 1;
    layoutFont = lineFont = drawFont = canvasFont;
    x = lm + CurrentIndent();
    ProcessAll();
    Finish();
    sources.clear();
}

} // namespace movra::reports
