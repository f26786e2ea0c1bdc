/*
 * Shows real message boxes and answers them from inside their own event loop. The helper queues an
 * action, calls the blocking Show, and the action then finds the running box, copies what it
 * displays if asked, and closes it. The tests compare the returned result and the copied
 * appearance with the request.
 */
#include "platform/ui/TQtMessages.h"

#include "QtTestApp.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace movra::platform;
using namespace movra::platform::ui;

namespace {

// Shows `request` and, once the box runs, hands it to `act` (which must close it).
TModalResult ShowAndAct(const TMessageRequest& request, std::function<void(QMessageBox&)> act,
                        QMessageBox* seen = nullptr) {
    movra::platform::test::TestApp();
    TQtMessages messages;
    // Queued before Show because Show does not return until the box closes. The timer fires once
    // the box runs its event loop, when it is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The caller cannot inspect the box after Show has returned, so its title, text and icon
        // are copied while it is still up.
        if (seen != nullptr) {
            seen->setWindowTitle(box->windowTitle());
            seen->setText(box->text());
            seen->setIcon(box->icon());
        }
        act(*box);
    });
    return messages.Show(request);
}

// Sorted because the order of a box's buttons is not what these tests are about; the comparison
// then needs no knowledge of the layout.
QStringList Captions(const QMessageBox& box) {
    QStringList out;
    for (auto* b : box.buttons())
        out << b->text();
    out.sort();
    return out;
}

} // namespace

TEST(TQtMessages, TheDefaultButtonAnswersAndTheBoxShowsItsKind) {
    // Needed here as well as in the helper, since the loop creates a QMessageBox of its own before
    // calling it.
    movra::platform::test::TestApp();
    struct Case {
        TMessageRequest request;
        TModalResult expected;
        QMessageBox::Icon icon;
        const char* caption;
    };
    // Fields left out keep their defaults. The first request names no buttons and gets OK, the
    // third names no default and answers with Abort, and a request without a caption gets a title
    // from its kind.
    const Case cases[] = {
        {{.text = "Saved.", .kind = TMsgDlgType::mtInformation},
         mrOk,
         QMessageBox::Information,
         "Information"},
        {{.text = "Save changes?",
          .kind = TMsgDlgType::mtConfirmation,
          .buttons = mbYes | mbNo | mbCancel,
          .defaultResult = mrNo},
         mrNo,
         QMessageBox::Question,
         "Confirm"},
        {{.caption = "Quintrel",
          .text = "Disk\r\nfull",
          .kind = TMsgDlgType::mtError,
          .buttons = mbAbort | mbRetry | mbIgnore},
         mrAbort,
         QMessageBox::Critical,
         "Quintrel"},
        {{.text = "Careful",
          .kind = TMsgDlgType::mtWarning,
          .buttons = mbHelp,
          .centerOnScreen = true},
         mrOk,
         QMessageBox::Warning,
         "Warning"}, // a Help-only box still gets OK
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.text);
        QMessageBox seen;
        const TModalResult result = ShowAndAct(
            c.request, [](QMessageBox& box) { box.defaultButton()->click(); }, &seen);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(seen.icon(), c.icon);
        EXPECT_EQ(seen.windowTitle(), QString::fromUtf8(c.caption));
        // The text "Disk\r\nfull" is the case that matters: the carriage return must be gone by
        // the time the box shows it.
        EXPECT_FALSE(seen.text().contains(QLatin1Char('\r')));
    }
}

TEST(TQtMessages, CaptionsRelabelButtonsInStandardOrderAndEscapeCancels) {
    QStringList captions;
    const TMessageRequest request{.text = "Which?",
                                  .kind = TMsgDlgType::mtConfirmation,
                                  .buttons =
                                      mbCancel | mbNo | mbYes, // order of bits, not of this list
                                  .buttonCaptions = {"Replace", "Keep both"}};
    // The two captions go to Yes and No, the first buttons in standard order, and Cancel keeps its
    // own. Clicking "Keep both" must therefore return No.
    const TModalResult pressed = ShowAndAct(request, [&](QMessageBox& box) {
        captions = Captions(box);
        for (auto* b : box.buttons())
            if (b->text() == QStringLiteral("Keep both"))
                b->click();
    });
    EXPECT_EQ(pressed, mrNo); // the second button in standard order is No
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Keep both"),
                                     QStringLiteral("Replace")}));

    // Closes the box without pressing a button, which has to count as Cancel.
    const TModalResult escaped = ShowAndAct(request, [](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(escaped, mrCancel);
}
