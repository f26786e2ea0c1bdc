/*
 * Prices one position in one area, from the national survey curves to a rounded base, incentive
 * and total. A preparation (InitAreaAndDate) comes first: it fixes the international multiplier,
 * the current area, the projected executive curves, the industry line, the planning factor and the
 * pay floor as members. The figure methods then read a curve by size or experience, spread it for
 * a percentile, pass it through AdjustFunc and split off the incentive. Curves, rates and area
 * factors are kept between calls, and even const methods write these caches, so one object must
 * not serve two threads at once.
 */
#include "engine/TCalcSalary.h"

#include "base/NumberFormat.h"
#include "base/TextEncoding.h"
#include "codec/CountryIds.h"
#include "platform/TMessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <limits>

namespace movra::engine {
namespace {

// log10 of the nine salary-level breakpoints: the x values of the differential curves.
const std::array<double, 9>& GeoKnotX() {
    // Built on the first call and kept; a function-local static also lets the tangents and
    // segments below rely on it whatever the order of initialization between files.
    static const std::array<double, 9> x = [] {
        std::array<double, 9> r{};
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = std::log10(static_cast<double>(SalLevelBreakPoints[i]));
        return r;
    }();
    return x;
}

// Their tangents, the same for every differential curve.
const std::array<double, 9>& GeoKnotTangents() {
    static const std::array<double, 9> D = [] {
        std::array<double, 9> r{};
        ContourTangents(GeoKnotX(), r);
        return r;
    }();
    return D;
}

// Their segments, the same for every differential curve.
const std::array<TContourCubic, kGeoDiffPoints - 1>& GeoKnotSegments() {
    // Built from the knots and their tangents, so a curve's own work in GeoCurveOf is limited to
    // its Y coordinate.
    static const std::array<TContourCubic, kGeoDiffPoints - 1> S = [] {
        std::array<TContourCubic, kGeoDiffPoints - 1> r{};
        ContourSegments(GeoKnotX(), GeoKnotTangents(), r);
        return r;
    }();
    return S;
}

// The x values of the executive curves (log10 of 1 .. 100,000 million) and their tangents.
constexpr std::array<double, refdata::industry::kExecPoints> kExecKnotX{0, 1, 2, 3, 4, 5};
const std::array<double, refdata::industry::kExecPoints>& ExecKnotTangents() {
    static const std::array<double, refdata::industry::kExecPoints> D = [] {
        std::array<double, refdata::industry::kExecPoints> r{};
        ContourTangents(kExecKnotX, r);
        return r;
    }();
    return D;
}

// 1.005 to the power of a position's xAxis (any value of its byte), as std::pow gives it.
double GrowthOf(std::int8_t x) {
    // The slot is the exponent plus 128, so -128 lands in slot 0 and 127 in slot 255. An xAxis of
    // 10 reads slot 138, which holds 1.005^10, about 1.0511.
    static const std::array<double, 256> table = [] {
        std::array<double, 256> r{};
        for (int v = -128; v < 128; ++v)
            r[static_cast<std::size_t>(v + 128)] = std::pow(1.005, v);
        return r;
    }();
    return table[static_cast<std::size_t>(x + 128)];
}

// Looks at the city name alone; two records that differ in their equations or country still match
// here, which SetCurrentAreaOf allows for by looking the country up again.
bool SameName(const TCityDataRec& a, const TCityDataRec& b) {
    // As the texts Get() gives, compared in place.
    const std::string_view x = a.city.View(), y = b.city.View();
    return x == y;
}

// The Pelt codes whose executive floor is 1000 instead of 40700.
bool LowFloorExecCode(std::int32_t dot) {
    return dot == 189117112 || dot == 189117113 || dot == 189117205;
}

// Pelt codes of sales positions that keep the ordinary incentive.
bool SalesRuleExempt(std::int32_t dot) {
    return dot == 279157010 || dot == 299357018;
}

// The record is packed: its arrays are copied out by bytes, never bound by reference.
std::array<std::int32_t, 5> SalariesOf(const TAllPosDataRec& p) {
    // The size of the local array decides how many bytes are copied, so its element type and count
    // have to stay those of the record's field.
    std::array<std::int32_t, 5> a{};
    std::memcpy(a.data(), reinterpret_cast<const char*>(&p) + offsetof(TAllPosDataRec, Salaries),
                sizeof a);
    return a;
}

std::array<std::uint16_t, 6> BonusPctsOf(const TAllPosDataRec& p) {
    std::array<std::uint16_t, 6> a{};
    std::memcpy(a.data(), reinterpret_cast<const char*>(&p) + offsetof(TAllPosDataRec, BonusPcts),
                sizeof a);
    return a;
}

} // namespace

TCalcSalary::TCalcSalary(std::filesystem::path dataFolder, const TCalcLookups& lookups,
                         platform::TMessages& messages)
    : dataFolder_(std::move(dataFolder)), lookups_(lookups), messages_(messages) {}

// ---- helpers ----------------------------------------------------------------------------

std::uint8_t TCalcSalary::CountryOf(const TCityDataRec& area) const {
    return lookups_.CountryId(area);
}

// Country 0 counts as inside, so such an area is priced by the differential curves and not by the
// national equation. KeepCurrentCountry repeats this test, and the two must change together.
bool TCalcSalary::InUSOrCanada(const TCityDataRec& area) const {
    const auto c = CountryOf(area);
    return c == 0 || c == codec::kCountryUS || c == codec::kCountryCanada;
}

// The country and the answer drawn from it are stored in one place, so that CurrentInUSOrCanada
// cannot give the answer of an earlier area.
void TCalcSalary::KeepCurrentCountry(std::uint8_t c) {
    currentCountry_ = c;
    currentInUSOrCanada_ = c == 0 || c == codec::kCountryUS || c == codec::kCountryCanada;
}

bool TCalcSalary::CurrentInUSOrCanada() {
    if (!currentCountry_)
        KeepCurrentCountry(CountryOf(currentArea_));
    return currentInUSOrCanada_;
}

// Loads the file on the first request and builds the key table straight after it, because
// IntlRecordOf searches that table without checking that it exists. A failed load keeps its
// message, which also stops a second attempt.
const std::vector<TIntlPosRec>& TCalcSalary::IntlRecords() {
    // A file that cannot be read is tried once too: every later lookup raises the same error.
    if (!intl_ && intlError_.empty()) {
        try {
            intl_ = LoadIntlPosFile(dataFolder_);
            IndexIntlRecords();
        } catch (const codec::EFormatError& e) {
            intlError_ = e.what();
        }
    }
    if (!intl_)
        throw codec::EFormatError(intlError_);
    return *intl_;
}

// The table's slot of a key: Fibonacci hashing of its bits.
std::size_t TCalcSalary::IntlSlotOf(std::int32_t key) const {
    // The product wraps at 32 bits and its top bits become the slot: a shift of 28 leaves 4 bits,
    // slots 0 to 15. The shift must therefore equal 32 minus the base-2 logarithm of the slot
    // count.
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(key) * 2654435769u) >> intlShift_;
}

