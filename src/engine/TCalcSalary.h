#pragma once
// TCalcSalary: the salary engine. Turns one position's survey data (TAllPosDataRec) into the
// figures the views show for the organization profile: national base salary from the
// position's curve (experience, revenue or executive), then the industry adjustment, the area
// (an equation swap abroad, a geographic differential curve in the United States and Canada),
// the mean-to-median conversion, the planning date, the percentile ranges, incentive and total
// pay with the sales rule, the minimum salary, rounding and the pay period.
//
// One engine serves the whole run. A view prepares it for a position, an area and a planning
// date (Init / InitAreaAndDate) immediately before asking for figures; preparing it again
// replaces everything position- and area-specific. Single-threaded.
//
// Figures are annual amounts in the currency of the area's country unless a call says
// otherwise; sizes are in millions of that currency (Size parameters) or in currency units
// (the Param of revenue-based table rows).
//
// The engine's inputs come through TCalcProfile (what it reads of the organization profile and
// the position database), TCalcLookups (what it requires of the area database and the
// position library) and TCalcSeams (the optional hybrid jobs and user-defined averages). The two
// release files it reads itself, "movrawin.geo" and "MovraWin.int", are read from the data folder
// once, on first need, and kept.
//
// Failures: spline errors raise ESplineError (the area factor turns them into factor 1). Where
// a release file is missing or damaged the engine shows its error box and raises EEngineHalt:
// the program must end (the main program's handler does so without a further box). The boxes
// whose texts the engine owns (below) go to the TMessages it is given at construction, never
// to the process's global sink.

#include "base/MyExceptions.h"
#include "engine/GeoDiffFile.h"
#include "engine/IntlPosFile.h"
#include "engine/SalaryMath.h"
#include "engine/TCalcSettings.h"
#include "platform/TMessages.h"
#include "posformat/PosRecords.h"
#include "refdata/areas/AreaRecords.h"
#include "refdata/industry/SicRecords.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace movra::test {
struct TCalcSalaryTestAccess;
}

namespace movra::engine {

using posformat::TAllPosDataRec;
using posformat::TEndPtLine;
using posformat::TPosDataRec;
using refdata::areas::TCityDataEqs;
using refdata::areas::TCityDataRec;
using refdata::areas::TStateDataRec;
using refdata::industry::TExecAllEquas;
using refdata::industry::TExecCompData;
using refdata::industry::TExecEquation;
using refdata::industry::TPdExecBaseEq;
using refdata::industry::TSicDataRecord;
using refdata::industry::TSicEquasRec;

// The box has been shown; the program must end now (the application's handler ends it
// quietly).
class EEngineHalt : public base::EHalt {
public:
    using EHalt::EHalt;
};

// Functions of the position record: sales.
inline constexpr std::uint8_t kSalesFuncNum = 35;

// What the engine reads of the organization profile and the position database. The caller
// keeps it current: the mean/median choice and the pay period may change between figures.
struct TCalcProfile {
    TSicDataRecord industry = refdata::industry::ZeroSicRecord(); // the profile's industry record
    double sizeMillions = 100;                                    // organization size, millions
    double planDate = 0;                                          // day number
    TSalInflatRates inflatRates = kDefaultInflatRates;            // percent a year per level
    TSalCalcType salCalcType = sctMean;
    TPayPeriod payPeriod = ppAnnual;
    double dataDate = 0; // survey data date of the position database, day number
};

// A member of a user-defined average: its name, its index in the area database, its record.
struct TUsrDefCity {
    std::string name;
    int index = 0;
    TCityDataRec area{};
};

// What the engine requires of the area database and the position library. Every member is
// required: the run implements them once over its area database and position library
// (session/RunLookups.h); tests implement them over their fixtures. The engine keeps a
// reference; the lookups outlive it.
class TCalcLookups {
public:
    virtual ~TCalcLookups() = default;

