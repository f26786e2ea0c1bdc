#pragma once
// The occupational-survey data of the suite library, which the population and reliability
// commands need. Optional (TMainServices): without it the data is never loaded, and a command
// that needs it answers with the not-available notice once the library has been found.

#include <string>

namespace movra::mainwindow::ui {

class TOesData {
public:
    virtual ~TOesData() = default;
    virtual bool Loaded() const = 0;
    // Loads the data from the library's folder; false when it could not be loaded.
    virtual bool Load(const std::string& folder) = 0;
    // Forgets the loaded data (the library moved).
    virtual void Discard() = 0;
};

} // namespace movra::mainwindow::ui
