#pragma once
// The salary planning sheet's figures of a position title: the survey estimate and the
// market's low figure of the base salary, for the organization profile of the run. The sheet
// asks through this interface; TRunPlanPricer answers with the salary engine of the run.

#include "session/TRunContext.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace movra::views::planning {

enum class TTitleLookup {
    NotFound,   // no position has exactly this title: the estimate keeps its value
    NotOffered, // the position is not offered in the profile's country: the estimate is 0
    Priced,
};

struct TPlanEstimate {
    TTitleLookup lookup = TTitleLookup::NotFound;
    std::uint16_t id = 0;
    // Annual, whole currency units, rounded half to even.
    std::int32_t estimate = 0;
    std::int32_t marketLow = 0;
    // Whether marketLow was priced (asked for, or known for the pass anyway).
    bool lowKnown = true;
};

// Where a pricer may keep, on a record, what leads it back to the title's figures without a
// lookup. Opaque to everyone else; valid only for the pricer that wrote it.
struct TPriceSlot {
    const void* entry = nullptr;
    unsigned generation = 0;
};

class TPlanPricer {
public:
    virtual ~TPlanPricer() = default;
    // Starts a recomputation: the profile may have changed since the last one.
    virtual void BeginPass() {}
    // The figures of the position of exactly this title (Windows-1252).
    virtual TPlanEstimate Estimate(const std::string& title) = 0;
    // The same, with the record's slot (a sheet prices thousands of rows a pass).
    virtual TPlanEstimate Estimate(const std::string& title, TPriceSlot& /*slot*/) {
        return Estimate(title);
    }
    // The same, where the low figure is wanted only `withLow` (its own engine call): without
    // it, marketLow may be left unpriced (lowKnown false). Base: the figures with the low.
    virtual TPlanEstimate Estimate(const std::string& title, TPriceSlot& slot, bool /*withLow*/) {
        return Estimate(title, slot);
    }
    // The id of the position of exactly this title; nullopt when none.
    virtual std::optional<std::uint16_t> ExactId(const std::string& title) = 0;
    // An import's title: exactly, then as a partial title, then by sound; the position's own
    // title, or nullopt when none matches.
    virtual std::optional<std::string> MatchTitle(const std::string& title) = 0;
};

// The engine of the run: for each title found, the salary record by id, the international
// entry of the profile's area (-1: not offered), TCalcSalary.Init and BaseSalaryAdjDefault
// with the area adjustment; the low figure at the profile's low percentile. Figures of a title
// are kept until the next BeginPass, so a sheet with many rows of one title prices it once;
// the salary records, which only the release decides, are kept for the run, and the positions
// of the titles and their international entries while the profile's industry and country
// stay (the position library's titles follow them). The low figure is priced only for the
// titles that ask for it in a pass.
class TRunPlanPricer final : public TPlanPricer {
public:
    explicit TRunPlanPricer(session::TRunContext& run);
    void BeginPass() override;
    TPlanEstimate Estimate(const std::string& title) override;
    TPlanEstimate Estimate(const std::string& title, TPriceSlot& slot) override;
    TPlanEstimate Estimate(const std::string& title, TPriceSlot& slot, bool withLow) override;
    std::optional<std::uint16_t> ExactId(const std::string& title) override;
    std::optional<std::string> MatchTitle(const std::string& title) override;

private:
    // What is known of one title: one hash lookup a row.
    struct TTitle {
        const std::string* title = nullptr; // the map's key
        bool looked = false;
        std::optional<std::uint16_t> id;
        bool hasRecord = false;
        engine::TAllPosDataRec record{};
        int entry = -2;       // the international entry; -2: not asked yet
        unsigned pass = 0;    // the pass the estimate is of
        unsigned lowPass = 0; // the pass the low figure is of
        TPlanEstimate estimate;
    };
    TTitle& Info(const std::string& title);
    // The figures of the pass, the low one when asked.
    const TPlanEstimate& Figures(TTitle& t, bool withLow);
    void Price(TTitle& t, bool estimate, bool low);

    session::TRunContext& run_;
    engine::TCalcSalary* engine_ = nullptr;
    unsigned pass_ = 0;
    // Of the map, unique in the process: slots written by another pricer, or for an older map
    // of this one, are never followed.
    unsigned generation_;
    std::string key_; // the industry and country the titles are known for
    std::unordered_map<std::string, TTitle> titles_;
};

} // namespace movra::views::planning
