/*
 * Shows a set of position filter settings as check boxes, edits, a list and radio buttons, and
 * writes them back when the user accepts. The constructor builds each control from the settings,
 * connects the handlers that tick a criterion once its value is entered, and ends by looking up
 * the industry. From then on the widgets and descriptionKind_ hold the pending state until
 * accept() copies it into the caller's settings. The filled patterns and the industry's survey
 * codes are the exception: they go into the settings while the dialog is being built.
 */
#include "poslib/ui/TPosFilterDialog.h"

#include "base/TextEncoding.h"
#include "platform/AsciiText.h"
#include "platform/TMessages.h"
#include "poslib/TPosDatabase.h"
#include "poslib/ui/TDotHelpForm.h"
#include "refdata/industry/TSicFile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace movra::poslib::ui {

namespace {

// The settings hold Windows-1252 bytes while Qt holds UTF-16, so text passes through UTF-8 on the
// way to a widget.
QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}
// The way back from a widget. The result has one byte per character, so accept() can cut it with
// substr by character count.
std::string To1252(const QString& text) {
    return base::Utf8ToCp1252(text.toStdString());
}

constexpr const char* kPatternHint = "(? = any digit from 0 to 9)";
// This limit applies twice: as the edit's maximum length and again when accept() cuts the
// converted text.
constexpr int kTitleTextMax = 35;
constexpr int kPeltMax = 9;
constexpr int kSocMax = 6;
constexpr int kTolvaneMax = 6;

// The edit is created without a parent; it gets one, and with it an owner, when it is placed in
// the dialog's layout.
QLineEdit* MakeEdit(const char* name, int maxLength) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* MakeCheck(const char* name, const char* caption, bool checked) {
    auto* check = new QCheckBox(QString::fromUtf8(caption));
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(checked);
    return check;
}

QLabel* MakeHint() {
    auto* hint = new QLabel(QString::fromUtf8(kPatternHint));
    hint->setObjectName(QStringLiteral("PatternHint"));
    return hint;
}

// Typing into the edit sets its check box when the text is not empty and clears it when empty.
void TieCheckToEdit(QCheckBox* check, QLineEdit* edit) {
    // textEdited fires for typing but not for setText, so filling an edit from the settings leaves
    // the stored check state alone. Code that calls setText and wants the criterion on has to tick
    // the box itself.
    QObject::connect(edit, &QLineEdit::textEdited, check,
                     [check](const QString& text) { check->setChecked(!text.isEmpty()); });
}

} // namespace

std::string TPosFilterDialog::UnknownCodeText(const std::string& scheme, const std::string& code) {
    return "The " + scheme + " code " + code + " does not exist.\r\n\r\nUse the \"Browse\" " +
           "button for help in selecting a valid " + scheme + " code.";
}

