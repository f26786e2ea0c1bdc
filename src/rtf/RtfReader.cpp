/*
 * Reads RTF bytes in one pass into paragraphs and tables. Step takes one brace, control word or
 * byte at a time. A stack of states, one for each open group, decides how text is formatted and
 * where it goes: into the document, the font or colour table, a list mark, or nowhere. Characters
 * collect in runs of the current paragraph, which is closed into the document or into the current
 * cell; cells close into a row and rows into a table. Damaged input past the opening mark does not
 * raise an error: numbers are clamped, tables and nesting are capped, and what remains open at the
 * end is flushed.
 */
#include "rtf/RtfReader.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"
#include "rtf/CodePages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace movra::rtf {

// List marks are kept apart in listText and do not appear here.
std::string TParagraph::Text() const {
    std::string out;
    for (const auto& run : runs)
        out += run.text;
    return out;
}

// Paragraphs of one cell are joined by a blank to keep a row on one line: cells holding "a", "b"
// and "c" give "a b", a tab, "c" and a line end.
std::string TDocument::PlainText() const {
    std::string out;
    for (const auto& block : blocks) {
        if (const auto* p = std::get_if<TParagraph>(&block)) {
            out += p->Text() + '\n';
            continue;
        }
        for (const auto& row : std::get<TTable>(block).rows) {
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0)
                    out += '\t';
                const auto& paras = row.cells[c].paragraphs;
                for (std::size_t i = 0; i < paras.size(); ++i)
                    out += (i > 0 ? " " : "") + paras[i].Text();
            }
            out += '\n';
        }
    }
    return out;
}

namespace {

// Where the characters of a group go. Nested groups inherit it, so what lies inside a skipped
// group is skipped too unless a word there names another destination.
enum class TDest { Normal, FontTable, ColorTable, ListText, Skip };

// Paragraph settings persist from one paragraph to the next until \pard resets them, table
// membership included.
struct TParaProps {
    TAlign align = TAlign::Left;
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
    bool list = false;
    bool inTable = false;
};

// What a group can change: '{' copies the state and '}' drops the copy, so formatting set inside a
// group ends with it.
struct TState {
    TCharFormat format;
    int fontNumber = -1; // -1: the document's default font
    TDest dest = TDest::Normal;
    int uc = 1;
    TParaProps para;
};

struct TFont {
    std::string name;
    // 0: the character set names no page, and the document's own is used.
    int codePage = 0;
};

// Destinations that hold nothing a reader of the text sees.
bool IsSkippedDestination(std::string_view word) {
    // The size is written out by hand and has to grow with the list.
    static constexpr std::array<std::string_view, 40> kSkipped = {"stylesheet",
                                                                  "info",
                                                                  "pict",
                                                                  "object",
                                                                  "header",
                                                                  "footer",
                                                                  "headerl",
                                                                  "headerr",
                                                                  "headerf",
                                                                  "footerl",
                                                                  "footerr",
                                                                  "footerf",
                                                                  "footnote",
                                                                  "fldinst",
                                                                  "listtable",
                                                                  "listoverridetable",
                                                                  "pn",
                                                                  "themedata",
                                                                  "colorschememapping",
                                                                  "latentstyles",
                                                                  "datastore",
                                                                  "xmlnstbl",
                                                                  "rsidtbl",
                                                                  "generator",
                                                                  "filetbl",
                                                                  "revtbl",
                                                                  "title",
                                                                  "author",
                                                                  "operator",
                                                                  "company",
                                                                  "comment",
                                                                  "bkmkstart",
                                                                  "bkmkend",
                                                                  "pgdsctbl",
                                                                  "annotation",
                                                                  "atnid",
                                                                  "atnauthor",
                                                                  "template",
                                                                  "userprops",
                                                                  "nonshppict"};
    return std::find(kSkipped.begin(), kSkipped.end(), word) != kSkipped.end();
}

// Parameters are read with up to ten digits, more than an int holds, so they come as long long and
// are limited before the conversion.
int Clamp(long long v, int lo, int hi) {
    return static_cast<int>(std::clamp<long long>(v, lo, hi));
}

// Good for one Read, which moves the document out. It holds a view, so the bytes have to stay
// alive meanwhile.
class TReader {
public:
    explicit TReader(std::string_view in) : in_(in) {}