void TCalcSalary::IndexIntlRecords() {
    // Open addressing over at least twice as many slots as records; keys are unique (the
    // reader refuses a key given twice).
    const auto& recs = *intl_;
    // The count stays a power of two and the shift drops by one at each doubling. With 100 records
    // it goes 16, 32, 64, 128, 256 and the shift ends at 24. The power of two also lets a mask
    // replace the remainder when a probe wraps round.
    std::size_t slots = 16;
    intlShift_ = 28;
    while (slots < 2 * recs.size()) {
        slots *= 2;
        --intlShift_;
    }
    intlSlots_.assign(slots, 0);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        std::size_t at = IntlSlotOf(recs[i].key);
        while (intlSlots_[at] != 0)
            at = (at + 1) & (slots - 1);
        // Slots hold the record's index plus one, since 0 marks an empty slot.
        intlSlots_[at] = static_cast<std::uint32_t>(i + 1);
    }
}

// IntlRecords comes first because it fills the table whose size gives the mask. The probe has no
// other bound than a match or an empty slot; it ends because at least half the slots are empty.
// The pointer returned points into the loaded list and is null for an unknown key.
const TIntlPosRec* TCalcSalary::IntlRecordOf(std::int32_t key) {
    const auto& recs = IntlRecords();
    const std::size_t mask = intlSlots_.size() - 1;
    for (std::size_t at = IntlSlotOf(key);; at = (at + 1) & mask) {
        const std::uint32_t i = intlSlots_[at];
        if (i == 0)
            return nullptr;
        if (recs[i - 1].key == key)
            return &recs[i - 1];
    }
}

// The defaults stand when the area has no state or the state has no record. A state record may
// still carry zeros here; the pay-period conversions take those as 40 and 12.
void TCalcSalary::StateHoursAndMonths(unsigned& hpw, unsigned& mpy) const {
    hpw = 40;
    mpy = 12;
    if (currentArea_.StateIdx > 0)
        if (const auto st = lookups_.StateOf(currentArea_)) {
            hpw = st->hpw;
            mpy = st->mpy;
        }
}

// ---- preparation ------------------------------------------------------------------------

bool TCalcSalary::Init(TAllPosDataRec& posRec, TCityDataRec& profileArea, bool DefToUS) {
    return InitAreaAndDate(posRec, profileArea, Profile.planDate, DefToUS);
}

// Prepares the object for one position and area. Both arguments can come back changed: another
// position may be selected, the area may become the U.S. one, and an executive's spread is written
// into posRec. The steps depend on each other in the order given: multiplier, area, executive
// curves, base figures, adjustment line, floor, and last the minimum of the high range.
bool TCalcSalary::InitAreaAndDate(TAllPosDataRec& posRec, TCityDataRec& area, double planDate,
                                  bool /*DefToUS*/) {
    // Runs before posRec and area are copied into members, since it may replace either of them.
    const std::optional<std::uint8_t> areaCountry = SetInternationalMultOf(posRec, area);
    // Written as a negation so that a NaN is caught along with zero and negative values; every
    // curve's result is multiplied by this number.
    if (!(internationalMult_ > 0))
        internationalMult_ = 1;

    // Compared before pos_ is overwritten: the area factor depends on the SOC group, so one found
    // for another code must not be reused.
    if (posRec.Soc != pos_.Soc)
        recalcGeoAdj_ = true;
    // The kept curves are not discarded here, just marked for one comparison with the new
    // position. The incentive percentage has no such comparison of its position and is worked out
    // again.
    geoCurveChecked_ = false;
    yearsCurve_.checked = false;
    incentiveKnown_ = false;
    pos_ = posRec;
    const std::optional<TPosDataRec> posData = lookups_.PositionOfId(posRec.id);
    posFuncNum_ = posData ? posData->funcNum : 0;

    SetCurrentAreaOf(area, areaCountry);
    curNatAveRec_ = lookups_.NationalAverage(currentArea_);
    // Without a national average there is no equation to relate the area to, so the U.S. national
    // record takes over as the current area, as the average and as the caller's area.
    if (curNatAveRec_.city.len == 0) {
        // The stored name is Windows-1252; the box takes UTF-8.
        messages_.Information(kNoNationalDataPrefix +
                              base::Cp1252ToUtf8(area.city.Get().substr(0, 93)) +
                              kNoNationalDataSuffix);
        const TCityDataRec us = lookups_.USNational();
        // Through SetCurrentArea, so that a former average's members and area factor go too.
        SetCurrentArea(us);
        area = us;
        curNatAveRec_ = us;
    }

    // A hybrid gets its figures from the hybridIncentiveAndTotal seam, so the executive curves,
    // the adjustment line and the floor below are not prepared for it.
    if (IsHybrid())
        return true;

    SetExecEqIdx(planDate);
    // An executive's spread is the projected standard error, rounded and held to one byte: 27.6
    // gives 28, 300 gives 255, and a value that is not finite gives 0. The limits must be applied
    // before the cast, because converting a float outside the byte's range is undefined.
    if (execEqIdx_ > 0) {
        const float e = std::nearbyintf(pdExecEq_.cls[execEqIdx_ - 1].stdErr);
        pos_.vStdDev = posRec.vStdDev =
            static_cast<std::uint8_t>(std::clamp(std::isfinite(e) ? e : 0.0f, 0.0f, 255.0f));
    }
    // The reference figure is read at a size of 100 million and the position's own middle
    // experience, from the unprojected curves. It decides the level and the industry band, while S
    // below uses the profile's size and the projected curves.
    natSal_ = BaseSalary(100, static_cast<float>(pos_.xAxis), false);
    const float S =
        BaseSalary(static_cast<float>(Profile.sizeMillions), static_cast<float>(pos_.xAxis), true);
    // Has to precede the minHiSal_ step: AdjustFunc needs the coefficient, intercept and planning
    // factor that are set here.
    CalcAdjEquation(natSal_, area.salEq, pos_.SicMethod);

    const int x = pos_.xAxis;
    // The floor of an ordinary position, 99 included, comes from the state's minimum wage: a
    // stored 725 gives 725 * 2080 / 100 = 15,080 a year. An area without a state record has no
    // floor. Code 91 has a floor of its own, and the remaining codes choose between two by Pelt
    // code.
    if (x < 91 || x == 99) {
        const std::optional<TStateDataRec> st = lookups_.StateOf(currentArea_);
        activeMinSal_ = st ? static_cast<float>(st->minWage * 2080.0 / 100.0) : 0.0f;
    } else if (x == 91) {
        activeMinSal_ = 76800;
    } else {
        activeMinSal_ = posData && LowFloorExecCode(posData->dot) ? 1000.0f : 40700.0f;
    }
    // The executive floors above are replaced outside the U.S. and Canada; 1 merely keeps the
    // figure positive.
    if (!CurrentInUSOrCanada() && x >= 91)
        activeMinSal_ = 1;

    // The least figure BaseSalaryAdj gives for the high range at twice the middle experience: the
    // adjusted base grown by half a percent per xAxis step. AdjustFunc applies the floor, so
    // activeMinSal_ must be set by now.
    minHiSal_ = x < 91 || x == 99
                    ? static_cast<float>(GrowthOf(pos_.xAxis) * AdjustFunc(S, true, false))
                    : 0.0f;
    return true;
}

