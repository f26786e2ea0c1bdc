#include "shell/TDefaultArea.h"

#include "platform/TRegistry.h"
#include "shell/TShortDate.h"
#include "shell/fileio/TScrambler.h"

#include <array>
#include <cstdint>

namespace movra::shell {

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

// UTF-8 <-> UTF-16 for the characters a settings value can hold.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t cp = c;
        std::size_t len = 1;
        if (c >= 0xF0 && i + 3 < s.size() + 0) {
            cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += len;
    }
    return out;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

} // namespace

int LocaleCountryCode() {
    const std::string territory = LocaleTerritory();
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
    std::u16string text = ToUtf16(area);
    fileio::TScrambler(kAreaInitSeed).Apply(text);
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
    fileio::TScrambler(kAreaInitSeed).Apply(text);
    return ToUtf8(text);
}

std::string TDefaultArea::GetDefault(std::string_view brevmarkRegId) {
    std::string area = DetectedArea();
    {
        platform::TRegistry reg;
        try {
            if (reg.OpenKey(std::string("software\\Tolvane\\") + std::string(brevmarkRegId),
                            true)) {
                // A detected area replaces the remembered one; the stored value is read only when
                // nothing was detected. If the write throws, area still holds the detected name
                // and is returned below.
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
    // For an unknown territory country is empty, so the name tested is just " Average". After a
    // failed test the United States is tried, and the United Kingdom is the last resort, returned
    // without a test of its own.
    if (!AreaOk(country + " Average")) {
        country = "United States";
        if (!AreaOk("United States Average"))
            country = "United Kingdom";
    }
    return country + " Average";
}

} // namespace movra::shell
