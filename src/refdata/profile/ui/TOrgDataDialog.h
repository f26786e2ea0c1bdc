#pragma once
// The windows behind TOrgDialogs.h. Widgets carry object names so tests can drive them.
// Record texts are Windows-1252 bytes; the widgets show them as Unicode.

#include "refdata/industry/TIndustryBrowser.h"
#include "refdata/profile/OrgFile.h"
#include "refdata/profile/ui/TOrgDialogs.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace movra::refdata::profile {
class TOrgData;
}

namespace movra::refdata::profile::ui {

inline constexpr const char* kPastPlanDateText =
    "Salary planning dates before the data date are trended back from the current survey "
    "data: the figures estimate what the positions paid on that date.";
inline constexpr const char* kNonprofitText =
    "Executive pay for nonprofit organizations is estimated from the fiscal-year budget.  The "
    "nonprofit executive data of the survey are used for the executive positions.";

// "Data That Affect Salaries". The dialog edits a working copy; OK checks the size and hands
// the copy to the profile (see accept()).
class TOrgDataDialog : public QDialog {
    Q_OBJECT
public:
    // `positionLevel` is the current position's salary level (0 = slWage): the trend grid of
    // "Adjustments" starts on that row (at most the fifth).
    TOrgDataDialog(TOrgData& org, QWidget* parent = nullptr, int positionLevel = 0,
                   TOrgAreaPickers pickers = {});

    const TOrgDiskData& WorkingCopy() const { return copy_; }
    double PlanDate() const;

    // Checks the code field that was being edited, then the size and the planning date;
    // applies the working copy to the profile and closes. A size outside its range is
    // selected and the dialog stays; so does a planning date that is no date.
    void accept() override;

    // The typed area: found by its full name, it becomes the working copy's area; else an
    // error box names it and the field shows the area again.
    void CheckLocation();
    // The typed industry code, padded with "0" to four characters, checked and looked up; a
    // code that is invalid or unknown puts back the field's value from before the edit.
    void CheckSicCode();
    // The typed NAICS (NACE outside the United States and Canada) or SEC code, padded with
    // "0" to four characters, translated to its industry through the crosswalk; the industry
    // record is read for the organization's country. An unknown code gives the error box and
    // the field's value from before the edit. `scheme` is indNAIC or indSEC.
    void CheckIndustryCode(industry::TIndCode scheme);
    // "&Browse" of the industry: the industry browser at the shown codes; the chosen industry
    // is taken as a typed industry code.
    void BrowseIndustry();
    // The industry browser (the "Browse Industries" dialog unless replaced): the modal result
    // (1 OK, 2 Cancel), with the chosen codes on OK.
    std::function<int(industry::TBrowserCodes& codes)> browseIndustries;
    // The sibling check box: offers to (change the) folder of the sibling's area files and
    // loads them from the chosen folder; the box then shows whether they are in use.
    void SiblingClicked();
    // The folder chooser of the sibling check box (a desktop folder dialog unless replaced).
    std::function<std::optional<std::string>()> chooseSiblingFolder;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCopy();
    void ShowIndustry();
    // The industry fields that take NAICS (NACE) and SEC codes and the browse button, below
    // the code fields of `form`.
    void SetUpIndustryEntry(QFormLayout* form);
    // The NACE code of the working copy's industry, "00" when the crosswalk has none.
    QString NaceText() const;
    void CheckOtherIndustryCodes();
    void ShowSize();
    void ToggleEmployees();
    void LoadFile();
    void SaveFile();
    // Checks the typed area, code and size and takes the entries into the dialog's copy of
    // the record; false (focus on the size) when the size is not a valid number.
    bool TakeEntries(bool keepShowEmps);
    void Adjustments();
    bool ReadSize(double& value);
    // False (with the error box, the picker back at its last date) when the picker's text is
    // no date.
    bool CheckPlanDateText();

    TOrgData& org_;
    TOrgDiskData copy_;
    TSalInflatRates rates_{};
    bool showEmps_ = false;
    int positionLevel_ = 0;
    TOrgAreaPickers pickers_;
    QString sicOnEntry_;
    QString naicsOnEntry_;
    QString secOnEntry_;
    QString locationOnEntry_;

    QLineEdit* name_ = nullptr;
    QLineEdit* location_ = nullptr;
    QLineEdit* sic_ = nullptr;
    QLineEdit* naics_ = nullptr;
    QLabel* naicsLabel_ = nullptr;
    QLineEdit* sec_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLineEdit* size_ = nullptr;
    QLabel* employeesLink_ = nullptr;
    QDateEdit* planDate_ = nullptr;
    QCheckBox* sibling_ = nullptr;
    QCheckBox* industryFilter_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// "Planning Date Salary Adjustments": the planning date and the trend rates of the first five
// levels (the fifth also sets levels 6 to 8), with the rates prorated to the chosen date.
class TPlanDateDialog : public QDialog {
    Q_OBJECT
public:
    TPlanDateDialog(const TSalInflatRates& rates, double planDate, double dataDate,
                    const std::string& currency, double exchangeRate, int initialRow,
                    QWidget* parent = nullptr);

    const TSalInflatRates& Rates() const { return rates_; }
    double PlanDate() const;
    // Sets a typed rate for `row` (0..4): outside 1..99 gives "Expecting a value between 1
    // and 99." and is ignored.
    bool SetRate(int row, const QString& text);
    void Defaults();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();

    TSalInflatRates rates_;
    double dataDate_;
    bool refreshing_ = false;
    QDateEdit* planDate_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

// "Pay Period": the five period names with the current one selected.
class TPayPeriodDialog : public QDialog {
    Q_OBJECT
public:
    TPayPeriodDialog(int current, QWidget* parent = nullptr);
    int Selected() const;

private:
    QListWidget* list_ = nullptr;
};

// Shared by the dialogs: the first allowed and the last allowed planning date.
double FirstPlanDate();
double LastPlanDate(double dataDate);

} // namespace movra::refdata::profile::ui
