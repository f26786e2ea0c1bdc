/*
 * Answers the main window's service interfaces by passing their virtual calls on to std::function
 * members. A call runs from the window into an override, from there usually through the class's
 * private Call, which adds the class name, and on to detail::CallFake, which checks that the
 * function is set and returns its result. The function is looked up when the call arrives, so a
 * test may set or replace it at any time before that. The fakes keep no state of their own apart
 * from the median flag of the profile fake; whatever has to persist between calls lives in
 * variables the test's functions capture.
 */
#pragma once
// The main window's services (TMainServices) and the description window's library
// (TDesLibrary) answered by functions a test sets for its fixture. A method whose function the
// test did not set fails the test and raises std::logic_error naming it, so a test states
// every call it expects of a service.

#include "mainwindow/ui/TDesLibrary.h"
#include "mainwindow/ui/TMainServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace movra::test {

namespace detail {

// F is the std::function type itself, so result_type gives the return type without naming it at
// the call: std::function<int()> yields int. Taking f by const reference works for const overrides
// too, because calling a std::function is a const operation.
template <class F, class... A>
typename F::result_type CallFake(const char* fake, const F& f, const char* name, A&&... args) {
    // An empty std::function tests false. Calling it would throw std::bad_function_call, which
    // does not say which method was meant.
    if (!f) {
        // ADD_FAILURE records the failure and lets execution go on, so the throw must follow:
        // there is no value to return. Code that catches the exception still leaves the test
        // failed.
        ADD_FAILURE() << fake << ": the test did not expect " << name;
        throw std::logic_error(std::string(fake) + ": " + name + " is not set");
    }
    // This return also serves functions without a result, since C++ lets a void function return a
    // void expression.
    return f(std::forward<A>(args)...);
}

} // namespace detail

// TMainForm::Start needs both functions set to run through; TFormFixture and TStartFixture set
// them in their constructors. An exception thrown by such a function passes through the fake
// unchanged, which is how a start-up error is simulated.
class TStartupStepsFake final : public mainwindow::ui::TStartupSteps {
public:
    // Gives the day number of the data's release. A value other than the program's own release
    // makes the start end at the mismatch dialog.
    std::function<double()> loadPositionData;
    // The tab counts from zero: a plain start passes 0, one with execComp set passes 3.
    std::function<void(int firstTab)> initializeProfile;

    double LoadPositionData() override { return Call(loadPositionData, "LoadPositionData"); }
    void InitializeProfile(int firstTab) override {
        Call(initializeProfile, "InitializeProfile", firstTab);
    }

private:
    // Static, because it needs nothing but the function and the name, so const and non-const
    // overrides can share it.
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TStartupStepsFake", f, name, std::forward<A>(args)...);
    }
};

class TProfileCommandsFake final : public mainwindow::ui::TProfileCommands {
public:
    std::function<bool()> loadOrgData;
    std::function<void()> saveOrgData;
    std::function<platform::TModalResult()> editOrgData;
    // The result is the number of files updated; 0 makes the menu command report that nothing was
    // updated.
    std::function<int(const std::string& folder)> updateOrgFolder;
    std::function<platform::TModalResult()> editPayPeriod;
    // Calling this does not touch the median field below. A test that wants the choice to change
    // must flip the field in its own function.
    std::function<void()> flipMeanMedian;

    bool LoadOrgData() override { return Call(loadOrgData, "LoadOrgData"); }
    void SaveOrgData() override { Call(saveOrgData, "SaveOrgData"); }
    platform::TModalResult EditOrgData() override { return Call(editOrgData, "EditOrgData"); }
    int UpdateOrgFolder(const std::string& folder) override {
        return Call(updateOrgFolder, "UpdateOrgFolder", folder);
    }
    platform::TModalResult EditPayPeriod() override { return Call(editPayPeriod, "EditPayPeriod"); }
    void FlipMeanMedian() override { Call(flipMeanMedian, "FlipMeanMedian"); }
    // Answered from a plain field, so asking for it cannot fail a test. The window may therefore
    // query it without every fixture having to expect that.
    bool MedianShown() const override { return median; }
    bool median = false;

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TProfileCommandsFake", f, name, std::forward<A>(args)...);
    }
};

// The getters are const, yet a function that captures a test variable by reference can answer with
// its current value, so a filter stored by setAreaFilter can be read back through areaFilter.
class TAreaCommandsFake final : public mainwindow::ui::TAreaCommands {
public:
    std::function<mainwindow::ui::TExchangeRate()> exchangeRate;
    // The value is the index of the marked item in the filter menu: 4 marks the fifth of its seven
    // entries.
    std::function<int()> areaFilter;
    std::function<void(int filter)> setAreaFilter;

    mainwindow::ui::TExchangeRate ExchangeRate() const override {
        return Call(exchangeRate, "ExchangeRate");
    }
    int AreaFilter() const override { return Call(areaFilter, "AreaFilter"); }
    void SetAreaFilter(int filter) override { Call(setAreaFilter, "SetAreaFilter", filter); }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TAreaCommandsFake", f, name, std::forward<A>(args)...);
    }
};

// Positions are plain int in DesModified but an optional 16-bit number in ChooseNewPosition, so a
// function set here has to match the signature of its own member.
class TPositionLibraryCommandsFake final : public mainwindow::ui::TPositionLibraryCommands {
public:
    std::function<mainwindow::ui::TDesOptions()> desOptions;
    std::function<bool(int position)> desModified;
    std::function<void()> aboutBox;
    std::function<std::optional<std::uint16_t>()> chooseNewPosition;

