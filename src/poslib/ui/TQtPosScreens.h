#pragma once

#include <chrono>
// The position library's windows in Qt: the splash screen (TSplashForm), its minimum-time
// timer, the hourglass cursor and the quiet-mode progress box.

#include "poslib/TPosScreens.h"
#include "poslib/ui/TSplashForm.h"

#include <QDialog>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <memory>

namespace movra::poslib::ui {

class TQtPosScreens : public TPosScreens {
public:
    TQtPosScreens();
    ~TQtPosScreens() override;

    void ShowSplash(const std::string& editionText, double dataDate) override;
    void SetWaitLabel(const std::string& text, int fontSize = 0) override;
    void StartSplashTimer(std::chrono::milliseconds interval) override;
    void WaitForSplashTimer() override;
    void StopSplashTimer() override;
    void FreeSplash() override;
    void SetBusyCursor(bool busy) override;
    void ShowProgress(const std::string& caption, const std::string& message) override;
    void SetProgress(int percent) override;
    void CloseProgress() override;
    void AboutBox(const std::string& version, const std::string& editionText,
                  double dataDate) override;
    void RequestTerminate() override;

    TSplashForm* Splash() const { return splash_; }
    QDialog* ProgressBox() const { return progress_; }
    bool SplashTimerActive() const { return timer_.isActive(); }

private:
    QPointer<TSplashForm> splash_;
    QPointer<QDialog> progress_;
    QPointer<QProgressBar> progressBar_;
    QTimer timer_;
    std::chrono::steady_clock::time_point deadline_{};
    bool busy_ = false;
};

// The windows of the running Qt application, or nullptr when no QApplication exists yet.
TPosScreens* QtPosScreens();

} // namespace movra::poslib::ui
