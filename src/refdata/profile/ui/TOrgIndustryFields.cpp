// "Data That Affect Salaries": the industry codes of other schemes and the industry browser.
// An NAICS (NACE) or SEC code typed into its field is translated through the industry
// crosswalk to the industry code whose record the profile takes.

#include "base/TextEncoding.h"
#include "platform/TMessages.h"
#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TSicFile.h"
#include "refdata/industry/ui/TIndForm.h"
#include "refdata/profile/TOrgData.h"
#include "refdata/profile/ui/TOrgDataDialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <string>

namespace movra::refdata::profile::ui {
namespace {

using platform::Messages;

QString FromRecord(const std::string& bytes) {
    return QString::fromStdString(base::Cp1252ToUtf8(bytes));
}
std::string ToRecord(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}

// Remembers a code field's value as it is entered; Enter checks it (and moves on).
class TCodeFieldFilter : public QObject {
public:
    TCodeFieldFilter(QObject* parent, QString& onEntry, std::function<void()> enter)
        : QObject(parent), onEntry_(onEntry), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            onEntry_ = static_cast<QLineEdit*>(watched)->text();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString& onEntry_;
    std::function<void()> enter_;
};

} // namespace

void TOrgDataDialog::SetUpIndustryEntry(QFormLayout* form) {
    naicsLabel_->setObjectName(QStringLiteral("NaicsLabel"));
    naics_->setReadOnly(false);
    naics_->setMaxLength(6);
    sec_->setReadOnly(false);
    sec_->setMaxLength(4);
    // Enter moves on from the code fields to the size, as from the industry code.
    auto check = [this](industry::TIndCode scheme) {
        return [this, scheme] { CheckIndustryCode(scheme); };
    };
    auto enter = [this, check](industry::TIndCode scheme) {
        return [this, next = check(scheme)] {
            next();
            size_->setFocus();
        };
    };
    naics_->installEventFilter(
        new TCodeFieldFilter(naics_, naicsOnEntry_, enter(industry::indNAIC)));
    sec_->installEventFilter(new TCodeFieldFilter(sec_, secOnEntry_, enter(industry::indSEC)));
    connect(naics_, &QLineEdit::editingFinished, this, check(industry::indNAIC));
    connect(sec_, &QLineEdit::editingFinished, this, check(industry::indSEC));

    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    browse->setObjectName(QStringLiteral("BrowseIndustryButton"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] { BrowseIndustry(); });
    form->insertRow(4, QString(), browse);
}

QString TOrgDataDialog::NaceText() const {
    industry::TIndustryCodes codes;
    codes.sic = industry::FieldText(copy_.SicData.sic);
    try {
        if (industry::ProcessCrosswalk(org_.SicFile().DataFolder())
                .GetIndustryCodes(codes, industry::csSkarn, org_.SicFile()))
            return FromRecord(codes.nace);
    } catch (const std::exception&) {
        // No readable crosswalk: the field shows no NACE code.
    }
    return QStringLiteral("00");
}

void TOrgDataDialog::CheckIndustryCode(industry::TIndCode scheme) {
    QLineEdit* field = scheme == industry::indSEC ? sec_ : naics_;
    QString& onEntry = scheme == industry::indSEC ? secOnEntry_ : naicsOnEntry_;
    // Only what the user typed is checked; the dialog's own texts are not.
    const QString text = field->text().trimmed();
    if (!field->isModified() || text == onEntry)
        return;
    field->setModified(false);
    const auto country = org_.Areas().CountryId(copy_.City);
    const auto shown =
        scheme == industry::indNAIC && !industry::UsesNaics(country) ? industry::indNACE : scheme;
    std::string code = ToRecord(text);
    while (code.size() < 4)
        code += '0';
    // The field shows its value from before until the code is found, so that a box taking
    // the focus from it finds nothing new to check.
    field->setText(onEntry);
    if (!industry::ValidIndustryCode(code, shown, Messages()))
        return;
    std::optional<industry::TIndustryCodes> codes;
    industry::TSicDataRecord record = industry::ZeroSicRecord();
    try {
        codes =
            industry::TranslateIndustryCode(industry::ProcessCrosswalk(org_.SicFile().DataFolder()),
                                            org_.SicFile(), scheme, code, country);
        if (codes && !org_.SicFile().ReadSicData(codes->sic, industry::indSIC, record, country))
            codes.reset();
    } catch (const std::exception& e) {
        Messages().Error(e.what());
        return;
    }
    if (!codes) {
        Messages().Error(industry::UnknownCodeText(shown, code));
        return;
    }
    copy_.SicData = record;
    ShowIndustry();
    ShowSize();
    // The fields show the translation of the typed code.
    naics_->setText(FromRecord(industry::UsesNaics(country) ? codes->naics : codes->nace));
    if (!codes->sec.empty())
        sec_->setText(FromRecord(codes->sec));
    naicsOnEntry_ = naics_->text();
    secOnEntry_ = sec_->text();
    const int number = std::atoi(codes->sic.c_str());
    if (number >= 8200 && number <= 8699)
        Messages().Information(kNonprofitText);
}

void TOrgDataDialog::CheckOtherIndustryCodes() {
    CheckIndustryCode(industry::indNAIC);
    CheckIndustryCode(industry::indSEC);
}

void TOrgDataDialog::BrowseIndustry() {
    industry::TBrowserCodes codes{ToRecord(sic_->text()), ToRecord(naics_->text()),
                                  ToRecord(sec_->text())};
    const int result = browseIndustries
                           ? browseIndustries(codes)
                           : industry::ui::BrowseIndustries(
                                 org_.SicFile(), org_.Areas().CountryId(copy_.City), codes, this);
    if (result != platform::mrOk)
        return;
    // The chosen industry is taken as if its code had been typed.
    sicOnEntry_ = sic_->text();
    sic_->setText(FromRecord(codes.skarn));
    CheckSicCode();
}

} // namespace movra::refdata::profile::ui
