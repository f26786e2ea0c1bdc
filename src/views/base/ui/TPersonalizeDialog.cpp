/*
 * Lets the user edit a record of personal details through line edits backed by model_. Typing does
 * not reach the model by itself: ReadEdits carries the edits into it as code page 1252 text, and
 * ShowModel carries the model back into the edits. Save and accept therefore begin with ReadEdits,
 * while loading and clearing change the model first and then call ShowModel. The caller's record
 * is written in accept alone, but the caller's current file name is written by both accept and
 * reject.
 */
#include "views/base/ui/TPersonalizeDialog.h"

#include "base/TProgram.h"
#include "views/base/TPersonalFile.h"
#include "views/base/ui/ViewQt.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace movra::views::base::ui {

namespace {

// A three-digit area code in parentheses, a blank, three digits, "-", four digits and up to
// 13 free characters; unfilled places show as blanks, so the empty form is kEmptyPhoneMask.
const QString kPhoneMask = QStringLiteral("(999) 999-9999xxxxxxxxxxxxx; ");
const QString kFilter = QStringLiteral("Personalized Report File (*.prf)");

// Index i means the same field here, in kPersonalFieldLabels, in edits_ and in model_.fields, so a
// change of order must be made in all of them.
constexpr std::array<const char*, kPersonalFieldCount> kFieldNames = {
    "firstName", "lastName", "title", "company", "address", "city",
    "state",     "zip",      "phone", "fax",     "email"};

// A masked edit takes the characters of the places to fill; the literals come from the mask.
QString MaskInput(const QString& shown) {
    static const QString literal = QString::fromLatin1(kEmptyPhoneMask);
    QString input;
    // A character is kept where the empty form has a blank, or past its end. "(555) 123-4567"
    // gives "555 1234567": the parentheses and the dash go, but the blank after ")" stays, since
    // the empty form has a blank there too. Blanks in unfilled places stay as well, and hold the
    // later digits in position.
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (i >= literal.size() || literal[i] == QLatin1Char(' '))
            input += shown[i];
    return input;
}

std::string ToCp1252(const QString& text) {
    return movra::base::Utf8ToCp1252(text.toStdString());
}

QPushButton* Button(QWidget* parent, const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button would become the default one while it has the focus; without that, OK
    // remains the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPersonalizeDialog::TPersonalizeDialog(TPersonalDetails& record, std::string& currentFile,
                                       platform::TMessages& messages, TPersonalizeSeams seams,
                                       QWidget* parent)
    : QDialog(parent), record_(record), currentFile_(currentFile), messages_(messages),
      seams_(std::move(seams)), model_(record, currentFile) {
    setWindowTitle(QStringLiteral("Personalize Report"));
    setObjectName(QStringLiteral("PersonalizeReport"));

    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(kFieldNames[i]));
        // The mask sets the length of a phone field by itself: 14 places up to the last digit and
        // 13 free ones, 27 in all. Only the plain fields need a maximum length.
        if (PersonalFieldMasked(i)) {
            e->setInputMask(kPhoneMask);
            // The mask's places line up only in a fixed-pitch font.
            e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        } else
            e->setMaxLength(int(kPersonalFieldCapacity));
        e->setMinimumWidth(320);
        e->installEventFilter(this);
        form->addRow(QString::fromLatin1(kPersonalFieldLabels[i]), e);
        edits_[i] = e;
    }

    auto* ok = Button(this, "OK", "ok");
    ok->setDefault(true);
    auto* cancel = Button(this, "Cancel", "cancel");
    auto* load = Button(this, "&Load", "load");
    auto* save = Button(this, "&Save", "save");
    auto* def = Button(this, "&Default", "default");
    auto* clear = Button(this, "Clear &All", "clearAll");
    connect(ok, &QPushButton::clicked, this, &TPersonalizeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TPersonalizeDialog::reject);
    connect(load, &QPushButton::clicked, this, &TPersonalizeDialog::Load);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(def, &QPushButton::clicked, this, &TPersonalizeDialog::LoadDefault);
    // Clearing touches the model and the edits; the caller's record keeps its values until OK.
    connect(clear, &QPushButton::clicked, this, [this] {
        model_.ClearAll();
        ShowModel();
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ok, cancel, load, save, def, clear})
        buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    ShowModel();
}