    // The `id` of the area's country (codec/CountryIds.h); 0 for a country the country table
    // does not know (priced as in the United States).
    virtual std::uint8_t CountryId(const TCityDataRec& area) const = 0;
    // The exchange rate of the area's country, local units per U.S. dollar (a rate of 0 or
    // below counts as 1).
    virtual double ExchangeRate(const TCityDataRec& area) const = 0;
    // The national-average area of the area's country; a record with an empty name when
    // there is none.
    virtual TCityDataRec NationalAverage(const TCityDataRec& area) const = 0;
    // The U.S. national area ("United States Average").
    virtual TCityDataRec USNational() const = 0;
    // The state record of the area; nullopt for an area without a state (StateIdx below 0).
    virtual std::optional<TStateDataRec> StateOf(const TCityDataRec& area) const = 0;

    // The position record of an id; nullopt when there is none.
    virtual std::optional<TPosDataRec> PositionOfId(std::uint16_t id) const = 0;
    // The highest position id.
    virtual std::uint16_t PositionCount() const = 0;
    // Whether the position library offers the position in the country.
    virtual bool PosInCountry(std::uint16_t id, std::uint8_t country) const = 0;
    // The salary record of a position id (used when the position is reselected for a new
    // country): BuildAllPosDataRec without a box; false when the position has no survey
    // data. Read errors raise.
    virtual bool BuildPosRec(std::uint16_t id, TAllPosDataRec& rec) const = 0;
};

// The engine's optional seams: hybrid jobs (engine/THybrids.h, wired by the run) and
// user-defined averages. While a seam is empty its stated default holds.
struct TCalcSeams {
    // The member areas of a user-defined average (its definition loaded from the user file).
    // Empty: no members (the average is priced as one area).
    std::function<std::vector<TUsrDefCity>(const TCityDataRec&)> userAverageMembers;
    // Whether a hybrid job may be used in the area. Empty: false (no hybrid jobs).
    std::function<bool(const TAllPosDataRec& rec, const TCityDataRec& area)> hybridAllowed;
    // Incentive and total of a hybrid job by name (Windows-1252), at the engine's Param and
    // Size. Empty: both 0.
    std::function<void(const std::string& name, float param, float size, double& incentive,
                       double& total)>
        hybridIncentiveAndTotal;
};

// The information and error texts of the engine.
inline constexpr const char* kNoNationalDataPrefix = "Unable to find national data for ";
inline constexpr const char* kNoNationalDataSuffix = ".  Defaulting to U.S. National.";
inline constexpr const char* kReselectMessage =
    "With the selection of a new country and language, please reselect the job title desired.";
inline constexpr const char* kNoPositionsInCountry =
    "No positions exist within current country. Defaulting to U.S. Average.";
inline constexpr const char* kIntlFileErrorPrefix = "Error reading \"MovraWin.int\" file. ";
inline constexpr const char* kIntlFileErrorSuffix = "\r\n\r\nProgram will terminate.";
inline constexpr const char* kGeoFileMissingSuffix = " cannot be found.  Program will abort.";

class TCalcSalary {
public:
    // `dataFolder` holds the release files. `lookups` and `messages` must outlive the engine;
    // `messages` shows the engine's boxes (the texts above). The profile and the seams may be
    // set later.
    TCalcSalary(std::filesystem::path dataFolder, const TCalcLookups& lookups,
                platform::TMessages& messages);

    TCalcProfile Profile;
    TCalcSeams Seams;

