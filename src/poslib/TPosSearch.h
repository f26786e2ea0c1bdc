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
#include <utility>
#include <vector>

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

// The Pelt codes (numbers >= 0) typical of one industry, for the rebuilds of a list, which ask
// for every position in turn: one flat table, at most a quarter full so that a code not in it
// mostly meets a free slot at once, small enough to stay in the nearest cache.
class TPeltSet {
public:
    // The set of `pelts` (codes above the int32 range are never asked for and are left out).
    void Assign(const std::vector<std::uint32_t>& pelts);
    bool Contains(std::int32_t pelt) const {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(pelt) & mask;
        // Mostly the first slot settles it: one branch taken the same way whatever the
        // answer, so that a list of mixed answers costs no mispredicted jumps.
        const std::int32_t first = slots_[i];
        if (first == pelt || first == kEmpty) [[likely]]
            return first == pelt;
        for (i = (i + 1) & mask;; i = (i + 1) & mask) {
            const std::int32_t slot = slots_[i];
            if (slot == pelt)
                return true;
            if (slot == kEmpty)
                return false;
        }
    }
    void Clear();
    std::size_t Size() const { return used_; }

private:
    static constexpr std::int32_t kEmpty = -1;
    // Fibonacci hashing: the high half of the product spreads neighbouring codes apart.
    static std::size_t Hash(std::int32_t pelt) {
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pelt)) *
             0x9E3779B97F4A7C15ull) >>
            32);
    }
    std::vector<std::int32_t> slots_ = std::vector<std::int32_t>(16, kEmpty); // a power of two
    std::size_t used_ = 0;
};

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
                         const std::filesystem::path& dataFolder) {
        // Once the industry's codes are gathered the answer is given here, inline: a list
        // rebuild asks for every row.
        if (noIndustry_)
            return byDefault;
        if (ready_) {
            const std::int32_t dot = rec.dot; // packed field: copied
            return dot >= 0 && typical_.Contains(dot);
        }
        return WorkOutPosInAreaAndSic(rec, byDefault, dataFolder);
    }

    // For tests and the data kit: use these maps instead of reading the files.
    void SetMaps(posformat::TIndustryMaps maps);

private:
    bool WorkOutPosInAreaAndSic(const TPosDataRec& rec, bool byDefault,
                                const std::filesystem::path& dataFolder);
    void Load(const std::filesystem::path& dataFolder);
    void Forget();

    std::string industry_;
    std::string state_;
    std::optional<posformat::TIndustryMaps> maps_;
    bool loadFailed_ = false;
    // Worked out once per industry and state, since a list rebuild asks for every position:
    // the industry key and the Pelt codes typical of it (none when the state has no survey
    // data in the industry).
    bool noIndustry_ = true; // no industry code, or "0000"
    std::optional<std::uint16_t> key_;
    bool ready_ = false; // typical_ holds the codes of key_ and state_
    TPeltSet typical_;
};

} // namespace movra::poslib
