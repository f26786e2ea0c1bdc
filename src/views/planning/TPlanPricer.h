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
};

class TPlanPricer {
public:
    virtual ~TPlanPricer() = default;
    // Starts a recomputation: the profile may have changed since the last one.
    virtual void BeginPass() {}
    // The figures of the position of exactly this title (Windows-1252).
    virtual TPlanEstimate Estimate(const std::string& title) = 0;
    // The id of the position of exactly this title; nullopt when none.
    virtual std::optional<std::uint16_t> ExactId(const std::string& title) = 0;
    // An import's title: exactly, then as a partial title, then by sound; the position's own
    // title, or nullopt when none matches.
    virtual std::optional<std::string> MatchTitle(const std::string& title) = 0;
};

// The engine of the run: for each title found, the salary record by id, the international
// entry of the profile's area (-1: not offered), TCalcSalary.Init and BaseSalaryAdjDefault
// with the area adjustment; the low figure at the profile's low percentile. Figures of a title
// are kept until the next BeginPass, so a sheet with many rows of one title prices it once.
class TRunPlanPricer final : public TPlanPricer {
public:
    explicit TRunPlanPricer(session::TRunContext& run) : run_(run) {}
    void BeginPass() override { cache_.clear(); }
    TPlanEstimate Estimate(const std::string& title) override;
    std::optional<std::uint16_t> ExactId(const std::string& title) override;
    std::optional<std::string> MatchTitle(const std::string& title) override;

private:
    TPlanEstimate Price(const std::string& title);
    session::TRunContext& run_;
    std::unordered_map<std::string, TPlanEstimate> cache_;
};

} // namespace movra::views::planning
