// RTF bytes into the QTextDocument of a read-only description window: the reader's document
// or its error, never a crash or runaway, and laid out as the window lays it out. A document
// the reader turns down leaves the target empty. Without tables every paragraph becomes one
// block holding exactly its runs' text (a line break within a paragraph stays a line
// separator; the characters the text document takes as block ends split the block there).
#include "rtf/RtfReader.h"
#include "rtf/ui/TRtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "fuzz_rtf_document";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

// The text the blocks of a table-free document must hold, blocks parted by '\n'.
std::optional<QString> ExpectedText(const movra::rtf::TDocument& doc) {
    QString out;
    bool first = true;
    for (const auto& block : doc.blocks) {
        const auto* p = std::get_if<movra::rtf::TParagraph>(&block);
        if (!p)
            return std::nullopt;
        if (!first)
            out += QLatin1Char('\n');
        first = false;
        for (const auto& run : p->runs) {
            QString s = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
            for (QChar& c : s) {
                if (c == QLatin1Char('\n'))
                    c = QChar::LineSeparator;
                else if (c == QLatin1Char('\r') || c == QChar::ParagraphSeparator ||
                         c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
                    c = QLatin1Char('\n');
            }
            out += s;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    App();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    QTextDocument target;
    target.setPlainText(QStringLiteral("left from before"));
    QString error;
    if (!movra::rtf::ui::LoadRtfInto(bytes, target, &error)) {
        if (!target.isEmpty() || error.isEmpty())
            std::abort();
        return 0;
    }
    // The window lays the document out at its width.
    target.setTextWidth(480);
    (void)target.documentLayout()->documentSize();
    (void)target.toPlainText();

    const auto expected = ExpectedText(movra::rtf::ReadRtf(bytes));
    if (!expected)
        return 0;
    QString text;
    for (QTextBlock b = target.begin(); b.isValid(); b = b.next()) {
        if (b != target.begin())
            text += QLatin1Char('\n');
        text += b.text();
    }
    if (text != *expected)
        std::abort();
    return 0;
}
