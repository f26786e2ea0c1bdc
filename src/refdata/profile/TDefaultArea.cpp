#include "refdata/profile/TDefaultArea.h"

#include "base/TShortDate.h"
#include "base/TextCase.h"
#include "codec/TScrambler.h"
#include "platform/TRegistry.h"

#include <array>
#include <cstdint>

namespace movra::refdata::profile {

namespace {

// The fixed seed of the "AreaInit" scramble (its own, apart from the data files' stream).
constexpr std::uint32_t kAreaInitSeed = 0x41524931; // "ARI1"

struct TCountryRow {
    int code;
    const char* territory;
    const char* name;
};
constexpr std::array kCountries{
    TCountryRow{1, "US", "United States"},   TCountryRow{2, "CA", "Canada"},
    TCountryRow{30, "GR", "Greece"},         TCountryRow{31, "NL", "Netherlands"},
    TCountryRow{32, "BE", "Belgium"},        TCountryRow{33, "FR", "France"},
    TCountryRow{39, "IT", "Italy"},          TCountryRow{43, "AT", "Austria"},
    TCountryRow{44, "GB", "United Kingdom"}, TCountryRow{45, "DK", "Denmark"},
    TCountryRow{46, "SE", "Sweden"},         TCountryRow{47, "NO", "Norway"},
    TCountryRow{49, "DE", "Germany"},        TCountryRow{351, "PT", "Portugal"},
    TCountryRow{352, "LU", "Luxembourg"},    TCountryRow{353, "IE", "Ireland"},
};

} // namespace

int LocaleCountryCode() {
    const std::string territory = base::LocaleTerritory();
    for (const auto& row : kCountries)
        if (territory == row.territory)
            return row.code;
    return 0;
}

std::string CountryNameOfCode(int code) {
    for (const auto& row : kCountries)
        if (row.code == code)
            return row.name;
    return {};
}

std::string ScrambleAreaInit(std::string_view area) {
    std::u16string text = base::Utf8ToUtf16(area);
    codec::TScrambler(kAreaInitSeed).Apply(text);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 4);
    for (char16_t c : text)
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[(c >> shift) & 0xF];
    return out;
}

std::string UnscrambleAreaInit(std::string_view stored) {
    if (stored.size() % 4 != 0)
        return {};
    std::u16string text;
    for (std::size_t i = 0; i < stored.size(); i += 4) {
        unsigned value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = stored[i + k];
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else
                return {};
            value = value * 16 + digit;
        }
        text += static_cast<char16_t>(value);
    }
    codec::TScrambler(kAreaInitSeed).Apply(text);
    return base::Utf16ToUtf8(text);
}

std::string TDefaultArea::GetDefault(std::string_view brevmarkRegId) {
    std::string area = DetectedArea();
    {
        platform::TRegistry reg;
        try {
            if (reg.OpenKey(std::string("software\\Tolvane\\") + std::string(brevmarkRegId),
                            true)) {
                if (!area.empty()) {
                    reg.WriteString("AreaInit", ScrambleAreaInit(area));
                } else {
                    area = UnscrambleAreaInit(reg.ReadString("AreaInit").value_or(""));
                    if (!area.empty() && !AreaOk(area))
                        area.clear();
                }
            }
        } catch (const std::exception&) {
            // An unreadable or read-only settings store leaves the choice to the locale.
        }
    }
    if (!area.empty())
        return area;

    std::string country = CountryNameOfCode(LocaleCountryCode());
    if (!AreaOk(country + " Average")) {
        country = "United States";
        if (!AreaOk("United States Average"))
            country = "United Kingdom";
    }
    return country + " Average";
}

} // namespace movra::refdata::profile
