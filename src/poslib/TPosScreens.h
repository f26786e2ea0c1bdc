#pragma once
// The windows the position library shows while loading and on request: the splash screen
// (which is also the About box) and the quiet-mode progress box. The core drives them through
// this interface; the Qt library (poslib/ui) implements it. Without a window system the
// library uses TNoScreens, which shows nothing and never waits.

#include <chrono>
#include <string>

namespace movra::poslib {

class TPosScreens {
public:
    virtual ~TPosScreens() = default;

    // The splash screen with the edition text and the data date (days since 1899-12-30).
    virtual void ShowSplash(const std::string& editionText, double dataDate) = 0;
    // The splash screen's wait label; fontSize 0 keeps the designed size.
    virtual void SetWaitLabel(const std::string& text, int fontSize = 0) = 0;
    // The splash timer: started when loading starts, it switches itself off after `interval`.
    virtual void StartSplashTimer(std::chrono::milliseconds interval) = 0;
    // Processes window events until the splash timer has fired (at once when it never started).
    virtual void WaitForSplashTimer() = 0;
    virtual void StopSplashTimer() = 0;
    // Hides and frees the splash screen, if one exists.
    virtual void FreeSplash() = 0;
    virtual void SetBusyCursor(bool busy) = 0;

    // The quiet-mode progress box ("Please Wait...", "Loading Data.", a percent bar and a
    // Cancel button that does not stop the loading).
    virtual void ShowProgress(const std::string& caption, const std::string& message) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void CloseProgress() = 0;

    // The About box: the splash screen shown modally; returns when it is closed.
    virtual void AboutBox(const std::string& version, const std::string& editionText,
                          double dataDate) = 0;
    // Asks the application to end (after a fatal loading error has been shown).
    virtual void RequestTerminate() = 0;
};

class TNoScreens : public TPosScreens {
public:
    void ShowSplash(const std::string&, double) override {}
    void SetWaitLabel(const std::string& text, int) override { waitLabel = text; }
    void StartSplashTimer(std::chrono::milliseconds) override {}
    void WaitForSplashTimer() override {}
    void StopSplashTimer() override {}
    void FreeSplash() override {}
    void SetBusyCursor(bool) override {}
    void ShowProgress(const std::string&, const std::string&) override {}
    void SetProgress(int) override {}
    void CloseProgress() override {}
    void AboutBox(const std::string&, const std::string&, double) override {}
    void RequestTerminate() override { terminateRequested = true; }

    std::string waitLabel;
    bool terminateRequested = false;
};

} // namespace movra::poslib
