#pragma once
// The industry crosswalk "industries.dat": five sections of quoted, comma-separated lines that
// translate an industry code of one scheme (Skarn, NAICS, SEC, NACE, NTEE) into the others.
// Layout: docs/formats/industries-dat.md.
//
// The reader keeps each section's lines as they stand, since the lookup is a binary search
// of a double quote and the key against whole lines compared without case. Lines the lookup
// could not trust are errors naming the file and the line: a line that does not begin with a
// double quote, an unterminated quote, fewer fields than its section holds, or a line that
// sorts before the one above it.

#include "refdata/industry/SicRecords.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::industry {

class TSicFile;

inline constexpr std::size_t kCrosswalkSections = 5;

// Sections of the schemes.
enum TCrosswalkSection : int {
    csSkarn = 0,
    csNaics = 1,
    csSec = 2,
    csNace = 3,
    csNtee = 4,
};

// One industry in every scheme; GetIndustryCodes reads the field of its section and fills
// the others.
struct TIndustryCodes {
    std::string sic;
    std::string naics;
    std::string sec;
    std::string nace;
    std::string ntee;
    std::string description;
    friend bool operator==(const TIndustryCodes&, const TIndustryCodes&) = default;
};

// The section that translates a code of `scheme`: a NAICS code of an organization outside the
// United States and Canada is a NACE code.
int CrosswalkSection(TIndCode scheme, std::uint8_t countryId);
// "NTEE", "NAICS", "SIC", "SEC", "NACE": the scheme's name in messages.
const char* SchemeName(TIndCode scheme);
// Whether the country uses NAICS codes (the United States and Canada); elsewhere the NAICS
// field holds a NACE code.
bool UsesNaics(std::uint8_t countryId);

class TIndustryCrosswalk {
public:
    TIndustryCrosswalk() = default;
    // Raises codec::EFormatError naming `fileName` and the line for a damaged line. Lines
    // after a sixth section would begin are not read.
    static TIndustryCrosswalk Parse(std::span<const std::uint8_t> bytes,
                                    std::string_view fileName = "industries.dat");
    // Reads industries.dat of the folder (found without regard to case). A missing or
    // unreadable file raises the file stream's open or read error.
    static TIndustryCrosswalk Read(const std::filesystem::path& dataFolder);

    const std::vector<std::string>& Lines(int section) const;

    // The first line of the section not smaller (without case) than '"' + key; -1 when none.
    int FindFirstNotBelow(int section, std::string_view key) const;

    // Translates the code held in the field of `section` into every scheme (Skarn code: its
    // industry record, read from `sicFile` for the United States, must exist). False, with the
    // fields not yet filled left as they were, when the code is unknown.
    bool GetIndustryCodes(TIndustryCodes& codes, int section, TSicFile& sicFile) const;

private:
    std::array<std::vector<std::string>, kCrosswalkSections> sections_;
};

// The code entry of the organization profile and the command line: `code` of `scheme`
// translated through the crosswalk (a NAICS code outside the United States and Canada is a
// NACE code) into every scheme. nullopt when the crosswalk does not know it.
std::optional<TIndustryCodes> TranslateIndustryCode(const TIndustryCrosswalk& crosswalk,
                                                    TSicFile& sicFile, TIndCode scheme,
                                                    std::string_view code, std::uint8_t countryId);
// "The NAICS code 622119 does not exist." and the hint on the "Browse" button.
std::string UnknownCodeText(TIndCode scheme, std::string_view code);

// The crosswalk of a data folder, read on the first call for that folder and kept for the
// process (a read that fails is tried again on the next call).
const TIndustryCrosswalk& ProcessCrosswalk(const std::filesystem::path& dataFolder);

} // namespace movra::refdata::industry
