/*
 * Puts up the splash screen, its minimum-time timer, the wait cursor and the progress box for
 * callers that see only the TPosScreens interface. The windows are shown without blocking: a call
 * displays or updates one, pumps the event queue so that it paints, and returns to the work in
 * progress. Both windows are held in QPointers, which turn null by themselves when a window is
 * destroyed, so updates and closing without a window do nothing. StartSplashTimer must come before
 * WaitForSplashTimer, which otherwise returns at once.
 */
#include "poslib/ui/TQtPosScreens.h"

#include "base/TextEncoding.h"
#include "poslib/ui/TSplashForm.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <thread>

namespace movra::poslib::ui {

namespace {

QString From1252(const std::string& text) {
    return QString::fromStdString(base::Cp1252ToUtf8(text));
}

} // namespace

TQtPosScreens::TQtPosScreens() {
    // Single shot, so isActive() turns false after the first timeout; WaitForSplashTimer relies on
    // that to see that the time is already up.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

TQtPosScreens::~TQtPosScreens() {
    // Windows still open when the library unloads go with the application, if it still runs.
    if (QCoreApplication::instance() != nullptr) {
        delete splash_.data();
        delete progress_.data();
    }
}

void TQtPosScreens::ShowSplash(const std::string& editionText, double dataDate) {
    FreeSplash();
    splash_ = new TSplashForm(editionText, dataDate);
    // Closing the window only hides it; FreeSplash or the destructor deletes it.
    splash_->setAttribute(Qt::WA_DeleteOnClose, false);
    splash_->show();
    QCoreApplication::processEvents();
}

void TQtPosScreens::SetWaitLabel(const std::string& text, int fontSize) {
    if (splash_) {
        splash_->SetWaitLabel(From1252(text), fontSize);
        QCoreApplication::processEvents();
    }
}

void TQtPosScreens::StartSplashTimer(std::chrono::milliseconds interval) {
    deadline_ = std::chrono::steady_clock::now() + interval;
    timer_.start(interval);
}

// Holds the caller in a nested event loop, so the splash still repaints, until the timeout quits
// the loop.
void TQtPosScreens::WaitForSplashTimer() {
    if (!timer_.isActive())
        return;
    QEventLoop loop;
    QObject::connect(&timer_, &QTimer::timeout, &loop, &QEventLoop::quit);
    loop.exec();
    // A timer may fire a fraction of a millisecond early; the minimum is a minimum.
    std::this_thread::sleep_until(deadline_);
}

void TQtPosScreens::StopSplashTimer() {
    timer_.stop();
}

void TQtPosScreens::FreeSplash() {
    if (splash_) {
        splash_->hide();
        delete splash_.data();
    }
}

void TQtPosScreens::SetBusyCursor(bool busy) {
    // Override cursors form a stack: without this test, two calls with true would need two
    // restores before the hourglass went away.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TQtPosScreens::ShowProgress(const std::string& caption, const std::string& message) {
    CloseProgress();
    auto* box = new QDialog(QApplication::activeWindow());
    box->setObjectName(QStringLiteral("ProgressBox"));
    box->setWindowTitle(From1252(caption));
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(From1252(message)));
    progressBar_ = new QProgressBar;
    progressBar_->setRange(0, 100);
    layout->addWidget(progressBar_);
    // Cancel does not stop the loading: the box stays until the load ends.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    layout->addWidget(cancel, 0, Qt::AlignCenter);
    progress_ = box;
    box->show();
    QCoreApplication::processEvents();
}

void TQtPosScreens::SetProgress(int percent) {
    if (progressBar_) {
        progressBar_->setValue(percent);
        // User input stays queued here, so a click cannot start other work in the middle of the
        // load.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TQtPosScreens::CloseProgress() {
    if (progress_) {
        progress_->hide();
        // The bar is a child of the box and goes with it, which also empties progressBar_; a late
        // SetProgress then does nothing.
        delete progress_.data();
    }
}

void TQtPosScreens::AboutBox(const std::string& version, const std::string& editionText,
                             double dataDate) {
    TSplashForm box(editionText, dataDate, QApplication::activeWindow());
    box.RunAboutBox(version);
}

void TQtPosScreens::RequestTerminate() {
    // Queued, so the caller returns to the event loop before the application quits.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

TPosScreens* QtPosScreens() {
    // Tested before the static below is reached, so the first construction waits for a
    // QApplication. The caller does not own the returned object.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    static TQtPosScreens screens;
    return &screens;
}

} // namespace movra::poslib::ui