    // ---- the state a view shows and sets ----------------------------------------------------
    // What the last preparation (InitAreaAndDate) and the last figure left; read-only but for
    // the choices below. Figures are annual, in the area's currency.
    // The position prepared, as priced (its spread replaced for an executive class).
    const TAllPosDataRec& Pos() const { return pos_; }
    std::uint8_t PosFuncNum() const { return posFuncNum_; } // the position record's function
    // The area prepared and its country's national average.
    const TCityDataRec& CurrentArea() const { return currentArea_; }
    const TCityDataRec& CurNatAveRec() const { return curNatAveRec_; }
    // The members of a user-defined average area (none for other areas).
    const std::vector<TUsrDefCity>& UsrDefCities() const { return usrDefCities_; }
    // The national figure's scale for the area's country, and the incentive share the
    // country adds (a fraction).
    double InternationalMult() const { return internationalMult_; }
    double InternationalBonusPctMod() const { return internationalBonusPctMod_; }
    // The national base at 100 million or the position's middle experience.
    float NatSal() const { return natSal_; }
    // The salary level of the national figure (its structure), its planning-date rates.
    TSalLevels CurSalStruc() const { return curSalStruc_; }
    const TSalInflatRates& InflatRates() const { return inflatRates_; }
    // The industry adjustment (coefficient and intercept; sicAdjusted: it applies), the
    // band's sales incentive equation, and the executive adjustment of the area's level.
    float AdjCoef() const { return adjCoef_; }
    float AdjIntr() const { return adjIntr_; }
    bool SicAdjusted() const { return sicAdjusted_; }
    const TSicEquasRec& SalesIncentiveEq() const { return salesIncentiveEq_; }
    float ExecAdjC() const { return execAdjC_; }
    float ExecAdjI() const { return execAdjI_; }
    // The executive class (1..6, 0 for another position) and its curves, as read and as
    // projected to the planning date.
    std::uint8_t ExecEqIdx() const { return execEqIdx_; }
    const TExecCompData& CurExecEq() const { return curExecEq_; }
    const TPdExecBaseEq& PdExecEq() const { return pdExecEq_; }
    // The floors: the area's minimum salary and the projected minimum of the high figure.
    float ActiveMinSal() const { return activeMinSal_; }
    float MinHiSal() const { return minHiSal_; }
    // The area factor of the last figure (1 + differential) and its occupational group.
    double GeoAdjPct() const { return geoAdjPct_; }
    int CurSoc() const { return curSoc_; }
    // Switches of the area factor and the mean-to-median conversion; nothing sets them yet.
    bool SkipGeoAdjPct() const { return skipGeoAdjPct_; }
    bool SuppressMedianCalc() const { return suppressMedianCalc_; }
    // movrawin.geo as read (nullopt until the first U.S. or Canadian area factor).
    const std::optional<std::vector<TGeoDiffRec>>& GeoDif() const { return geoDif_; }

    // Which figure is asked for: the low percentile, the middle (mean or median) or the high.
    TPercentileCalc PercentileCalc() const { return percentileCalc_; }
    void SetPercentileCalc(TPercentileCalc c) { percentileCalc_ = c; }
    // The low and high percentile indexes, 1..9 (10th..50th, 90th..50th).
    int LoPct() const { return loPct_; }
    int HiPct() const { return hiPct_; }
    void SetPercentileIndexes(int lo, int hi) {
        loPct_ = lo;
        hiPct_ = hi;
    }
    // An availability check: a position not offered in the area's country is priced at its
    // national figure instead of being reselected.
    bool AllowAnyCountry() const { return allowAnyCountry_; }
    void SetAllowAnyCountry(bool allow) { allowAnyCountry_ = allow; }
    // The engine's CertAnal flag (the main window's clearCertAnal command clears it).
    bool CertAnal() const { return certAnal_; }
    void SetCertAnal(bool on) { certAnal_ = on; }

    // ---- preparation ---------------------------------------------------------------------
    // InitAreaAndDate with the profile's area and planning date; `profileArea` is the
    // profile's own record and may be switched to the U.S. national area.
    bool Init(TAllPosDataRec& posRec, TCityDataRec& profileArea, bool DefToUS);
    // Prepares the engine for the position, the area and the planning date. `posRec` may be
    // replaced by another position (reselection for a new country) and `area` by the U.S.
    // national area; executive classes get their spread from the projected curves. Always
    // returns true; failures raise. `DefToUS` is not used.
    bool InitAreaAndDate(TAllPosDataRec& posRec, TCityDataRec& area, double planDate, bool DefToUS);
    void SetCurrentArea(const TCityDataRec& Area);
    void SetExecEqIdx(double planDate);
    void CalcPdExecEquas(double planDate, int idx, TExecAllEquas& pd) const;

