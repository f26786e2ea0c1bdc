#pragma once
// The run's occupational-survey data: the survey area list of the data folder, loaded once at
// start under the progress box, and the survey data package of the suite library, initialised
// for the profile's area when the main window's library check finds the library.

#include "mainwindow/ui/TOesData.h"
#include "refdata/survey/TSurveyData.h"

namespace movra::platform {
class TMessages;
}
namespace movra::session {
class TRunContext;
}

namespace movra::app {

class TSurveyServices final : public mainwindow::ui::TOesData {
public:
    explicit TSurveyServices(platform::TMessages& messages) : messages_(messages) {}

    // Start-up: the survey area list of the run's data folder. Raises the file-stream error
    // when it is missing (the start fails), codec::EFormatError when it is damaged.
    void RunOpened(session::TRunContext& run);

    bool Loaded() const override { return data_.Initialised(); }
    bool Load(const std::string& folder) override;
    void Discard() override;

    refdata::survey::TSurveyData& Data() { return data_; }

private:
    platform::TMessages& messages_;
    session::TRunContext* run_ = nullptr;
    refdata::survey::TSurveyData data_;
};

} // namespace movra::app
