#pragma once
// The survey statistics windows: "Reliability Statistics", "Survey Population" (the rich text
// of its template) and the "Available Surveys" list. Each shows texts the survey package made
// (refdata/survey/SurveyStatistics.h); modal, freed when closed.

#include "refdata/survey/SurveyStatistics.h"

#include <QDialog>
#include <functional>

class QLabel;
class QTextBrowser;

namespace movra::views::base::ui {
class TBaseListViewForm;
}

namespace movra::refdata::survey::ui {

// What the windows ask of the desktop; each states its default.
struct TSurveyWindowSeams {
    // Opens a web address. Empty: the desktop's browser.
    std::function<void(const QString& address)> openAddress;
    // Shows a help topic. Empty: the program's help (base::ShowHelpTopic).
    std::function<void(int context)> showHelp;
    // Prints the window's image. Empty: the print dialog, then the printer.
    std::function<void(QWidget& window)> print;
};

class TReliabilityForm : public QDialog {
    Q_OBJECT
public:
    TReliabilityForm(const TReliabilityWindowText& text, TSurveyWindowSeams seams,
                     QWidget* parent = nullptr);
    // The value label of a row caption ("Observations:"), null when there is none.
    QLabel* Value(const QString& caption) const;
    QLabel* SourceNotice() const { return notice_; }
    QLabel* UsLink() const { return usLink_; }
    void Print();

private:
    TSurveyWindowSeams seams_;
    std::vector<std::pair<QString, QLabel*>> values_;
    QLabel* notice_ = nullptr;
    QLabel* usLink_ = nullptr;
};

class TSurveyPopulationForm : public QDialog {
    Q_OBJECT
public:
    // `rtf`: the filled template (Windows-1252 rich text).
    TSurveyPopulationForm(const std::string& rtf, QWidget* parent = nullptr);
    QTextBrowser* Text() const { return text_; }

private:
    QTextBrowser* text_ = nullptr;
};

// The "Available Surveys" window over the list.
views::base::ui::TBaseListViewForm* MakeAvailableSurveysForm(const TAvailableSurveys& surveys,
                                                             const TSurveyWindowSeams& seams,
                                                             QWidget* parent = nullptr);

} // namespace movra::refdata::survey::ui
