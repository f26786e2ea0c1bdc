#pragma once
// Shared pieces of the main window tests: the one application object, a private settings
// store with a start-up fixture, and a view that records what the main window asks of it.

#include "MainServicesFakes.h"
#include "TempSettings.h"
#include "base/TShortDate.h"
#include "base/ui/TMovraApplication.h"
#include "mainwindow/ui/TChildForm.h"
#include "mainwindow/ui/TMainForm.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <vector>

namespace movra::test {

inline base::ui::TMovraApplication& App() {
    static int argc = 1;
    static char arg0[] = "movrawin";
    static char* argv[] = {arg0, nullptr};
    static auto* app = new base::ui::TMovraApplication(argc, argv);
    return *app;
}

inline double ReleaseDay() {
    using namespace std::chrono;
    return base::DateToDayNumber(2018y / January / 1);
}

// A view that records the calls it receives.
class TRecordingView : public mainwindow::ui::TChildForm {
public:
    TRecordingView(int number, QWidget* parent) : TChildForm(parent), viewNumber(number) {}
    void CalcSurveyPopulation() override { calls.push_back("CalcSurveyPopulation"); }
    void ReliabilityStatistics() override { calls.push_back("ReliabilityStatistics"); }
    void SalarySurveys() override { calls.push_back("SalarySurveys"); }
    void CopyToClipboard(QChar separator) override {
        calls.push_back("CopyToClipboard " + std::to_string(separator.unicode()));
        QGuiApplication::clipboard()->setText(QStringLiteral("Base") + separator +
                                              QStringLiteral("52,000"));
    }
    void UpdateScreen() override { calls.push_back("UpdateScreen"); }
    bool OkToExitChild() override { return okToExit; }
    void CloseQuery() override { calls.push_back("CloseQuery"); }
    std::optional<int> PositionDotCode() const override { return dotCode; }

    int viewNumber;
    bool okToExit = true;
    std::optional<int> dotCode;
    std::vector<std::string> calls;
};

// Settings, start-up steps and services of a main window under test. The required services
// are fakes that expect only the start-up steps (data of this release, the profile
// initialized); a test sets what else it expects of them. Of the optional subsystems the
// window is given the view factory only, whose views are recording views, counted as they are
// created; a test gives the others it exercises.
struct TFormFixture {
    TTempSettings settings;
    base::TSettingsLists lists;
    TStartupStepsFake startup;
    TProfileCommandsFake profile;
    TAreaCommandsFake areas;
    TPositionLibraryCommandsFake library;
    TViewFactoryFake views;
    mainwindow::ui::TMainServices services{.startup = startup,
                                           .profile = profile,
                                           .areas = areas,
                                           .positionLibrary = library,
                                           .views = &views};
    int created = 0;

    TFormFixture() {
        App();
        startup.loadPositionData = [] { return ReleaseDay(); };
        startup.initializeProfile = [](int) {};
        views.createView = [this](int n, QWidget* parent) -> mainwindow::ui::TChildForm* {
            ++created;
            return new TRecordingView(n, parent);
        };
    }
    std::unique_ptr<mainwindow::ui::TMainForm> Start() {
        auto form =
            std::make_unique<mainwindow::ui::TMainForm>(lists, base::TCommandLine{}, services);
        if (!form->Start())
            return nullptr;
        return form;
    }
};

inline TRecordingView* View(const mainwindow::ui::TMainForm& form) {
    return dynamic_cast<TRecordingView*>(form.child());
}

inline void ProcessPosted() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace movra::test
