#pragma once
// Text the command line prints for people: the boxes of the parts it runs, and messages that
// quote what the user typed or a batch file held. Whatever the bytes, what reaches the
// terminal is plain lines: a carriage return (alone or before a line feed) is a line break,
// and the controls that could move the cursor, overwrite a line or reprogram the terminal are
// shown as escapes instead.
//
// TTerminalMessages is the command line's box sink: each box is written to standard error,
// answered with its default button, or, while held, kept for the caller to report.

#include "platform/TMessages.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace movra::cli {

// At most this many bytes of a quoted text are echoed in a message.
inline constexpr std::size_t kEchoBytes = 200;

// CR LF and a lone CR as LF; nothing else changes.
std::string UnixLineBreaks(std::string_view text);

// `text` for a terminal: line breaks as UnixLineBreaks gives them; tab kept; the other C0
// controls, DEL and the C1 controls as \xNN (a byte) or \u00NN (a UTF-8 character); a byte
// that is not part of a well-formed UTF-8 sequence as \xNN. A text that needs none of that
// comes back unchanged.
std::string TerminalText(std::string_view text);

// `text` cut to at most `maxBytes` bytes on a character boundary, with "..." when cut, and
// every control in it (line breaks too) escaped as TerminalText escapes them: what a message
// quotes of a text that may be of any length and hold anything, on one line.
std::string EchoText(std::string_view text, std::size_t maxBytes = kEchoBytes);

// Whether `bytes` is well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
// `bytes` as UTF-8: itself when well-formed UTF-8, otherwise read as Windows-1252 (what a
// spreadsheet or a terminal of that code page writes).
std::string AsUtf8(std::string_view bytes);

class TTerminalMessages final : public platform::TMessages {
public:
    platform::TModalResult Show(const platform::TMessageRequest& request) override;

    // From Hold until Release, boxes are kept instead of written; Release gives their texts
    // (line breaks as UnixLineBreaks gives them) and writes again.
    void Hold();
    std::vector<std::string> Release();

private:
    bool holding_ = false;
    std::vector<std::string> held_;
};

// A JSON string of any bytes: text that is not UTF-8 is read as Windows-1252, and the
// controls (C0, DEL, C1) are escaped, so the answer stays one valid JSON document.
std::string JsonString(std::string_view bytes);

} // namespace movra::cli