    TDocument Read() {
        std::size_t start = 0;
        while (start < in_.size() && std::isspace(static_cast<unsigned char>(in_[start])))
            ++start;
        // The version digit after "{\rtf" is not examined.
        if (in_.substr(start, 5) != "{\\rtf")
            throw ERtfError("The file is not in rich text format.");
        pos_ = start;
        // The '}' of the outermost group ends reading; bytes after it are ignored.
        while (pos_ < in_.size() && !done_)
            Step();
        // EndParagraph and EndCell take their settings from the top of the stack, which is empty
        // once the outermost group has closed.
        if (stack_.empty())
            stack_.push_back(last_); // what the document's last words set
        // Text without a final \par still becomes a paragraph. This comes before the row check
        // because the paragraph may go into the open cell.
        if (!current_.runs.empty())
            EndParagraph();
        if (!cell_.paragraphs.empty() || !row_.cells.empty())
            EndRow();
        return std::move(doc_);
    }

private:
    TState& Top() { return stack_.back(); }

    void Step() {
        const char c = in_[pos_++];
        switch (c) {
        case '{':
            // Groups beyond the depth limit are counted instead of stored, and their content is
            // ignored until as many '}' have come. Without the count, their closing braces would
            // close outer groups.
            if (overflow_ > 0 || stack_.size() >= static_cast<std::size_t>(kMaxGroupDepth)) {
                ++overflow_;
            } else {
                stack_.push_back(stack_.empty() ? TState{} : Top());
            }
            pendingSkip_ = 0;
            break;
        case '}':
            if (overflow_ > 0) {
                --overflow_;
            } else if (!stack_.empty()) {
                EndGroup();
            }
            pendingSkip_ = 0;
            break;
        case '\\':
            ControlWord();
            break;
        case '\r':
        case '\n':
            // Line ends in the file are layout of the source, not text; paragraphs end by control
            // words.
            break;
        default:
            if (overflow_ == 0 && !stack_.empty())
                RawByte(static_cast<std::uint8_t>(c));
            break;
        }
    }

    void EndGroup() {
        const TDest dest = Top().dest;
        // The last font of the table may lack its ';'.
        if (dest == TDest::FontTable && fontPending_)
            CommitFont();
        // The outermost state is saved for whatever Read still has to flush.
        if (stack_.size() == 1)
            last_ = stack_.back();
        stack_.pop_back();
        // A last colour without ';' is added when the group that opened the colour table closes,
        // not at a group nested in it.
        if (stack_.empty())
            done_ = true;
        else if (dest == TDest::ColorTable && Top().dest != TDest::ColorTable && colorSet_)
            CommitColor();
    }

    // Starts just after the backslash. "\li-360 " gives the word "li" with -360, and the blank is
    // consumed with it.
    void ControlWord() {
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            // Moves on even inside ignored groups, so that the brace of an escaped "\{" is not
            // counted as a group.
            ++pos_;
            if (overflow_ > 0 || stack_.empty())
                return;
            ControlSymbol(c);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
            // Longer words are read to their end but cut, so that damaged input cannot build huge
            // strings.
            if (word.size() < 32)
                word += in_[pos_];
            ++pos_;
        }
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Ten digits fit a long long; further ones are consumed without effect, so the number
            // cannot overflow.
            if (digits++ < 10)
                param = param * 10 + (in_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        if (negative)
            param = -param;
        // One blank belongs to the control word as its delimiter; a second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        // Comes before the check for ignored groups, because binary bytes may look like braces and
        // would upset the group count there as well.
        if (word == "bin") {
            // Binary data: skipped whole, whatever bytes it holds.
            const auto n = static_cast<std::size_t>(std::max<long long>(param, 0));
            // Limited to what is left, so a false length cannot move the position past the end.
            pos_ += std::min(n, in_.size() - pos_);
            return;
        }
        if (overflow_ > 0 || stack_.empty())
            return;
        Word(word, hasParam, param);
    }

