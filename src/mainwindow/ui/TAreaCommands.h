#pragma once
// What the main window's View and Options menus read and set of the area database: the
// exchange rate of the profile's area and the filter of the area lists. Required: the area
// database exists for the whole run; the program implements them once over its run (src/app).

#include <string>

namespace movra::mainwindow::ui {

struct TExchangeRate {
    double rate = 1; // local units per U.S. dollar
    std::string currency;
};

class TAreaCommands {
public:
    virtual ~TAreaCommands() = default;
    // The exchange rate and currency name of the organization profile's area.
    virtual TExchangeRate ExchangeRate() const = 0;
    // The filter of the area lists, 0..6 in the order of the Filter Areas menu (6: all areas).
    virtual int AreaFilter() const = 0;
    // Sets the filter, 0..6; other values change nothing.
    virtual void SetAreaFilter(int filter) = 0;
};

} // namespace movra::mainwindow::ui
