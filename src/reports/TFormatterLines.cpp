// Laying a formatter's words out into lines (measuring, wrapping, tab stops) and drawing the
// lines into the run's current page, with the page and column breaks they cause.

#include "reports/ReportCommands.h"
#include "reports/TFormatter.h"
#include "reports/TReportRun.h"
#include "reports/TemplateParams.h"

#include <algorithm>
#include <cmath>

namespace movra::reports {

namespace {

// Skips continuation bytes, so from 0 a two-byte character leads to 2. It moves on by at least one
// byte even in malformed text, so callers' loops end.
std::size_t Utf8Next(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

bool SetsFont(const TLineItem& it) {
    return it.kind == TLineItem::Command && it.cmd->font;
}

} // namespace

// ---------------------------------------------------------------- layout

void TFormatter::MeasureWord(std::vector<TLineItem>& word) {
    // Leaves layoutFont as the word's font commands set it, for the words that follow. A caller
    // that needs the earlier font must copy it first, as LayoutWord does.
    for (auto& it : word) {
        if (SetsFont(it))
            it.cmd->font(layoutFont, it.params);
        else if (it.kind == TLineItem::Text)
            it.width = run.measurer.TextWidth(layoutFont, it.text);
    }
}
// Blanks alone do not count. LayoutWord wraps only if this is true, so a word wider than the page
// is put on the line as it is and does not push out an empty one.
bool TFormatter::LineHasText() const {
    for (const auto& it : line)
        if (it.kind == TLineItem::Text && it.text.find_first_not_of(' ') != std::string::npos)
            return true;
    return false;
}

// Works back over commands, and over items that were nothing but blanks, to the last visible text.
// A tab or form feed ends the search, so blanks before it stay. "a b" with two blanks after it
// keeps 3 of its 5 characters.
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
        // DrawLine takes x as the end of the line when it centres or right-aligns, so the cut
        // blanks must leave it too.
        x = ClampPx(x - (old - it.width));
        if (keep != std::string::npos)
            return;
    }
}

