/*
 * Takes a report template through one or two passes and delivers the finished pages to a sink. Run
 * loads the text; with CalcTotalPages a first TReportRun without a sink finds the number of pages,
 * and a second one gets that total and does the drawing. In a pass, Execute feeds the text to the
 * body formatter, Emit collects drawing operations in a single open page, and FinishPage hands
 * that page over and empties it. Header and footer are replayed from their buffers with the body's
 * page number and font. Meanwhile run_ points at the current pass, which the unit conversions and
 * WriteTextAngle need.
 */
#include "reports/TReportProcessor.h"

#include "base/MyExceptions.h"
#include "reports/TReportRun.h"
#include "reports/TemplateFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace movra::reports {

namespace {

constexpr int kLastPage = 65535;
constexpr std::size_t kMaxDiagnostics = 100;

// Gives 0 unless the whole text is a number: "12" gives 12, "12a" and "-" give 0. The limit of 10
// characters keeps strtoll from overflowing.
long long DescNumber(std::string_view text) {
    if (text.empty() || text.size() > 10)
        return 0;
    const std::string s(text);
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() ? v : 0;
}

} // namespace

// The bracket part is cut out first, so that the colon search sees only the rest. ROW10:3:4[5]
// gives info 5 and leaves ROW10:3:4, which gives name ROW, id 10, i[1] = 3 and i[2] = 4.
TVariable ParseVariableDescription(std::string_view text) {
    TVariable v;
    std::string s(text);
    if (const auto open = s.find('['); open != std::string::npos) {
        // Without a closing bracket everything after '[' counts as the info number and is removed.
        const auto close = s.find(']', open);
        const auto inner =
            s.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        v.info = static_cast<int>(DescNumber(inner));
        s.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    const auto colon = s.find(':');
    const std::string head = s.substr(0, colon);
    // Digits are gathered from anywhere before the colon, so A1B2 gives name AB and id 12.
    std::string digits;
    for (char c : head) {
        if ((c >= '0' && c <= '9') || c == '-')
            digits += c;
        else if (v.name.size() < 80)
            v.name += c;
    }
    v.id = static_cast<int>(DescNumber(digits));
    // With no colon the head is the whole text, pos is npos and the loop is skipped, leaving every
    // i[k] at 0.
    std::size_t pos = colon;
    for (int k = 1; k <= 10 && pos != std::string::npos; ++k) {
        const auto next = s.find(':', pos + 1);
        const auto part =
            s.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        // An empty part gives 0. The cast keeps the low 16 bits, so -1 arrives as 65535.
        v.i[k] = static_cast<std::uint16_t>(DescNumber(part));
        pos = next;
    }
    return v;
}

// ---------------------------------------------------------------- run

TReportRun::TReportRun(TReportProcessor& p, const TDeviceInfo& d, ITextMeasurer& m, IPageSink* s,
                       int first, int last, int total)
    : proc(p), device(d), measurer(m), sink(s), firstDraw(first), lastDraw(last), totalPages(total),
      body(*this, TRole::Body), header(*this, TRole::Header), footer(*this, TRole::Footer) {
    body.totalPages = total;
    globalXPx = body.U2PX(p.globalXAdjustUnits_);
    globalYPx = body.U2PY(p.globalYAdjustUnits_);
}

bool TReportRun::PageDrawn() const {
    return body.pagesStarted > 0 && body.pageNum >= firstDraw && body.pageNum <= lastDraw;
}

// Text operations store the index, so entries are only appended and keep their place for the whole
// run. The font used last is tried first, which spares the search while the font stays the same.
int TReportRun::FontIndex(const TFontSpec& font) {
    if (lastFont_ >= 0 && fonts_[static_cast<std::size_t>(lastFont_)] == font)
        return lastFont_;
    const auto it = std::find(fonts_.begin(), fonts_.end(), font);
    if (it != fonts_.end()) {
        lastFont_ = static_cast<int>(it - fonts_.begin());
    } else {
        fonts_.push_back(font);
        lastFont_ = static_cast<int>(fonts_.size() - 1);
    }
    return lastFont_;
}

// The first operation after a finished page opens the next one and fixes its number from the body,
// also when the header or footer emits it.
void TReportRun::Emit(TPageOp op) {
    if (!pageOpen_) {
        page_.number = body.pageNum;
        page_.ops.clear();
        pageOpen_ = true;
    }
    page_.ops.push_back(std::move(op));
}

void TReportRun::FinishPage() {
    // A page on which nothing was emitted still goes to the sink, with its number and no
    // operations.
    if (!pageOpen_) {
        page_.number = body.pageNum;
        page_.ops.clear();
    }
    if (sink)
        sink->PageDone(page_, fonts_);
    page_.ops.clear(); // keeps its capacity: memory stays at one page
    pageOpen_ = false;
}

void TReportRun::PrintHeader() {
    // The two flags keep text replayed for a header or footer from starting another replay inside
    // it.
    if (headerBuffer.empty() || printingHeader || printingFooter)
        return;
    printingHeader = true;
    header.pageNum = body.pageNum;
    header.totalPages = body.totalPages;
    header.Replay(headerBuffer, body.drawFont);
    printingHeader = false;
}

void TReportRun::PrintFooter() {
    if (footerBuffer.empty() || printingHeader || printingFooter)
        return;
    printingFooter = true;
    footer.pageNum = body.pageNum;
    footer.totalPages = body.totalPages;
    footer.Replay(footerBuffer, body.drawFont);
    printingFooter = false;
}

// The page number comes from the body, but loops and position come from the formatter that met the
// variable, which may be the header or footer.
TVariableAnswer TReportRun::AskVariable(const std::string& description, const TFormatter& from) {
    TVariable v = ParseVariableDescription(description);
    v.pageNum = static_cast<std::uint16_t>(std::clamp(body.pageNum, 0, 65535));
    v.loopLevel = static_cast<int>(from.loops.size());
    // loopLevel tells the full depth, while only the ten outermost counters fit into loopIdx.
    for (std::size_t k = 0; k < from.loops.size() && k < v.loopIdx.size(); ++k)
        v.loopIdx[k] = from.loops[k].counter;
    v.xPos = from.PX2U(from.x);
    v.yPos = from.PY2U(from.y);
    TVariableAnswer answer;
    if (proc.OnVariable) {
        proc.OnVariable(v, answer);
    } else {
        // With no handler a placeholder shows what was asked: ROW10:3:4 prints as "#10 :3  :4".
        answer.text = "#" + std::to_string(v.id) + " :" + std::to_string(v.i[1]) + "  :" +
                      std::to_string(v.i[2]);
    }
    return answer;
}

void TReportRun::CountIteration() {
    // Counts the iterations of all loops in this pass together. With a limit of 5000000 the next
    // iteration sets stopped, and testing stopped here keeps the warning from being repeated.
    if (++iterations > proc.MaxTotalIterations && !stopped) {
        Warn("report stopped after " + std::to_string(iterations) + " loop iterations");
        stopped = true;
    }
}

void TReportRun::Warn(const std::string& what) {
    if (proc.diagnostics_.size() < kMaxDiagnostics)
        proc.diagnostics_.push_back(proc.templateName_ + ": " + what);
}

// Raises OnPrePrint, then OnNewPage, before the first word is processed. A stopped pass skips the
// closing steps but still raises OnPostPrint.
void TReportRun::Execute(std::string templateText) {
    body.sources.push_back(TSource{std::move(templateText), 0, 0, nextSerial++});
    if (proc.OnPrePrint)
        proc.OnPrePrint();
    if (proc.OnNewPage)
        proc.OnNewPage();
    body.ProcessAll();
    if (!stopped) {
        body.Finish();
        if (body.pagesStarted > 0 && !stopped) {
            // The footer must be replayed before FinishPage, or its operations would open a new
            // page instead of landing on the last one.
            PrintFooter();
            if (PageDrawn())
                FinishPage();
        }
    }
    if (proc.OnPostPrint)
        proc.OnPostPrint();
}

// ---------------------------------------------------------------- processor

TReportProcessor::TReportProcessor() = default;
TReportProcessor::~TReportProcessor() = default;

void TReportProcessor::SetTemplateText(std::string text, std::string name) {
    templateText_ = std::move(text);
    templateName_ = std::move(name);
    haveText_ = true;
    TxtFileName.clear();
}

std::string TReportProcessor::LoadTemplate() const {
    // A TxtFileName set after SetTemplateText wins over the text. haveText_ tells an empty
    // template given as text from none at all.
    if (haveText_ && TxtFileName.empty())
        return templateText_;
    if (TxtFileName.empty())
        throw base::EMyException("No report template given");
    std::string path = TxtFileName;
    // A name holding a '/' is used as it stands; otherwise "a.txt" with folder "forms" becomes
    // "forms/a.txt".
    if (path.find('/') == std::string::npos && !TemplateFolder.empty())
        path = TemplateFolder + (TemplateFolder.back() == '/' ? "" : "/") + path;
    return ReadTemplateFile(path, Encrypted);
}

void TReportProcessor::Run(const TDeviceInfo& device, ITextMeasurer& measurer, IPageSink& sink) {
    // An event handler that calls Run again ends up here, because run_ is set during a pass.
    if (run_)
        throw base::EMyException("A report is already running");
    if (!TxtFileName.empty())
        templateName_ = TxtFileName;
    const std::string text = LoadTemplate();
    diagnostics_.clear();
    // A Cancel made before Run is forgotten here; one made during the counting pass stays set for
    // the real pass.
    cancel_ = false;
    // Resets run_ however Run ends, exceptions included, so that a later Run is not refused.
    struct Clear {
        TReportRun*& r;
        ~Clear() { r = nullptr; }
    } clear{run_};
    int total = 0;
    if (CalcTotalPages) {
        // First and last drawn page are both 65535, so PageDrawn is false on earlier pages. The
        // template is still laid out in full and its events are raised, so handlers see them twice
        // and must answer alike for the total to fit.
        TReportRun counting(*this, device, measurer, nullptr, kLastPage, kLastPage, 0);
        run_ = &counting;
        counting.Execute(text);
        total = counting.body.pagesStarted;
        run_ = nullptr;
        diagnostics_.clear(); // the real pass reports the same things again
    }
    totalPages_ = total;
    TReportRun real(*this, device, measurer, &sink, 1, kLastPage, total);
    run_ = &real;
    real.Execute(text);
}

void TReportProcessor::Cancel() {
    cancel_ = true;
}

int TReportProcessor::Units2PX(int u) const {
    return run_ ? run_->body.U2PX(u) : 0;
}
int TReportProcessor::Units2PY(int u) const {
    return run_ ? run_->body.U2PY(u) : 0;
}
int TReportProcessor::Px2Units(int px) const {
    return run_ ? run_->body.PX2U(px) : 0;
}
int TReportProcessor::Py2Units(int py) const {
    return run_ ? run_->body.PY2U(py) : 0;
}
int TReportProcessor::ActualX(int u) const {
    return run_ ? run_->body.ActX(run_->body.U2PX(u)) : 0;
}
int TReportProcessor::ActualY(int u) const {
    return run_ ? run_->body.ActY(run_->body.U2PY(u)) : 0;
}
int TReportProcessor::RpcBottomPage() const {
    if (!run_)
        return 0;
    const auto& d = run_->device;
    // The stretched sheet height is cut to whole pixels before the margin comes off: 3300 * 1.0 -
    // 50 gives 3250 pixels, then converted to units.
    return run_->body.PY2U(static_cast<int>(d.pageHeight * PageWidthHeightMult) - d.offsetBottom);
}

void TReportProcessor::WriteTextAngle(const std::string& text, int x, int y, char just, int angle) {
    if (!run_ || !run_->PageDrawn() || text.empty())
        return;
    TFormatter& b = run_->body;
    TTextOp op;
    op.font = run_->FontIndex(b.drawFont);
    op.width = run_->measurer.TextWidth(b.drawFont, text);
    op.text = text;
    op.angle = angle;
    // Moves the start back along the baseline by half or all of the width. Since y grows
    // downwards, the sine is added: 'R' with width 200 at 90 degrees starts 200 pixels below the
    // anchor and runs up to it.
    double shift = just == 'C' ? op.width / 2 : just == 'R' ? op.width : 0;
    const double rad = angle * 3.14159265358979323846 / 180.0;
    op.x = static_cast<int>(std::nearbyint(ActualX(x) - shift * std::cos(rad)));
    op.y = static_cast<int>(std::nearbyint(ActualY(y) + shift * std::sin(rad)));
    run_->Emit(std::move(op));
}

int TReportProcessor::GlobalXAdjust() const {
    return globalXAdjustUnits_;
}
int TReportProcessor::GlobalYAdjust() const {
    return globalYAdjustUnits_;
}
void TReportProcessor::SetGlobalXAdjust(int units) {
    // The value is kept in units because each pass converts it at its own device resolution; a
    // pass in progress takes the new pixel value at once.
    globalXAdjustUnits_ = units;
    if (run_)
        run_->globalXPx = run_->body.U2PX(units);
}
void TReportProcessor::SetGlobalYAdjust(int units) {
    globalYAdjustUnits_ = units;
    if (run_)
        run_->globalYPx = run_->body.U2PY(units);
}

} // namespace movra::reports
