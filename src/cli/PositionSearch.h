#pragma once
// Finding positions from the command line as the "Enter New Job" finder finds them: titles by
// their beginning (capitals), positions by their codes (Pelt, SOC or the survey code), and,
// when neither finds one, titles that sound like the text or hold it. Texts are UTF-8.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace movra::cli {

struct TPositionMatch {
    std::uint16_t id = 0;
    std::string title;
    std::string pelt; // formatted, "160.162-010"; "N/A" for a hybrid job
    std::string soc;
    std::string tolvane;
};

// The positions of the loaded position library that `text` finds, in title order: those whose
// title begins with it; for a text of digits (with "." and "-" between them), those with that
// Pelt, SOC or survey code; when none is found so, those whose title sounds like it (the
// letter-sound code of the finder's sounds-like search), then those whose title holds every
// word of it.
// Every position for an empty text.
std::vector<TPositionMatch> FindPositions(std::string_view text);

// The same over the release of `dataFolder`, loaded quietly first. EPricingError when the
// folder holds no readable position data.
std::vector<TPositionMatch> MatchingPositions(const std::filesystem::path& dataFolder,
                                              std::string_view text);

// "Unknown position" with the titles the user may have meant (the loaded library's), when the
// text finds any.
std::string UnknownPositionMessage(std::string_view typed);

// `movra positions [TEXT] [--data DIR] [--codes]`: the titles TEXT finds, one a line; with
// --codes each title is followed by its Pelt, SOC and survey codes, separated by tabs.
// `programFolder` is the default data folder. Exit status 0, or 1 (with a line on `err`) when
// nothing is found; EPricingError when the data cannot be read; EPositionsUsage for a wrong
// argument.
class EPositionsUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
int PositionsCommand(const std::vector<std::string>& args,
                     const std::filesystem::path& programFolder, std::ostream& out,
                     std::ostream& err);

} // namespace movra::cli
