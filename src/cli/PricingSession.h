#pragma once
// Pricing positions for one organization profile without the main window: the release of a
// data folder (positions, industries, areas) is opened once, a profile is read from a *.ZUL
// file or set up as the default profile with the caller's changes, and each position asked
// for is priced by the salary engine: base, incentive and total at the low percentile, the
// middle (mean or median) and the high percentile, in the profile's pay period.
//
// Texts taken and given are UTF-8. Everything the caller can get wrong (a folder without a
// release, an unknown area, industry, position, a position without data in the area's
// country) raises EPricingError with a message fit for the user; a session stays usable
// after a failed position. A release file that cannot be read or is damaged is no fault of
// one position: it raises EReleaseError, and no position of the session can be priced.

#include "base/MyExceptions.h"
#include "cli/IndustryCodes.h"
#include "engine/TCalcSettings.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace movra::session {
class TRunContext;
}

namespace movra::platform {
class TMessages;
}

namespace movra::cli {

class EPricingError : public base::EMyException {
public:
    using base::EMyException::EMyException;
};

// The release cannot be read: the caller stops (its text names the file).
class EReleaseError : public base::EMyException {
public:
    using base::EMyException::EMyException;
};

struct TPricingOptions {
    std::filesystem::path dataFolder; // holds the release
    std::optional<std::string> profileFile;
    // The user-defined averages (MOVRA.USR) that --area may name; default: the user's own file
    // when there is one. Only read.
    std::optional<std::filesystem::path> averagesFile;
    // The hybrid jobs (MovraWin.hyb) that --position may name; default: the user's own file
    // when there is one. Only read.
    std::optional<std::filesystem::path> hybridsFile;
    // Changes to the profile (the default profile, or the one read from profileFile).
    std::optional<std::string> area;     // full area name, "United States Average"
    std::optional<std::string> industry; // four-digit industry code, "0000" national
    // The industry by a NAICS, NACE or NTEE code, translated for the profile's country.
    std::optional<TIndustryEntry> industryEntry;
    std::optional<double> sizeMillions;
    std::optional<std::string> planDate; // YYYY-MM-DD; default: DefaultPlanDate
    std::optional<bool> median;
    std::optional<engine::TPayPeriod> payPeriod;
    std::optional<int> lowPercentile;  // 10, 15, .. 50
    std::optional<int> highPercentile; // 50, 55, .. 90
    // Registers the view blocks of the profile file that the caller reads before the profile is
    // loaded (TOrgData::AddLoadSaveProcs; every block before the last one read, since blocks
    // carry no lengths), with the box sink of the load (a box makes the load an error). Empty:
    // the blocks are skipped.
    std::function<void(session::TRunContext& run, platform::TMessages& messages)> profileBlocks;
};

struct TPayFigures {
    double base = 0, incentive = 0, total = 0;
};

struct TPricedPosition {
    std::uint16_t id = 0;
    std::string title;
    TPayFigures low, middle, high;
};

// What the profile came to, for the output's heading.
struct TProfileSummary {
    std::string area;
    std::string currency;
    std::string industry; // code
    double sizeMillions = 0;
    std::string planDate; // YYYY-MM-DD
    bool median = false;
    engine::TPayPeriod payPeriod = engine::ppAnnual;
    int lowPercentile = 10, highPercentile = 90;
};

// "annual", "monthly", "semimonthly", "weekly", "hourly"; nullopt for anything else.
std::optional<engine::TPayPeriod> ParsePayPeriod(std::string_view text);
std::string PayPeriodKeyword(engine::TPayPeriod p);
// YYYY-MM-DD as a day number (days since 1899-12-30); nullopt when not a valid date.
std::optional<double> ParseIsoDate(std::string_view text);
std::string IsoDate(double dayNumber);

// The full names of the release's areas, as --area takes them, that begin with `text`
// (letters compared without case or accents), in the area list's order; when none begins so,
// those that contain it. Every area for an empty text. EPricingError when the folder holds no
// readable area database.
std::vector<std::string> MatchingAreas(const std::filesystem::path& dataFolder,
                                       std::string_view text);

// The full names of the areas within `miles` of the area named `centre` (its full name,
// exactly), as the radius dialog lists them. EPricingError for an unknown centre, a
// user-defined average as centre or a radius outside 1 to 1,000 miles.
std::vector<std::string> AreasWithinRadius(const std::filesystem::path& dataFolder,
                                           std::string_view centre, double miles);

// The area a ZIP or postal code closest matches, as the ZIP code search finds it in the
// release's zipdata.dat (its "sub" or "tq" folder): the area's full name and the post office
// with its state. EPricingError with the search's own message when it finds none.
struct TZipArea {
    std::string area, postOffice;
};
TZipArea AreaOfZip(const std::filesystem::path& dataFolder, std::string_view code);

class TPricingSession {
public:
    // Opens the release and sets the profile up. EPricingError when anything is wrong.
    explicit TPricingSession(const TPricingOptions& options);
    ~TPricingSession();
    TPricingSession(const TPricingSession&) = delete;
    TPricingSession& operator=(const TPricingSession&) = delete;

    // The id of the position with exactly this title (letters compared without case), else
    // the id of the hybrid job of that name.
    std::uint16_t FindTitle(std::string_view title) const;
    // A position by id (a hybrid job by its id, 20000 and up); EPricingError for an unknown
    // id, a position without survey data, one that is not offered in the profile's country,
    // and a hybrid job with a component that no longer exists or is not offered there.
    TPricedPosition Price(std::uint16_t id);

    const TProfileSummary& Summary() const;
    // The run the session prices in, its profile set up as the options said.
    session::TRunContext& Run();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace movra::cli
