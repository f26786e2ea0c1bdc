/*
 * Finds position titles in the position library and prices them with the run's salary engine.
 * BeginPass opens a pass and forgets the known titles when the industry or country has changed. An
 * estimate then goes through Info, which finds the title's position and record, and Figures, which
 * calls Price for whatever the pass still lacks. A price slot is followed while its generation is
 * the current one; otherwise the title is looked up again.
 */
#include "views/planning/TPlanPricer.h"

#include "base/NumberFormat.h"
#include "engine/IntlPosFile.h"
#include "posnar/Posnar.h"

#include <atomic>

namespace movra::views::planning {

namespace {

// Id 0 counts as not found, even when the library reports success.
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

// Rounds 2.5 to 2 and 3.5 to 4. Amounts outside 32 bits become 0, as does NaN, which needs the
// test r == r because it passes both range comparisons.
std::int32_t Whole(double v) {
    const double r = movra::base::RoundHalfEven(v);
    return r > 2147483647.0 || r < -2147483648.0 || !(r == r) ? 0 : static_cast<std::int32_t>(r);
}

// Puts the percentile choice back whatever the pricing did.
class TPercentileGuard {
public:
    explicit TPercentileGuard(engine::TCalcSalary& e) : e_(e) {}
    // Sets the middle rather than a saved choice, so pricing relies on the engine standing at
    // pcMiddle between calls.
    ~TPercentileGuard() { e_.SetPercentileCalc(engine::pcMiddle); }
    TPercentileGuard(const TPercentileGuard&) = delete;
    TPercentileGuard& operator=(const TPercentileGuard&) = delete;

private:
    engine::TCalcSalary& e_;
};

unsigned NextGeneration() {
    // Numbers start at 1, so a fresh slot, whose generation is 0, does not match a pricer.
    static std::atomic<unsigned> last{0};
    return ++last;
}

} // namespace

TRunPlanPricer::TRunPlanPricer(session::TRunContext& run)
    : run_(run), generation_(NextGeneration()) {}

void TRunPlanPricer::BeginPass() {
    ++pass_;
    engine_ = &run_.EngineForProfile();
    const auto& org = run_.Profile();
    // The code is taken at its full array size, without relying on a closing NUL.
    std::string key(org.Data.SicData.sic, sizeof org.Data.SicData.sic);
    key += '|' + org.Data.SicData.des.Get() + '|' +
           std::to_string(run_.ProfileAreas().CountryId(org.Data.City));
    if (key != key_) {
        key_ = std::move(key);
        // Clearing frees the entries that slots point to; the new generation keeps those slots
        // from being followed.
        titles_.clear();
        generation_ = NextGeneration();
    }
}

TRunPlanPricer::TTitle& TRunPlanPricer::Info(const std::string& title) {
    auto [it, fresh] = titles_.try_emplace(title);
    TTitle& t = it->second;
    if (fresh)
        t.title = &it->first;
    if (!t.looked) {
        // Marked before the lookup, so a title without a position is remembered too and not
        // searched for again.
        t.looked = true;
        t.id = Find(title, true);
        if (t.id)
            t.hasRecord = run_.BuildPosRec(*t.id, t.record) == engine::TBuildResult::Built;
    }
    return t;
}

std::optional<std::uint16_t> TRunPlanPricer::ExactId(const std::string& title) {
    return Info(title).id;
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

// Prices what is missing for this pass. A first call without the low figure prices the estimate; a
// later one with it adds the low figure alone; a third prices nothing.
const TPlanEstimate& TRunPlanPricer::Figures(TTitle& t, bool withLow) {
    const bool estimate = t.pass != pass_;
    const bool low = withLow && t.lowPass != pass_;
    if (estimate || low)
        Price(t, estimate, low);
    t.pass = pass_;
    if (withLow)
        t.lowPass = pass_;
    t.estimate.lowKnown = t.lowPass == pass_;
    return t.estimate;
}

TPlanEstimate TRunPlanPricer::Estimate(const std::string& title) {
    // Pass 0 is the mark of an unpriced title, and engine_ is null until BeginPass, so a pass must
    // be open before Figures compares the numbers.
    if (pass_ == 0)
        BeginPass();
    return Figures(Info(title), true);
}

TPlanEstimate TRunPlanPricer::Estimate(const std::string& title, TPriceSlot& slot) {
    return Estimate(title, slot, true);
}

TPlanEstimate TRunPlanPricer::Estimate(const std::string& title, TPriceSlot& slot, bool withLow) {
    if (pass_ == 0)
        BeginPass();
    // Nodes of the map stay where they are until it is cleared, which changes the generation.
    auto* t = slot.generation == generation_ ? static_cast<TTitle*>(const_cast<void*>(slot.entry))
                                             : nullptr;
    // The record's title may have changed since the slot was written, so the entry's key is
    // compared as well.
    if (!t || *t->title != title) {
        t = &Info(title);
        slot = {t, generation_};
    }
    return Figures(*t, withLow);
}

// `estimate`: the estimate afresh (and the low figure with it when `low`); otherwise only the
// low figure, of the estimate already priced in this pass.
void TRunPlanPricer::Price(TTitle& t, bool estimate, bool low) {
    TPlanEstimate& out = t.estimate;
    if (estimate)
        out = {};
    if (!t.id)
        return;
    out.id = *t.id;
    out.lookup = TTitleLookup::NotOffered;
    if (!t.hasRecord)
        return;
    engine::TCalcSalary& e = *engine_;
    // A copy: the engine may fall back to another area, and the profile's must stay.
    refdata::areas::TCityDataRec area = run_.Profile().Data.City;
    // A copy here too, so the record kept for later passes stays as it was built.
    engine::TAllPosDataRec pos = t.record;
    if (t.entry == -2) {
        engine::TIntlPosRec entries{};
        t.entry = e.FindInternationalEntry(pos, area, entries);
    }
    if (t.entry == -1)
        return;
    TPercentileGuard guard(e);
    e.Init(pos, area, true);
    out.lookup = TTitleLookup::Priced;
    // Comes before the switch to the low range, so the estimate is priced at the middle.
    if (estimate)
        out.estimate = Whole(e.BaseSalaryAdjDefault(true));
    if (!low)
        return;
    e.SetPercentileCalc(engine::pcLoRange);
    // From an xAxis of 91 the profile's size is the parameter, in whole units: 250 millions become
    // 250000000. Below that xAxis itself is passed.
    const double param = pos.xAxis >= 91 ? e.Profile.sizeMillions * 1e6 : pos.xAxis;
    out.marketLow = Whole(e.BaseSalaryAdj(param, 0, true, true));
}

} // namespace movra::views::planning
