// One formatter of a report run: the units, reading words from the sources, and carrying out
// the commands and variables of each word. Laying the words out into lines and drawing them
// is TFormatterLines.cpp.

#include "reports/TFormatter.h"

#include "base/MyExceptions.h"
#include "reports/ReportCommands.h"
#include "reports/TReportRun.h"
#include "reports/TemplateParams.h"
#include "reports/TemplateSyntax.h"

#include <algorithm>
#include <cmath>

namespace movra::reports {

namespace {

// Works out to 16,777,216. Record holds the whole recording to this size and ProcessWord a single
// variable's value; a size exactly at the limit still passes.
constexpr std::size_t kMaxValueBytes = 33'554'432 / 2; // the buffer holds 2-byte characters

} // namespace

// The units start at 300 per inch, so 300 units are one inch: at 600 by 300 dpi lm and rm become
// 600 and tm and bm 300. That is why tm and bm are set again with the vertical resolution.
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
    // A small positive length must not vanish: with upi 1000 at 300 dpi, 1 unit is 0.3 pixels,
    // which rounds to 0 and is returned as 1. Zero stays 0, and a small negative length may round
    // to 0.
    const double v = std::nearbyint(u * run.device.dpiX / upi);
    return (u > 0 && v == 0) ? 1 : ClampPx(v);
}
int TFormatter::U2PY(double u) const {
    const double v = std::nearbyint(u * run.device.dpiY / upi);
    return (u > 0 && v == 0) ? 1 : ClampPx(v);
}
// Not an exact inverse of U2PX, because both round: with upi 100 at 300 dpi, 301 pixels give 100
// units, which convert back to 300 pixels.
int TFormatter::PX2U(int px) const {
    return ClampPx(std::nearbyint(static_cast<double>(px) * upi / run.device.dpiX));
}
int TFormatter::PY2U(int py) const {
    return ClampPx(std::nearbyint(static_cast<double>(py) * upi / run.device.dpiY));
}
// Layout works in page pixels; the adjustments of this formatter and of the run, and the device
// offset, come in at output. The sum is formed as a double so that it cannot overflow an int
// before the clamp.
int TFormatter::ActX(int px) const {
    return ClampPx(static_cast<double>(px) + xAdjust + run.globalXPx - run.device.offsetLeft);
}
int TFormatter::ActY(int py) const {
    return ClampPx(static_cast<double>(py) + yAdjust + run.globalYPx - run.device.offsetTop);
}

// With x at 200, a signed parameter that parses to 150 gives 350, while an unsigned one gives 150.
// Text that is no number counts as 0, so with a sign it means the current position. Trimming comes
// first so that a leading blank does not hide the sign.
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
    // The lower bound keeps upi from becoming a zero divisor in U2PX and U2PY.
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
        // wordStart can still be an offset into a value that has been popped since, for example
        // when Finish draws the last line, so it is held within the template before the line ends
        // are counted.
        const auto end = std::min(wordStart, t.size());
        where = "line " + std::to_string(1 + std::count(t.begin(), t.begin() + end, '\n'));
    }
    run.Warn(where + ": " + what);
}

// ---------------------------------------------------------------- reading