// displayText keeps the blanks of unfilled places, which text() would leave out of a masked edit.
// Each phone character thus keeps its position, as MaskInput needs when the field is shown again.
void TPersonalizeDialog::ReadEdits() {
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        model_.fields[i] =
            ToCp1252(PersonalFieldMasked(i) ? edits_[i]->displayText() : edits_[i]->text());
}

void TPersonalizeDialog::ShowModel() {
    for (std::size_t i = 0; i < kPersonalFieldCount; ++i)
        edits_[i]->setText(PersonalFieldMasked(i) ? MaskInput(Q(model_.fields[i]))
                                                  : Q(model_.fields[i]));
}

bool TPersonalizeDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter in a field moves to the next one instead of pressing OK.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the keypad's. Returning true ends the event here;
        // passed on, it would reach the dialog and press the default button.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPersonalizeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        movra::base::ShowHelpTopic(kPersonalizeReportHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPersonalizeDialog::Load() {
    std::optional<std::filesystem::path> file;
    if (seams_.chooseLoadFile) {
        file = seams_.chooseLoadFile();
    } else {
        const QString chosen =
            QFileDialog::getOpenFileName(this, QStringLiteral("Load"), QString(), kFilter);
        if (!chosen.isEmpty())
            file = std::filesystem::path(chosen.toStdString());
    }
    if (!file)
        return;
    // ShowModel runs only after a load that did not throw, so on an error the edits go on showing
    // what the user had typed.
    try {
        model_.Load(*file);
        ShowModel();
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

void TPersonalizeDialog::LoadDefault() {
    const std::filesystem::path folder = seams_.defaultFolder.empty()
                                             ? std::filesystem::path(movra::base::ProgramFilePath())
                                             : seams_.defaultFolder;
    try {
        model_.LoadDefault(folder);
        ShowModel();
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
}

bool TPersonalizeDialog::Save() {
    ReadEdits();
    std::optional<std::filesystem::path> file;
    if (seams_.chooseSaveFile) {
        file = seams_.chooseSaveFile();
    } else {
        // A dialog object is used because the default suffix is set on it: a name typed as
        // "office" comes back as "office.prf".
        QFileDialog dialog(this, QStringLiteral("Save"), QString(), kFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("prf"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
    }
    if (!file)
        return false;
    try {
        // A false result is reported with the read-only message and an exception with its own
        // text. Both fall through to the false at the end, as nothing counts as written.
        if (model_.Save(*file))
            return true;
        messages_.Information(kPersonalReadOnlyMessage);
    } catch (const std::exception& e) {
        messages_.Error(e.what());
    }
    return false;
}

void TPersonalizeDialog::accept() {
    ReadEdits();
    // The answer is taken once, after ReadEdits and before Save, so that saving cannot alter it:
    // it decides both the question and the defaultFile flag below.
    const bool changed = model_.Changed();
    if (changed && messages_.Confirm(kPersonalSaveQuestion))
        Save();
    // The record is stored whether or not a file was saved; a file choice the user cancelled does
    // not hold back OK.
    record_ = model_.Result();
    // This must follow the assignment above, which would otherwise overwrite the flag.
    if (changed)
        record_.defaultFile = false;
    currentFile_ = model_.FileAfterOk().string();
    QDialog::accept();
}

// Escape and the window's close button end up here too, so the file name is handed back in those
// cases as well.
void TPersonalizeDialog::reject() {
    currentFile_ = model_.FileAfterCancel().string();
    QDialog::reject();
}

} // namespace movra::views::base::ui
