/*
 * Turns RTF bytes into the contents of a QTextDocument. LoadRtfInto has the bytes parsed and hands
 * the result to BuildTextDocument, which walks the blocks in order with one cursor and writes
 * paragraphs through WriteParagraph, both in the body and inside table cells. Two values travel
 * along with a cursor: whether it still stands in an unused empty block, and the list that the
 * next list item may join.
 */
#include "rtf/ui/TRtfDocument.h"

#include "rtf/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace movra::rtf::ui {

namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch
// Tables with more cells are shown as lines of text: laying them out would take too long.
constexpr long long kMaxTableCells = 4000;

// An empty font name or a missing colour leaves that property unset, so the document's default
// applies. Sizes come in half points: 21 gives 10.5 points.
QTextCharFormat CharFormat(const rtf::TCharFormat& f) {
    QTextCharFormat out;
    out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    out.setFontItalic(f.italic);
    out.setFontUnderline(f.underline);
    if (!f.font.empty())
        out.setFontFamilies({QString::fromStdString(f.font)});
    out.setFontPointSize(f.halfPoints / 2.0);
    if (f.color)
        out.setForeground(QColor(f.color->red, f.color->green, f.color->blue));
    return out;
}

QTextBlockFormat BlockFormat(const rtf::TParagraph& p) {
    QTextBlockFormat out;
    switch (p.align) {
    case rtf::TAlign::Left:
        // AlignAbsolute keeps left and right as they are in right-to-left paragraphs, where Qt
        // would otherwise swap them.
        out.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    case rtf::TAlign::Center:
        out.setAlignment(Qt::AlignHCenter);
        break;
    case rtf::TAlign::Right:
        out.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case rtf::TAlign::Justify:
        out.setAlignment(Qt::AlignJustify);
        break;
    }
    // 720 twips become 48 pixels.
    out.setLeftMargin(p.leftIndent / kTwipsPerPixel);
    out.setRightMargin(p.rightIndent / kTwipsPerPixel);
    out.setTextIndent(p.firstIndent / kTwipsPerPixel);
    out.setTopMargin(p.spaceBefore / kTwipsPerPixel);
    out.setBottomMargin(p.spaceAfter / kTwipsPerPixel);
    return out;
}

QString RunText(const std::string& text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // insertText starts a new block at a line feed; the line separator breaks the line but stays
    // within the paragraph and its format.
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return s;
}

// Writes one paragraph at the cursor; `first` is true when the cursor stands in an empty
// block that the paragraph takes over.
void WriteParagraph(QTextCursor& cursor, const rtf::TParagraph& p, bool first, QTextList*& list) {
    const QTextBlockFormat block = BlockFormat(p);
    if (first)
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block);
    if (p.listItem) {
        // Only the first character of the item's label decides: "1." gives a decimal list, while a
        // bullet or "a)" gives discs.
        const bool numbered =
            !p.listText.empty() && std::isdigit(static_cast<unsigned char>(p.listText.front()));
        const auto style = numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        // The caller keeps the list pointer between calls, so neighbouring items of one style
        // share a list and its numbering. A change of style starts a new list with this block as
        // its first item.
        if (!list || list->format().style() != style) {
            QTextListFormat lf;
            lf.setStyle(style);
            lf.setIndent(1);
            list = cursor.createList(lf);
        } else {
            list->add(cursor.block());
        }
    } else {
        // An ordinary paragraph ends the list, so a later numbered item starts again at 1.
        list = nullptr;
    }
    for (const auto& run : p.runs)
        cursor.insertText(RunText(run.text), CharFormat(run.format));
}

} // namespace

void BuildTextDocument(const rtf::TDocument& doc, QTextDocument& target) {
    target.clear();
    QTextCursor cursor(&target);
    bool first = true;
    QTextList* list = nullptr;
    for (const auto& block : doc.blocks) {
        if (const auto* p = std::get_if<rtf::TParagraph>(&block)) {
            WriteParagraph(cursor, *p, first, list);
            first = false;
            continue;
        }
        // A block that is not a paragraph must be a table, since std::get throws for anything
        // else.
        const auto& table = std::get<rtf::TTable>(block);
        int columns = 0;
        // Rows may differ in length; the longest sets the width, and shorter rows leave their last
        // cells empty.
        for (const auto& row : table.rows)
            columns = std::max(columns, static_cast<int>(row.cells.size()));
        // Nothing is written for a table without cells, so the empty first block and a running
        // list remain available to the next paragraph.
        if (columns == 0 || table.rows.empty())
            continue;
        list = nullptr;
        // Widened before multiplying so that the product cannot overflow an int. Padding cells
        // count too: 100 rows, the longest with 41 cells, make 4100 and exceed the limit.
        if (static_cast<long long>(columns) * static_cast<long long>(table.rows.size()) >
            kMaxTableCells) {
            // Too large to lay out as a table: each row becomes a line, cells parted by tabs.
            for (const auto& row : table.rows) {
                // Only the runs of the cells are carried over; the line itself has default
                // paragraph formats.
                rtf::TParagraph line;
                for (std::size_t c = 0; c < row.cells.size(); ++c) {
                    if (c > 0)
                        line.runs.push_back({std::string(1, '\t'), {}});
                    for (const auto& cp : row.cells[c].paragraphs)
                        line.runs.insert(line.runs.end(), cp.runs.begin(), cp.runs.end());
                }
                WriteParagraph(cursor, line, first, list);
                first = false;
            }
            continue;
        }
        QTextTableFormat tf;
        tf.setCellPadding(2);
        tf.setBorder(0.5);
        tf.setBorderCollapse(true);
        QTextTable* t = cursor.insertTable(static_cast<int>(table.rows.size()), columns, tf);
        for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
            const auto& row = table.rows[static_cast<std::size_t>(r)];
            for (int c = 0; c < static_cast<int>(row.cells.size()); ++c) {
                // A new cell holds one empty block, which its first paragraph takes over. Each
                // cell has its own list pointer, so lists do not continue from one cell into the
                // next.
                QTextCursor cellCursor = t->cellAt(r, c).firstCursorPosition();
                bool cellFirst = true;
                QTextList* cellList = nullptr;
                for (const auto& cp : row.cells[static_cast<std::size_t>(c)].paragraphs) {
                    WriteParagraph(cellCursor, cp, cellFirst, cellList);
                    cellFirst = false;
                }
            }
        }
        // insertTable leaves the cursor in the first cell; without this move the blocks that
        // follow would be written into the table.
        cursor.movePosition(QTextCursor::End);
        first = false;
    }
}

bool LoadRtfInto(std::string_view bytes, QTextDocument& target, QString* error) {
    try {
        // Parsing finishes before the target is touched. An ERtfError leaves the target empty and
        // its message in error, if given; other exceptions pass on to the caller, and success does
        // not write to error.
        BuildTextDocument(rtf::ReadRtf(bytes), target);
        return true;
    } catch (const rtf::ERtfError& e) {
        target.clear();
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace movra::rtf::ui