void TCalcSalary::SetCurrentArea(const TCityDataRec& Area) {
    SetCurrentAreaOf(Area, std::nullopt);
}

void TCalcSalary::SetCurrentAreaOf(const TCityDataRec& Area, std::optional<std::uint8_t> country) {
    // The same record again (a list priced in one area) keeps everything.
    if (!Area.userDef && std::memcmp(&Area, &currentArea_, sizeof Area) == 0) {
        KeepCurrentCountry(country ? *country : CountryOf(currentArea_));
        return;
    }
    // A user-defined area is excluded from both shortcuts, because its members may have changed
    // behind an unchanged name or record.
    if (SameName(Area, currentArea_) && !Area.userDef) {
        // The record kept is another of the same name: its own country is looked up.
        KeepCurrentCountry(CountryOf(currentArea_));
        return;
    }
    KeepCurrentCountry(country ? *country : CountryOf(Area));
    recalcGeoAdj_ = true;
    currentArea_ = Area;
    // Cleared for every newly taken area; members left from a former average would otherwise go on
    // setting the area factor in CalcGeoAdjPct.
    usrDefCities_.clear();
    if (Area.userDef && Seams.userAverageMembers)
        usrDefCities_ = Seams.userAverageMembers(Area);
}

// Projects one executive class, idx counted from 1, from the two curve sets in curExecEq_: eqs[0]
// holds the current points and eqs[1] the old ones. An index out of range leaves pd untouched.
// With 480 months from 1985 to the data date and 24 more to the plan, a point that went from
// 40,000 to 100,000 becomes 100,000 + 60,000 * 24 / 480 = 103,000.
void TCalcSalary::CalcPdExecEquas(double planDate, int idx, TExecAllEquas& pd) const {
    if (idx < 1 || idx > static_cast<int>(refdata::industry::kExecClasses))
        return;
    const double dataDate = std::trunc(Profile.dataDate);
    const int m1 = MonthsBetween(dataDate, ExecBaseDate());
    const int m2 = MonthsBetween(planDate, dataDate);
    const TExecAllEquas& cur = curExecEq_.eqs[0].cls[idx - 1];
    const TExecAllEquas& old = curExecEq_.eqs[1].cls[idx - 1];
    auto project = [&](const TExecEquation& c, const TExecEquation& o, TExecEquation& out) {
        for (std::size_t i = 0; i < refdata::industry::kExecPoints; ++i)
            out.pay[i] = ProjectExecPoint(c.pay[i], o.pay[i], m2, m1);
    };
    project(cur.base, old.base, pd.base);
    project(cur.bonus, old.bonus, pd.bonus);
    project(cur.rsa, old.rsa, pd.rsa);
    project(cur.oa, old.oa, pd.oa);
    project(cur.nec, old.nec, pd.nec);
    project(cur.cip, old.cip, pd.cip);
    project(cur.other, old.other, pd.other);
    pd.stdErr =
        ProjectExecValue(static_cast<float>(cur.stdErr), static_cast<float>(old.stdErr), m2, m1);
}

// xAxis 91 gives index 1, and 0 means not an executive. TotalSalaryAdj relies on that 0 to return
// nothing for other positions.
void TCalcSalary::SetExecEqIdx(double planDate) {
    execEqIdx_ = IsExecClass() ? static_cast<std::uint8_t>(pos_.xAxis - 90) : 0;
    // Only an executive's figures read the projected curves: they are brought up to date
    // when one is priced.
    if (execEqIdx_ == 0)
        return;
    // The projected curves depend only on the industry's curves and the two dates: a list
    // priced for one profile projects them once, not once a position.
    const bool same =
        execProjected_ && planDate == execPlanDate_ && Profile.dataDate == execDataDate_ &&
        std::memcmp(&curExecEq_, &Profile.industry.execCompData, sizeof curExecEq_) == 0 &&
        std::memcmp(&pdExecEq_, &execProjection_, sizeof pdExecEq_) == 0;
    // The comparison covers the projected set itself as well as its inputs, so a change made to
    // pdExecEq_ elsewhere also forces a new projection. The industry's curves must be copied
    // before the loop, since CalcPdExecEquas reads them from curExecEq_.
    if (!same) {
        curExecEq_ = Profile.industry.execCompData;
        for (int idx = 1; idx <= static_cast<int>(refdata::industry::kExecClasses); ++idx)
            CalcPdExecEquas(planDate, idx, pdExecEq_.cls[idx - 1]);
        execProjection_ = pdExecEq_;
        execPlanDate_ = planDate;
        execDataDate_ = Profile.dataDate;
        execProjected_ = true;
    }
}

// ---- national base salary ---------------------------------------------------------------

