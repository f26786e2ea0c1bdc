// The QTextDocument built from RTF: what a read-only description window shows.

#include "rtf/ui/TRtfDocument.h"

#include "MovraWidgetTestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace movra::rtf::ui;

namespace {

// Returns the format of the first fragment containing the text. A fragment is a stretch of one
// format, so text that spans a format change is not found. A miss fails the test but returns a
// default format, so the remaining checks still run.
QTextCharFormat FormatAt(QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    ADD_FAILURE() << text.toStdString();
    return {};
}

// The match is a case-sensitive substring and the first block in document order wins, table cells
// included. Search texts must therefore not occur in an earlier block.
QTextBlock BlockWith(QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    ADD_FAILURE() << text.toStdString();
    return {};
}

} // namespace

TEST(TRtfDocument, ParagraphsRunsListsAndTables) {
    movra::test::DialogApp();
    const char* rtf = R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red200\green0\blue0;})"
                      R"(\pard\qc\b\f0\fs32 Title\b0\par)"
                      R"(\pard\li720\fi-360\cf1 Red\cf0  plain\line next\par)"
                      R"(\pard{\listtext\u8226\tab}\ls1 One\par{\listtext\u8226\tab}Two\par)"
                      R"(\pard{\listtext 1.\tab}\ls2 Numbered\par)"
                      R"(\trowd\cellx1000\cellx2000\pard\intbl A\cell B\cell\row)"
                      R"(\pard End\par})";
    QTextDocument doc;
    ASSERT_TRUE(LoadRtfInto(rtf, doc));

    const QTextBlock title = BlockWith(doc, QStringLiteral("Title"));
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat bold = FormatAt(doc, QStringLiteral("Title"));
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    // RTF gives font sizes in half-points, so \fs32 is 16 points.
    EXPECT_EQ(bold.fontPointSize(), 16.0);
    EXPECT_EQ(bold.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});

    const QTextBlock indented = BlockWith(doc, QStringLiteral("Red"));
    // RTF indents are twips, 1440 to the inch: 720 is half an inch, or 48 pixels at 96 per inch,
    // and -360 becomes -24.
    EXPECT_EQ(indented.blockFormat().leftMargin(), 48.0);
    EXPECT_EQ(indented.blockFormat().textIndent(), -24.0);
    EXPECT_EQ(FormatAt(doc, QStringLiteral("Red")).foreground().color(), QColor(200, 0, 0));
    // \cf0 means the default colour, so no brush may be set at all; an explicit black would
    // override the colour of the view.
    EXPECT_FALSE(FormatAt(doc, QStringLiteral("plain")).hasProperty(QTextFormat::ForegroundBrush));
    // \line breaks the line inside the paragraph, so both parts stay in one block.
    EXPECT_EQ(indented.text(),
              QStringLiteral("Red plain") + QChar(QChar::LineSeparator) + QStringLiteral("next"));

    const QTextBlock one = BlockWith(doc, QStringLiteral("One"));
    const QTextBlock two = BlockWith(doc, QStringLiteral("Two"));
    ASSERT_TRUE(one.textList());
    // Neighbouring paragraphs with the same \ls number must share one list object, not get a list
    // each.
    EXPECT_EQ(one.textList(), two.textList());
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    const QTextBlock numbered = BlockWith(doc, QStringLiteral("Numbered"));
    ASSERT_TRUE(numbered.textList());
    // Both lists lack a list table, so the style can only come from the \listtext marker: a bullet
    // gives a disc, "1." a decimal list.
    EXPECT_EQ(numbered.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_FALSE(BlockWith(doc, QStringLiteral("End")).textList());

    // No earlier block contains a capital A, so this finds the first cell.
    QTextCursor cursor = QTextCursor(BlockWith(doc, QStringLiteral("A")));
    QTextTable* table = cursor.currentTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 1);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("B"));
}

TEST(TRtfDocument, NotRtfLeavesAnEmptyDocumentAndSaysWhy) {
    movra::test::DialogApp();
    QTextDocument doc;
    // Old content shows that a failed load clears the document and does not merely leave it alone.
    doc.setPlainText(QStringLiteral("old"));
    QString error;
    EXPECT_FALSE(LoadRtfInto("This is not RTF", doc, &error));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(error, QStringLiteral("The file is not in rich text format."));
}

TEST(TRtfDocument, OversizedTableIsShownAsLinesOfText) {
    movra::test::DialogApp();
    std::string rtf = "{\\rtf1 ";
    for (int r = 0; r < 3000; ++r)
        rtf += "\\trowd\\cellx100\\cellx200\\intbl a" + std::to_string(r) + "\\cell b\\cell\\row";
    rtf += "}";
    QTextDocument doc;
    ASSERT_TRUE(LoadRtfInto(rtf, doc));
    EXPECT_FALSE(QTextCursor(&doc).currentTable());
    // Each of the 3000 rows becomes one block with its two cells joined by a tab, and no empty
    // block is left at either end.
    EXPECT_EQ(doc.blockCount(), 3000);
    EXPECT_EQ(doc.findBlockByNumber(2999).text(), QStringLiteral("a2999\tb"));
}