void TFormatter::LayoutWord(TWordKind kind, std::vector<TLineItem>& word) {
    const bool lineEnd = kind == TWordKind::LineEnd;
    // Without wrap a line end draws the line. With wrap, "a" and "b" on two template lines join as
    // "a b", but an empty line between them finds lastWasLineEnd set and ends the paragraph. The
    // flag is tested here before it takes its new value.
    if (kind == TWordKind::FormFeed ||
        (lineEnd && (!wrap || eopPending || line.empty() || lastWasLineEnd))) {
        if (kind == TWordKind::FormFeed) {
            // The form feed goes into the line as an item, so DrawLine draws the text before it
            // and then breaks the page.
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
        // Just an estimate for wrapping: centred and right stops depend on text not yet read, so
        // DrawLine sets the real positions. With lm 300 and an absolute stop at 600, x moves from
        // 500 to 900, but an x of 1000 stays.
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
    // Taken before MeasureWord applies this word's font commands, since drawing starts from
    // lineFont and meets those commands again in the line.
    if (line.empty())
        lineFont = layoutFont;
    const TFontSpec fontBefore = layoutFont;
    MeasureWord(word);
    double width = 0;
    for (const auto& it : word)
        width += it.width;
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    // Margins are distances from the page edge. With pw 2550 and rm 300 the limit is 2250: a word
    // ending exactly there fits, one ending at 2251 wraps.
    if (wrap && x + width > pw - rm && LineHasText()) {
        TrimLineEnd();
        long blanks = 0;
        for (const auto& it : line)
            if (it.kind == TLineItem::Text)
                blanks += std::count(it.text.begin(), it.text.end(), ' ');
        const double blankWidth = run.measurer.TextWidth(fontBefore, " ");
        // DrawLine moves by this amount at a blank and does not draw it, so it holds the blank's
        // own width plus its share of the gap. With the limit at 2250, x at 2210, 4 blanks and a
        // blank width of 12, it is 40 / 4 + 12 = 22. A line without blanks divides by 1.
        justSpacing = static_cast<double>(pw - rm - x) / std::max(1L, blanks) + blankWidth;
        DrawLine(false, true, true);
        // DrawLine has set lineFont to layoutFont, which already includes this word's font
        // commands. The new line begins before them, so it needs the earlier font.
        lineFont = fontBefore;
        for (auto& it : word) {
            if (it.kind != TLineItem::Text)
                continue;
            // The blank that separated this word from the last one would indent the new line. Only
            // the word's first text item is looked at.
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
                    if (SetsFont(o))
                        o.cmd->font(f, o.params);
                }
                it.width = it.text.empty() ? 0 : run.measurer.TextWidth(f, it.text);
                width += it.width;
            }
            break;
        }
    }
    for (auto& it : word) {
        // Text emptied by the step above is left out, so that a line without content still counts
        // as empty.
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
    // Runs when the first line is drawn, not when reading begins, so margins and fonts set before
    // that line count. The role test also keeps a header's own first line from printing the header
    // again.
    ++pagesStarted;
    const TFontMetrics m = run.measurer.Metrics(lineFont);
    if (role == TRole::Body && columnCount >= 2) {
        y = columnTop;
    } else {
        // The first line sits one font height below the margin, without the internal leading: tm
        // 300, height 60 and leading 10 give y 350.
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
    // Headers and footers do not start pages; running past the bottom takes them back to their top
    // margin.
    if (role != TRole::Body) {
        const TFontMetrics m = run.measurer.Metrics(drawFont);
        y = ClampPx(tm + std::nearbyint(m.height - m.internalLeading));
        x = lm + CurrentIndent();
        return;
    }
    // Columns count from 0. While one is left, the break just moves to its top, with no footer,
    // header or new page number.
    if (columnCount >= 2 && column < columnCount - 1) {
        ++column;
        SetColumnMargins();
        y = columnTop;
        return;
    }
    // The order matters: the footer belongs to the current page and needs its number, so it comes
    // before FinishPage and the increment. The header waits until the next page has started.
    run.PrintFooter();
    if (run.proc.OnNewPage)
        run.proc.OnNewPage();
    if (run.PageDrawn())
        run.FinishPage();
    ++pageNum;
    ++pagesStarted;
    // Past the last page wanted, the run stops before a page is started or a header printed.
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

void TFormatter::SetColumnMargins() {
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    // With saved margins of 300, pw 2550, two columns of 945 and a spacing of 60, column 0 has lm
    // 300 and rm 1305, so it ends at 1245; column 1 begins at 1305 and ends at 2250.
    lm = savedMargins[0] + column * (columnWidth + columnSpacing);
    // the last column ends exactly at the right margin, whatever the rounding of the width
    rm = column == columnCount - 1 ? savedMargins[2] : pw - lm - columnWidth;
    x = lm + CurrentIndent();
}

void TFormatter::DrawText(const std::string& text, double width, std::optional<double>& clip) {
    std::string shown;
    const std::string* out = &text;
    // clip is the width left in a tab field and is shared by the texts after the tab: in a field
    // of 100, a text of 70 leaves 30 for the next. Text is cut between whole characters, at the
    // longest prefix that fits.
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
    // Moves on even when the page is not drawn, so that skipped pages are laid out like drawn
    // ones.
    x = ClampPx(x + std::nearbyint(width));
}

void TFormatter::DrawLine(bool endsParagraph, bool wrapped, bool allowJustify) {
    // Set after a break at the bottom margin, so that an empty line falling there does not leave a
    // gap at the top. The flag covers just the next line, whether empty or not.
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
    // Must be saved before StartPage and the alignment change x.
    const int lineEnd = x;
    if (pagesStarted == 0)
        StartPage();
    drawFont = lineFont;
    const int pw = static_cast<int>(run.device.pageWidth * run.proc.PageWidthHeightMult);
    const int ph = static_cast<int>(run.device.pageHeight * run.proc.PageWidthHeightMult);
    // With lm and rm 300, pw 2550 and a line laid out from 300 to 1250, the free width is 1000:
    // centred it starts at 800, right-aligned at 1300, ending at 2250.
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
                    // Whole pixels are moved and the fraction is kept for the next blank, so
                    // rounding does not add up along the line: a spacing of 22.4 gives steps of
                    // 22, 22 and 23.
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
            if (it.cmd->inLine)
                it.cmd->inLine(*this, it);
            break;
        case TLineItem::Tab: {
            const int index = tabIndex++;
            if (index >= tabCount)
                break;
            const TTabStop& stop = tabs[index];
            // Absolute stops count from the left margin, which has no meaning in a line already
            // centred or moved right, so they are passed over. The index has still advanced for
            // the next tab.
            if (align != 'L' && !stop.relative)
                break;
            // Sums the text up to the next tab or form feed, which a centred or right stop must
            // know beforehand. With lm 300, a stop at 900 and 200 pixels of text, x becomes 1100
            // when centred and 1000 when right-aligned.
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
            // Values the handler left alone are not converted back, because the trip through units
            // rounds and would shift margins and positions a little with each line.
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
    // y has already moved on, so this asks whether the next line fits: with ph 3300 and bm 300,
    // 3000 stays and 3010 breaks. A bottom margin of 0 turns automatic breaks off.
    if (bm > 0 && y > ph - bm && !run.stopped) {
        PageBreak();
        swallowEmptyLine = true;
    }
    line.clear();
    layoutTabIndex = 0;
    // Comes last because paraLine, the margins and the column may all have changed above.
    x = lm + CurrentIndent();
    lineFont = layoutFont;
}

} // namespace movra::reports
