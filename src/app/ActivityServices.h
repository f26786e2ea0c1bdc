#pragma once
// The run's activity recorder (online/TBrevmarkActivityRecorder.h) as the main window, the
// views and the profile reach it: their posts under the caption of the tab shown, and the
// flush after every view switch (through the profile services, the window's run notices).
//
// No activity service client is part of the program yet, so the recorder is never given the
// installation's identity and keeps nothing; the posts reach it all the same.

#include "online/TBrevmarkActivityRecorder.h"

#include <string>
#include <utility>
#include <vector>

namespace movra::mainwindow::ui {
class TMainForm;
}

namespace movra::app {

class TActivityServices final {
public:
    TActivityServices() = default;
    void SetForm(mainwindow::ui::TMainForm* form) { form_ = form; }

    // A view's post: `value` in Windows-1252 as the view keeps its texts.
    void PostFromView(const std::string& key, const std::string& value, bool flush);
    // The profile's posts, in UTF-8.
    void PostFromProfile(const std::vector<std::pair<std::string, std::string>>& values);
    online::TBrevmarkActivityRecorder& Recorder() { return recorder_; }

    // Writes what the recorder holds (after a view switch).
    void Flush() { recorder_.FlushBuffer(); }

private:
    std::string Screen() const;

    online::TBrevmarkActivityRecorder recorder_{nullptr};
    mainwindow::ui::TMainForm* form_ = nullptr;
};

} // namespace movra::app