    // ---- national base salary ------------------------------------------------------------
    // Before any adjustment, in the area's currency (includes InternationalMult). `pSize` in
    // millions, `pExp` in years; `adjByDate` uses the executive curves projected to the
    // planning date.
    float BaseSalary(float pSize, float pExp, bool adjByDate) const;
    double RevEq_NonExec(double Rev) const;
    double SalaryAtRev(double Rev, const std::array<std::int32_t, 5>& Sals, TEndPtLine LoLine,
                       TEndPtLine HiLine) const;
    double RevEq_ExecSalary(double Rev, const TExecEquation& eq) const;
    float YearsEq(float x) const;
    TSalLevels SalStruc(float natSal, bool USNationalBP) const;
    int IndustryBkPt(float NatSal) const;

    // ---- adjustments ---------------------------------------------------------------------
    // Without AllowAnyCountry, a position not offered in the area's country is replaced by
    // the first one that is (the reselection box first), or, none being offered, the area by
    // the U.S. national area (the box saying so first). With or without it, an unreadable or
    // damaged MovraWin.int shows its box and raises EEngineHalt.
    void SetInternationalMult(TAllPosDataRec& posRec, TCityDataRec& area);
    // The position's entry for the area's country in MovraWin.int: 1..25, 0 for a hybrid job
    // allowed in the area, -1 when the position is not offered there. Shows nothing and changes
    // nothing: the caller decides what a -1 means. A file that cannot be read or is damaged
    // raises codec::EFormatError naming it (never a -1: the position is not what is wrong).
    int FindInternationalEntry(const TAllPosDataRec& posRec, const TCityDataRec& area,
                               TIntlPosRec& entries);
    void CalcAdjEquation(float natSal, const TCityDataEqs& CitySalEq, char SicMethod);
    void CalcSICAdjustment(float natSal, float& cf, float& itr);
    void InitSalesIncentives(float NatSal);
    void CalcProrates();
    void CalcProratesProc(TSalInflatRates& prorates, const TSalInflatRates& pInflatRates,
                          double pPlanDate) const;
    double AdjustByPlanningDate(double v) const;
    double CurrentExchRate() const;
    double CalcCitySalary(double NatSal);
    void CalcGeoAdjPct(double v, TSalLevels Lev);
    // 1 + the area's differential at v for the position's occupational group; 1 when there
    // is none or the curve cannot be evaluated.
    double GeoDiffFactor(const TCityDataRec& area, double v);
    void LoadGeoDiffs();
    float AdjustFunc(float sal, bool ByArea, bool IgnoreMedianCalc);
    void ConvertToMedian(float& r) const;
    // The high figure; with `Adj` adjusted and in the pay period.
    float HiRangePct(float r, bool Adj);
    float CalcHiRangePct(float r, int PctIdx, bool Adj);
    // The low figure; with `Adj` adjusted but annual. `Bonus` is not used.
    float LoRangePct(float r, bool Adj, bool Bonus);
    float CalcLoRangePct(float r, int PctIdx, bool Adj, bool Bonus);
    void IncentiveAndTotalAdjPct(float Param, float Size, double& Incentive, double& Total,
                                 int ALoPct, int AHiPct, bool AnyAdj);
    void IncentiveAndTotalAdj(float Param, float Size, double& Incentive, double& Total,
                              bool AnyAdj);
    double BaseSalaryAdj(double param, double pSize, bool AdjByArea, bool AnyAdj);
    float BaseSalaryAdjDefault(bool AdjByArea);
    float TotalSalaryAdjDefault();
    float TotalSalaryAdj(float size, bool AnyAdj);
    float SalPerPeriod(float v) const;
    float SalAnnualPeriod(float v) const;
    std::string LoPctStr() const { return engine::LoPctStr(loPct_); }
    std::string HiPctStr() const { return engine::HiPctStr(hiPct_); }

