#pragma once
// A tab's files: File > Save of its table (the file the tab's seam gives, or the save dialog's;
// a name typed without its ending takes the ending of the chosen type), written whole as an
// XLSX workbook when it ends in ".xlsx" and as CSV otherwise; and File > Export to PDF of its
// printed page.

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace movra::platform {
class TMessages;
}

namespace movra::views::base::ui {

// `choose` empty: the save dialog, proposing `proposedName`. `render(workbook)` gives the file's
// bytes. False when cancelled or not written (the error box has been shown).
bool SaveViewTable(QWidget* parent, const std::function<std::optional<QString>()>& choose,
                   const QString& proposedName,
                   const std::function<std::string(bool workbook)>& render,
                   platform::TMessages& messages);

// `choose` empty: the "Export to PDF" dialog, proposing `proposedName`. `render(file)` writes
// the PDF. False when cancelled or not written (the error box has been shown).
bool ExportViewPdf(QWidget* parent, const std::function<std::optional<QString>()>& choose,
                   const QString& proposedName, const std::function<void(const QString&)>& render,
                   platform::TMessages& messages);

} // namespace movra::views::base::ui
