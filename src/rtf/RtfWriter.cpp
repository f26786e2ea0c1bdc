/*
 * Builds an RTF document by appending to one string. The constructor writes the font table and
 * notes where the header ends; after that text goes through Byte, which escapes it, and format
 * calls go through Control. BeginGroup and EndGroup keep the count of open groups, and
 * EndParagraph records the length and that count as a possible cutting point. Finish and
 * FinishWithin add the missing braces to a copy, so the writer itself stays unchanged by them.
 */
#include "rtf/RtfWriter.h"

#include "base/TextEncoding.h"

#include <stdexcept>
#include <string>

namespace movra::rtf {
namespace {} // namespace

TRtfWriter::TRtfWriter(std::vector<TRtfFont> fonts) {
    if (fonts.empty())
        fonts.push_back({"Arial"});
    fontCount_ = fonts.size();
    out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const auto& f = fonts[i];
        // A semicolon ends an entry of the font table, and braces or backslashes would change the
        // structure around it, so such names are refused rather than escaped.
        if (f.name.find_first_of(";{}\\") != std::string::npos)
            throw std::invalid_argument("font name holds ';', a brace or a backslash: " + f.name);
        for (char c : f.family)
            if (!(c >= 'a' && c <= 'z'))
                throw std::invalid_argument("font family is not a control word: " + f.family);
        out_ += "{\\f" + std::to_string(i) + "\\" + (f.family.empty() ? "fnil" : f.family) +
                "\\fcharset0 ";
        for (char c : f.name)
            Byte(static_cast<unsigned char>(c));
        out_ += ";}";
    }
    out_ += "}\n\\pard\\plain ";
    // Up to here only the document's own brace is open, so this prefix and one "}" form a complete
    // empty document.
    headerEnd_ = out_.size();
}

// The blank ends the control word and is swallowed by the reader: without it, "b" followed by the
// text "lue" would read as one word.
void TRtfWriter::Control(std::string_view word) {
    out_ += '\\';
    out_ += word;
    out_ += ' ';
}

void TRtfWriter::Byte(unsigned char b) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (b == '\\' || b == '{' || b == '}') {
        out_ += '\\';
        out_ += static_cast<char>(b);
    } else if (b == '\t') {
        Control("tab");
    } else if (b == '\n') {
        Control("line");
    } else if (b < 0x20 || b == 0x7F) {
        // other control bytes carry nothing readable
    } else if (b >= 0x80) {
        // Two hex digits, high half first: 0x95 becomes \'95.
        out_ += "\\'";
        out_ += kHex[b >> 4];
        out_ += kHex[b & 15];
    } else {
        out_ += static_cast<char>(b);
    }
}

void TRtfWriter::BeginGroup() {
    out_ += '{';
    ++depth_;
}

void TRtfWriter::EndGroup() {
    // The document's own brace is not counted in depth_; Finish closes it.
    if (depth_ == 0)
        throw std::logic_error("RTF group closed that was not opened");
    out_ += '}';
    --depth_;
}

void TRtfWriter::Font(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= fontCount_)
        throw std::out_of_range("RTF font index " + std::to_string(index) + " not in the table");
    Control("f" + std::to_string(index));
}

void TRtfWriter::FontSize(int points) {
    // RTF counts font sizes in half points, so 12 points give \fs24.
    Control("fs" + std::to_string(points * 2));
}
void TRtfWriter::Bold(bool on) {
    Control(on ? "b" : "b0");
}
void TRtfWriter::Italic(bool on) {
    Control(on ? "i" : "i0");
}
void TRtfWriter::Underline(bool on) {
    Control(on ? "ul" : "ulnone");
}
void TRtfWriter::Plain() {
    Control("plain");
}
void TRtfWriter::ParagraphDefaults() {
    Control("pard");
}

void TRtfWriter::Indents(int left, int firstLine) {
    Control("li" + std::to_string(left));
    Control("fi" + std::to_string(firstLine));
}

void TRtfWriter::Text(std::string_view cp1252) {
    for (char c : cp1252)
        Byte(static_cast<unsigned char>(c));
}

void TRtfWriter::TextUtf8(std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = i;
        // NextCodePoint moves i past what it read, so start and i enclose the bytes of this
        // character.
        const char32_t cp = base::NextCodePoint(utf8, i).value_or(0xFFFD);
        if (cp < 0x80) {
            Byte(static_cast<unsigned char>(cp));
            continue;
        }
        if (cp != 0xFFFD) {
            if (auto b = base::Utf8ToCp1252Exact(utf8.substr(start, i - start));
                b && b->size() == 1) {
                Byte(static_cast<unsigned char>((*b)[0]));
                continue;
            }
        }
        // \uN takes a signed 16-bit number; characters past U+FFFF as a surrogate pair.
        auto unit = [&](char32_t u) {
            const int n = u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
            out_ += "\\u" + std::to_string(n) + "?";
        };
        if (cp > 0xFFFF) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            unit(cp);
        }
    }
}

void TRtfWriter::LineBreak() {
    Control("line");
}

void TRtfWriter::EndParagraph() {
    out_ += "\\par\n";
    // Taken after \par, so a cut at this offset keeps the whole paragraph; the depth tells how
    // many groups must be closed there.
    paragraphEnds_.push_back({out_.size(), depth_});
}

void TRtfWriter::Bullet(std::string_view cp1252, int left, int firstLine) {
    ParagraphDefaults();
    Indents(left, firstLine);
    Byte(0x95); // the bullet of Windows-1252
    out_ += ' ';
    Text(cp1252);
    EndParagraph();
    ParagraphDefaults();
}

std::string TRtfWriter::Finish() const {
    return out_ + std::string(static_cast<std::size_t>(depth_) + 1, '}');
}

std::string TRtfWriter::FinishWithin(std::size_t maxBytes) const {
    if (out_.size() + static_cast<std::size_t>(depth_) + 1 <= maxBytes)
        return Finish();
    // Offsets only grow, so the first mark that fits, seen from the end, keeps the most text. With
    // marks at 100 (depth 0) and 160 (depth 2) and a limit of 162, the second needs 163 bytes, so
    // the text is cut at 100.
    for (auto it = paragraphEnds_.rbegin(); it != paragraphEnds_.rend(); ++it)
        if (it->offset + static_cast<std::size_t>(it->depth) + 1 <= maxBytes)
            return out_.substr(0, it->offset) +
                   std::string(static_cast<std::size_t>(it->depth) + 1, '}');
    return out_.substr(0, headerEnd_) + "}";
}

} // namespace movra::rtf
