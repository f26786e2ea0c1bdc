#pragma once
// Shared pieces of the offscreen dialog tests: one Qt application for the test program,
// widget lookup by object name, and running a modal dialog's actions once it shows.

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace movra::test {

inline QApplication& DialogApp() {
    static int argc = 1;
    static char arg0[] = "movrawin";
    static char* argv[] = {arg0, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

template <typename W> W* Child(QWidget* parent, const char* name) {
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Does `actions` on the modal dialog once it shows (call before the code that opens it); a
// dialog still open after them is rejected.
inline void WhenModal(const std::function<void(QDialog*)>& actions) {
    QTimer::singleShot(0, [actions] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        actions(dialog);
        QCoreApplication::processEvents();
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace movra::test
