/*
 * Reads the crosswalk into five sorted sections of whole lines and translates a code of one scheme
 * into the others by binary search. Parse checks order, quotes and field counts once, and
 * GetIndustryCodes relies on that when it splits a line again and indexes its fields. A Skarn code
 * takes a path of its own: the industry record supplies the Skarn and NAICS codes, the crosswalk
 * line the rest. TranslateIndustryCode chooses the section from scheme and country, and
 * ProcessCrosswalk keeps one parsed crosswalk for each folder path.
 */
#include "refdata/industry/TIndustryCrosswalk.h"

#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "codec/ReleaseFiles.h"
#include "platform/AsciiText.h"
#include "posformat/TextFiles.h"
#include "refdata/industry/TSicFile.h"

#include <fmt/format.h>
#include <map>

namespace movra::refdata::industry {
namespace {

// The fields each section's lines carry.
constexpr std::array<std::size_t, kCrosswalkSections> kSectionFields = {5, 5, 5, 4, 4};

// Letters beyond ASCII keep their case; blanks and tabs at both ends go, so that padded fields
// compare equal to a bare key.
std::string Upper(std::string_view s) {
    return platform::AsciiUpperCopy(platform::TrimSpacesAndTabs(s));
}

std::vector<std::string> Fields(const std::string& line) {
    bool ok = true;
    // The quote flag is ignored because Parse has already refused lines with an open quote.
    return posformat::SplitIndustryFields(line, ok);
}

} // namespace

int CrosswalkSection(TIndCode scheme, std::uint8_t countryId) {
    switch (scheme) {
    case indSIC:
        return csSkarn;
    case indNAIC:
        return UsesNaics(countryId) ? csNaics : csNace;
    case indSEC:
        return csSec;
    case indNACE:
        return csNace;
    case indNTEE:
        return csNtee;
    }
    // Reached by a value outside the five enumerators.
    return csSkarn;
}

const char* SchemeName(TIndCode scheme) {
    switch (scheme) {
    case indNTEE:
        return "NTEE";
    case indNAIC:
        return "NAICS";
    case indSIC:
        return "SIC";
    case indSEC:
        return "SEC";
    case indNACE:
        return "NACE";
    }
    return "SIC";
}

bool UsesNaics(std::uint8_t countryId) {
    return countryId == kCountryUS || countryId == kCountryCanada;
}

TIndustryCrosswalk TIndustryCrosswalk::Parse(std::span<const std::uint8_t> bytes,
                                             std::string_view fileName) {
    TIndustryCrosswalk xw;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t section = 0;
    std::size_t lineNo = 0;
    for (auto& line : posformat::SplitLines(text)) {
        ++lineNo;
        if (line.empty()) {
            // An empty line closes a section, so two in a row leave a section without lines. The
            // fifth one ends the reading, which keeps the section number within the arrays.
            if (++section >= kCrosswalkSections)
                break;
            continue;
        }
        auto fail = [&](const std::string& what) {
            throw codec::EFormatError(fmt::format("{}, line {}: {}", fileName, lineNo, what));
        };
        // The search key starts with a double quote, so a line without one would break the order
        // the binary search needs.
        if (line.front() != '"')
            fail("the line does not begin with a double quote");
        bool ok = true;
        const auto fields = posformat::SplitIndustryFields(line, ok);
        if (!ok)
            fail("a double quote is not closed");
        // This is a minimum, and extra fields pass. It guarantees that GetIndustryCodes may read
        // up to f[4] in the first three sections and up to f[3] in the last two.
        if (fields.size() < kSectionFields[section])
            fail(fmt::format("{} fields where section {} needs {}", fields.size(), section,
                             kSectionFields[section]));
        auto& lines = xw.sections_[section];
        // Equal neighbours are accepted; the search then lands on the first of them.
        if (!lines.empty() && posformat::CompareNoCase(lines.back(), line) > 0)
            fail(fmt::format("the line sorts before the line above it (section {} must be in "
                             "ascending order)",
                             section));
        lines.push_back(std::move(line));
    }
    return xw;
}

TIndustryCrosswalk TIndustryCrosswalk::Read(const std::filesystem::path& dataFolder) {
    // When the folder search finds nothing, the plain path is opened anyway, so a missing file
    // surfaces as the stream's own open error.
    const auto path = codec::FindReleaseFile(dataFolder, posformat::kIndustriesFileName)
                          .value_or(dataFolder / posformat::kIndustriesFileName);
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), bytes.size());
    stream.Close();
    return Parse(bytes, path.filename().string());
}

const std::vector<std::string>& TIndustryCrosswalk::Lines(int section) const {
    // A negative or too large section throws std::out_of_range here.
    return sections_.at(static_cast<std::size_t>(section));
}

