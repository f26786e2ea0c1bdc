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

// Answers kept per Pelt code (a number >= 0) for the rebuilds of a list, which ask for every
// position in turn: one flat table probed in place, so an answer once worked out costs one
// multiplication and, mostly, one look at memory.
class TPeltAnswers {
public:
    struct TSlot {
        std::int32_t pelt; // kEmpty: free
        bool answer;
    };
    // The slot of `pelt` and whether it was just added (its answer then false, for the caller
    // to set). The slot stays valid until the next Emplace or Clear.
    std::pair<TSlot*, bool> Emplace(std::int32_t pelt) {
        if ((used_ + 1) * 2 > slots_.size())
            Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(pelt) & mask;; i = (i + 1) & mask) {
            TSlot& slot = slots_[i];
            if (slot.pelt == pelt)
                return {&slot, false};
            if (slot.pelt == kEmpty) {
                slot = {pelt, false};
                ++used_;
                return {&slot, true};
            }
        }
    }
    // The slot of `pelt`, or nullptr when it has none.
    const TSlot* Find(std::int32_t pelt) const {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(pelt) & mask;; i = (i + 1) & mask) {
            const TSlot& slot = slots_[i];
            if (slot.pelt == pelt)
                return &slot;
            if (slot.pelt == kEmpty)
                return nullptr;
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
    void Grow();
    std::vector<TSlot> slots_; // a power of two of them, at most half in use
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
        // An answer already worked out is given here, inline: a list rebuild asks for every row.
        if (noIndustry_)
            return byDefault;
        const std::int32_t dot = rec.dot; // packed field: copied
        if (maps_ && key_ && dot >= 0)
            if (const auto* slot = typical_.Find(dot))
                return slot->answer;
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
    // the industry key, whether the state has survey data in it, and the answer per Pelt code.
    bool noIndustry_ = true; // no industry code, or "0000"
    std::optional<std::uint16_t> key_;
    std::optional<bool> stateHasData_;
    TPeltAnswers typical_;
};

} // namespace movra::poslib