bool TFormatter::ReadWord(std::string& word, TWordKind& kind) {
    // Words come from the newest source. An exhausted value is popped and reading goes on in the
    // text below it, while the bottom source stays in place at its end so that Warn can still
    // count its lines.
    while (!sources.empty()) {
        TSource& s = sources.back();
        const std::string& t = s.text;
        if (s.pos >= t.size()) {
            if (sources.size() == 1)
                return false;
            // A skip level left open inside a value ends with that value and does not swallow the
            // text after it.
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
        // LF and CRLF both come out as the same word. CRLF moves on by two, since otherwise its LF
        // would be read as a second, empty line.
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
        const std::size_t p = WordEnd(t, s.pos);
        // Trailing blanks are cut from the word, but the position still moves past them, so they
        // do not begin the next word. A word of nothing but blanks is dropped and reading goes on.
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
        // The count belongs to the run, so replayed headers and footers add to it. With MaxWords
        // at 1000, the 1001st word is read but not carried out.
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
    // In "<a><b>", the value of a is pushed together with "<b>"; if both are read as one word,
    // that source is used up when b is reached and b's value takes its place. The template at the
    // bottom is not replaced, and the skip level saved by the old source is handed on.
    if (sources.size() > 1 && sources.back().pos >= sources.back().text.size()) {
        saved = sources.back().savedSkip;
        sources.pop_back();
    }
    // Allows the template and 64 values above it. A value that refers to itself with more words
    // following would otherwise nest without end.
    if (sources.size() > 64)
        throw base::EMyException("Variable buffer size limit exceeded");
    sources.push_back(TSource{std::move(text), 0, saved, run.nextSerial++});
    skip = 0;
}

void TFormatter::Record(std::string_view text) {
    if (recording->size() + text.size() > kMaxValueBytes)
        throw base::EMyException("Variable buffer size limit exceeded");
    recording->append(text);
}

// Writes the command back as template text for Replay to parse. The parameters are already
// resolved, so the recording holds the variable values of this moment, and the table's name is
// used even when a variable supplied it.
void TFormatter::RecordCommand(const TReportCommand& cmd, const std::vector<std::string>& params) {
    std::string s = "{";
    s += cmd.name;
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
    // Closes the text gathered so far, either as an item or into the recording. There it is
    // escaped again, because "{{" has already become "{" and Replay would take a single brace for
    // a command.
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
    TCommandText command;
    auto& params = command.params;
    std::size_t i = 0;
    while (i < word.size()) {
        const char c = word[i];
        // The pair is stepped over in skipped text too, or its second brace would be taken for the
        // start of a command.
        if (c == '{' && i + 1 < word.size() && word[i + 1] == '{') {
            if (skip == 0)
                lit += '{';
            i += 2;
            continue;
        }
        if (c == '{') {
            const auto end = ParseCommand(word, i, command);
            if (end == std::string::npos) {
                if (skip == 0) {
                    Warn("command without closing brace: " + word.substr(i, 40));
                    lit += word.substr(i);
                }
                break;
            }
            const TReportCommand* cmd = FindCommand(command.name);
            if (skip > 0) {
                // Flow commands are carried out even while skipping, so that their handlers can
                // follow nesting and end the skip. Their parameters are passed unresolved, so no
                // variable is asked. The handler is called without a test, so a Flow command must
                // have one.
                if (cmd && cmd->time == TCommandTime::Flow) {
                    TCommandCall call{*this, params, items, end};
                    if (!cmd->now(call))
                        return;
                }
                i = end;
                continue;
            }
            const std::string& raw = command.raw;
            if (!command.name.empty() && command.name[0] == '<') { // named by a variable
                const auto close = raw.find('>');
                // For "{<abc>(5)}" the '>' is at 5, so three characters from offset 2 give "abc".
                const auto desc = raw.substr(2, close == std::string::npos ? 0 : close - 2);
                cmd = FindCommand(Upper(Trim(run.AskVariable(desc, *this).text)));
            }
            if (!cmd) {
                Warn("unknown command printed as text: " + raw.substr(0, 40));
                lit += raw;
                i = end;
                continue;
            }
            for (std::size_t k = 0; k < params.size(); ++k) {
                // a quoted parameter is text, even when it starts with '<'
                if (!params[k].empty() && params[k][0] == '<' && !command.quoted[k]) {
                    const auto close = params[k].find('>');
                    params[k] = run.AskVariable(params[k].substr(1, close == std::string::npos
                                                                        ? std::string::npos
                                                                        : close - 1),
                                                *this)
                                    .text;
                }
                // Comes after the variable is resolved, so its value gets the same upper case as a
                // typed parameter.
                if (!cmd->KeepsCase(k))
                    params[k] = Upper(params[k]);
            }
            // The text before the command must enter the items or the recording first, or the two
            // would change places.
            flush();
            if (recording && cmd->Recorded()) {
                RecordCommand(*cmd, params);
            } else if (cmd->time == TCommandTime::InLine) {
                TLineItem it;
                it.kind = TLineItem::Command;
                it.cmd = cmd;
                // A copy, because the next command in this word refills the same vector.
                it.params = params;
                items.push_back(std::move(it));
            } else {
                // For handlers that need x and the line to include the text standing before them
                // in this word. The items are cleared since LayoutWord moves them out.
                if (cmd->laysOutWordFirst && !items.empty()) {
                    LayoutWord(TWordKind::Text, items);
                    items.clear();
                }
                TCommandCall call{*this, params, items, end};
                // A handler that returns false ends the word here: neither the rest of it nor the
                // items in hand are laid out by this call.
                if (cmd->now && !cmd->now(call))
                    return;
                // Inserted text goes back into lit so that the characters after it join the same
                // item. During a recording this also gets it recorded, as items are not laid out
                // then.
                if (cmd->insertsText && !items.empty() && items.back().kind == TLineItem::Text) {
                    lit = std::move(items.back().text);
                    items.pop_back();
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
            // The text before a variable is laid out as a word of its own, so with wrapping on a
            // line can break between it and the value.
            if (!recording && !items.empty())
                LayoutWord(TWordKind::Text, items);
            // The rest of the word travels with the value: "<n>%" with the value 12 is read again
            // as "12%". The source below already stands after the whole word, so nothing is read
            // twice.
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
    // Case does not matter, so "f" is false too, but "FALSE" and an empty value are true.
    return Upper(run.AskVariable(text, *this).text) != "F";
}

void TFormatter::Finish() {
    if (!line.empty() && !run.stopped)
        DrawLine(true, false, false);
}

// Runs a recorded text from a fresh reading and line state, so it can be repeated on every page.
// Margins, tab stops, alignment and indents are not reset and carry over from the last time.
void TFormatter::Replay(const std::string& buffer, const TFontSpec& canvasFont) {
    sources.clear();
    sources.push_back(TSource{buffer, 0, 0, run.nextSerial++});
    skip = 0;
    loops.clear();
    line.clear();
    // Makes the first DrawLine call StartPage, which puts y back at the top margin.
    pagesStarted = 0;
    layoutTabIndex = 0;
    lastWasLineEnd = false;
    swallowEmptyLine = false;
    eopPending = false;
    paraLine = 1;
    layoutFont = lineFont = drawFont = canvasFont;
    // CurrentIndent depends on paraLine, so this must follow its reset.
    x = lm + CurrentIndent();
    ProcessAll();
    Finish();
    sources.clear();
}

} // namespace movra::reports