    // ---- helpers for views and tests -----------------------------------------------------
    bool IsHybrid() const { return pos_.dotCode == -1; }
    bool IsExecClass() const { return pos_.xAxis >= 91 && pos_.xAxis <= 96; }
    // The area's country is the United States (or unknown, id 0) or Canada.
    bool InUSOrCanada(const TCityDataRec& area) const;
    std::uint8_t CountryOf(const TCityDataRec& area) const;
    // The records of MovraWin.int, read on first use; raises posformat::EFormatError (a file
    // that cannot be read is not read again).
    const std::vector<TIntlPosRec>& IntlRecords();

private:
    // Test-only access to state no public operation sets (tests/support).
    friend struct movra::test::TCalcSalaryTestAccess;

    // A differential curve found in geoDif_, with its tangents solved.
    struct TGeoCurve {
        bool known = false;
        const TGeoDiffRec* table = nullptr;
        std::size_t size = 0;
        std::uint16_t cityCode = 0, socGroup = 0;
        const TGeoDiffRec* rec = nullptr; // nullptr: no record for the key
        std::array<float, kGeoDiffPoints> stored{};
        std::array<double, kGeoDiffPoints> d{}, D{};
        std::array<TContourCubic, kGeoDiffPoints - 1> segments{}; // of d and D
        // The factors last worked out from the curve, by salary (GeoDiffFactor); a slot not
        // yet used holds a NaN salary.
        std::array<double, 4> memoSalary{}, memoFactor{};
        std::size_t memoNext = 0;
    };
    TGeoCurve& GeoCurveOf(std::uint16_t cityCode, std::uint16_t socGroup);
    // The experience curve of the position (YearsEq), with its tangents solved, and the
    // position fields it was made from.
    struct TYearsCurve {
        bool known = false;
        std::int8_t xAxis = 0;
        std::array<std::int32_t, 3> sal{};
        std::array<double, 3> X{}, DX{}, Y{}, DY{};
        bool checked = false;    // compared with the position since its preparation
        bool valueKnown = false; // the curve's value lastValue at lastX
        float lastX = 0;
        double lastValue = 0;
    };

    // The entry of FindInternationalEntry for the area's country; `entries` is the position's
    // record of MovraWin.int (nullptr: none). An unreadable file raises.
    int EntryIn(const TAllPosDataRec& posRec, std::uint8_t country, const TIntlPosRec*& entries);
    // The entry, or the reselection of SetInternationalMult; `country` is the country of the
    // area as it stands afterwards.
    int EntryOrReselect(TAllPosDataRec& posRec, TCityDataRec& area, const TIntlPosRec*& entries,
                        std::uint8_t& country);
    int Reselect(TAllPosDataRec& posRec, std::uint8_t country, const TIntlPosRec*& entries);
    // SetInternationalMult; the country of the area it leaves (nullopt when it looked up none).
    std::optional<std::uint8_t> SetInternationalMultOf(TAllPosDataRec& posRec, TCityDataRec& area);
    // SetCurrentArea with the country of `Area` when it is known already.
    void SetCurrentAreaOf(const TCityDataRec& Area, std::optional<std::uint8_t> country);
    // InUSOrCanada(CurrentArea()), from the country kept with the area.
    bool CurrentInUSOrCanada();
    // The incentive and total of a position priced from its survey data (every position but
    // a hybrid job), rounded to whole units: the system's _IncentiveAndTotalAdjPct.
    void IncentiveAndTotalFromSurvey(float Param, float Size, double& Incentive, double& Total,
                                     int ALoPct, int AHiPct, bool AnyAdj);
    void StateHoursAndMonths(unsigned& hpw, unsigned& mpy) const;

