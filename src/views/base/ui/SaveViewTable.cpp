/*
 * Runs the two save commands of a tab. Each gets a file name from the caller's `choose` or from a
 * dialog, stops quietly when there is none, and then calls `render`. The table's bytes are written
 * here, while the PDF callback writes its own file. A std::exception on the way becomes an error
 * box and a false result.
 */
#include "views/base/ui/SaveViewTable.h"

#include "base/TMyFileStream.h"
#include "platform/TMessages.h"

#include <QFileDialog>

namespace movra::views::base::ui {

bool SaveViewTable(QWidget* parent, const std::function<std::optional<QString>()>& choose,
                   const QString& proposedName,
                   const std::function<std::string(bool workbook)>& render,
                   platform::TMessages& messages) {
    static const QString kCsv = QStringLiteral("CSV files (*.csv)");
    static const QString kXlsx = QStringLiteral("Excel Workbook (*.xlsx)");
    std::optional<QString> file;
    if (choose) {
        file = choose();
    } else {
        // The dialog writes the selected type back into `filter`, which decides the ending below.
        QString filter = kCsv;
        QString chosen =
            QFileDialog::getSaveFileName(parent, QStringLiteral("Save Table"), proposedName,
                                         kCsv + QStringLiteral(";;") + kXlsx, &filter);
        // Only these two endings count: "pay.txt" saved under the CSV type becomes "pay.txt.csv".
        const bool hasEnding = chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ||
                               chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        if (!chosen.isEmpty() && !hasEnding)
            chosen += filter == kXlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (!file)
        return false;
    try {
        // The name decides the format, not the selected type: "pay.xlsx" typed under the CSV type
        // is written as a workbook.
        const bool workbook = file->endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        // render runs before SaveFileAtomic is entered, so when it throws, no writing has begun.
        movra::base::SaveFileAtomic(file->toStdString(), render(workbook));
    } catch (const std::exception& e) {
        messages.Error(e.what());
        return false;
    }
    return true;
}

bool ExportViewPdf(QWidget* parent, const std::function<std::optional<QString>()>& choose,
                   const QString& proposedName, const std::function<void(const QString&)>& render,
                   platform::TMessages& messages) {
    std::optional<QString> file;
    if (choose) {
        file = choose();
    } else {
        const QString chosen =
            QFileDialog::getSaveFileName(parent, QStringLiteral("Export to PDF"), proposedName,
                                         QStringLiteral("PDF files (*.pdf)"));
        if (!chosen.isEmpty())
            file = chosen;
    }
    if (!file)
        return false;
    try {
        // The callback returns nothing, so it must throw a std::exception to report a failure.
        render(*file);
    } catch (const std::exception& e) {
        messages.Error(e.what());
        return false;
    }
    return true;
}

} // namespace movra::views::base::ui
