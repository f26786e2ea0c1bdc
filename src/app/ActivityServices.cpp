/*
 * Hands posts to the recorder under the screen name the form gives at that moment, or an empty one
 * before SetForm; view texts are converted to UTF-8, profile texts pass as they are.
 */
#include "ActivityServices.h"

#include "base/TextEncoding.h"
#include "mainwindow/ui/TMainForm.h"

namespace movra::app {

std::string TActivityServices::Screen() const {
    return form_ ? form_->ScreenName().toStdString() : std::string();
}

void TActivityServices::PostFromView(const std::string& key, const std::string& value, bool flush) {
    recorder_.Post(Screen(), key, movra::base::Cp1252ToUtf8(value), flush);
}

void TActivityServices::PostFromProfile(
    const std::vector<std::pair<std::string, std::string>>& values) {
    // Read once, so the whole batch carries the same screen name.
    const std::string screen = Screen();
    for (const auto& [key, value] : values)
        recorder_.Post(screen, key, value);
}

} // namespace movra::app