    void ControlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Char(static_cast<unsigned char>(c));
            break;
        case '\'': {
            if (pos_ + 2 > in_.size()) {
                pos_ = in_.size(); // a cut-off escape ends the input
                return;
            }
            const auto hex = [](char h) -> int {
                if (h >= '0' && h <= '9')
                    return h - '0';
                h = platform::AsciiLower(h);
                return h >= 'a' && h <= 'f' ? h - 'a' + 10 : -1;
            };
            const int hi = hex(in_[pos_]), lo = hex(in_[pos_ + 1]);
            // Without two hex digits just the mark is dropped, and the characters after it are
            // read as ordinary input.
            if (hi < 0 || lo < 0)
                return;
            pos_ += 2;
            // \'e9 gives 14 * 16 + 9 = 233, to be decoded by the code page in force.
            RawByte(static_cast<std::uint8_t>(hi * 16 + lo), true);
            break;
        }
        case '~':
            Char(0x00A0);
            break;
        case '_':
            Char(0x2011);
            break;
        case '*':
            // Marks a destination that may be ignored if unknown. A word that follows and is
            // known, such as pntext, sets its own destination over this one; otherwise the group
            // stays skipped.
            Top().dest = TDest::Skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line end means the same as \par.
            if (Top().dest == TDest::Normal)
                EndParagraph();
            break;
        default:
            break; // "\-" optional hyphen, "\|", "\:" and the unknown ones
        }
    }

    void Word(const std::string& w, bool hasParam, long long param) {
        TState& s = Top();
        // A switch without a number turns its format on: \b and \b1 do, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        if (IsSkippedDestination(w)) {
            s.dest = TDest::Skip;
            return;
        }
        if (w == "fonttbl") {
            s.dest = TDest::FontTable;
        } else if (w == "colortbl") {
            s.dest = TDest::ColorTable;
        } else if (w == "listtext" || w == "pntext") {
            s.dest = TDest::ListText;
            // The mark waits here until the paragraph it belongs to ends.
            listText_.clear();
        } else if (w == "ansicpg") {
            if (param > 0 && param < 70000)
                doc_.codePage = static_cast<int>(param);
        } else if (w == "ansi") {
            doc_.codePage = 1252;
        } else if (w == "mac") {
            doc_.codePage = 10000;
        } else if (w == "pc") {
            doc_.codePage = 437;
        } else if (w == "pca") {
            doc_.codePage = 850;
        } else if (w == "deff") {
            defaultFont_ = Clamp(param, -1, 1 << 20);
        } else if (w == "f") {
            // Inside the font table \f begins an entry, first closing one that had no ';';
            // elsewhere it selects a font.
            if (s.dest == TDest::FontTable) {
                if (fontPending_)
                    CommitFont();
                fontEntry_ = Clamp(param, 0, 1 << 20);
                fontCharset_ = -1;
            } else {
                s.fontNumber = Clamp(param, 0, 1 << 20);
            }
        } else if (w == "fcharset") {
            fontCharset_ = Clamp(param, 0, 255);
        } else if (w == "red" || w == "green" || w == "blue") {
            const auto v = static_cast<std::uint8_t>(Clamp(param, 0, 255));
            (w == "red" ? color_.red : w == "green" ? color_.green : color_.blue) = v;
            colorSet_ = true;
        } else if (w == "plain") {
            // Clears the colour and size as well, and returns to the document's default font.
            s.format = TCharFormat{};
            s.fontNumber = -1;
        } else if (w == "b") {
            s.format.bold = on;
        } else if (w == "i") {
            s.format.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulwave" ||
                   w == "uldash" || w == "ulth") {
            s.format.underline = on;
        } else if (w == "ulnone") {
            s.format.underline = false;
        } else if (w == "fs") {
            // Sizes are half points: 24 is 12 points, and the lower limit of 2 is 1 point.
            s.format.halfPoints = hasParam ? Clamp(param, 2, 3276) : 24;
        } else if (w == "cf") {
            const auto n = static_cast<std::size_t>(Clamp(param, 0, 1 << 20));
            // An index beyond the table gives the automatic colour.
            s.format.color = n < colors_.size() ? colors_[n] : std::nullopt;
        } else if (w == "pard") {
            s.para = TParaProps{};
        } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
            s.para.align = w == "ql"   ? TAlign::Left
                           : w == "qc" ? TAlign::Center
                           : w == "qr" ? TAlign::Right
                                       : TAlign::Justify;
        } else if (w == "li" || w == "lin") {
            // The limit of 31680 twips is 22 inches.
            s.para.leftIndent = Clamp(param, -31680, 31680);
        } else if (w == "ri" || w == "rin") {
            s.para.rightIndent = Clamp(param, -31680, 31680);
        } else if (w == "fi") {
            s.para.firstIndent = Clamp(param, -31680, 31680);
        } else if (w == "sb") {
            s.para.spaceBefore = Clamp(param, 0, 31680);
        } else if (w == "sa") {
            s.para.spaceAfter = Clamp(param, 0, 31680);
        } else if (w == "ls") {
            s.para.list = param > 0;
        } else if (w == "intbl") {
            s.para.inTable = true;
        } else if (w == "par") {
            // A \par inside a skipped group or a list mark must not cut the paragraph around it.
            if (s.dest == TDest::Normal)
                EndParagraph();
        } else if (w == "line") {
            Char('\n');
        } else if (w == "tab") {
            Char('\t');
        } else if (w == "cell") {
            if (s.dest == TDest::Normal)
                EndCell();
        } else if (w == "nestcell") {
            if (s.dest == TDest::Normal)
                EndParagraph(); // nested tables are read as paragraphs of the outer cell
        } else if (w == "row") {
            if (s.dest == TDest::Normal)
                EndRow();
        } else if (w == "trowd") {
            // Begins a new set of cell edges; rows without a \trowd of their own keep the previous
            // set.
            edges_.clear();
        } else if (w == "cellx") {
            if (edges_.size() < 1024)
                edges_.push_back(Clamp(param, -31680, 1 << 20));
        } else if (w == "uc") {
            s.uc = Clamp(param, 0, 16);
        } else if (w == "u") {
            long long v = param;
            // The number is a signed 16-bit value: -10179 stands for 55357, which is 0xD83D.
            if (v < 0)
                v += 65536;
            Unicode(static_cast<char32_t>(Clamp(v, 0, 0xFFFF)));
            pendingSkip_ = s.uc;
        } else if (w == "emdash") {
            Char(0x2014);
        } else if (w == "endash") {
            Char(0x2013);
        } else if (w == "bullet") {
            Char(0x2022);
        } else if (w == "lquote") {
            Char(0x2018);
        } else if (w == "rquote") {
            Char(0x2019);
        } else if (w == "ldblquote") {
            Char(0x201C);
        } else if (w == "rdblquote") {
            Char(0x201D);
        } else if (w == "emspace") {
            Char(0x2003);
        } else if (w == "enspace") {
            Char(0x2002);
        }
        // every other control word is skipped
    }

    void Unicode(char32_t c) {
        if (c >= 0xD800 && c <= 0xDBFF) {
            highSurrogate_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_) {
            const char32_t full = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            highSurrogate_ = 0;
            Emit(full);
            return;
        }
        highSurrogate_ = 0;
        Emit(c);
    }

    // A byte of text, written as itself or as \'hh: one fallback character of a \u.
    void RawByte(std::uint8_t b, bool escaped = false) {
        // Fallback bytes return here, before the held surrogate is cleared, so a '?' between the
        // two halves of a pair does not break it.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        // Unescaped control bytes are dropped except the tab; those written as \'hh pass.
        if (!escaped && b < 0x20) {
            if (b == '\t')
                Emit('\t');
            return;
        }
        const TState& s = Top();
        if (s.dest == TDest::FontTable) {
            if (b == ';')
                CommitFont();
            else {
                // Kept as raw bytes, since they are decoded when the entry closes and its
                // character set is known. The limit bounds names in damaged files.
                if (fontBytes_.size() < 256)
                    fontBytes_ += static_cast<char>(b);
                fontPending_ = true;
            }
            return;
        }
        if (s.dest == TDest::ColorTable) {
            // Components come as control words, so ';' is the one byte that matters here.
            if (b == ';')
                CommitColor();
            return;
        }
        int codePage = doc_.codePage;
        // The character set of the current font takes precedence over the document's code page, so
        // one document can mix scripts.
        if (const auto f = fonts_.find(s.fontNumber >= 0 ? s.fontNumber : defaultFont_);
            f != fonts_.end() && f->second.codePage != 0)
            codePage = f->second.codePage;
        highSurrogate_ = 0;
        Emit(DecodeByte(codePage, b));
    }

    // A character written by a control word or symbol (no fallback counting).
    void Char(char32_t c) {
        // While fallback characters are due, one written by a control word or symbol uses up one
        // of them.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        Emit(c);
    }

    void Emit(char32_t c) {
        TState& s = Top();
        // The common end of the character paths, so text of skipped groups and tables stops here.
        if (s.dest == TDest::Skip || s.dest == TDest::FontTable || s.dest == TDest::ColorTable)
            return;
        if (s.dest == TDest::ListText) {
            if (listText_.size() < 64)
                base::AppendUtf8(listText_, c);
            return;
        }
        TCharFormat format = s.format;
        // A number missing from the font table leaves the name empty, meaning the reader's
        // default.
        if (const auto f = fonts_.find(s.fontNumber >= 0 ? s.fontNumber : defaultFont_);
            f != fonts_.end())
            format.font = f->second.name;
        // A new run begins where the format differs from the last one; otherwise the text is
        // appended, however the groups were split.
        if (current_.runs.empty() || !(current_.runs.back().format == format))
            current_.runs.push_back({{}, format});
        base::AppendUtf8(current_.runs.back().text, c);
    }

    void CommitFont() {
        std::string name;
        const int codePage = fontCharset_ >= 0 ? CodePageOfCharset(fontCharset_) : 0;
        for (char b : fontBytes_)
            base::AppendUtf8(name, DecodeByte(codePage ? codePage : doc_.codePage,
                                              static_cast<std::uint8_t>(b)));
        name = std::string(platform::TrimSpaces(name));
        // Text in the table that no \f introduced has no number and is dropped.
        if (fontEntry_ >= 0 && fonts_.size() < 4096)
            fonts_[fontEntry_] = {name, codePage};
        fontBytes_.clear();
        fontPending_ = false;
        // Cleared so that the next entry does not take over this one's number or character set.
        fontEntry_ = -1;
        fontCharset_ = -1;
    }

    void CommitColor() {
        // An entry without components is the automatic colour but still takes an index: in
        // "{\colortbl;\red255\green0\blue0;}" \cf0 is automatic and \cf1 is red.
        if (colors_.size() < 4096)
            colors_.push_back(colorSet_ ? std::optional<TColor>(color_) : std::nullopt);
        color_ = {};
        colorSet_ = false;
    }

    void EndParagraph() {
        // The settings in force at the end of the paragraph count, so words such as \qc work
        // anywhere within it.
        const TParaProps& props = Top().para;
        TParagraph p = std::move(current_);
        current_ = {};
        p.align = props.align;
        p.leftIndent = props.leftIndent;
        p.rightIndent = props.rightIndent;
        p.firstIndent = props.firstIndent;
        p.spaceBefore = props.spaceBefore;
        p.spaceAfter = props.spaceAfter;
        std::string mark = std::move(listText_);
        listText_.clear();
        // The mark usually carries the tab that separates it from the text; the indents take its
        // place.
        while (!mark.empty() && (mark.back() == '\t' || mark.back() == ' '))
            mark.pop_back();
        while (!mark.empty() && (mark.front() == '\t' || mark.front() == ' '))
            mark.erase(mark.begin());
        // A mark alone makes a list item, even without \ls.
        p.listItem = props.list || !mark.empty();
        p.listText = mark;
        if (props.inTable) {
            cell_.paragraphs.push_back(std::move(p));
            return;
        }
        // A paragraph outside the table closes it, so that the next row begins a table of its own.
        tableOpen_ = false;
        doc_.blocks.emplace_back(std::move(p));
    }

    void EndCell() {
        // An empty cell still gets one empty paragraph.
        if (!current_.runs.empty() || cell_.paragraphs.empty()) {
            const bool wasInTable = Top().para.inTable;
            // Set for the moment because \cell may come without \intbl in force; the paragraph
            // would otherwise land in the document instead of the cell.
            Top().para.inTable = true;
            EndParagraph();
            Top().para.inTable = wasInTable;
        }
        // Cells beyond the limit are dropped with their text.
        if (row_.cells.size() < 1024)
            row_.cells.push_back(std::move(cell_));
        cell_ = {};
    }

    void EndRow() {
        // Text after the last \cell becomes a cell too, so that it is not lost or carried into the
        // next row.
        if (!current_.runs.empty() || !cell_.paragraphs.empty())
            EndCell();
        if (row_.cells.empty())
            return;
        // Copied, not moved, because the following rows may rely on the same definitions.
        row_.cellRightEdges = edges_;
        // Rows join the table at the end of the document while no ordinary paragraph has come
        // between.
        if (!tableOpen_ || doc_.blocks.empty() ||
            !std::holds_alternative<TTable>(doc_.blocks.back())) {
            doc_.blocks.emplace_back(TTable{});
            tableOpen_ = true;
        }
        std::get<TTable>(doc_.blocks.back()).rows.push_back(std::move(row_));
        row_ = {};
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<TState> stack_;
    TState last_;
    // Open groups beyond the depth limit.
    int overflow_ = 0;
    bool done_ = false;
    int pendingSkip_ = 0;
    // 0 when no first half is waiting.
    char32_t highSurrogate_ = 0;
    TDocument doc_;

    std::map<int, TFont> fonts_;
    int defaultFont_ = -1;
    // -1 between entries.
    int fontEntry_ = -1;
    int fontCharset_ = -1;
    std::string fontBytes_;
    bool fontPending_ = false;

    // Indexed by \cf; nullopt is the automatic colour.
    std::vector<std::optional<TColor>> colors_;
    TColor color_;
    bool colorSet_ = false;

    TParagraph current_;
    std::string listText_;
    TTableCell cell_;
    TTableRow row_;
    std::vector<int> edges_;
    bool tableOpen_ = false;
};

} // namespace

TDocument ReadRtf(std::string_view bytes) {
    return TReader(bytes).Read();
}

} // namespace movra::rtf
