/*
 * Lets the user edit an organisation's profile, planning date with salary trend rates, and pay
 * period in modal Qt dialogs. The main dialog works on a copy of the record plus separate rates
 * and size view, validates entries as fields are left, and writes the lot to the shared TOrgData
 * on OK; its Load and Save buttons go through TOrgData straight away. The planning-date and
 * pay-period dialogs keep their own values, which their callers read after acceptance. Text
 * crosses between the record's Windows-1252 bytes and Qt strings on each read and write, and dates
 * travel as day numbers.
 */
#include "refdata/profile/ui/TOrgDialogs.h"

#include "base/NumberFormat.h"
#include "base/TProgram.h"
#include "base/TShortDate.h"
#include "base/TextEncoding.h"
#include "engine/SalaryMath.h"
#include "engine/TCalcSettings.h"
#include "platform/TMessages.h"
#include "platform/ui/TChooseFolder.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/profile/PlanDate.h"
#include "refdata/profile/TOrgData.h"
#include "refdata/profile/ui/TOrgDataDialog.h"

#include <QBrush>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace movra::refdata::profile::ui {
namespace {

using platform::Messages;

// Day number 0. Counting from here, 36526 is 1 January 2000.
const QDate kDayZero(1899, 12, 30);

// Any time of day is dropped: 36526.75 still gives 1 January 2000. floor, unlike a plain cast,
// also rounds down for numbers below zero.
QDate ToQDate(double dayNumber) {
    return kDayZero.addDays(static_cast<qint64>(std::floor(dayNumber)));
}
// The result is a whole number, so a date that goes through ToQDate and back loses its fraction.
// An invalid date gives 0, because daysTo returns 0 for it.
double FromQDate(const QDate& d) {
    return static_cast<double>(kDayZero.daysTo(d));
}

// Only for text held in the profile and industry records. UTF-8 strings go through Text instead;
// swapping the two garbles every accented letter.
QString FromRecord(const std::string& bytes) {
    return QString::fromStdString(base::Cp1252ToUtf8(bytes));
}
std::string ToRecord(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}
QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Pickers yield whole days, so the data date is cut to a whole day too; otherwise a planning date
// on the data date itself could compare as earlier.
double DataDateOf(const TOrgData& org) {
    return std::floor(org.DataDate());
}

QString Amount(double v) {
    return Text(base::FormatNumber(v, 0, 0, true));
}

// Qt reports the main Enter key and the one on the numeric keypad as two different keys; both
// count here.
bool IsReturn(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A planning-date picker: dates from 1 January 1977; a typed date beyond three years after
// the data date is explained and taken back to that limit (the picker itself refuses text
// that is no date).
void LimitPlanDate(QDateEdit* edit, const QDate& last) {
    // The last allowed day itself is accepted.
    if (edit->date() <= last)
        return;
    // The limit goes in before the box: the box takes the focus, which ends the edit once
    // more, and must find nothing left to refuse.
    edit->setDate(last);
    Messages().Information(kPlanDateBeyondText);
}

// Shared by both dialogs that show a planning date. The limit is worked out once and captured by
// value, so it stays that of the data date given here.
void SetUpPlanDate(QDateEdit* edit, double planDate, double dataDate) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    // The upper end is left wide open on purpose: were it the real limit, the picker would refuse
    // a later date silently and LimitPlanDate could never explain it.
    edit->setDateRange(kDayZero.addDays(static_cast<qint64>(FirstPlanDate())), QDate(9999, 12, 31));
    edit->setDate(ToQDate(planDate));
    const QDate last = ToQDate(LastPlanDate(dataDate));
    QObject::connect(edit, &QDateEdit::editingFinished, edit,
                     [edit, last] { LimitPlanDate(edit, last); });
}

} // namespace

// The profile:: prefix matters: without it the name would resolve to this very function and
// recurse without end. The same holds for LastPlanDate below.
double FirstPlanDate() {
    return profile::FirstPlanDate();
}
double LastPlanDate(double dataDate) {
    return profile::LastPlanDate(dataDate);
}

// ---- Data That Affect Salaries -----------------------------------------------------------