int TIndustryCrosswalk::FindFirstNotBelow(int section, std::string_view key) const {
    const auto& lines = Lines(section);
    const std::string quoted = "\"" + std::string(key);
    std::size_t low = 0, high = lines.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (posformat::CompareNoCase(lines[middle], quoted) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low < lines.size() ? static_cast<int>(low) : -1;
}

bool TIndustryCrosswalk::GetIndustryCodes(TIndustryCodes& codes, int section,
                                          TSicFile& sicFile) const {
    if (section < 0 || section >= static_cast<int>(kCrosswalkSections))
        return false;
    if (section == csSkarn) {
        const int at = FindFirstNotBelow(csSkarn, codes.sic);
        if (at < 0)
            return false;
        codes.sic = Upper(codes.sic);
        TSicDataRecord record = ZeroSicRecord();
        // A successful read is not enough: the record must carry the very code asked for, or the
        // code counts as unknown.
        if (!sicFile.ReadSicData(codes.sic, indSIC, record, kCountryUS) ||
            FieldText(record.sic) != codes.sic)
            return false;
        codes.sic = FieldText(record.sic);
        codes.naics = FieldText(record.naic);
        const auto f = Fields(Lines(csSkarn)[static_cast<std::size_t>(at)]);
        if (Upper(f[0]) == codes.sic) {
            codes.nace = f[1];
            codes.ntee = f[2];
            codes.sec = f[3];
        } else {
            codes.nace = "00";
            codes.ntee = "000";
            codes.sec = "0000";
        }
        codes.description = f[4];
        return true;
    }

    std::string* keyField = nullptr;
    switch (section) {
    case csNaics:
        keyField = &codes.naics;
        break;
    case csSec:
        keyField = &codes.sec;
        break;
    case csNace:
        keyField = &codes.nace;
        break;
    default:
        keyField = &codes.ntee;
        break;
    }
    const std::string key = Upper(*keyField);
    const int at = FindFirstNotBelow(section, key);
    if (at < 0)
        return false;
    auto f = Fields(Lines(section)[static_cast<std::size_t>(at)]);
    // The description is put in capitals along with the codes, whereas the Skarn path leaves it as
    // stored.
    for (auto& field : f)
        field = Upper(field);
    // The line found is merely the first one not below the key, so an exact match has to be
    // checked.
    if (f[0] != key)
        return false;
    *keyField = key;
    // Each section has its own field order. Codes a section does not carry are cleared, so that
    // nothing from an earlier look-up stays in the caller's structure.
    switch (section) {
    case csNaics:
        codes.sic = f[1];
        codes.sec = f[2];
        codes.ntee = f[3];
        codes.description = f[4];
        codes.nace.clear();
        break;
    case csSec:
        codes.sic = f[1];
        codes.naics = f[2];
        codes.nace = f[3];
        codes.description = f[4];
        codes.ntee.clear();
        break;
    case csNace:
        codes.sic = f[1];
        codes.sec = f[2];
        codes.description = f[3];
        codes.naics.clear();
        codes.ntee.clear();
        break;
    default: // NTEE: the section carries no NACE or SEC code
        codes.sic = f[1];
        codes.naics = f[2];
        codes.description = f[3];
        codes.nace.clear();
        codes.sec.clear();
        break;
    }
    // Both marks become the national average code, which has four digits like the other Skarn
    // codes.
    if (codes.sic == "!" || codes.sic == "0")
        codes.sic = "0000";
    return true;
}

std::optional<TIndustryCodes> TranslateIndustryCode(const TIndustryCrosswalk& crosswalk,
                                                    TSicFile& sicFile, TIndCode scheme,
                                                    std::string_view code, std::uint8_t countryId) {
    TIndustryCodes codes;
    const int section = CrosswalkSection(scheme, countryId);
    // The field filled here must be the one GetIndustryCodes reads for the same section. A NAICS
    // code from outside the United States and Canada therefore goes into the NACE field.
    switch (section) {
    case csSkarn:
        codes.sic = code;
        break;
    case csNaics:
        codes.naics = code;
        break;
    case csSec:
        codes.sec = code;
        break;
    case csNace:
        codes.nace = code;
        break;
    default:
        codes.ntee = code;
        break;
    }
    if (!crosswalk.GetIndustryCodes(codes, section, sicFile))
        return std::nullopt;
    return codes;
}

std::string UnknownCodeText(TIndCode scheme, std::string_view code) {
    const std::string name = SchemeName(scheme);
    return "The " + name + " code " + std::string(code) + " does not exist." +
           "\r\rUse the \"Browse\" button for help in selecting a valid " + name + " code.";
}

const TIndustryCrosswalk& ProcessCrosswalk(const std::filesystem::path& dataFolder) {
    // References to elements of a std::map stay valid when others are added, so a returned
    // crosswalk can be held for the life of the process. The key is the path as given: two
    // spellings of one folder are read separately.
    static std::map<std::filesystem::path, TIndustryCrosswalk> read;
    auto found = read.find(dataFolder);
    if (found == read.end())
        found = read.emplace(dataFolder, TIndustryCrosswalk::Read(dataFolder)).first;
    return found->second;
}

} // namespace movra::refdata::industry
