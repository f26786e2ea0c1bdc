/*
 * Builds a QMessageBox from a request, runs it modally and turns the clicked button back into a
 * modal result. The button table drives the work: Show walks it once, adds the buttons whose bits
 * are set and records each in two maps. One map finds the default and escape buttons by result,
 * the other finds the result of the button clicked.
 */
#include "platform/ui/TQtMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <map>

namespace movra::platform::ui {

namespace {

// Row order matters: it decides the order in which buttons are added and which custom caption each
// one gets.
struct TButtonInfo {
    TMsgDlgBtn button;
    const char* caption;
    QMessageBox::ButtonRole role;
};

// Standard order of the buttons in a box.
constexpr TButtonInfo kButtons[] = {
    {mbYes, "&Yes", QMessageBox::YesRole},
    {mbNo, "&No", QMessageBox::NoRole},
    {mbOK, "OK", QMessageBox::AcceptRole},
    {mbCancel, "Cancel", QMessageBox::RejectRole},
    {mbAbort, "&Abort", QMessageBox::RejectRole},
    {mbRetry, "&Retry", QMessageBox::AcceptRole},
    {mbIgnore, "&Ignore", QMessageBox::AcceptRole},
    {mbAll, "&All", QMessageBox::YesRole},
    {mbNoToAll, "N&o to All", QMessageBox::NoRole},
    {mbYesToAll, "Yes to &All", QMessageBox::YesRole},
    {mbHelp, "&Help", QMessageBox::HelpRole},
    {mbClose, "&Close", QMessageBox::RejectRole},
};

// The system's texts break lines with CR or CR LF.
QString DisplayText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // The pair goes first; replacing lone CRs first would turn one CR LF into two line breaks.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QMessageBox::Icon IconOf(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString StandardCaption(TMsgDlgType kind) {
    switch (kind) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("Warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("Information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("Confirm");
    case TMsgDlgType::mtCustom:
        break;
    }
    return QApplication::applicationName();
}

TModalResult TQtMessages::Show(const TMessageRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(IconOf(request.kind));
    box.setWindowTitle(request.caption.empty() ? StandardCaption(request.kind)
                                               : QString::fromStdString(request.caption));
    box.setText(DisplayText(request.text));

    TMsgDlgButtons buttons = request.buttons;
    if ((buttons & ~static_cast<TMsgDlgButtons>(mbHelp)) == 0)
        buttons |= mbOK; // a box always offers a way out
    // Worked out after OK may have been added, so the default is chosen among the buttons really
    // shown.
    const TModalResult defaultResult =
        DefaultAnswer({.buttons = buttons, .defaultResult = request.defaultResult});

    std::map<QAbstractButton*, TModalResult> results;
    std::map<TModalResult, QPushButton*> byResult;
    std::size_t relabel = 0;
    for (const auto& info : kButtons) {
        if ((buttons & info.button) == 0)
            continue;
        QString caption = QString::fromUtf8(info.caption);
        // relabel counts only the buttons present, not table rows. With Yes, No and Cancel and two
        // captions, Yes and No are relabelled and Cancel keeps its own text.
        if (relabel < request.buttonCaptions.size())
            caption = QString::fromStdString(request.buttonCaptions[relabel]);
        ++relabel;
        QPushButton* button = box.addButton(caption, info.role);
        const TModalResult result = ResultOfButton(info.button);
        results[button] = result;
        byResult[result] = button;
    }
    if (auto it = byResult.find(defaultResult); it != byResult.end())
        box.setDefaultButton(it->second);
    // The first of these results present wins. With Abort, Retry and Ignore none matches, and the
    // choice is left to Qt.
    for (TModalResult escape : {mrCancel, mrNo, mrOk}) {
        if (auto it = byResult.find(escape); it != byResult.end()) {
            box.setEscapeButton(it->second);
            break;
        }
    }
    if (request.centerOnScreen) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The size must be settled before the move, which uses the box's centre: a 400x200 box
            // on a 1920x1040 area at the origin goes to 959-199, 519-99, that is 760, 420.
            box.adjustSize();
            box.move(screen->availableGeometry().center() - box.rect().center());
        }
    }
    box.exec();
    // Escape counts as a click on the escape button, so mrCancel here covers only the case where
    // Qt reports no known button.
    const auto it = results.find(box.clickedButton());
    return it == results.end() ? mrCancel : it->second;
}

void TQtMessages::Beep() {
    QApplication::beep();
}

} // namespace movra::platform::ui
