/*
 * Implements the commands that act on the text line and hands them out as a table of names and
 * functions. A command function gets the call with its parameters and the formatter, and either
 * changes the formatter (tab table, line, read position) or appends an item to the call's word.
 * Adding a command takes a function here and an entry in the table.
 */
#include "reports/TextCommands.h"

#include "reports/TFormatter.h"
#include "reports/TemplateFile.h"
#include "reports/TemplateParams.h"

#include <algorithm>

namespace movra::reports {

namespace {

void AddText(TCommandCall& c, std::string text) {
    TLineItem it;
    it.text = std::move(text);
    c.word.push_back(std::move(it));
}

// "|": the line end follows in the text that continues after this one when the command ends
// a variable's value.
bool Join(TCommandCall& c) {
    auto& sources = c.f.sources;
    // Sources form a stack with the innermost text last. Those with nothing but blanks left are
    // passed over, down to the outermost, which is taken in any case; there has to be at least one
    // source.
    std::size_t k = sources.size() - 1;
    const auto atEnd = [](const TSource& src) {
        return src.text.find_first_not_of(' ', src.pos) == std::string::npos;
    };
    while (k > 0 && atEnd(sources[k]))
        --k;
    TSource& s = sources[k];
    while (s.pos < s.text.size() && IsBlank(s.text[s.pos]))
        ++s.pos;
    // Takes one line end, "\n" or "\r\n"; if other text follows, just the blanks before it are
    // consumed.
    if (s.pos < s.text.size() && s.text[s.pos] == '\r')
        ++s.pos;
    if (s.pos < s.text.size() && s.text[s.pos] == '\n')
        ++s.pos;
    return true;
}

// Each stop "[C/L/R][+/-]pos[:width]"; stops past the last of the table are dropped.
void ParseTabs(TFormatter& f, const std::vector<std::string>& params, bool append) {
    if (params.empty())
        return;
    if (!append)
        f.tabCount = 0;
    for (const auto& raw : params) {
        if (f.tabCount >= static_cast<int>(f.tabs.size()))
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
        stop.pos = f.U2PX(ParseNum(s.substr(0, colon)).value_or(0));
        if (colon != std::string::npos)
            stop.fieldWidth = std::max(0, f.U2PX(ParseNum(s.substr(colon + 1)).value_or(0)));
        f.tabs[f.tabCount++] = stop;
    }
}

bool Tabs(TCommandCall& c) {
    ParseTabs(c.f, c.params, false);
    return true;
}

bool AddTabs(TCommandCall& c) {
    ParseTabs(c.f, c.params, true);
    return true;
}

bool ClearBuffer(TCommandCall& c) {
    c.f.line.clear();
    c.f.layoutTabIndex = 0;
    // With the line emptied, the position has to return to the left margin plus indent, or the
    // next word would start where the discarded text ended.
    c.f.x = c.f.lm + c.f.CurrentIndent();
    return true;
}

bool PageNumber(TCommandCall& c) {
    AddText(c, std::to_string(c.f.pageNum));
    return true;
}

bool TotalPages(TCommandCall& c) {
    AddText(c, std::to_string(c.f.totalPages));
    return true;
}

bool Ascii(TCommandCall& c) {
    const int n = ParseInt(c.Param(0));
    // Codes outside 32 to 255 insert nothing.
    if (n >= 32 && n <= 255)
        AddText(c, Cp1252CharToUtf8(static_cast<unsigned char>(n)));
    return true;
}

// insertsText is set on the entries whose function appends to the call's word.
constexpr TReportCommand kCommands[] = {
    {.name = "|", .now = Join, .recorded = false},
    {.name = "TABS", .now = Tabs},
    {.name = "ADDTABS", .now = AddTabs},
    {.name = "CLRBUF", .now = ClearBuffer},
    {.name = "PAGENUM", .now = PageNumber, .insertsText = true},
    {.name = "TOTPAGES", .now = TotalPages, .insertsText = true},
    {.name = "ASCII", .now = Ascii, .insertsText = true},
};

} // namespace

std::span<const TReportCommand> TextCommands() {
    return kCommands;
}

} // namespace movra::reports