double TCalcSalary::SalaryAtRev(double Rev, const std::array<std::int32_t, 5>& Sals,
                                TEndPtLine LoLine, TEndPtLine HiLine) const {
    // Rev is in millions. At or beyond the two end points the position's own straight lines apply,
    // in the same logarithmic scale, and the spline serves what lies between. The scale is log10
    // of thousands of dollars: 50,000 is held as log10(50) = 1.69897, and the return value undoes
    // this.
    const double b = std::log10(Rev);
    double y;
    if (b <= LoLine.x) {
        y = (b - LoLine.x) * LoLine.m + LoLine.y;
    } else if (b >= HiLine.x) {
        y = (b - HiLine.x) * HiLine.m + HiLine.y;
    } else {
        // The curve is the position's: the logarithms of its points are taken once for all its
        // figures.
        TRevCurve& c = revCurve_;
        if (!c.known || c.sal != Sals) {
            for (std::size_t k = 0; k < 5; ++k)
                c.Y[k] = std::log10(Sals[k] / 1000.0);
            c.sal = Sals;
            c.known = true;
        }
        y = RevenueSplineValue(c.Y, b);
    }
    return std::pow(10.0, y) * 1000.0 * internationalMult_;
}

double TCalcSalary::RevEq_NonExec(double Rev) const {
    return SalaryAtRev(Rev, SalariesOf(pos_), pos_.LoLine, pos_.HiLine);
}

// Size in millions against pay, both as logarithms, with the end segments extended beyond 1 and
// 100,000 million. The tangents are solved on each call, because base, bonus, current and
// projected curves all pass through here. ProjectExecPoint keeps projected points at 1 or more,
// which keeps their logarithms finite.
double TCalcSalary::RevEq_ExecSalary(double Rev, const TExecEquation& eq) const {
    std::array<double, refdata::industry::kExecPoints> Y, DY;
    for (std::size_t i = 0; i < refdata::industry::kExecPoints; ++i)
        Y[i] = std::log10(eq.pay[i] / 1000.0);
    ContourTangents(Y, DY);
    const double y = ContourSplineValueWith(kExecKnotX, ExecKnotTangents(), Y, DY, std::log10(Rev));
    return std::pow(10.0, y) * 1000.0 * internationalMult_;
}

float TCalcSalary::YearsEq(float x) const {
    // The curve is the position's: its tangents are solved once for all its figures, and it
    // is compared with the position once a preparation (only a preparation changes it).
    const TYearsCurve& c = yearsCurve_;
    // The shortcut may skip comparing the curve with the position because InitAreaAndDate clears
    // the checked flag. The multiplier is applied outside the kept value, so it can change without
    // making that value stale.
    if (c.checked && c.valueKnown && c.lastX == x)
        return static_cast<float>(c.lastValue * internationalMult_);
    return static_cast<float>(YearsCurveAt(x) * internationalMult_);
}

double TCalcSalary::YearsCurveAt(float x) const {
    TYearsCurve& c = yearsCurve_;
    const auto sal = SalariesOf(pos_);
    c.checked = true;
    if (!c.known || c.xAxis != pos_.xAxis || c.sal[0] != sal[1] || c.sal[1] != sal[2] ||
        c.sal[2] != sal[3]) {
        // The curve runs through Salaries[1..3] at 1 year, the middle experience and twice that:
        // an xAxis of 10 puts the knots at 1, 10 and 20. They rise in order only for an xAxis
        // above 1.
        c.X = {1.0, static_cast<double>(pos_.xAxis), 2.0 * pos_.xAxis};
        c.Y = {static_cast<double>(sal[1]), static_cast<double>(sal[2]),
               static_cast<double>(sal[3])};
        ContourTangents3(c.X, c.DX);
        ContourTangents3(c.Y, c.DY);
        c.xAxis = pos_.xAxis;
        c.sal = {sal[1], sal[2], sal[3]};
        c.known = true;
        c.valueKnown = false;
    }
    // Most figures of a position ask at its own middle experience: the last value is kept.
    if (!c.valueKnown || c.lastX != x) {
        c.lastValue = ContourSplineValueWith(c.X, c.DX, c.Y, c.DY, x);
        c.lastX = x;
        c.valueKnown = true;
    }
    return c.lastValue;
}

// Executives and positions with an xAxis of 45 or more are read by size in millions, the others by
// years. The date flag matters to executives alone, whose curves are projected; other figures get
// their planning date in AdjustFunc.
float TCalcSalary::BaseSalary(float pSize, float pExp, bool adjByDate) const {
    if (IsExecClass()) {
        const int c = pos_.xAxis - 91;
        const TExecEquation& eq = adjByDate ? pdExecEq_.cls[c].base : curExecEq_.eqs[0].cls[c].base;
        return static_cast<float>(RevEq_ExecSalary(pSize, eq));
    }
    if (pos_.xAxis >= 45)
        return static_cast<float>(RevEq_NonExec(pSize));
    return YearsEq(pExp);
}

// Finds the first breakpoint above the salary, so a salary equal to a breakpoint belongs to the
// level above it. Unless the national breakpoints are asked for, each one is first carried through
// the area's equation for the next level. A salary that no breakpoint exceeds, or a NaN, gives
// slManagement4.
TSalLevels TCalcSalary::SalStruc(float natSalary, bool USNationalBP) const {
    for (std::size_t k = 0; k < 7; ++k) {
        const auto bp = static_cast<float>(SalLevelBreakPoints[k + 1]);
        const float v = USNationalBP
                            ? bp
                            : bp * currentArea_.salEq[k + 1].coef + currentArea_.salEq[k + 1].intr;
        if (v > natSalary)
            return static_cast<TSalLevels>(k);
    }
    return slManagement4;
}

// Bands count from 1, and callers subtract 1 to index. With a sicBreakPt of 90,000, a salary of
// 48,000 is band 1, 60,000 is band 2 and 90,000 is band 3.
int TCalcSalary::IndustryBkPt(float NatSal) const {
    if (NatSal <= 48000)
        return 1;
    return NatSal < static_cast<float>(Profile.industry.sicBreakPt) ? 2 : 3;
}

// ---- international multiplier -----------------------------------------------------------

