#pragma once
// The description window's library (TDesLibrary) answered by functions a test sets for its
// fixture. A method whose function the test did not set fails the test and raises
// std::logic_error naming it, so a test states every call it expects of a service.

#include "mainwindow/ui/TDesLibrary.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <utility>

namespace movra::test {

namespace detail {

template <class F, class... A>
typename F::result_type CallFake(const char* fake, const F& f, const char* name, A&&... args) {
    if (!f) {
        ADD_FAILURE() << fake << ": the test did not expect " << name;
        throw std::logic_error(std::string(fake) + ": " + name + " is not set");
    }
    return f(std::forward<A>(args)...);
}

} // namespace detail

class TDesLibraryFake final : public mainwindow::ui::TDesLibrary {
public:
    using TDesOptions = mainwindow::ui::TDesOptions;

    std::function<TDesOptions()> desOptions;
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

} // namespace movra::test