TPosFilterDialog::TPosFilterDialog(TPosFilterSettings& settings, bool execOnlyMode,
                                   bool levelsOnlyMode, TFilterDialogEnv env, QWidget* parent)
    : QDialog(parent), settings_(settings), execOnlyMode_(execOnlyMode),
      levelsOnlyMode_(levelsOnlyMode), env_(std::move(env)),
      shownExecOnly_(execOnlyMode || settings.ExecOnly),
      shownLevelsKind_(levelsOnlyMode ? 0 : settings.LevelsKind),
      descriptionKind_(settings.DescriptionKind) {
    setObjectName(QStringLiteral("PosFilterDialog"));
    setWindowTitle(QStringLiteral("Set Filter Options"));

    // Both patterns are filled in the caller's settings before the edits read them, so the user
    // sees the full-length form.
    settings_.PeltPattern = FillPattern(settings_.PeltPattern, kPeltMax);
    settings_.SocPattern = FillPattern(settings_.SocPattern, kSocMax);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;

    titleCheck_ = MakeCheck("TitleCheck", "Show position titles containing this text",
                            settings_.UseTitleText);
    titleEdit_ = MakeEdit("TitleEdit", kTitleTextMax);
    titleEdit_->setText(From1252(UpperCase1252(settings_.TitleText)));
    // Upper-cases while typing. setText moves the cursor to the end, so its position is read first
    // and put back afterwards. Upper-casing can lengthen the text ("ß" becomes "SS"), hence the
    // cut to 35 characters and the limit on the cursor. setText does not emit textEdited, so the
    // handler does not call itself.
    connect(titleEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = titleEdit_->cursorPosition();
            titleEdit_->setText(upper.left(kTitleTextMax));
            titleEdit_->setCursorPosition(std::min(cursor, kTitleTextMax));
        }
    });
    TieCheckToEdit(titleCheck_, titleEdit_);
    grid->addWidget(titleCheck_, row, 0);
    grid->addWidget(titleEdit_, row++, 1, 1, 2);

    peltCheck_ = MakeCheck("PeltCheck", "Show positions with this Pelt code", settings_.UsePelt);
    peltEdit_ = MakeEdit("PeltEdit", kPeltMax);
    peltEdit_->setText(From1252(settings_.PeltPattern));
    TieCheckToEdit(peltCheck_, peltEdit_);
    auto* browse = new QPushButton(QStringLiteral("&Browse"));
    browse->setObjectName(QStringLiteral("PeltBrowse"));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        std::string pattern;
        // The edit and its check box change only on mrOk; any other result leaves both as they
        // were. The box is ticked here because setText does not trigger the tie to the edit.
        if (BrowsePeltCode(env_.dataFolder, pattern, this) == platform::mrOk) {
            peltEdit_->setText(From1252(pattern));
            peltCheck_->setChecked(true);
        }
    });
    grid->addWidget(peltCheck_, row, 0);
    grid->addWidget(peltEdit_, row, 1);
    grid->addWidget(browse, row++, 2);
    grid->addWidget(MakeHint(), row++, 1, 1, 2);

    groupCheck_ =
        MakeCheck("GroupCheck", "Show positions within this survey group", settings_.UseGroup);
    groupList_ = new QListWidget;
    groupList_->setObjectName(QStringLiteral("GroupList"));
    for (const auto& group : kSurveyGroups)
        groupList_->addItem(QString::fromUtf8(group.name));
    // A stored index outside the list leaves no row selected. The row is set before the handlers
    // below are connected, so restoring it does not tick the check box.
    if (settings_.GroupIndex >= 0 && settings_.GroupIndex < groupList_->count())
        groupList_->setCurrentRow(settings_.GroupIndex);
    // Room for five rows plus 4 pixels: a row of 17 pixels gives 17 * 5 + 4 = 89. The height is
    // measured on row 0, so the items must be added first.
    groupList_->setMaximumHeight(groupList_->sizeHintForRow(0) * 5 + 4);
    connect(groupList_, &QListWidget::currentRowChanged, groupCheck_, [this](int current) {
        if (current >= 0)
            groupCheck_->setChecked(true);
    });
    // Clicking the row that is already current does not change the row, so this second signal is
    // needed to tick the box in that case.
    connect(groupList_, &QListWidget::itemClicked, groupCheck_,
            [this] { groupCheck_->setChecked(true); });
    grid->addWidget(groupCheck_, row, 0, Qt::AlignTop);
    grid->addWidget(groupList_, row++, 1, 1, 2);

    socCheck_ = MakeCheck("SocCheck", "Show positions with this SOC code", settings_.UseSoc);
    socEdit_ = MakeEdit("SocEdit", kSocMax);
    socEdit_->setText(From1252(settings_.SocPattern));
    TieCheckToEdit(socCheck_, socEdit_);
    grid->addWidget(socCheck_, row, 0);
    grid->addWidget(socEdit_, row++, 1);
    grid->addWidget(MakeHint(), row++, 1, 1, 2);

    industryCheck_ =
        MakeCheck("IndustryCheck", "Show positions within this industry", settings_.UseIndustry);
    // Both industry edits are for display. accept() does not read them back; only the industry
    // check box is stored.
    industryCode_ = MakeEdit("IndustryCode", 4);
    industryCode_->setReadOnly(true);
    industryDescription_ = MakeEdit("IndustryDescription", 100);
    industryDescription_->setReadOnly(true);
    auto* industryLine = new QHBoxLayout;
    industryLine->addWidget(new QLabel(QStringLiteral("SIC:")));
    industryLine->addWidget(industryCode_);
    industryLine->addWidget(industryDescription_, 1);
    grid->addWidget(industryCheck_, row, 0);
    grid->addLayout(industryLine, row++, 1, 1, 2);

    descriptionGroup_ = new QGroupBox;
    descriptionGroup_->setObjectName(QStringLiteral("DescriptionGroup"));
    auto* radios = new QVBoxLayout(descriptionGroup_);
    const char* captions[3] = {"Show only positions with modified descriptions",
                               "Show only positions with original descriptions",
                               "Show only hybrid jobs"};
    for (int kind = 0; kind < 3; ++kind) {
        auto* button = new QRadioButton(QString::fromUtf8(captions[kind]));
        button->setObjectName(QStringLiteral("DescriptionKind%1").arg(kind));
        // The group allows no selection at all, which an exclusive group cannot.
        button->setAutoExclusive(false);
        // clicked comes from the user and not from setChecked, so updating the buttons does not
        // re-enter this handler. Clicking the selected kind clears it: with kind 1 selected, a
        // click on 1 gives -1 and a click on 2 gives 2.
        connect(button, &QRadioButton::clicked, this,
                [this, kind] { SetDescriptionKind(descriptionKind_ == kind ? -1 : kind); });
        descriptionButtons_[kind] = button;
        radios->addWidget(button);
    }
    descriptionGroup_->installEventFilter(this);
    // Any stored value outside 0 to 2 is treated as no selection. This must follow the loop,
    // because the call touches all three buttons.
    SetDescriptionKind(descriptionKind_ >= 0 && descriptionKind_ <= 2 ? descriptionKind_ : -1);
    grid->addWidget(descriptionGroup_, row++, 0, 1, 3);

    tolvaneCheck_ =
        MakeCheck("TolvaneCheck", "Show position with this Tolvane code.", settings_.UseTolvane);
    tolvaneEdit_ = MakeEdit("TolvaneEdit", kTolvaneMax);
    tolvaneEdit_->setText(From1252(settings_.TolvaneText));
    TieCheckToEdit(tolvaneCheck_, tolvaneEdit_);
    grid->addWidget(tolvaneCheck_, row, 0);
    grid->addWidget(tolvaneEdit_, row++, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Runs after every control is in the layout, since findChildren finds only widgets that
    // already belong to the dialog. A focusable control added later would miss the Enter handling
    // in eventFilter.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);

    // A failed lookup is reported from here, while the dialog is still being constructed.
    ShowIndustry();
}

