#pragma once
// The command table of the template language. Each command is one row: its name, when it
// acts, and its handler. The rows live with their group (TextCommands.h, FontCommands.h,
// ShapeCommands.h, LayoutCommands.h, FlowCommands.h, PageCommands.h); adding a command is
// adding a row and its handler to the group it belongs to. The formatter (TFormatter.h) finds
// a command by name and reads only the row, never the name.

#include "reports/TPageDescription.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::reports {

class TFormatter;
struct TLineItem;

enum class TCommandTime : std::uint8_t {
    // As the word is read. While a header or footer is recorded the command is recorded
    // instead (unless its row says otherwise) and acts when the recording is replayed.
    Now,
    // Kept in the line being built and carried out as the line is drawn, at its place among
    // the words (fonts, positions, shapes, page breaks).
    InLine,
    // As the word is read, even in text an IF or LOOP skips, so that the blocks nest; never
    // recorded.
    Flow,
};

// What a Now or Flow command's handler gets.
struct TCommandCall {
    TFormatter& f;
    std::vector<std::string>& params; // upper case unless the row keeps them
    // The items of the word read so far; a command that inserts text appends it here.
    std::vector<TLineItem>& word;
    std::size_t end; // offset after the command in the word

    // Parameter k, empty when there is none.
    const std::string& Param(std::size_t k) const;
};

struct TReportCommand {
    static constexpr int kEveryParam = -2;

    std::string_view name; // as written, upper case
    TCommandTime time = TCommandTime::Now;
    // Now and Flow: false when the rest of the word must not be read (a loop jumped). Null:
    // the command has no effect.
    bool (*now)(TCommandCall&) = nullptr;
    // InLine.
    void (*inLine)(TFormatter&, const TLineItem&) = nullptr;
    // A font command's effect, also applied to the font words are measured in as they are
    // laid out.
    void (*font)(TFontSpec&, const std::vector<std::string>& params) = nullptr;
    // The parameter that keeps its case (-1: none; kEveryParam: all of them).
    int keepsCase = -1;
    // The text the command inserts (Now) joins the word's literal text around it.
    bool insertsText = false;
    // Recorded into a header or footer (Now commands only).
    bool recorded = true;
    // The word's items before the command are laid out before it acts.
    bool laysOutWordFirst = false;

    bool KeepsCase(std::size_t k) const {
        return keepsCase == kEveryParam ||
               (keepsCase >= 0 && k == static_cast<std::size_t>(keepsCase));
    }
    bool Recorded() const { return time != TCommandTime::Flow && recorded; }
};

// The command of that (upper case) name; null for an unknown name.
const TReportCommand* FindCommand(std::string_view upperName);
// Every command, group after group.
std::span<const TReportCommand* const> AllCommands();

} // namespace movra::reports
