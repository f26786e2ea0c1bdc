#include "reports/PageCommands.h"

#include "reports/TFormatter.h"
#include "reports/TReportRun.h"
#include "reports/TemplateParams.h"

namespace movra::reports {

namespace {

// The next line end ends the paragraph even with wrap on.
bool EndOfParagraph(TCommandCall& c) {
    c.f.eopPending = true;
    return true;
}

// n: a new page, with n > 0 only while fewer than n pages were started.
void NewPage(TFormatter& f, const TLineItem& item) {
    const int n = ParseInt(item.params.empty() ? std::string() : item.params[0]);
    if (n <= 0 || f.pagesStarted < n)
        f.PageBreak();
}

// Only the body records; a header or footer that holds these commands ignores them.
bool Header(TCommandCall& c) {
    if (c.f.role == TRole::Body) {
        c.f.run.headerBuffer.clear();
        c.f.recording = &c.f.run.headerBuffer;
    }
    return true;
}

bool Footer(TCommandCall& c) {
    if (c.f.role == TRole::Body) {
        c.f.run.footerBuffer.clear();
        c.f.recording = &c.f.run.footerBuffer;
    }
    return true;
}

// A header ended on a started page is printed on it at once.
bool EndHeader(TCommandCall& c) {
    if (c.f.role == TRole::Body && c.f.recording) {
        c.f.recording = nullptr;
        if (c.f.pagesStarted > 0)
            c.f.run.PrintHeader();
    }
    return true;
}

bool EndFooter(TCommandCall& c) {
    if (c.f.role == TRole::Body)
        c.f.recording = nullptr;
    return true;
}

bool ClearHeader(TCommandCall& c) {
    c.f.run.headerBuffer.clear();
    return true;
}

bool ClearFooter(TCommandCall& c) {
    c.f.run.footerBuffer.clear();
    return true;
}

constexpr TReportCommand kCommands[] = {
    {.name = "EOP", .now = EndOfParagraph},
    {.name = "NEWPAGE", .time = TCommandTime::InLine, .inLine = NewPage},
    {.name = "HEADER", .now = Header},
    {.name = "ENDHEADER", .now = EndHeader, .recorded = false},
    {.name = "FOOTER", .now = Footer},
    {.name = "ENDFOOTER", .now = EndFooter, .recorded = false},
    {.name = "CLRHEADER", .now = ClearHeader},
    {.name = "CLRFOOTER", .now = ClearFooter},
    {.name = "SETPAGENUM"}, // accepted and ignored
};

} // namespace

std::span<const TReportCommand> PageCommands() {
    return kCommands;
}

} // namespace movra::reports