int TCalcSalary::Reselect(TAllPosDataRec& posRec, std::uint8_t country,
                          const TIntlPosRec*& entries) {
    const auto& recs = IntlRecords();
    const std::uint16_t n = lookups_.PositionCount();
    // The counter is wider than the ids on purpose of the loop's end: a 16-bit one could not pass
    // a count of 65,535 and would wrap to 0. Ids are tried in rising order and the first that
    // passes every test wins, so the choice is the same each time.
    for (std::uint32_t id = 1; id <= n; ++id) {
        const auto p = lookups_.PositionOfId(static_cast<std::uint16_t>(id));
        if (!p)
            continue;
        const auto* rec = FindIntlPosRec(recs, p->dot);
        if (!rec)
            continue;
        const int e = IntlEntryIndex(*rec, country);
        if (e < 1)
            continue;
        if (!lookups_.PosInCountry(static_cast<std::uint16_t>(id), country))
            continue;
        TAllPosDataRec built{};
        if (!lookups_.BuildPosRec(static_cast<std::uint16_t>(id), built))
            continue;
        // The outputs are written once a candidate has passed everything; a result of -1 leaves
        // the caller's record and entries as they were.
        posRec = built;
        entries = rec;
        return e;
    }
    return -1;
}

// Returns the entry's index, or -1 when the position has no record or is not offered in the
// country. In the second case entries still points to the record, so the index has to be tested
// before an entry is read.
int TCalcSalary::EntryIn(const TAllPosDataRec& posRec, std::uint8_t country,
                         const TIntlPosRec*& entries) {
    int e = -1;
    entries = IntlRecordOf(posRec.dotCode);
    if (entries)
        e = IntlEntryIndex(*entries, country);
    if (e != -1 && !lookups_.PosInCountry(posRec.id, country))
        e = -1;
    return e;
}

// An allowed hybrid answers 0 without touching entries. For others the record is copied out even
// when the result is -1.
int TCalcSalary::FindInternationalEntry(const TAllPosDataRec& posRec, const TCityDataRec& area,
                                        TIntlPosRec& entries) {
    if (posRec.dotCode == -1 && Seams.hybridAllowed && Seams.hybridAllowed(posRec, area))
        return 0;
    // A file that cannot be read is no answer about the position: it raises, so that the
    // caller reports the file instead of a position without data.
    const TIntlPosRec* rec = nullptr;
    const int e = EntryIn(posRec, CountryOf(area), rec);
    if (rec)
        entries = *rec;
    return e;
}

// Tries the position itself, then the first one offered in the same country, then the first one
// offered in the United States. In the last step area and country are changed together, so that
// the multiplier is computed for the country actually used.
int TCalcSalary::EntryOrReselect(TAllPosDataRec& posRec, TCityDataRec& area,
                                 const TIntlPosRec*& entries, std::uint8_t& country) {
    country = CountryOf(area);
    int e = EntryIn(posRec, country, entries);
    if (e != -1)
        return e;
    messages_.Information(kReselectMessage);
    e = Reselect(posRec, country, entries);
    if (e != -1)
        return e;
    messages_.Error(kNoPositionsInCountry);
    area = lookups_.USNational();
    country = CountryOf(area);
    e = Reselect(posRec, country, entries);
    if (e == -1)
        throw codec::EFormatError("No position is offered in the United States.");
    return e;
}

// Returns the area's country to spare a second lookup, or nothing for a dotCode of -1, where no
// lookup is made and the multiplier is simply 1.
std::optional<std::uint8_t> TCalcSalary::SetInternationalMultOf(TAllPosDataRec& posRec,
                                                                TCityDataRec& area) {
    internationalBonusPctMod_ = 0;
    if (posRec.dotCode == -1) {
        internationalMult_ = 1;
        return std::nullopt;
    }
    const TIntlPosRec* entries = nullptr;
    std::uint8_t areaCountry = 0;
    // An availability check (any country allowed) neither reselects nor moves the area. Either
    // way a file that cannot be read ends the program with its box.
    int e = -1;
    try {
        if (allowAnyCountry_) {
            areaCountry = CountryOf(area);
            e = EntryIn(posRec, areaCountry, entries);
        } else {
            e = EntryOrReselect(posRec, area, entries, areaCountry);
        }
    } catch (const std::exception& ex) {
        messages_.Error(kIntlFileErrorPrefix + std::string(ex.what()) + kIntlFileErrorSuffix);
        throw EEngineHalt(ex.what());
    }
    // A position without an entry is treated as country 0, which leaves the multiplier at 1, while
    // the area's real country is still what is returned.
    const std::uint8_t country = e == -1 ? 0 : areaCountry;
    if (e > 0)
        internationalBonusPctMod_ = entries->entries[static_cast<std::size_t>(e - 1)].bonusPctMod;
    const bool exec = posRec.xAxis >= 91 && posRec.xAxis <= 96;
    // The multiplier relates the middle national salary to the country's pay for the position:
    // 60,000 over a CanSal of 75,000 gives 0.8. Canadian executives keep 1, and elsewhere the
    // divisor is the pay of the entry found.
    const std::int32_t middle = SalariesOf(posRec)[2];
    if (country == 0 || country == codec::kCountryUS)
        internationalMult_ = 1;
    else if (country == codec::kCountryCanada)
        internationalMult_ = exec ? 1.0 : base::SafeDivide(middle, posRec.CanSal);
    else
        internationalMult_ =
            e > 0 ? base::SafeDivide(middle, entries->entries[static_cast<std::size_t>(e - 1)].pay)
                  : 1.0;
    return areaCountry;
}

void TCalcSalary::SetInternationalMult(TAllPosDataRec& posRec, TCityDataRec& area) {
    SetInternationalMultOf(posRec, area);
}

// ---- industry, planning date, area --------------------------------------------------------

void TCalcSalary::CalcAdjEquation(float natSalary, const TCityDataEqs& CitySalEq, char SicMethod) {
    CalcProrates();
    // The level and band limits are compared with the figure after the exchange rate is divided
    // out.
    const auto n = static_cast<float>(natSalary / CurrentExchRate());
    adjCoef_ = 1;
    adjIntr_ = 0;
    curSalStruc_ = SalStruc(n, false);
    // CalcProrates has already set this factor, but from the previous salary level; it is taken
    // again now that curSalStruc_ is known.
    KeepPlanFactor();
    sicAdjusted_ = SicMethod == 'A' && n > 24000;
    if (!IsExecClass() && sicAdjusted_)
        CalcSICAdjustment(n, adjCoef_, adjIntr_);
    InitSalesIncentives(n);
    // This level comes from the national breakpoints and can differ from curSalStruc_, which was
    // found with the area's own.
    const TSalLevels L = SalStruc(n, true);
    execAdjC_ = adjCoef_ * CitySalEq[L].coef;
    execAdjI_ = adjIntr_ + CitySalEq[L].intr;
}