    mainwindow::ui::TDesOptions DesOptions() const override {
        return Call(desOptions, "DesOptions");
    }
    bool DesModified(int position) const override {
        return Call(desModified, "DesModified", position);
    }
    void AboutBox() override { Call(aboutBox, "AboutBox"); }
    std::optional<std::uint16_t> ChooseNewPosition() override {
        return Call(chooseNewPosition, "ChooseNewPosition");
    }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TPositionLibraryCommandsFake", f, name, std::forward<A>(args)...);
    }
};

// Shares the names desOptions and desModified with TPositionLibraryCommandsFake, but the two are
// separate objects behind separate interfaces. Setting a function on one leaves the other unset,
// and the id is 16 bits wide here.
class TDesLibraryFake final : public mainwindow::ui::TDesLibrary {
public:
    using TDesOptions = mainwindow::ui::TDesOptions;

    std::function<TDesOptions()> desOptions;
    // The last two parameters are both bool, so the compiler does not notice if they are swapped:
    // shortForm comes first, then levels.
    std::function<std::string(std::uint16_t id, const TDesOptions& options, bool shortForm,
                              bool levels)>
        readLongDescription;
    std::function<bool(std::uint16_t id)> desModified;
    std::function<std::string(std::uint16_t id)> desFileName;
    std::function<std::int32_t(std::uint16_t id)> surveyCode;

    TDesOptions DesOptions() const override { return Call(desOptions, "DesOptions"); }
    std::string ReadLongDescription(std::uint16_t id, const TDesOptions& options, bool shortForm,
                                    bool levels) const override {
        return Call(readLongDescription, "ReadLongDescription", id, options, shortForm, levels);
    }
    bool DesModified(std::uint16_t id) const override {
        return Call(desModified, "DesModified", id);
    }
    std::string DesFileName(std::uint16_t id) const override {
        return Call(desFileName, "DesFileName", id);
    }
    std::int32_t SurveyCode(std::uint16_t id) const override {
        return Call(surveyCode, "SurveyCode", id);
    }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TDesLibraryFake", f, name, std::forward<A>(args)...);
    }
};

// The optional subsystems, given to the window only by the tests that exercise them.

class TViewFactoryFake final : public mainwindow::ui::TViewFactory {
public:
    // Returns a raw pointer. TFormFixture's function passes the parent to the new view, so Qt's
    // parent ownership deletes it; a function that drops the parent leaves the view without that
    // owner.
    std::function<mainwindow::ui::TChildForm*(int viewNumber, QWidget* parent)> createView;

    mainwindow::ui::TChildForm* CreateView(int viewNumber, QWidget* parent) override {
        // With a single method there is no private Call, so the class name is given to the helper
        // right here.
        return detail::CallFake("TViewFactoryFake", createView, "CreateView", viewNumber, parent);
    }
};

// Optional: a test sets services.userAverages to its address before Start, and declares the fake
// before the form so that it outlives the window.
class TUserAveragesFake final : public mainwindow::ui::TUserAverages {
public:
    std::function<platform::TModalResult()> editUserAverage;
    std::function<void()> restoreUserAverages;
    std::function<bool()> hasDeletedUserAverages;

    platform::TModalResult EditUserAverage() override {
        return Call(editUserAverage, "EditUserAverage");
    }
    void RestoreUserAverages() override { Call(restoreUserAverages, "RestoreUserAverages"); }
    bool HasDeletedUserAverages() const override {
        return Call(hasDeletedUserAverages, "HasDeletedUserAverages");
    }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TUserAveragesFake", f, name, std::forward<A>(args)...);
    }
};

// Load and Discard do not influence Loaded. A test that needs them to agree must let its three
// functions share one variable.
class TOesDataFake final : public mainwindow::ui::TOesData {
public:
    std::function<bool()> loaded;
    std::function<bool(const std::string& folder)> load;
    std::function<void()> discard;

    bool Loaded() const override { return Call(loaded, "Loaded"); }
    bool Load(const std::string& folder) override { return Call(load, "Load", folder); }
    void Discard() override { Call(discard, "Discard"); }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TOesDataFake", f, name, std::forward<A>(args)...);
    }
};

// Once this fake is given to the window, a notice that does not matter to the test still needs an
// empty function, because an unset one counts as an unexpected call.
class TRunNoticesFake final : public mainwindow::ui::TRunNotices {
public:
    std::function<void()> reloadHybridJobs;
    std::function<void()> clearCertAnal;
    std::function<void()> flushActivity;

    void ReloadHybridJobs() override { Call(reloadHybridJobs, "ReloadHybridJobs"); }
    void ClearCertAnal() override { Call(clearCertAnal, "ClearCertAnal"); }
    void FlushActivity() override { Call(flushActivity, "FlushActivity"); }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TRunNoticesFake", f, name, std::forward<A>(args)...);
    }
};

// Without these dialogs the window answers the commands with notices, such as "Proxy server setup
// is not available in this version."
class TSupportDialogsFake final : public mainwindow::ui::TSupportDialogs {
public:
    std::function<void()> proxySetup;
    std::function<void()> requestNewJob;
    std::function<void()> installationInfo;

    void ProxySetup() override { Call(proxySetup, "ProxySetup"); }
    void RequestNewJob() override { Call(requestNewJob, "RequestNewJob"); }
    void InstallationInfo() override { Call(installationInfo, "InstallationInfo"); }

private:
    template <class F, class... A>
    static typename F::result_type Call(const F& f, const char* name, A&&... args) {
        return detail::CallFake("TSupportDialogsFake", f, name, std::forward<A>(args)...);
    }
};

} // namespace movra::test
