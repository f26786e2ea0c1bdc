/*
 * Turns arbitrary bytes into text fit for a terminal or a JSON document. Escaped does the work for
 * both terminal forms: TerminalText first settles the line breaks and keeps them, while EchoText
 * first cuts the text and escapes the breaks as well. JsonString has its own escaping and relies
 * on AsUtf8 for well-formed input. TTerminalMessages sends boxes through TerminalText, or stores
 * them between Hold and Release.
 */
#include "cli/TerminalText.h"

#include "base/TextEncoding.h"

#include <cstdio>
#include <fmt/format.h>
#include <utility>

namespace movra::cli {

// The CR of a CR LF pair is dropped and its LF copied on the next turn, so "a\r\nb\rc" becomes
// "a\nb\nc".
std::string UnixLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

namespace {

// Controls and bytes that are no UTF-8 as escapes; line feeds and tabs kept when `keepLines`.
std::string Escaped(std::string_view s, bool keepLines) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if ((c < 0x20 && !(keepLines && (c == '\n' || c == '\t'))) || c == 0x7F)
                out += fmt::format("\\x{:02x}", c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // NextCodePoint moves i past what it read, so start to i spans the bytes to copy or
        // escape. The loop relies on i advancing on a failure too.
        const std::size_t start = i;
        const auto cp = base::NextCodePoint(s, i);
        if (!cp) {
            for (std::size_t k = start; k < i; ++k)
                out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[k]));
        } else if (*cp < 0xA0) {
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(*cp));
        } else {
            out.append(s.substr(start, i - start));
        }
    }
    return out;
}

} // namespace

std::string TerminalText(std::string_view text) {
    return Escaped(UnixLineBreaks(text), true);
}

// `end` trails at the last character boundary within the limit. For "abcé", five bytes, and a
// limit of 4, the boundaries are 1, 2, 3 and 5, so "abc..." results. The limit counts bytes taken
// from the text; escapes and dots can make the result longer.
std::string EchoText(std::string_view text, std::size_t maxBytes) {
    std::size_t end = text.size();
    if (text.size() > maxBytes) {
        end = 0;
        for (std::size_t i = 0; i < text.size();) {
            base::NextCodePoint(text, i);
            if (i > maxBytes)
                break;
            end = i;
        }
    }
    return Escaped(text.substr(0, end), false) + (end < text.size() ? "..." : "");
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!base::NextCodePoint(bytes, i))
            return false;
    }
    return true;
}

// Decided for the text as a whole: one malformed byte makes every byte count as Windows-1252, even
// sequences that are well-formed.
std::string AsUtf8(std::string_view bytes) {
    return IsUtf8(bytes) ? std::string(bytes) : base::Cp1252ToUtf8(bytes);
}

platform::TModalResult TTerminalMessages::Show(const platform::TMessageRequest& request) {
    if (holding_) {
        // The caption is not kept, only the text; the default answer is returned either way.
        held_.push_back(UnixLineBreaks(request.text));
    } else {
        const std::string line =
            request.caption.empty() ? request.text : request.caption + ": " + request.text;
        std::fprintf(stderr, "%s\n", TerminalText(line).c_str());
    }
    return platform::DefaultAnswer(request);
}

void TTerminalMessages::Hold() {
    holding_ = true;
}

std::vector<std::string> TTerminalMessages::Release() {
    holding_ = false;
    return std::exchange(held_, {});
}

std::string JsonString(std::string_view bytes) {
    const std::string s = AsUtf8(bytes);
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // C2 followed by 80 to 9F is a C1 control whose second byte equals its code point, so that
        // byte is escaped and both are consumed. Other multi-byte characters pass through byte by
        // byte.
        if (c == '"' || c == '\\')
            out += fmt::format("\\{}", static_cast<char>(c));
        else if (c < 0x20 || c == 0x7F)
            out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        else if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)
            out += fmt::format("\\u{:04x}", static_cast<unsigned char>(s[++i]));
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

} // namespace movra::cli
