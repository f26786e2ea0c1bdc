/*
 * Translates an industry code through the crosswalk and searches the industry outline by name or
 * code. Industries reads its arguments and prints what MatchingIndustries finds, while
 * IndustryOfEntry and IndustryOption serve callers that hold a code or an option name. Outline
 * texts are compared in Windows-1252 and upper case, and titles go back out as UTF-8. Failures to
 * read the reference data become EPricingError, which Industries reports with status 1.
 */
#include "cli/IndustryCodes.h"

#include "base/TextEncoding.h"
#include "cli/PricingSession.h"
#include "refdata/industry/TIndustryCrosswalk.h"
#include "refdata/industry/TIndustryOutline.h"
#include "refdata/industry/TSicFile.h"

#include <fmt/format.h>
#include <iostream>

namespace movra::cli {

namespace rd = refdata::industry;

std::string IndustryOfEntry(const std::filesystem::path& dataFolder, rd::TSicFile& sicFile,
                            const TIndustryEntry& entry, std::uint8_t countryId) {
    // Short codes are filled on the right: "52" becomes "5200". Codes of four or more characters
    // stay as they are.
    std::string code = base::Utf8ToCp1252(entry.code);
    // As the profile dialog pads its code fields; NTEE codes have three characters.
    while (entry.scheme != rd::indNTEE && code.size() < 4)
        code += '0';
    std::optional<rd::TIndustryCodes> codes;
    try {
        codes = rd::TranslateIndustryCode(rd::ProcessCrosswalk(dataFolder), sicFile, entry.scheme,
                                          code, countryId);
    } catch (const std::exception& e) {
        throw EPricingError(fmt::format("Cannot read the industry crosswalk: {}", e.what()));
    }
    // Needed for the error text below: an entry whose country sends it to the NACE section is
    // named as NACE there, whatever scheme was given. The message shows the code as typed, without
    // the padding.
    const auto scheme =
        rd::CrosswalkSection(entry.scheme, countryId) == rd::csNace ? rd::indNACE : entry.scheme;
    if (!codes)
        throw EPricingError(
            fmt::format("The {} code {} does not exist (\"movra industries TEXT\" lists the codes)",
                        rd::SchemeName(scheme), entry.code));
    return codes->sic;
}

std::vector<TIndustryMatch> MatchingIndustries(const std::filesystem::path& dataFolder,
                                               std::string_view text) {
    rd::TIndustryOutline outline;
    try {
        outline = rd::TIndustryOutline::Read(dataFolder, rd::TOutlineOrder::Code);
    } catch (const std::exception& e) {
        throw EPricingError(fmt::format("Cannot read the industry index: {}", e.what()));
    }
    const std::string upper = rd::UpperCase1252Text(base::Utf8ToCp1252(text));
    std::vector<TIndustryMatch> out;
    for (const auto& n : outline.Nodes()) {
        if (n.depth == 0)
            continue;
        // The codes are padded before the prefix test, so leading zeros count: a NAICS value of
        // 1234 becomes "001234", which "0012" matches as a prefix and "1234" does not.
        TIndustryMatch m{rd::IndexCodeText(n.entry.code),
                         fmt::format("{:06}", n.entry.naics),
                         fmt::format("{:04}", n.entry.sec),
                         {}};
        // An empty text is found in any string, so it would list all nodes below the top level;
        // Industries refuses it beforehand.
        const bool hit =
            n.upper.find(upper) != std::string::npos ||
            (!upper.empty() && (m.skarn.starts_with(upper) || m.naics.starts_with(upper) ||
                                m.sec.starts_with(upper)));
        if (!hit)
            continue;
        // Drops the first word when it is all digits: "5200 Retail Trade" gives "Retail Trade". A
        // first word with any other character stays, as does a text without a space.
        std::string_view title = n.text;
        const auto space = title.find(' ');
        if (space != std::string_view::npos &&
            title.substr(0, space).find_first_not_of("0123456789") == std::string_view::npos)
            title.remove_prefix(space + 1);
        m.title = base::Cp1252ToUtf8(title);
        out.push_back(std::move(m));
    }
    return out;
}

std::optional<rd::TIndCode> IndustryOption(std::string_view option) {
    if (option == "--naics")
        return rd::indNAIC;
    if (option == "--nace")
        return rd::indNACE;
    if (option == "--ntee")
        return rd::indNTEE;
    return std::nullopt;
}

int Industries(const std::vector<std::string>& args, const std::filesystem::path& programFolder) {
    std::filesystem::path folder = programFolder;
    std::optional<std::string> text;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A "--data" with nothing after it falls through to the unexpected-argument error, as does
        // a second search text.
        if (args[i] == "--data" && i + 1 < args.size())
            folder = args[++i];
        else if (!text && !args[i].starts_with("--"))
            text = args[i];
        else {
            std::cerr << fmt::format("movra: Unexpected argument \"{}\"\nTry \"movra --help\".\n",
                                     args[i]);
            return 2;
        }
    }
    if (!text || text->empty()) {
        std::cerr << "movra: industries needs a text to search for\nTry \"movra --help\".\n";
        return 2;
    }
    try {
        const auto matches = MatchingIndustries(folder, *text);
        for (const auto& m : matches)
            std::cout << fmt::format("{}  {}  {}  {}\n", m.skarn, m.naics, m.sec, m.title);
        if (matches.empty()) {
            std::cerr << fmt::format("movra: No industry name or code holds \"{}\"\n", *text);
            return 1;
        }
    } catch (const EPricingError& e) {
        std::cerr << "movra: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace movra::cli
