#include "views/planning/TPlanPricer.h"

#include "base/NumberFormat.h"
#include "engine/IntlPosFile.h"
#include "posnar/Posnar.h"

namespace movra::views::planning {

namespace {

std::optional<std::uint16_t> Find(const std::string& title, bool exact) {
    if (title.empty())
        return std::nullopt;
    TPosnarString t;
    posnar::ToPosnarString(title, t);
    std::uint16_t id = 0;
    if (!::FindPosition(t, &id, exact, true) || id == 0)
        return std::nullopt;
    return id;
}

std::int32_t Whole(double v) {
    const double r = movra::base::RoundHalfEven(v);
    return r > 2147483647.0 || r < -2147483648.0 || !(r == r) ? 0 : static_cast<std::int32_t>(r);
}

// Puts the percentile choice back whatever the pricing did.
class TPercentileGuard {
public:
    explicit TPercentileGuard(engine::TCalcSalary& e) : e_(e) {}
    ~TPercentileGuard() { e_.SetPercentileCalc(engine::pcMiddle); }
    TPercentileGuard(const TPercentileGuard&) = delete;
    TPercentileGuard& operator=(const TPercentileGuard&) = delete;

private:
    engine::TCalcSalary& e_;
};

} // namespace

std::optional<std::uint16_t> TRunPlanPricer::ExactId(const std::string& title) {
    return Find(title, true);
}

std::optional<std::string> TRunPlanPricer::MatchTitle(const std::string& title) {
    std::optional<std::uint16_t> id = Find(title, true);
    if (!id)
        id = Find(title, false);
    if (!id && !title.empty()) {
        TPosnarString t;
        posnar::ToPosnarString(title, t);
        std::uint16_t found = 0;
        if (::FindPositionSoundsSimilar(t, &found, true) && found != 0)
            id = found;
    }
    if (!id)
        return std::nullopt;
    return posnar::PositionName(*id, false, false, true);
}

TPlanEstimate TRunPlanPricer::Estimate(const std::string& title) {
    if (const auto it = cache_.find(title); it != cache_.end())
        return it->second;
    TPlanEstimate e = Price(title);
    cache_.emplace(title, e);
    return e;
}

TPlanEstimate TRunPlanPricer::Price(const std::string& title) {
    TPlanEstimate out;
    const auto id = Find(title, true);
    if (!id)
        return out;
    out.id = *id;
    engine::TAllPosDataRec pos{};
    if (run_.BuildPosRec(*id, pos) != engine::TBuildResult::Built) {
        out.lookup = TTitleLookup::NotOffered;
        return out;
    }
    engine::TCalcSalary& e = run_.EngineForProfile();
    // A copy: the engine may fall back to another area, and the profile's must stay.
    refdata::areas::TCityDataRec area = run_.Profile().Data.City;
    engine::TIntlPosRec entries{};
    if (e.FindInternationalEntry(pos, area, entries) == -1) {
        out.lookup = TTitleLookup::NotOffered;
        return out;
    }
    TPercentileGuard guard(e);
    e.Init(pos, area, true);
    out.lookup = TTitleLookup::Priced;
    out.estimate = Whole(e.BaseSalaryAdjDefault(true));
    e.SetPercentileCalc(engine::pcLoRange);
    const double param = pos.xAxis >= 91 ? e.Profile.sizeMillions * 1e6 : pos.xAxis;
    out.marketLow = Whole(e.BaseSalaryAdj(param, 0, true, true));
    return out;
}

} // namespace movra::views::planning