// The coefficient is multiplied into cf while the intercept replaces itr, so the caller starts
// them at 1 and 0.
void TCalcSalary::CalcSICAdjustment(float n, float& cf, float& itr) {
    const auto band = static_cast<std::size_t>(IndustryBkPt(n) - 1);
    cf = cf * Profile.industry.sicModData.band[band].coef;
    itr = Profile.industry.sicModData.band[band].intr;
    salesIncentiveEq_ = Profile.industry.IncentiveModData.band[band];
}

void TCalcSalary::InitSalesIncentives(float NatSal) {
    salesIncentiveEq_ =
        Profile.industry.IncentiveModData.band[static_cast<std::size_t>(IndustryBkPt(NatSal) - 1)];
}

void TCalcSalary::CalcProratesProc(TSalInflatRates& prorates, const TSalInflatRates& pInflatRates,
                                   double pPlanDate) const {
    // The plan date comes first, so a plan later than the data date gives positive months and a
    // raise, an earlier one a decline.
    const int m = MonthsBetween(pPlanDate, std::trunc(Profile.dataDate));
    for (std::size_t k = 0; k < prorates.size(); ++k)
        prorates[k] = PlanningDateRate(pInflatRates[k], m);
}

void TCalcSalary::CalcProrates() {
    UpdateProrates();
    KeepPlanFactor();
}

void TCalcSalary::UpdateProrates() {
    // The rates depend only on the profile's rates and the whole months between the dates: a
    // list priced for one profile computes them once.
    const bool sameRates =
        proratesKnown_ && std::memcmp(&proratesOf_, &Profile.inflatRates, sizeof proratesOf_) == 0;
    if (sameRates && Profile.planDate == proratesPlanDate_ &&
        Profile.dataDate == proratesDataDate_) {
        inflatRates_ = prorates_;
        return;
    }
    const int m = MonthsBetween(Profile.planDate, std::trunc(Profile.dataDate));
    proratesPlanDate_ = Profile.planDate;
    proratesDataDate_ = Profile.dataDate;
    // A new date that leaves the same number of whole months needs no new rates. The two dates
    // were stored just before, so the next call with them returns at the first test.
    if (sameRates && m == proratesMonths_) {
        inflatRates_ = prorates_;
        return;
    }
    CalcProratesProc(inflatRates_, Profile.inflatRates, Profile.planDate);
    proratesKnown_ = true;
    proratesMonths_ = m;
    proratesOf_ = Profile.inflatRates;
    prorates_ = inflatRates_;
}

double TCalcSalary::AdjustByPlanningDate(double v) const {
    // An executive's curves were already projected to the planning date; applying the factor too
    // would count the time twice.
    if (IsExecClass())
        return v;
    return v * planFactor_;
}

void TCalcSalary::KeepPlanFactor() {
    // A rate of 1.24 percent gives a factor of 1.0124.
    planFactor_ = 1 + 0.01 * inflatRates_[curSalStruc_];
}

double TCalcSalary::CurrentExchRate() const {
    // A rate of 0, a negative one or a NaN becomes 1, which keeps the division in CalcAdjEquation
    // defined.
    const double r = lookups_.ExchangeRate(currentArea_);
    return r > 0 ? r : 1.0;
}

double TCalcSalary::CalcCitySalary(double NatSal) {
    const TSalLevels L = curSalStruc_;
    if (!CurrentInUSOrCanada()) {
        const auto& nat = curNatAveRec_.salEq[L];
        // A national equation without a slope cannot be undone; the figure stays national.
        if (nat.coef == 0)
            return NatSal;
        // The national line is undone and the area's line of the same level applied. With a
        // national 1.25 and 1,000 and an area 1.5 and 2,000, a figure of 51,000 goes back to
        // 40,000 and comes out as 62,000.
        return ((NatSal - nat.intr) / nat.coef) * currentArea_.salEq[L].coef +
               currentArea_.salEq[L].intr;
    }
    if (skipGeoAdjPct_)
        return NatSal;
    // The flag is not cleared here: while it is set, each figure finds a factor at its own salary.
    // IncentiveAndTotalFromSurvey clears it for a moment to share one factor between two figures.
    if (recalcGeoAdj_)
        CalcGeoAdjPct(NatSal, L);
    return NatSal * geoAdjPct_;
}

void TCalcSalary::CalcGeoAdjPct(double v, TSalLevels /*Lev*/) {
    if (!usrDefCities_.empty()) {
        // A plain mean over the members, where a member without a curve counts as 1: factors of
        // 1.10, 0.96 and 1 give 1.02.
        double sum = 0;
        for (const auto& m : usrDefCities_)
            sum += GeoDiffFactor(m.area, v);
        geoAdjPct_ = sum / static_cast<double>(usrDefCities_.size());
    } else {
        geoAdjPct_ = GeoDiffFactor(currentArea_, v);
    }
}

double TCalcSalary::GeoDiffFactor(const TCityDataRec& area, double v) {
    if (!geoDif_)
        LoadGeoDiffs();
    // The group of the position's SOC code: its first three characters as a number, worked
    // out once a code.
    if (!socGroupKnown_ || socGroupOf_ != pos_.Soc) {
        // A Soc of 151252 gives group 151. The range test further down turns a group that does not
        // fit the 16-bit key into a factor of 1.
        const std::string soc = std::to_string(pos_.Soc).substr(0, 3);
        socGroup_ = 0;
        std::from_chars(soc.data(), soc.data() + soc.size(), socGroup_);
        socGroupOf_ = pos_.Soc;
        socGroupKnown_ = true;
    }
    curSoc_ = socGroup_;
    if (curSoc_ < 0 || curSoc_ > 65535)
        return 1;
    const auto group = static_cast<std::uint16_t>(curSoc_);
    // The curve checked in this preparation is served by its key (GeoCurveOf).
    TGeoCurve& c = geoCurveChecked_ && geoCurve_.known && geoCurve_.cityCode == area.cityCode &&
                           geoCurve_.socGroup == group
                       ? geoCurve_
                       : GeoCurveOf(area.cityCode, group);
    if (!c.rec || c.rec->d[1] == 0)
        return 1;
    // A position's figures ask the curve at a few salaries, some of them twice. Slots not yet
    // used hold a NaN, which no salary equals.
    for (std::size_t i = 0; i < c.memoSalary.size(); ++i)
        if (c.memoSalary[i] == v)
            return c.memoFactor[i];
    // The curve holds the differential as a fraction, so -0.05 becomes a factor of 0.95. If the
    // spline does not settle, 1 is returned and nothing is remembered.
    double factor;
    try {
        factor = 1 + ContourSegmentsValue(GeoKnotX(), GeoKnotSegments(), c.segments, std::log10(v));
    } catch (const ESplineError&) {
        return 1;
    }
    // The slots are used in a ring, so a new salary replaces the oldest one kept.
    const std::size_t at = c.memoNext;
    c.memoSalary[at] = v;
    c.memoFactor[at] = factor;
    c.memoNext = (at + 1) % c.memoSalary.size();
    return factor;
}

