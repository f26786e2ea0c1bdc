/*
 * Lets the user pick one component of a hybrid job and give it a weight. Keys in the position
 * field do not edit it: the event filter turns them into a call of Browse, which runs the finder,
 * checks the choice against the hybrid's rules and only then stores and shows it. The weight is
 * typed as a percentage and handed out as a fraction. EditHybridComponent wraps the dialog and
 * copies position and weight out on OK.
 */
#include "poslib/ui/TfrmHybridAddPos.h"

#include "base/TProgram.h"
#include "base/TextEncoding.h"
#include "platform/TMessages.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace movra::poslib::ui {
namespace {

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}

} // namespace

TfrmHybridAddPos::TfrmHybridAddPos(TPosDatabase& db, THybridFinder finder, int xAxis,
                                   const std::string& title, double weight, QWidget* parent)
    : QDialog(parent), db_(db), finder_(std::move(finder)), xAxis_(xAxis) {
    setObjectName(QStringLiteral("HybridAddPos"));
    setWindowTitle(QStringLiteral("Add/Edit a Position in a Hybrid"));
    position_ = new QLineEdit(From1252(title));
    position_->setObjectName(QStringLiteral("Position"));
    position_->setMinimumWidth(300);
    browse_ = new QPushButton(QStringLiteral("Browse"));
    browse_->setObjectName(QStringLiteral("Browse"));
    // The buttons are not auto-default, since Enter has its own meaning in each field: it moves on
    // from the position and accepts from the weighting.
    browse_->setAutoDefault(false);
    weighting_ = new QLineEdit;
    weighting_->setObjectName(QStringLiteral("Weighting"));
    // Allows 0 to 100 with one decimal; standard notation keeps out exponents such as 1e1.
    auto* validator = new QDoubleValidator(0, 100, 1, weighting_);
    validator->setNotation(QDoubleValidator::StandardNotation);
    weighting_->setValidator(validator);
    weighting_->setMaximumWidth(80);
    // A fraction of 0.125 is shown as 12.5; 0 leaves the field blank.
    if (weight != 0)
        weighting_->setText(QString::number(weight * 100, 'f', 1));
    ok_ = new QPushButton(QStringLiteral("OK"));
    ok_->setObjectName(QStringLiteral("OkButton"));
    // Stays disabled until the weight is edited or a position is chosen, so an untouched dialog
    // can only be cancelled.
    ok_->setEnabled(false);
    ok_->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Position:")), 0, 0);
    grid->addWidget(position_, 0, 1);
    grid->addWidget(browse_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Weighting:")), 1, 0);
    auto* weightRow = new QHBoxLayout;
    weightRow->addWidget(weighting_);
    weightRow->addWidget(new QLabel(QStringLiteral("%")));
    weightRow->addStretch(1);
    grid->addLayout(weightRow, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(browse_, &QPushButton::clicked, this, [this] { Browse(0); });
    // textEdited reports the user's typing only, so the clear() done by the event filter on
    // entering the field does not enable OK.
    connect(weighting_, &QLineEdit::textEdited, this, [this] { ok_->setEnabled(true); });
    connect(weighting_, &QLineEdit::returnPressed, this, [this] {
        if (ok_->isEnabled())
            accept();
    });
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    position_->installEventFilter(this);
    weighting_->installEventFilter(this);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this,
            [] { base::ShowHelpTopic(kHybridComponentHelpTopic); });
}

// 37.5 in the field gives 0.375; an empty field gives 0.
double TfrmHybridAddPos::Weight() const {
    return weighting_->text().toDouble() / 100;
}

// Cancelling the finder or failing a check returns before pos_ is touched, so an earlier choice
// stays in force.
void TfrmHybridAddPos::Browse(char16_t firstKey) {
    const std::optional<TPosDataRec> chosen = finder_ ? finder_(firstKey) : std::nullopt;
    if (!chosen)
        return;
    // Positions fall into two kinds, with x-axis up to 44 and above it, and a hybrid keeps to one.
    // With xAxis_ 10, a choice of 50 is refused and one of 44 passes; with xAxis_ 0 there is no
    // component yet and either kind will do.
    if (xAxis_ != 0 && (chosen->xaxis > 44) != (xAxis_ > 44)) {
        db_.Messages().Information(kCannotMixHybrid);
        return;
    }
    // A dot of -1 marks a position that is itself a hybrid.
    if (chosen->dot == -1) {
        db_.Messages().Information(kHybridsNotNested);
        return;
    }
    pos_ = *chosen;
    position_->setText(From1252(pos_.name.Get()));
    // setFocus() without a reason is none of the three the event filter clears on, so the weight
    // already shown survives.
    weighting_->setFocus();
    ok_->setEnabled(true);
}

bool TfrmHybridAddPos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == weighting_ && event->type() == QEvent::FocusIn) {
        // The user entering the field starts a new value; the focus the dialog gives it after
        // a position was chosen keeps the weight (a replaced component keeps its weight).
        const Qt::FocusReason why = static_cast<const QFocusEvent&>(*event).reason();
        if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason ||
            why == Qt::BacktabFocusReason)
            weighting_->clear();
        return QDialog::eventFilter(watched, event);
    }
    if (watched != position_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        weighting_->setFocus();
        return true;
    }
    // Tab and the Ctrl and Alt combinations keep their usual work: moving the focus and shortcuts.
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab ||
        (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    // Any other key opens the finder, a printable character typed into its search first; the
    // key itself is not typed here.
    const QString text = key.text();
    // Only visible ASCII is passed on: "a" opens the finder with that letter, while a space,
    // Backspace or an accented letter gives 0 and an empty search.
    const char16_t first = text.size() == 1 && text[0].unicode() > u' ' && text[0].unicode() < 0x7f
                               ? text[0].unicode()
                               : 0;
    Browse(first);
    return true;
}

// `title` is only displayed. On OK without a new choice, `pos` therefore comes back empty, which
// is how the caller sees that only the weight was edited. On Cancel `pos` is emptied too, while
// `weight` keeps its value.
int EditHybridComponent(TPosDatabase& db, const THybridFinder& finder, TPosDataRec& pos,
                        double& weight, int xAxis, const std::string& title, QWidget* parent) {
    TfrmHybridAddPos dialog(db, finder, xAxis, title, weight, parent);
    const int result = dialog.exec() == QDialog::Accepted ? platform::mrOk : platform::mrCancel;
    pos = result == platform::mrOk ? dialog.Pos() : TPosDataRec{};
    if (result == platform::mrOk)
        weight = dialog.Weight();
    return result;
}

} // namespace movra::poslib::ui
