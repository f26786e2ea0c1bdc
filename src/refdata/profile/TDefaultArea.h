#pragma once
// Finds the geographic area a new organization profile starts in. The organization profile
// supplies AreaOk and ExpandState through its subclass.
//
// The area remembered in the "AreaInit" setting comes first (ignored when the current data no
// longer has it), then the average of the user's country, taken from the locale's territory.

#include <string>
#include <string_view>

namespace movra::refdata::profile {

class TDefaultArea {
public:
    virtual ~TDefaultArea() = default;
    // True when the area database knows an area of that name.
    virtual bool AreaOk(const std::string& area) = 0;
    // Full state or province name for an abbreviation.
    virtual std::string ExpandState(const std::string& state) = 0;

    // `brevmarkRegId` names the program's settings subkey ("Movra").
    std::string GetDefault(std::string_view brevmarkRegId);

    // The area found by other means before the setting is read; nothing on this platform
    // (the web site's location cookie is not read). A subclass may supply one; it is then
    // remembered in "AreaInit".
    virtual std::string DetectedArea() { return {}; }
};

// Country of the locale's territory as the numeric country code of the regional settings
// (US 1, CA 2, GB 44, ...); 0 when unknown.
int LocaleCountryCode();
// The country name for such a code ("United Kingdom" for 44); empty when not in the table.
std::string CountryNameOfCode(int code);

// The "AreaInit" scramble over 16-bit characters, stored as hexadecimal text so a text
// settings file can hold it. Unscramble returns empty for text that is not such a value.
std::string ScrambleAreaInit(std::string_view area);
std::string UnscrambleAreaInit(std::string_view stored);

} // namespace movra::refdata::profile