// There is a single slot for the curve, so the reference returned is good until the next call with
// another city or group overwrites it. An average over several cities therefore refills it for
// each member.
TCalcSalary::TGeoCurve& TCalcSalary::GeoCurveOf(std::uint16_t cityCode, std::uint16_t socGroup) {
    // The three figures of a row ask for the same curve at different salaries: its record and
    // tangents are kept from one to the next. That the table still holds the record as it was
    // is checked once a preparation; its figures ask by the key alone.
    TGeoCurve& c = geoCurve_;
    if (geoCurveChecked_ && c.known && c.cityCode == cityCode && c.socGroup == socGroup)
        return c;
    geoCurveChecked_ = true;
    const bool same =
        c.known && c.table == geoDif_->data() && c.size == geoDif_->size() &&
        c.cityCode == cityCode && c.socGroup == socGroup &&
        (!c.rec || (c.rec->cityCode == cityCode && c.rec->socGroup == socGroup &&
                    std::memcmp(c.rec->d.data(), c.stored.data(), sizeof c.stored) == 0));
    if (same)
        return c;
    c.known = true;
    c.memoNext = 0;
    // The remembered factors belong to the former curve and must go with it, or a salary asked
    // before would get another city's factor.
    c.memoSalary.fill(std::numeric_limits<double>::quiet_NaN());
    c.table = geoDif_->data();
    c.size = geoDif_->size();
    c.cityCode = cityCode;
    c.socGroup = socGroup;
    // A missing record is kept as a null, so the search is not repeated for the same key.
    c.rec = FindGeoDiff(*geoDif_, cityCode, socGroup);
    if (c.rec) {
        c.stored = c.rec->d;
        for (std::size_t i = 0; i < kGeoDiffPoints; ++i)
            c.d[i] = c.rec->d[i];
        ContourTangents(c.d, c.D);
        ContourSegments(c.d, c.D, c.segments);
    }
    return c;
}

// On a normal return geoDif_ holds a table, which GeoDiffFactor and GeoCurveOf use without a test.
// An unreadable file and an absent one both show their message and then halt the engine.
void TCalcSalary::LoadGeoDiffs() {
    try {
        geoDif_ = LoadGeoDiffFile(dataFolder_);
    } catch (const codec::EFormatError& e) {
        messages_.Error(std::string(e.what()) + "  Program will abort.");
        throw EEngineHalt(e.what());
    }
    if (!geoDif_) {
        const std::string name = (dataFolder_ / kGeoDiffFileName).string();
        messages_.Error(name + kGeoFileMissingSuffix);
        throw EEngineHalt(name + kGeoFileMissingSuffix);
    }
}

// The order is industry line, area, median, date, floor. With a line of 1.1 and 500, an area
// factor of 1.02 and a date factor of 1.0124, 40,000 becomes 44,500, then 45,390, then about
// 45,953. The floor comes last so that no later step can take the figure below it. The median step
// is limited to pcMiddle because the range methods convert their figure themselves.
float TCalcSalary::AdjustFunc(float sal, bool ByArea, bool IgnoreMedianCalc) {
    float s = adjCoef_ * sal + adjIntr_;
    if (ByArea)
        s = static_cast<float>(CalcCitySalary(s));
    if (!IgnoreMedianCalc && Profile.salCalcType == sctMedian && percentileCalc_ == pcMiddle)
        ConvertToMedian(s);
    s = static_cast<float>(AdjustByPlanningDate(s));
    return std::max(s, activeMinSal_);
}

void TCalcSalary::ConvertToMedian(float& r) const {
    if (suppressMedianCalc_)
        return;
    // The terms of the position's spread serve all its figures.
    if (!medianTermsKnown_ || medianTermsOf_ != pos_.vStdDev) {
        medianTerms_ = MedianTermsOf(pos_.vStdDev);
        medianTermsOf_ = pos_.vStdDev;
        medianTermsKnown_ = true;
    }
    r = MeanToMedianWith(r, medianTerms_);
}

// ---- ranges, incentive and total ----------------------------------------------------------

float TCalcSalary::CalcHiRangePct(float r, int PctIdx, bool Adj) {
    // Converted before the spread is applied, since the spread is taken around the median;
    // AdjustFunc is then told to leave the median out so that it is not applied twice. With Adj
    // the result is in the pay period, without it annual.
    ConvertToMedian(r);
    const float h = HiRangeOf(r, pos_.vStdDev, PctIdx);
    return Adj ? SalPerPeriod(AdjustFunc(h, true, true)) : h;
}

float TCalcSalary::HiRangePct(float r, bool Adj) {
    return CalcHiRangePct(r, hiPct_, Adj);
}

float TCalcSalary::CalcLoRangePct(float r, int PctIdx, bool Adj, bool /*Bonus*/) {
    ConvertToMedian(r);
    const float l = LoRangeOf(r, pos_.vStdDev, PctIdx);
    return Adj ? AdjustFunc(l, true, true) : l;
}

float TCalcSalary::LoRangePct(float r, bool Adj, bool Bonus) {
    return CalcLoRangePct(r, loPct_, Adj, Bonus);
}

