/*
 * Steers which template text is read, through two pieces of formatter state. f.skip is 0 while
 * text counts; otherwise it is the depth of open blocks, counted from the one that failed inward.
 * f.loops stacks the loops being run. A block opened in skipped text just raises skip and its end
 * lowers it, so conditions in there are not evaluated. ENDLOOP repeats a loop by moving the
 * reading position back.
 */
#include "reports/FlowCommands.h"

#include "reports/TFormatter.h"
#include "reports/TReportRun.h"

#include <algorithm>

namespace movra::reports {

namespace {

constexpr int kMaxLoops = 10;
constexpr std::size_t kMaxCondition = 30;

bool If(TCommandCall& c) {
    if (c.f.skip > 0)
        ++c.f.skip;
    else if (!c.f.Condition(c.Param(0)))
        c.f.skip = 1;
    return true;
}

// Flips the innermost block only.
bool ElseIf(TCommandCall& c) {
    // Skip 0 becomes 1 and 1 becomes 0; at 2 or more an outer block has failed, so nothing
    // changes.
    if (c.f.skip <= 1)
        c.f.skip = 1 - c.f.skip;
    return true;
}

bool EndIf(TCommandCall& c) {
    if (c.f.skip > 0)
        --c.f.skip;
    return true;
}

bool Loop(TCommandCall& c) {
    TFormatter& f = c.f;
    if (f.skip > 0) {
        ++f.skip;
        return true;
    }
    if (static_cast<int>(f.loops.size()) == kMaxLoops)
        f.loops.pop_back(); // a LOOP at the deepest level reuses it
    TLoopLevel level;
    // Cut once here, so the entry and each ENDLOOP test the same text.
    level.condition = c.Param(0).substr(0, kMaxCondition);
    level.sourceSerial = f.sources.back().serial;
    level.pos = f.wordStart + c.end;
    f.loops.push_back(level);
    if (!f.Condition(level.condition)) {
        f.loops.pop_back();
        f.skip = 1;
    }
    return true;
}

// Reads on after the LOOP again while its condition holds; false when it jumped back.
bool EndLoop(TCommandCall& c) {
    TFormatter& f = c.f;
    if (f.skip > 0) {
        --f.skip;
        return true;
    }
    if (f.loops.empty())
        return true;
    TLoopLevel& level = f.loops.back();
    ++level.counter;
    // With a limit of 3 the body runs three times: the third ENDLOOP brings iterations to 3 and
    // drops the loop.
    if (++level.iterations >= f.run.proc.MaxLoopIterations) {
        f.Warn("loop stopped after " + std::to_string(level.iterations) + " iterations");
        f.loops.pop_back();
        return true;
    }
    f.run.CountIteration();
    if (f.run.stopped || !f.Condition(level.condition)) {
        f.loops.pop_back();
        return true;
    }
    auto& sources = f.sources;
    auto it = std::find_if(sources.begin(), sources.end(),
                           [&](const TSource& s) { return s.serial == level.sourceSerial; });
    if (it == sources.end()) {
        f.loops.pop_back(); // the text that opened the loop is gone
        return true;
    }
    const auto keep = static_cast<std::size_t>(it - sources.begin()) + 1;
    // Sources opened since the LOOP are abandoned; savedSkip has to be read before its source is
    // popped.
    while (sources.size() > keep) {
        f.skip = sources.back().savedSkip;
        sources.pop_back();
    }
    sources.back().pos = level.pos;
    return false;
}

constexpr TReportCommand kCommands[] = {
    {.name = "IF", .time = TCommandTime::Flow, .now = If},
    {.name = "ELSEIF", .time = TCommandTime::Flow, .now = ElseIf},
    {.name = "ENDIF", .time = TCommandTime::Flow, .now = EndIf},
    {.name = "LOOP", .time = TCommandTime::Flow, .now = Loop},
    {.name = "ENDLOOP", .time = TCommandTime::Flow, .now = EndLoop, .laysOutWordFirst = true},
};

} // namespace

std::span<const TReportCommand> FlowCommands() {
    return kCommands;
}

} // namespace movra::reports
