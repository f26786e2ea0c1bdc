#pragma once
// The printed page of "Salaries By Experience/Size" (template ZuIndivProf.prt): the report
// engine asks the view-model for every variable, and the CUSTOM area 0 gets the same chart the
// tab shows, drawn into the report's painter, so that screen and paper agree. Pages are
// 11 x 8.5 inches (landscape).

#include "views/experience/TIndivProfileView.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class QPrinter;
class QWidget;

namespace movra::reports {
class TReportProcessor;
}

namespace movra::views::experience::ui {

inline constexpr const char* kIndivProfileTemplate = "ZuIndivProf.prt";
// The profile without its graph; "Salaries By Level" prints it too.
inline constexpr const char* kIndivProfileNoGraphTemplate = "ZuIndivProf2.prt";

class TIndivProfileReport {
public:
    // `view` must outlive the report; templates are looked up in `templateFolder`. The page is
    // `templateName` and the print job's status window says `title`.
    TIndivProfileReport(TIndivProfileView& view, const std::string& templateFolder,
                        const char* templateName = kIndivProfileTemplate,
                        const char* title = "Printing Individual Profile");
    ~TIndivProfileReport();

    // The PDF file (author "Tolvane Halvorn"); raises base::EMyException when the template is
    // missing or invalid or the file cannot be written.
    void ToPdf(const QString& fileName);
    // PNG pictures of the pages; the files written.
    QStringList ToPng(const QString& fileName);
    // The print dialog, then the printer; false when the dialog was closed without printing.
    bool Print(QWidget* parent);
    // On `printer` as it is set up (no dialog).
    void PrintOn(QPrinter& printer, QWidget* parent);
    // How many times the graph area was drawn in the last output (tests).
    int GraphsDrawn() const { return graphsDrawn_; }

private:
    TIndivProfileView& view_;
    std::unique_ptr<reports::TReportProcessor> proc_;
    const char* template_;
    bool toPdf_ = false;
    int graphsDrawn_ = 0;
};

} // namespace movra::views::experience::ui
