#pragma once
// Release dates as the release files carry them: "MM/DD/YYYY" texts in file headers, month/
// day/year words in the counter file, and day numbers (days since 1899-12-30, the system's
// floating date) in memory.

#include <optional>
#include <string>
#include <string_view>

namespace movra::codec {

struct TReleaseDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const TReleaseDate&, const TReleaseDate&) = default;
};

// Exactly "MM/DD/YYYY" with a real calendar date; nullopt otherwise.
std::optional<TReleaseDate> ParseReleaseDate(std::string_view text);
std::string FormatReleaseDate(const TReleaseDate& d);
bool IsValidDate(const TReleaseDate& d);
// Whole days since 1899-12-30 (the date's day number).
double DayNumber(const TReleaseDate& d);

} // namespace movra::codec