    // The working state, in the order the system declares it.
    TAllPosDataRec pos_{};
    std::uint8_t posFuncNum_ = 0;
    TSicEquasRec salesIncentiveEq_{};
    std::uint8_t execEqIdx_ = 0;
    TExecCompData curExecEq_{};
    TPdExecBaseEq pdExecEq_{};
    double internationalMult_ = 0;
    double internationalBonusPctMod_ = 0;
    float natSal_ = 0;
    TSalInflatRates inflatRates_{};
    float adjCoef_ = 0, adjIntr_ = 0;
    float execAdjC_ = 0, execAdjI_ = 0; // stored for the views; no figure reads them
    float activeMinSal_ = 0;
    float minHiSal_ = 0;
    bool sicAdjusted_ = false;
    bool certAnal_ = false;
    bool suppressMedianCalc_ = false;
    TSalLevels curSalStruc_ = slWage;
    TCityDataRec curNatAveRec_{};
    TCityDataRec currentArea_{};
    // The country of currentArea_, looked up when the area is set (nullopt: not yet).
    std::optional<std::uint8_t> currentCountry_;
    bool currentInUSOrCanada_ = true; // of currentCountry_
    void KeepCurrentCountry(std::uint8_t country);
    // The factor of AdjustByPlanningDate: 1 + the rate of the salary level, in hundredths.
    double planFactor_ = 1;
    void KeepPlanFactor();
    // CalcProrates but for the factor.
    void UpdateProrates();
    int hiPct_ = 1, loPct_ = 1;
    std::optional<std::vector<TGeoDiffRec>> geoDif_; // loaded on first use
    int curSoc_ = 0;
    bool recalcGeoAdj_ = false;
    bool skipGeoAdjPct_ = false;
    std::vector<TUsrDefCity> usrDefCities_;
    double geoAdjPct_ = 0;
    TPercentileCalc percentileCalc_ = pcMiddle;
    bool allowAnyCountry_ = false;

    std::filesystem::path dataFolder_;
    const TCalcLookups& lookups_;
    platform::TMessages& messages_;
    std::optional<std::vector<TIntlPosRec>> intl_;
    std::string intlError_; // why MovraWin.int could not be read, when it could not
    // The records of intl_ by key: a hash table of record numbers + 1 (0: an empty slot).
    std::vector<std::uint32_t> intlSlots_;
    int intlShift_ = 28;
    void IndexIntlRecords();
    std::size_t IntlSlotOf(std::int32_t key) const;
    // The record of MovraWin.int keyed `key` (FindIntlPosRec by the table); nullptr when none.
    // Reads the file on first use as IntlRecords does.
    const TIntlPosRec* IntlRecordOf(std::int32_t key);
    // The last projection of the executive curves and what it was made from.
    bool execProjected_ = false;
    double execPlanDate_ = 0, execDataDate_ = 0;
    TPdExecBaseEq execProjection_{};
    // The last planning-date rates and what they were computed from.
    bool proratesKnown_ = false;
    int proratesMonths_ = 0;
    double proratesPlanDate_ = 0, proratesDataDate_ = 0; // the dates of proratesMonths_
    TSalInflatRates proratesOf_{}, prorates_{};
    TGeoCurve geoCurve_;
    bool geoCurveChecked_ = false; // geoCurve_ found as read since the last preparation
    mutable TYearsCurve yearsCurve_;
    // The experience curve at x before the international multiplier (YearsEq's slower way).
    double YearsCurveAt(float x) const;
    // The incentive percentage of the prepared position at incentiveSize_ and incentiveParam_.
    bool incentiveKnown_ = false;
    float incentiveSize_ = 0, incentiveParam_ = 0;
    double incentivePct_ = 0;
    // The mean-to-median terms of the spread medianTermsOf_.
    mutable bool medianTermsKnown_ = false;
    mutable std::uint8_t medianTermsOf_ = 0;
    mutable TMedianTerms medianTerms_{};
    // The revenue curve's points (SalaryAtRev) and their logarithms.
    struct TRevCurve {
        bool known = false;
        std::array<std::int32_t, 5> sal{};
        std::array<double, 5> Y{};
    };
    mutable TRevCurve revCurve_;
    // The SOC group of the SOC code socGroupOf_ (GeoDiffFactor).
    bool socGroupKnown_ = false;
    std::int32_t socGroupOf_ = 0;
    int socGroup_ = 0;
};

} // namespace movra::engine