void TCalcSalary::IncentiveAndTotalFromSurvey(float Param, float Size, double& Incentive,
                                              double& Total, int ALoPct, int AHiPct, bool AnyAdj) {
    // A Size of 0 means that Param carries the size in dollars: 250,000,000 becomes 250 million.
    const float S = Size != 0 ? Size : static_cast<float>(Param * 1e-6);
    double b = BaseSalary(S, Param, true);
    double T, I;
    if (IsExecClass()) {
        // The total comes from the projected base and bonus curves. It is raised to the base when
        // it falls short, for example through rounding to single precision, so the incentive
        // cannot be negative.
        T = TotalSalaryAdj(S, false);
        if (b > T)
            T = b;
        I = T - b;
    } else {
        // The figures of a preparation ask at the same size and experience.
        if (!incentiveKnown_ || incentiveSize_ != S || incentiveParam_ != Param) {
            incentivePct_ = IncentivePct(BonusPctsOf(pos_), pos_.xAxis >= 45, pos_.xAxis, S, Param);
            incentiveSize_ = S;
            incentiveParam_ = Param;
            incentiveKnown_ = true;
        }
        // The percentage is in hundredths of a percent: 1250 is a share of 0.125, or 7,500 on a
        // base of 60,000. The country's modifier is added to the share as a fraction.
        I = b * (incentivePct_ * 0.0001 + internationalBonusPctMod_);
        // A negative share, or none that can be computed (a size of 0), pays no incentive.
        if (!(I >= 0))
            I = 0;
        T = b + I;
    }

    if (percentileCalc_ == pcHiRange) {
        b = CalcHiRangePct(static_cast<float>(b), AHiPct, false);
        T = CalcHiRangePct(static_cast<float>(T), AHiPct, false);
    } else if (percentileCalc_ == pcLoRange) {
        b = CalcLoRangePct(static_cast<float>(b), ALoPct, false, false);
        T = CalcLoRangePct(static_cast<float>(T), ALoPct, false, false);
    }
    // The share is taken after the percentile spread but before the area and date adjustments, and
    // SalesSplit below uses it in that form.
    const double q = IncentiveShare(b, T);

    if (AnyAdj) {
        // Forces a factor for this base rather than one left from another figure. An ordinary
        // position's total then reuses it, while an executive's total finds its own. The flag is
        // set again at the end so that the next figure starts afresh.
        recalcGeoAdj_ = true;
        b = AdjustFunc(static_cast<float>(b), true, false);
        // The area factor found for the base serves the total too.
        if (pos_.xAxis < 91 || pos_.xAxis == 99)
            recalcGeoAdj_ = false;
        T = AdjustFunc(static_cast<float>(T), true, false);
        recalcGeoAdj_ = true;
    }

    // A sales position keeps its total; just the division changes, as the base becomes what the
    // split leaves. This needs T already adjusted and the incentive equation chosen by
    // CalcAdjEquation.
    if (posFuncNum_ == kSalesFuncNum && !SalesRuleExempt(pos_.dotCode)) {
        const auto split =
            SalesSplit(T, q, salesIncentiveEq_.coef, salesIncentiveEq_.intr, activeMinSal_);
        b = split.base;
    }

    // Base and total are rounded and the incentive is their difference, so the parts add up
    // exactly: 50,000.4 and 56,000.6 give 50,000, 56,001 and an incentive of 6,001.
    b = base::RoundHalfEven(b);
    T = base::RoundHalfEven(T);
    Incentive = T - b;
    Total = T;
}

void TCalcSalary::IncentiveAndTotalAdjPct(float Param, float Size, double& Incentive, double& Total,
                                          int ALoPct, int AHiPct, bool AnyAdj) {
    if (IsHybrid()) {
        // Zeroed first, so that a hybrid without a seam to price it reports zeros and not the
        // caller's old values.
        Incentive = Total = 0;
        if (Seams.hybridIncentiveAndTotal)
            Seams.hybridIncentiveAndTotal(pos_.name.Get(), Param, Size, Incentive, Total);
        return;
    }
    IncentiveAndTotalFromSurvey(Param, Size, Incentive, Total, ALoPct, AHiPct, AnyAdj);
}

void TCalcSalary::IncentiveAndTotalAdj(float Param, float Size, double& Incentive, double& Total,
                                       bool AnyAdj) {
    IncentiveAndTotalAdjPct(Param, Size, Incentive, Total, loPct_, hiPct_, AnyAdj);
}

double TCalcSalary::BaseSalaryAdj(double param, double pSize, bool /*AdjByArea*/, bool AnyAdj) {
    if (pSize == 0)
        pSize = param * 1e-6;
    double I = 0, T = 0;
    IncentiveAndTotalAdj(static_cast<float>(param), static_cast<float>(pSize), I, T, AnyAdj);
    // Recovers the rounded base, including any change made by the sales split.
    double r = T - I;
    if (pos_.xAxis < 91 && param == 2.0 * pos_.xAxis && percentileCalc_ == pcHiRange && !IsHybrid())
        r = std::max(r, static_cast<double>(minHiSal_));
    return r;
}

float TCalcSalary::BaseSalaryAdjDefault(bool AdjByArea) {
    // The setting stays at pcMiddle after the call, so a caller working on a range has to set
    // percentileCalc_ again. TotalSalaryAdjDefault does the same.
    percentileCalc_ = pcMiddle;
    const double param = pos_.xAxis >= 91 ? Profile.sizeMillions * 1e6 : pos_.xAxis;
    return static_cast<float>(BaseSalaryAdj(param, 0, AdjByArea, AdjByArea));
}

float TCalcSalary::TotalSalaryAdjDefault() {
    percentileCalc_ = pcMiddle;
    double I = 0, T = 0;
    IncentiveAndTotalAdj(pos_.xAxis, static_cast<float>(Profile.sizeMillions), I, T, true);
    return static_cast<float>(T);
}

float TCalcSalary::TotalSalaryAdj(float size, bool AnyAdj) {
    if (execEqIdx_ == 0)
        return 0;
    const TExecAllEquas& eq = pdExecEq_.cls[execEqIdx_ - 1];
    // Base and bonus are each read from their own curve and then added; the class's other pay
    // curves take no part in this total.
    auto t = static_cast<float>(RevEq_ExecSalary(size, eq.base) + RevEq_ExecSalary(size, eq.bonus));
    if (AnyAdj)
        t = AdjustFunc(t, true, false);
    return t;
}

float TCalcSalary::SalPerPeriod(float v) const {
    // The hours and months are those of the current area's state, so the same annual amount can
    // give different hourly figures in two areas. SalAnnualPeriod reads the same pair, which keeps
    // the two conversions consistent.
    unsigned h, m;
    StateHoursAndMonths(h, m);
    return SalPerPeriodOf(v, Profile.payPeriod, h, m);
}

float TCalcSalary::SalAnnualPeriod(float v) const {
    unsigned h, m;
    StateHoursAndMonths(h, m);
    return SalAnnualPeriodOf(v, Profile.payPeriod, h, m);
}

} // namespace movra::engine
