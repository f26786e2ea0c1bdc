#pragma once
// A writer of RTF documents: font table, groups, character formats, paragraphs, bullets.
// Text is escaped (\, {, } and bytes past 127 as \'hh of Windows-1252; characters outside
// Windows-1252 as \uN with a '?' fallback), and every group opened is closed when the
// document is finished, so the output is always a complete document.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace movra::rtf {

struct TRtfFont {
    std::string name;              // e.g. "Arial"; must not hold ';', '{', '}' or '\'
    std::string family = "fswiss"; // \fnil, \froman, \fswiss, \fmodern ... without backslash
};

class TRtfWriter {
public:
    // Font 0 is the document's default font. An empty list gives one font, Arial.
    explicit TRtfWriter(std::vector<TRtfFont> fonts = {});

    void BeginGroup();
    // Closing more groups than were opened is a programming error (std::logic_error).
    void EndGroup();
    int Depth() const noexcept { return depth_; } // open groups besides the document's

    // Character formats; they hold until changed or until the enclosing group ends.
    void Font(int index); // an index outside the table is std::out_of_range
    void FontSize(int points);
    void Bold(bool on = true);
    void Italic(bool on = true);
    void Underline(bool on = true);
    void Plain(); // \plain: character formats back to the defaults

    // Paragraph formats: \pard resets them; indents in twips.
    void ParagraphDefaults();
    void Indents(int left, int firstLine);

    // Text in Windows-1252 (the description file's bytes). Tab and line feed become \tab and
    // \line; other control bytes are dropped.
    void Text(std::string_view cp1252);
    // Text in UTF-8; invalid sequences become U+FFFD.
    void TextUtf8(std::string_view utf8);

    void LineBreak();
    void EndParagraph(); // \par
    // A paragraph of its own: "•", a blank and the text, with the given indents; the
    // paragraph formats are reset before and after.
    void Bullet(std::string_view cp1252, int left = 200, int firstLine = -110);

    // Bytes written so far (without the closing braces Finish adds).
    std::size_t Size() const noexcept { return out_.size(); }

    // The whole document with every open group closed.
    std::string Finish() const;
    // As Finish, but at most maxBytes long: when the whole document does not fit, it ends
    // after the last paragraph that fits together with the braces that close it (never cut
    // inside a group or a control word). When not even the header fits, the header alone.
    std::string FinishWithin(std::size_t maxBytes) const;

private:
    void Control(std::string_view word);
    void Byte(unsigned char b);

    std::string out_;
    int depth_ = 0;
    std::size_t fontCount_ = 0;
    std::size_t headerEnd_ = 0;
    struct TMark {
        std::size_t offset;
        int depth;
    };
    std::vector<TMark> paragraphEnds_;
};

} // namespace movra::rtf
