#pragma once
// Title searches over the title-sorted position block and the test whether a position is
// typical of the organization's industry. Texts are Windows-1252 bytes.

#include "posformat/IndustryMaps.h"
#include "poslib/TPosSharedData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace movra::poslib {

// The five-character letter-sound code of a title ("Ashcraft" -> "A2613"); empty for "".
std::string SoundCode(std::string_view title);

// The first position whose title (in capitals) equals `title` (exact) or begins with it.
// Found: `pos` is its index, or its id when `returnId`. Not found: `pos` is the last index
// probed (0 for an empty block) and the result is false.
bool FindPosition(const TPosSharedData& data, std::string_view title, std::uint16_t& pos,
                  bool exact, bool returnId);
// The same search over any title-ordered list of `count` titles, `titleOf(i)` giving the title
// of place i (1..count). Found: `pos` is the place; not found: the last place probed (0 for an
// empty list).
bool FindTitle(std::uint16_t count, const std::function<std::string(std::uint16_t)>& titleOf,
               std::string_view title, std::uint16_t& pos, bool exact);
// The first position on the binary-search path whose title has the sound code of `title`.
bool FindPositionSoundsSimilar(const TPosSharedData& data, std::string_view title,
                               std::uint16_t& pos, bool returnId);

// The organization's industry and state, and the two industry files read once on first need.
class TIndustryRelevance {
public:
    void SetOrgSicAndState(std::string_view industryCode, std::string_view state);
    const std::string& IndustryCode() const { return industry_; }

    // Whether `rec` is typical of the organization's industry; `byDefault` when none is set.
    // Reads JobIndustryMap.dat and StateSkarnMatrix.dat from `dataFolder` the first time they
    // are needed; a missing or malformed file raises its error once (base::EFOpenError or
    // posformat::EFormatError) and afterwards every position counts as not typical.
    bool PosInAreaAndSic(const TPosDataRec& rec, bool byDefault,
                         const std::filesystem::path& dataFolder);

    // For tests and the data kit: use these maps instead of reading the files.
    void SetMaps(posformat::TIndustryMaps maps);

private:
    void Load(const std::filesystem::path& dataFolder);
    void Forget();

    std::string industry_;
    std::string state_;
    std::optional<posformat::TIndustryMaps> maps_;
    bool loadFailed_ = false;
    // Worked out once per industry and state, since a list rebuild asks for every position:
    // the industry key, whether the state has survey data in it, and the answer per Pelt code.
    bool noIndustry_ = true; // no industry code, or "0000"
    std::optional<std::uint16_t> key_;
    std::optional<bool> stateHasData_;
    std::unordered_map<std::int32_t, bool> typical_;
};

} // namespace movra::poslib