void TPosFilterDialog::ShowIndustry() {
    const std::string& code = settings_.IndustryCode;
    industryCode_->setText(From1252(code));
    industryDescription_->clear();
    // Cleared before the first return, so a blank, invalid or unknown code leaves zeros and not
    // the codes of an earlier industry.
    settings_.IndustryCodes.fill(0);
    if (platform::TrimSpacesAndControls(code).empty() ||
        !refdata::industry::ValidIndustryCode(code, refdata::industry::indSIC,
                                              platform::Messages()))
        return;
    try {
        refdata::industry::TSicFile file(env_.dataFolder, platform::Messages());
        refdata::industry::TSicDataRecord record = refdata::industry::ZeroSicRecord();
        if (!file.ReadSicData(code, refdata::industry::indSIC, record,
                              refdata::industry::kCountryUS)) {
            platform::Messages().Error(UnknownCodeText("SIC", code));
            return;
        }
        industryDescription_->setText(From1252(record.des.Get()));
        // std::copy does not check the target's size: IndustryCodes must have at least as many
        // elements as tolvaneNums.
        std::copy(std::begin(record.tolvaneNums), std::end(record.tolvaneNums),
                  settings_.IndustryCodes.begin());
    } catch (const std::exception& e) {
        // A missing or damaged industry file: the dialog still edits the other settings.
        platform::Messages().Error(e.what());
    }
}