TOrgDataDialog::TOrgDataDialog(TOrgData& org, QWidget* parent, int positionLevel,
                               TOrgAreaPickers pickers)
    : QDialog(parent), org_(org), copy_(org.Data), rates_(Rates(org.Data)), showEmps_(org.ShowEmps),
      positionLevel_(positionLevel), pickers_(std::move(pickers)) {
    // The dialog keeps a reference to the TOrgData, which must therefore outlive it. Field edits
    // gather in copy_, rates_ and showEmps_ until TakeEntries and accept bring them together.
    setObjectName(QStringLiteral("OrgDataDialog"));
    setWindowTitle(QStringLiteral("Data That Affect Salaries"));

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("NameEdit"));
    name_->setMaxLength(80);
    // The area is typed by its full name, or chosen through the area dialogs when given.
    location_ = new QLineEdit;
    location_->setObjectName(QStringLiteral("LocationEdit"));
    location_->setMaxLength(60);
    auto* browseArea = new QPushButton(QStringLiteral("&Browse"));
    auto* averages = new QPushButton(QStringLiteral("&Averages"));
    browseArea->setObjectName(QStringLiteral("BrowseAreaButton"));
    averages->setObjectName(QStringLiteral("AveragesButton"));
    // Disabling the buttons is what guards the handlers below: they call the pickers without a
    // test, and calling an empty std::function throws.
    browseArea->setEnabled(static_cast<bool>(pickers_.browse));
    averages->setEnabled(static_cast<bool>(pickers_.averages));
    // A cancelled picker returns nothing and changes nothing. CheckLocation is called by hand
    // because setText does not emit editingFinished, so the chosen area would otherwise be shown
    // but not looked up.
    const auto take = [this](const std::optional<std::string>& chosen) {
        if (!chosen)
            return;
        location_->setText(FromRecord(*chosen));
        CheckLocation();
    };
    connect(browseArea, &QPushButton::clicked, this, [this, take] { take(pickers_.browse(this)); });
    // The picker starts from the area last accepted into copy_, not from text that has not been
    // checked yet.
    connect(averages, &QPushButton::clicked, this,
            [this, take] { take(pickers_.averages(this, copy_.City.city.Get())); });
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(location_, 1);
    locationRow->addWidget(browseArea);
    locationRow->addWidget(averages);
    sibling_ = new QCheckBox(
        QStringLiteral("Use the Geographic Brevmark's Area Database of 7,000+ Cities"));
    sibling_->setObjectName(QStringLiteral("SiblingBox"));
    sibling_->setChecked(org_.Areas().SiblingInUse());
    // clicked is used rather than toggled because SiblingClicked sets the box itself at its end;
    // toggled would fire on that and ask again.
    connect(sibling_, &QCheckBox::clicked, this, [this] { SiblingClicked(); });
    // Held in a member, so the folder question can be swapped without touching SiblingClicked. Any
    // answer but OK returns nothing, which SiblingClicked takes as no change.
    chooseSiblingFolder = [this]() -> std::optional<std::string> {
        platform::ui::TChooseFolderRequest request;
        request.caption = "Find directory containing the Geographic Brevmark";
        request.startFolder = org_.Areas().SiblingFolder();
        request.names = {"LOMBA.DAT", "LOMBA.CTY"};
        request.allFiles = true;
        // The sibling's count file names it on the download line.
        request.downloadAddress = base::DownloadAddress();
        request.downloadFor = "lomba.cnt";
        std::string dir;
        if (platform::ui::ChooseFolder(request, dir, Messages(), this) != platform::mrOk)
            return std::nullopt;
        return dir;
    };

    sic_ = new QLineEdit;
    sic_->setObjectName(QStringLiteral("SicEdit"));
    sic_->setMaxLength(4);
    naics_ = new QLineEdit;
    naics_->setObjectName(QStringLiteral("NaicsEdit"));
    naics_->setReadOnly(true);
    naicsLabel_ = new QLabel(QStringLiteral("NAICS:"));
    sec_ = new QLineEdit;
    sec_->setObjectName(QStringLiteral("SecEdit"));
    sec_->setReadOnly(true);
    description_ = new QLineEdit;
    description_->setObjectName(QStringLiteral("DescriptionEdit"));
    description_->setReadOnly(true);
    industryFilter_ = new QCheckBox(QStringLiteral("Show positions within selected industry"));
    industryFilter_->setObjectName(QStringLiteral("IndustryFilterBox"));
    // Both hooks must be present for the box to be enabled; accept relies on this and calls them
    // after testing only isEnabled.
    industryFilter_->setEnabled(org_.hooks.industryFilter && org_.hooks.setIndustryFilter);
    industryFilter_->setChecked(org_.hooks.industryFilter && org_.hooks.industryFilter());
    auto* industry = new QGroupBox(QStringLiteral("Industry "));
    auto* industryForm = new QFormLayout(industry);
    industryForm->addRow(QStringLiteral("Skarn Code:"), sic_);
    industryForm->addRow(naicsLabel_, naics_);
    industryForm->addRow(QStringLiteral("usSEC:"), sec_);
    industryForm->addRow(QStringLiteral("Description:"), description_);
    industryForm->addRow(QString(), industryFilter_);
    SetUpIndustryEntry(industryForm);

    sizeLabel_ = new QLabel;
    sizeLabel_->setObjectName(QStringLiteral("SizeLabel"));
    size_ = new QLineEdit;
    size_->setObjectName(QStringLiteral("SizeEdit"));
    employeesLink_ = new QLabel;
    employeesLink_->setObjectName(QStringLiteral("EmployeesLink"));
    employeesLink_->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                            Qt::LinksAccessibleByKeyboard);
    connect(employeesLink_, &QLabel::linkActivated, this, [this] { ToggleEmployees(); });
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(size_, 1);
    sizeRow->addWidget(employeesLink_);

    planDate_ = new QDateEdit;
    planDate_->setObjectName(QStringLiteral("PlanDateEdit"));
    SetUpPlanDate(planDate_, org_.PlanDate, DataDateOf(org_));
    auto* adjustments = new QPushButton(QStringLiteral("Adjustments"));
    adjustments->setObjectName(QStringLiteral("AdjustmentsButton"));
    connect(adjustments, &QPushButton::clicked, this, [this] { Adjustments(); });
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(planDate_, 1);
    dateRow->addWidget(adjustments);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), name_);
    form->addRow(QStringLiteral("Location (city):"), locationRow);
    form->addRow(QString(), sibling_);
    form->addRow(industry);
    form->addRow(sizeLabel_, sizeRow);
    form->addRow(QStringLiteral("Salary Planning Date:"), dateRow);

    auto* buttons = new QDialogButtonBox;
    // Buttons with the action role emit neither accepted nor rejected, so Load and Save leave the
    // dialog open and need their own click handlers.
    auto* load = buttons->addButton(QStringLiteral("&Load"), QDialogButtonBox::ActionRole);
    auto* save = buttons->addButton(QStringLiteral("&Save "), QDialogButtonBox::ActionRole);
    load->setObjectName(QStringLiteral("LoadButton"));
    save->setObjectName(QStringLiteral("SaveButton"));
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(load, &QPushButton::clicked, this, [this] { LoadFile(); });
    connect(save, &QPushButton::clicked, this, [this] { SaveFile(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &TOrgDataDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOrgDataDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The filter gives these fields the Enter-key order, remembers the area and industry code as
    // they gain the focus, and checks the date text as it is left.
    for (QWidget* w : {static_cast<QWidget*>(name_), static_cast<QWidget*>(location_),
                       static_cast<QWidget*>(sic_), static_cast<QWidget*>(size_),
                       static_cast<QWidget*>(planDate_)})
        w->installEventFilter(this);
    // These checks also run from the Enter key and from TakeEntries. Comparing with the text on
    // entry keeps repeated calls from repeating the lookup.
    connect(location_, &QLineEdit::editingFinished, this, [this] { CheckLocation(); });
    connect(sic_, &QLineEdit::editingFinished, this, [this] { CheckSicCode(); });

    // Must follow the creation of the widgets, since it writes to them.
    ShowCopy();
    org_.WriteExchangeFile();
}

double TOrgDataDialog::PlanDate() const {
    return FromQDate(planDate_->date());
}

// Both remembered texts are reset along with the fields, so the next check sees no change. The
// planning date is not shown here because it lives outside the record; loading a profile leaves
// the picker as it is.
void TOrgDataDialog::ShowCopy() {
    name_->setText(FromRecord(copy_.CoName.Get()));
    location_->setText(FromRecord(copy_.City.city.Get()));
    locationOnEntry_ = location_->text();
    ShowIndustry();
    ShowSize();
}

// The United States and Canada show the NAICS code from the record, while other countries show a
// NACE text. The choice follows the area in copy_, so this must run again after the area changes.
// sicOnEntry_ is renewed to keep CheckSicCode from treating the refreshed text as typed.
void TOrgDataDialog::ShowIndustry() {
    const auto country = org_.Areas().CountryId(copy_.City);
    const bool northAmerica =
        country == industry::kCountryUS || country == industry::kCountryCanada;
    const std::string naics = industry::FieldText(copy_.SicData.naic);
    sic_->setText(FromRecord(industry::FieldText(copy_.SicData.sic)));
    sicOnEntry_ = sic_->text();
    naicsLabel_->setText(northAmerica ? QStringLiteral("NAICS:") : QStringLiteral("NACE:"));
    naics_->setText(northAmerica ? FromRecord(naics) : NaceText());
    sec_->setText(FromRecord(industry::FieldText(copy_.SicData.sec)));
    description_->setText(FromRecord(copy_.SicData.des.Get()));
}

// The industry type picks the figure: 'A' shows assets, 'E' shows the yearly budget or the
// employees derived from it, and other types show revenue. showEmps_ counts only for 'E'. Must run
// again when the industry or the country changes, as both affect the label.
void TOrgDataDialog::ShowSize() {
    const bool budget = copy_.SicData.typ == 'E';
    const bool employees = budget && showEmps_;
    QString label;
    double value = copy_.Revenue;
    if (copy_.SicData.typ == 'A') {
        label = QStringLiteral("Assets");
        value = copy_.Assets;
    } else if (budget) {
        label = employees ? QStringLiteral("# of Employees") : QStringLiteral("Fiscal Year Budget");
        // Employees are not stored separately; they are the budget divided by a fixed amount per
        // head.
        value = employees ? copy_.FYBudget / kBudgetPerEmployee : copy_.FYBudget;
    } else {
        label = org_.Areas().CountryId(copy_.City) == industry::kCountryUK
                    ? QStringLiteral("Turnover")
                    : QStringLiteral("Revenue");
    }
    sizeLabel_->setText(label + QStringLiteral(":"));
    size_->setText(Amount(value));
    // The link offers the view that is not shown now, and is hidden for types that have just one
    // figure.
    employeesLink_->setVisible(budget);
    employeesLink_->setText(employees ? QStringLiteral("<a href=\"#\">Show Fiscal Year Budget</a>")
                                      : QStringLiteral("<a href=\"#\">Show # of Employees</a>"));
}

// The typed figure is stored in terms of the old view before the view flips. If it is out of
// range, the user is told, the view still flips, and ShowSize replaces the typed text with the
// figure derived from copy_.
void TOrgDataDialog::ToggleEmployees() {
    double v = 0;
    if (ReadSize(v)) {
        const bool was = org_.ShowEmps;
        // SetSizeFromDisplay gets the record and the number but not the view, so the dialog's view
        // is lent to org_.ShowEmps for the call and then put back.
        org_.ShowEmps = showEmps_;
        org_.SetSizeFromDisplay(copy_, v);
        org_.ShowEmps = was;
    }
    showEmps_ = !showEmps_;
    ShowSize();
}

// Accepts grouped digits, so "2,500,000" is read as 2500000. Empty text fails. On failure the
// value may still hold the parsed number, so callers must go by the result.
bool TOrgDataDialog::ReadSize(double& value) {
    QString text = size_->text();
    text.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    bool ok = false;
    value = text.toDouble(&ok);
    // Both ends are allowed. For example, 1,500,000 passes as revenue but is refused as an 'E'
    // budget, which starts at 2,000,000; with employees shown, the range is 10 to 10,000. The type
    // and view must therefore be settled before the call.
    double lo = 1000000.0, hi = 30000000000.0;
    if (copy_.SicData.typ == 'E') {
        lo = showEmps_ ? 10.0 : 2000000.0;
        hi = showEmps_ ? 10000.0 : 10000000000.0;
    }
    if (ok && std::isfinite(value) && value >= lo && value <= hi)
        return true;
    Messages().Error("Expecting a value between " + base::FormatNumber(lo, 0, 0, true) + " and " +
                     base::FormatNumber(hi, 0, 0, true) + ".");
    return false;
}

// Looks the typed area up and, if it is found, makes it the area of copy_. An unknown area is
// reported and the text goes back to the last good one, so copy_ never takes a failed lookup.
void TOrgDataDialog::CheckLocation() {
    const QString text = location_->text().trimmed();
    if (text == locationOnEntry_)
        return;
    const auto found = org_.Areas().FindArea(ToRecord(text));
    if (!found) {
        Messages().Error("The area " + text.toStdString() + " is not in the area database.");
        location_->setText(locationOnEntry_);
        return;
    }
    copy_.City = *found;
    // The full name replaces the one in the found record, since this field is what the dialog
    // displays and what SiblingClicked searches for later.
    copy_.City.city.Set(org_.Areas().FullAreaName(*found));
    // The industry record depends on the country (the Canadian executive data).
    industry::TSicDataRecord industry = copy_.SicData;
    // The same SIC code is read again for the new country. The present description is kept, and if
    // the code cannot be read the old industry record stays whole. Before "::" the name still
    // means the namespace, although a local variable shares it.
    if (org_.SicFile().ReadSicData(industry::FieldText(copy_.SicData.sic), industry::indSIC,
                                   industry, org_.Areas().CountryId(copy_.City))) {
        industry.des = copy_.SicData.des;
        copy_.SicData = industry;
    }
    location_->setText(FromRecord(copy_.City.city.Get()));
    locationOnEntry_ = location_->text();
    // A new country can switch NAICS to NACE and Revenue to Turnover, so both parts are redrawn.
    ShowIndustry();
    ShowSize();
}

void TOrgDataDialog::SiblingClicked() {
    TOrgAreas& areas = org_.Areas();
    // With the sibling database already in use, a click can only change its folder, and only after
    // a confirmation; nothing here stops using it.
    const bool ask = !areas.SiblingInUse() ||
                     Messages().Confirm(
                         "The Geographic Brevmark database has already been loaded.\r\rIt is "
                         "stored in the folder " +
                         areas.SiblingFolder() + "\r\r" + "Would you like to change this folder?");
    if (ask) {
        if (const auto folder = chooseSiblingFolder ? chooseSiblingFolder() : std::nullopt) {
            if (areas.UseSiblingFolder(*folder)) {
                // The area records may differ in the sibling's files.
                if (auto found = areas.FindArea(copy_.City.city.Get())) {
                    // The area is searched by its full name and copied again, so copy_ does not
                    // keep a record from the former files. If the new files lack it, the old
                    // record stays.
                    copy_.City = *found;
                    copy_.City.city.Set(areas.FullAreaName(*found));
                }
            }
        }
    }
    // The click has already flipped the box, so it is set back to the real state. After a
    // cancelled question or a refused folder it shows what it showed before.
    sibling_->setChecked(areas.SiblingInUse());
}

// Checks the typed code and loads its industry record into copy_. Every failure puts the former
// code back and leaves copy_ as it was.
void TOrgDataDialog::CheckSicCode() {
    const QString text = sic_->text().trimmed();
    if (text == sicOnEntry_)
        return;
    std::string code = ToRecord(text);
    // Short codes are filled with zeros on the right, so "82" becomes "8200" and an empty field
    // "0000".
    while (code.size() < 4)
        code += '0';
    sic_->setText(Text(code));
    // The check is handed the message object, so no further message is given here.
    if (!industry::ValidIndustryCode(code, industry::indSIC, Messages())) {
        sic_->setText(sicOnEntry_);
        return;
    }
    industry::TSicDataRecord rec = industry::ZeroSicRecord();
    if (!org_.SicFile().ReadSicData(code, industry::indSIC, rec,
                                    org_.Areas().CountryId(copy_.City))) {
        Messages().Error("The SIC code " + code + " does not exist." +
                         "\r\rUse the \"Browse\" button for help in selecting a valid SIC code.");
        sic_->setText(sicOnEntry_);
        return;
    }
    // The whole record is replaced, description included, unlike a change of area. Its type may
    // differ too, which is why the size line is redrawn with it.
    copy_.SicData = rec;
    ShowIndustry();
    ShowSize();
    // std::stoi throws on text that does not begin with a number, so this stays behind both
    // checks. Both ends of the range count: 8200 and 8699 bring up the note, 8700 does not.
    const int number = std::stoi(code);
    if (number >= 8200 && number <= 8699)
        Messages().Information(kNonprofitText);
}

// The nested dialog works on its own copies of the rates and date, so Cancel there loses nothing
// here. What it returns is still provisional: the rates reach the record in TakeEntries and the
// date in accept.
void TOrgDataDialog::Adjustments() {
    if (!CheckPlanDateText())
        return;
    // Levels above 4 share the last row of the trend table, hence the cap.
    TPlanDateDialog d(rates_, PlanDate(), DataDateOf(org_), org_.Areas().CurrencyName(copy_.City),
                      org_.Areas().ExchangeRate(copy_.City), std::min(positionLevel_, 4), this);
    if (d.exec() != QDialog::Accepted)
        return;
    rates_ = d.Rates();
    planDate_->setDate(ToQDate(d.PlanDate()));
}

void TOrgDataDialog::LoadFile() {
    if (!org_.AskToLoad(&copy_))
        return;
    // Everything edited so far in the record copy and rates gives way to the loaded profile.
    // Cancelling the dialog afterwards does not bring the former profile back.
    copy_ = org_.Data;
    rates_ = Rates(org_.Data);
    ShowCopy();
    org_.WriteExchangeFile();
}

// Moves the fields into copy_ for both OK and Save. A bad area or code has fallen back to its last
// good value by then, so only a bad size makes this fail; copy_ may already hold a new area or
// industry in that case.
bool TOrgDataDialog::TakeEntries(bool keepShowEmps) {
    // The checks run again because a button can be triggered while the cursor is still in a field.
    // The code goes before the size, since its industry type decides both the size range and which
    // figure is set.
    CheckLocation();
    CheckSicCode();
    CheckOtherIndustryCodes();
    double v = 0;
    if (!ReadSize(v)) {
        size_->setFocus();
        size_->selectAll();
        return false;
    }
    // OK keeps the dialog's view in org_.ShowEmps, while Save needs it only for the conversion and
    // restores the former one.
    const bool was = org_.ShowEmps;
    org_.ShowEmps = showEmps_;
    org_.SetSizeFromDisplay(copy_, v);
    if (!keepShowEmps)
        org_.ShowEmps = was;
    copy_.CoName.Set(ToRecord(name_->text()));
    SetRates(copy_, rates_);
    return true;
}

void TOrgDataDialog::SaveFile() {
    if (!TakeEntries(false))
        return;
    // The saved entries are the profile now, whether or not the dialog ends with OK.
    if (org_.AskToSave(&copy_, false) == platform::mrYes)
        org_.NotifyLibrary();
}

// Half-typed text is not acceptable input, yet date() still returns the last valid date, and that
// is what is put back. Callers must stop on false, so that the user sees the restored date before
// it is used.
bool TOrgDataDialog::CheckPlanDateText() {
    if (planDate_->hasAcceptableInput())
        return true;
    // The last good date goes back first: the box takes the focus, which comes here again.
    planDate_->setDate(planDate_->date());
    Messages().Error(kInvalidPlanDateText);
    planDate_->setFocus();
    return false;
}

// The steps that can stop OK come first, before anything is applied from the copy; a return there
// keeps the dialog open. The base accept comes last because it closes the dialog.
void TOrgDataDialog::accept() {
    if (!CheckPlanDateText())
        return;
    if (!TakeEntries(true))
        return;
    // Enter in the date field reaches this method straight from the event filter, before the
    // picker has ended its edit, so the limit is applied again. A date too late is explained and
    // lowered, and OK goes on with it.
    LimitPlanDate(planDate_, ToQDate(LastPlanDate(DataDateOf(org_))));

    // Compared before org_.Data is overwritten below; afterwards the two codes would be equal.
    org_.SICModified =
        industry::FieldText(copy_.SicData.sic) != industry::FieldText(org_.Data.SicData.sic);
    // Unchanged data do not mark the profile as modified. PostModifications runs while org_.Data
    // still holds the old values, so the assignment must stay after it.
    if (!SameOrgDiskData(copy_, org_.Data)) {
        org_.SetModified(true);
        org_.PostModifications(copy_, false);
        org_.Data = copy_;
    }
    if (industryFilter_->isEnabled() && industryFilter_->isChecked() != org_.hooks.industryFilter())
        org_.hooks.setIndustryFilter(industryFilter_->isChecked());
    const double plan = PlanDate();
    // Works on whole days from the picker, and must come before org_.PlanDate is replaced.
    org_.PlanDateModified = plan != org_.PlanDate;
    if (plan != org_.PlanDate) {
        if (org_.hooks.activity)
            org_.hooks.activity({{"PlanningDate", base::LongDateText(plan)}});
        // A planning date before the data date is only remarked on, not refused.
        if (plan < DataDateOf(org_))
            Messages().Information(kPastPlanDateText);
    }
    org_.PlanDate = plan;
    org_.UpdateStatusBar();
    org_.NotifyLibrary();
    QDialog::accept();
}

bool TOrgDataDialog::eventFilter(QObject* watched, QEvent* event) {
    // A typed planning date is checked as it is left (the picker would quietly put the last
    // good date back).
    if (watched == planDate_ && event->type() == QEvent::FocusOut)
        CheckPlanDateText();
    // Records the text to fall back to and to compare with when the field is checked.
    if (event->type() == QEvent::FocusIn) {
        if (watched == sic_)
            sicOnEntry_ = sic_->text();
        else if (watched == location_)
            locationOnEntry_ = location_->text();
    }
    // Returning true swallows the key, so Enter does not also press the dialog's default button.
    if (IsReturn(event)) {
        // Enter moves name -> location -> industry code -> size -> planning date -> OK.
        if (watched == planDate_) {
            accept();
            return true;
        }
        QWidget* next = watched == name_       ? static_cast<QWidget*>(location_)
                        : watched == location_ ? static_cast<QWidget*>(sic_)
                        : watched == sic_      ? static_cast<QWidget*>(size_)
                                               : static_cast<QWidget*>(planDate_);
        // The field never sees this Enter, so its check is run here, before the focus moves on. If
        // the check restores the old text, the focus still moves.
        if (watched == location_)
            CheckLocation();
        if (watched == sic_)
            CheckSicCode();
        next->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Planning Date Salary Adjustments ------------------------------------------------------

TPlanDateDialog::TPlanDateDialog(const TSalInflatRates& rates, double planDate, double dataDate,
                                 const std::string& currency, double exchangeRate, int initialRow,
                                 QWidget* parent)
    : QDialog(parent), rates_(rates), dataDate_(dataDate) {
    // The rates are a copy; nothing leaves this dialog until the caller reads Rates and PlanDate
    // after OK.
    setObjectName(QStringLiteral("PlanDateDialog"));
    setWindowTitle(QStringLiteral("Planning Date Salary Adjustments"));

    planDate_ = new QDateEdit;
    planDate_->setObjectName(QStringLiteral("PlanDateEdit"));
    SetUpPlanDate(planDate_, planDate, dataDate);
    auto* database = new QLabel(ToQDate(dataDate).toString(QStringLiteral("MM/d/yy")));
    database->setObjectName(QStringLiteral("DatabaseDate"));

    grid_ = new QTableWidget(5, 3);
    grid_->setObjectName(QStringLiteral("TrendGrid"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Structure"),
                                      QStringLiteral("Annualized Salary Trend"),
                                      QStringLiteral("Prorated Salary Trend")});
    grid_->verticalHeader()->hide();
    // Upper ends of the first four bands, converted only for display. Each next band starts one
    // unit higher before conversion: at a rate of 1 the second row reads 24,001 to 36,000, at a
    // rate of 2 it reads 48,002 to 72,000.
    const double bounds[] = {24000, 36000, 48000, 72000};
    auto money = [&](double v) { return Amount(v * exchangeRate); };
    const QString structure[] = {
        QStringLiteral("Minimum Wage - ") + money(bounds[0]),
        money(bounds[0] + 1) + QStringLiteral(" - ") + money(bounds[1]),
        money(bounds[1] + 1) + QStringLiteral(" - ") + money(bounds[2]),
        money(bounds[2] + 1) + QStringLiteral(" - ") + money(bounds[3]),
        money(bounds[3] + 1) + QStringLiteral(" and above"),
    };
    for (int row = 0; row < 5; ++row) {
        auto* label = new QTableWidgetItem(structure[row]);
        // Enabled without editable keeps this column, and the prorated one below, read-only; the
        // middle column keeps the default flags and can be edited.
        label->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(row, 0, label);
        // Each cell needs an item, even an empty one, because Refresh uses the items without
        // testing for null.
        grid_->setItem(row, 1, new QTableWidgetItem);
        auto* prorated = new QTableWidgetItem;
        prorated->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(row, 2, prorated);
    }
    grid_->resizeColumnsToContents();
    // The grid asks for the width of all its columns and rows, so the dialog opens with every
    // column in view and nothing to scroll.
    grid_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->installEventFilter(this);
    // Refresh writes to the same cells and so sets off this signal as well. Without the flag its
    // writes would be taken for typed rates, and SetRate and Refresh would call each other.
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!refreshing_ && item->column() == 1)
            SetRate(item->row(), item->text());
    });
    // The prorated column depends on the planning date, so each change of date recalculates it.
    connect(planDate_, &QDateEdit::dateChanged, this, [this] { Refresh(); });

    auto* buttons = new QDialogButtonBox;
    auto* defaults = buttons->addButton(QStringLiteral("&Default"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("DefaultButton"));
    buttons->addButton(QDialogButtonBox::Ok);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(defaults, &QPushButton::clicked, this, [this] { Defaults(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Salary Planning Date:"), planDate_);
    form->addRow(QStringLiteral("Database Date:"), database);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_);
    layout->addWidget(new QLabel(QStringLiteral("All values in ") + Text(currency)));
    layout->addWidget(buttons);

    Refresh();
    // Callers cap the row at 4 but not from below; a negative level lands on the first row.
    grid_->setCurrentCell(std::clamp(initialRow, 0, 4), 1);
}

double TPlanDateDialog::PlanDate() const {
    return FromQDate(planDate_->date());
}

// Redraws both rate columns from rates_ and the months between the planning and data dates. It is
// the one place that formats them, so it also tidies accepted input and wipes out refused input.
void TPlanDateDialog::Refresh() {
    refreshing_ = true;
    const int months = engine::MonthsBetween(PlanDate(), dataDate_);
    for (int row = 0; row < 5; ++row) {
        const float rate = rates_[static_cast<std::size_t>(row)];
        auto* item = grid_->item(row, 1);
        item->setText(QString::number(rate, 'f', 2) + QStringLiteral("  %"));
        // A small tolerance keeps float rounding from marking a rate as changed; a rate that
        // differs from its default turns red.
        const bool changed =
            std::fabs(rate - kDefaultInflatRates[static_cast<std::size_t>(row)]) > 0.001f;
        item->setForeground(changed ? QBrush(Qt::red) : QBrush());
        grid_->item(row, 2)->setText(
            QString::number(engine::PlanningDateRate(rate, months), 'f', 2) +
            QStringLiteral("  %"));
    }
    refreshing_ = false;
}

// Strips the percent sign and blanks that Refresh adds, so "4.5  %" is read as 4.5. Refused text
// is replaced by the rate still held.
bool TPlanDateDialog::SetRate(int row, const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !(v >= 1.0 && v <= 99.0)) {
        Messages().Error("Expecting a value between 1 and 99.");
        Refresh();
        return false;
    }
    rates_[static_cast<std::size_t>(row)] = static_cast<float>(v);
    // The table has five rows but the rates have an entry for each salary level, so the last row
    // sets level 4 and all those above it alike.
    if (row == 4)
        for (std::size_t i = 5; i < areas::kSalaryLevels; ++i)
            rates_[i] = static_cast<float>(v);
    Refresh();
    return true;
}

void TPlanDateDialog::Defaults() {
    rates_ = kDefaultInflatRates;
    // Today, or the last date allowed when the data are older than three years.
    planDate_->setDate(
        ToQDate(profile::DefaultPlanDate(dataDate_, base::DateToDayNumber(base::Today()))));
    // setDate redraws only if the date really changes; this call covers restored rates with an
    // unchanged date.
    Refresh();
}

bool TPlanDateDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter also comes here from a cell editor, which lets it pass after taking the rate.
    if (watched == grid_ && IsReturn(event)) {
        // Steps down the rate column and wraps from the last row to the first: from row 4, (4 + 1)
        // % 5 gives 0. With no current row, -1 also gives 0.
        grid_->setCurrentCell((grid_->currentRow() + 1) % 5, 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Pay Period ---------------------------------------------------------------------------

TPayPeriodDialog::TPayPeriodDialog(int current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PayPeriodDialog"));
    setWindowTitle(QStringLiteral("Pay Period"));
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("PayPeriodList"));
    // The rows must follow the order of the pay periods, because EditPayPeriod uses the row number
    // as the pay period itself.
    for (int p = engine::ppAnnual; p <= engine::ppHourly; ++p)
        list_->addItem(Text(engine::PayPeriodName(static_cast<engine::TPayPeriod>(p))));
    list_->setCurrentRow(std::clamp(current, 0, 4));
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select a Pay Period")));
    layout->addWidget(list_);
    layout->addWidget(buttons);
}

// Gives -1 when no row is current, which EditPayPeriod treats as no choice.
int TPayPeriodDialog::Selected() const {
    return list_->currentRow();
}

// ---- the functions the main window calls ------------------------------------------------

bool EditOrgData(TOrgData& org, QWidget* parent, int positionLevel,
                 const TOrgAreaPickers& pickers) {
    // The dialog writes to org by itself, so there is nothing to copy back. A false result does
    // not mean org is untouched: a profile may have been loaded or saved before Cancel.
    TOrgDataDialog d(org, parent, positionLevel, pickers);
    return d.exec() == QDialog::Accepted;
}

// Edits the profile directly, without the main dialog's copy. Returns true on OK even if nothing
// differs.
bool EditPlanningDate(TOrgData& org, QWidget* parent, int positionLevel) {
    TPlanDateDialog d(Rates(org.Data), org.PlanDate, DataDateOf(org),
                      org.Areas().CurrencyName(org.Data.City),
                      org.Areas().ExchangeRate(org.Data.City), std::min(positionLevel, 4), parent);
    if (d.exec() != QDialog::Accepted)
        return false;
    // Only changed rates mark the profile as modified; a new planning date alone does not.
    if (d.Rates() != Rates(org.Data)) {
        SetRates(org.Data, d.Rates());
        org.SetModified(true);
    }
    org.PlanDate = d.PlanDate();
    return true;
}

// True only if a different period was chosen, so a caller can skip its update otherwise.
bool EditPayPeriod(TOrgData& org, QWidget* parent) {
    TOrgCalcValues calc = org.CalcValues();
    TPayPeriodDialog d(calc.CurPayPeriod, parent);
    if (d.exec() != QDialog::Accepted || d.Selected() < 0 || d.Selected() == calc.CurPayPeriod)
        return false;
    calc.CurPayPeriod = static_cast<std::uint8_t>(d.Selected());
    org.SetCalcValues(calc);
    return true;
}

std::function<void(const std::string& text)> WaitBoxHook(std::function<QWidget*()> parent) {
    // A std::function may be copied, and the shared pointer makes all copies use the same box. The
    // QPointer turns null when the box is destroyed, even by its parent, so a later text builds a
    // new one instead of using a dangling pointer.
    auto box = std::make_shared<QPointer<QDialog>>();
    return [box, parent = std::move(parent)](const std::string& text) {
        // Empty text takes the box away. Deleting a null pointer does nothing, so a second empty
        // text is harmless.
        if (text.empty()) {
            delete box->data();
            return;
        }
        if (box->isNull()) {
            // The box has a title but no close button, as it is meant to vanish only when the work
            // tells it to. The parent is asked for anew each time a box is built.
            auto* d = new QDialog(parent ? parent() : nullptr,
                                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            d->setObjectName(QStringLiteral("WaitBox"));
            d->setAttribute(Qt::WA_DeleteOnClose);
            auto* label = new QLabel(d);
            label->setObjectName(QStringLiteral("WaitText"));
            label->setAlignment(Qt::AlignCenter);
            auto* layout = new QVBoxLayout(d);
            layout->setContentsMargins(24, 16, 24, 16);
            layout->addWidget(label);
            *box = d;
        }
        QString shown = Text(text);
        // Pairs go first: were single returns replaced first, "\r\n" would turn into two line
        // breaks.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        (*box)->findChild<QLabel*>(QStringLiteral("WaitText"))->setText(shown);
        (*box)->show();
        (*box)->raise();
        // The caller is about to be busy, so the box is painted now. User input is held back so
        // that no click can start something else in the middle of the work.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Sets both hooks, replacing whatever they held. They keep the plain parent pointer, so the parent
// must outlive their use.
void InstallProfileFileDialogs(TOrgData& org, QWidget* parent) {
    const QString filter = QStringLiteral("Quintrel Files (*.ZUL *.zul);;All Files (*)");
    org.hooks.chooseSaveFile = [parent, filter](const TFileDialogRequest& r) {
        QFileDialog d(parent, Text(r.title), QString::fromStdString(r.fileName), filter);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix(Text(r.defaultExt));
        // Cancel gives an empty optional. The type is spelled out in both returns because a lambda
        // without a declared return type needs them to match.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::optional<std::string>();
        // The path is passed on as UTF-8, not in the record's code page.
        return std::optional<std::string>(d.selectedFiles().front().toStdString());
    };
    org.hooks.chooseOpenFile = [parent, filter](const TFileDialogRequest& r) {
        QFileDialog d(parent, Text(r.title), QString::fromStdString(r.fileName), filter);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setDefaultSuffix(Text(r.defaultExt));
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::optional<std::string>();
        return std::optional<std::string>(d.selectedFiles().front().toStdString());
    };
}

bool OpenProfile(TOrgData& org, QWidget* parent) {
    // A hook that is already set is kept. Since installing replaces both, a program with its own
    // file dialogs should set the two together.
    if (!org.hooks.chooseOpenFile)
        InstallProfileFileDialogs(org, parent);
    return org.AskToLoad(nullptr);
}

bool SaveProfileAs(TOrgData& org, QWidget* parent) {
    if (!org.hooks.chooseSaveFile)
        InstallProfileFileDialogs(org, parent);
    // Any answer but yes, a cancelled dialog included, counts as not saved.
    return org.AskToSave(nullptr, false) == platform::mrYes;
}

} // namespace movra::refdata::profile::ui
