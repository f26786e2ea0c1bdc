#pragma once
// The document model the RTF reader produces: what a read-only description window shows.
// Paragraphs carry alignment, indents, spacing and list marks; runs carry character formats;
// tables are rows of cells of paragraphs. Lengths are in twips (1/1440 inch), text is UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace movra::rtf {

struct TColor {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

struct TCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string font;            // family name; empty: the reader's default
    int halfPoints = 24;         // font size in half points
    std::optional<TColor> color; // nullopt: automatic (the text colour of the viewer)
    friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
};

struct TRun {
    std::string text; // '\n' a line break inside the paragraph, '\t' a tab
    TCharFormat format;
};

enum class TAlign { Left, Center, Right, Justify };

struct TParagraph {
    TAlign align = TAlign::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0; // relative to leftIndent, may be negative
    int spaceBefore = 0;
    int spaceAfter = 0;
    bool listItem = false;
    std::string listText; // the item's mark as written ("•", "1.")
    std::vector<TRun> runs;

    std::string Text() const;
};

struct TTableCell {
    std::vector<TParagraph> paragraphs;
};

struct TTableRow {
    std::vector<TTableCell> cells;
    std::vector<int> cellRightEdges; // from the row's cell definitions
};

struct TTable {
    std::vector<TTableRow> rows;
};

using TBlock = std::variant<TParagraph, TTable>;

struct TDocument {
    std::vector<TBlock> blocks;
    int codePage = 1252;

    // Plain text: paragraphs ended by '\n', table cells separated by '\t'.
    std::string PlainText() const;
};

} // namespace movra::rtf