// Keeps descriptionKind_ and the buttons in step; accept() stores the field and does not ask the
// buttons. With automatic exclusion off, the other buttons must be cleared explicitly. A kind of
// -1 matches no button and so clears all three.
void TPosFilterDialog::SetDescriptionKind(int kind) {
    descriptionKind_ = kind;
    for (int k = 0; k < 3; ++k)
        descriptionButtons_[k]->setChecked(k == kind);
}

bool TPosFilterDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == descriptionGroup_ && event->type() == QEvent::MouseButtonPress) {
        // A click on the group outside its buttons clears the selection.
        SetDescriptionKind(-1);
        return true;
    }
    // Without this, Enter in an edit would reach QDialog and press the default button, closing the
    // dialog halfway through the input. Push buttons are left out so that they get the key
    // themselves, and Enter with a modifier takes the normal route.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && qobject_cast<QPushButton*>(watched) == nullptr) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPosFilterDialog::accept() {
    TPosFilterSettings& s = settings_;
    s.UseTitleText = titleCheck_->isChecked();
    s.TitleText = UpperCase1252(To1252(titleEdit_->text())).substr(0, kTitleTextMax);
    s.UsePelt = peltCheck_->isChecked();
    s.PeltPattern = FillPattern(To1252(peltEdit_->text()), kPeltMax);
    s.UseGroup = groupCheck_->isChecked();
    // With no row selected the earlier GroupIndex stays. GroupFunctions is derived from the index,
    // so it has to be set after it.
    if (groupList_->currentRow() >= 0)
        s.GroupIndex = groupList_->currentRow();
    s.GroupFunctions = GroupFunctionsOf(s.GroupIndex);
    s.UseSoc = socCheck_->isChecked();
    s.SocPattern = FillPattern(To1252(socEdit_->text()), kSocMax);
    // The shared data is dereferenced here, so a null pointer needs the plain assignment instead.
    if (env_.shared != nullptr)
        SetUseIndustry(s, *env_.shared, industryCheck_->isChecked());
    else
        s.UseIndustry = industryCheck_->isChecked();
    // The narrowing loses nothing, as descriptionKind_ stays within -1 to 2.
    s.DescriptionKind = static_cast<std::int8_t>(descriptionKind_);
    s.UseTolvane = tolvaneCheck_->isChecked();
    s.TolvaneText = To1252(tolvaneEdit_->text()).substr(0, kTolvaneMax);
    // Nothing in the dialog changes these two values, so outside their modes the value read at
    // construction is written back. In levels-only mode a stored LevelsKind of 2 shows as 0 and is
    // still 2 after OK.
    if (!execOnlyMode_)
        s.ExecOnly = shownExecOnly_;
    if (!levelsOnlyMode_)
        s.LevelsKind = static_cast<std::int8_t>(shownLevelsKind_);
    // Comes last so that the settings are complete when exec() returns to the caller.
    QDialog::accept();
}

// The dialog lives on the stack and works on the caller's settings by reference, while env is
// copied into it. On false, the caller's settings may still carry the filled patterns and the
// refreshed industry codes.
bool EditPositionFilter(TPosFilterSettings& settings, bool execOnlyMode, bool levelsOnlyMode,
                        const TFilterDialogEnv& env, QWidget* parent) {
    TPosFilterDialog dialog(settings, execOnlyMode, levelsOnlyMode, env, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace movra::poslib::ui
