#pragma once
// The industry codes of the command line: a NAICS, NACE or NTEE code given for the profile is
// translated to its industry as the profile dialog translates it, and `movra industries TEXT`
// lists the industries whose names or codes hold a text.

#include "refdata/industry/SicRecords.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::industry {
class TSicFile;
}

namespace movra::cli {

// A code of one scheme, as given on the command line.
struct TIndustryEntry {
    refdata::industry::TIndCode scheme = refdata::industry::indNAIC;
    std::string code;
};

// The industry (four-digit Skarn code) of the entry for an organization in `countryId`: the
// code padded with "0" to four characters (not an NTEE code) and translated through the
// crosswalk; a NAICS code outside the United States and Canada reads as NACE, as in the
// profile dialog. EPricingError for a code the crosswalk does not know or a crosswalk that
// cannot be read.
std::string IndustryOfEntry(const std::filesystem::path& dataFolder,
                            refdata::industry::TSicFile& sicFile, const TIndustryEntry& entry,
                            std::uint8_t countryId);

struct TIndustryMatch {
    std::string skarn; // four digits
    std::string naics; // six digits
    std::string sec;   // four digits
    std::string title; // UTF-8, the outline's text without its leading code
};

// The industries of the code outline (every node below the top level, in code order) whose
// text holds `text` (letters compared without case), or whose Skarn, NAICS or SEC code
// begins with it. EPricingError when the index cannot be read.
std::vector<TIndustryMatch> MatchingIndustries(const std::filesystem::path& dataFolder,
                                               std::string_view text);

// The scheme of a price option: "--naics", "--nace", "--ntee"; nullopt for any other text.
std::optional<refdata::industry::TIndCode> IndustryOption(std::string_view option);

// `movra industries TEXT [--data DIR]` (the arguments after the command; `programFolder` is
// the default data folder): the matches one a line on standard output. Exit status 0 with
// matches, 1 without (or when the release cannot be read), 2 for wrong usage.
int Industries(const std::vector<std::string>& args, const std::filesystem::path& programFolder);

} // namespace movra::cli
