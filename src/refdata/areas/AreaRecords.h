#pragma once
// The in-memory records of the area database: countries (232 bytes), states and provinces
// (43 bytes, also their file layout), counties (46 bytes, also their file layout) and areas
// (TCityDataRec, 204 bytes). They are byte-exact because the organization profile embeds an
// area record whole; every size and offset is checked below. Files are never read by casting
// bytes to them: AreaFiles.h decodes field by field.

#include "posformat/PosRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace movra::refdata::areas {

using posformat::TShortString;

// A length byte and 60 characters.
using TAreaString = TShortString<60>;

// Salary levels, slWage .. slManagement4: one area equation per level.
inline constexpr std::size_t kSalaryLevels = 8;
// The nine national salaries (annual U.S. dollars) at which an area's pay points are given;
// level i runs from point i to point i + 1.
inline constexpr std::array<std::int32_t, kSalaryLevels + 1> kSalLevelBreakPoints{
    15080, 24000, 36000, 48000, 72000, 108000, 144000, 192000, 999999};

// CountyIdx values that are not counties.
inline constexpr std::int16_t kCountyNationalAverage = 9999;
inline constexpr std::int16_t kCountyStateAverage = 9998;
inline constexpr std::int16_t kCountyNone = 9997;

#pragma pack(push, 1)

// A date (day number since 1899-12-30) and a rate.
struct TRateRec {
    double date;
    double rate;
};

struct TCountriesDataRec {
    TAreaString name;
    TAreaString curncy;  // currency name, e.g. "EURO"
    TAreaString curncys; // its plural
    char curSymbol;
    TRateRec exchg;
    TRateRec inflat;
    double baseExchg;
    std::uint8_t id; // the country's identity: 193 United States, 30 Canada, 192 United Kingdom
    std::uint8_t spare[7];
};

struct TStateDataRec {
    TShortString<23> name;
    TShortString<2> abrev;
    std::uint8_t canada; // Boolean
    std::int32_t surveySeek;
    std::int32_t surveyLen;
    std::uint16_t code;
    std::uint8_t hpw;      // working hours a week
    std::uint16_t minWage; // minimum wage, cents an hour
    std::uint8_t CountryIdx;
    std::uint8_t mpy; // pay months a year
};

struct TCountyDataRec {
    TShortString<40> name;
    std::uint16_t code;
    std::int16_t StateIdx;
    std::uint8_t CountryIdx;
};

// The area's salary = national salary * coef + intr, for a national salary in the level.
struct TCityEqRec {
    float coef;
    float intr;
};
using TCityDataEqs = std::array<TCityEqRec, kSalaryLevels>;

struct TCityDataRec {
    TAreaString city;
    std::uint8_t cntryIdx;  // index into the country list
    std::int16_t StateIdx;  // -1: none
    std::int16_t CountyIdx; // 9999 national average, 9998 state average, 9997 none
    std::uint8_t spare1[2];
    TCityDataEqs salEq;
    TCityDataEqs colEq;
    std::uint16_t latitude;
    std::uint16_t longitude;
    std::uint16_t cityCode; // the area's number, key of the geographic differentials
    std::uint8_t userDef;   // Boolean
    std::uint8_t spare2;
};

#pragma pack(pop)

static_assert(sizeof(TAreaString) == 61);
static_assert(sizeof(TRateRec) == 16);
static_assert(offsetof(TRateRec, rate) == 8);

static_assert(sizeof(TCountriesDataRec) == 232);
static_assert(offsetof(TCountriesDataRec, name) == 0);
static_assert(offsetof(TCountriesDataRec, curncy) == 61);
static_assert(offsetof(TCountriesDataRec, curncys) == 122);
static_assert(offsetof(TCountriesDataRec, curSymbol) == 183);
static_assert(offsetof(TCountriesDataRec, exchg) == 184);
static_assert(offsetof(TCountriesDataRec, inflat) == 200);
static_assert(offsetof(TCountriesDataRec, baseExchg) == 216);
static_assert(offsetof(TCountriesDataRec, id) == 224);

static_assert(sizeof(TStateDataRec) == 43);
static_assert(offsetof(TStateDataRec, name) == 0);
static_assert(offsetof(TStateDataRec, abrev) == 24);
static_assert(offsetof(TStateDataRec, canada) == 27);
static_assert(offsetof(TStateDataRec, surveySeek) == 28);
static_assert(offsetof(TStateDataRec, surveyLen) == 32);
static_assert(offsetof(TStateDataRec, code) == 36);
static_assert(offsetof(TStateDataRec, hpw) == 38);
static_assert(offsetof(TStateDataRec, minWage) == 39);
static_assert(offsetof(TStateDataRec, CountryIdx) == 41);
static_assert(offsetof(TStateDataRec, mpy) == 42);

static_assert(sizeof(TCountyDataRec) == 46);
static_assert(offsetof(TCountyDataRec, name) == 0);
static_assert(offsetof(TCountyDataRec, code) == 41);
static_assert(offsetof(TCountyDataRec, StateIdx) == 43);
static_assert(offsetof(TCountyDataRec, CountryIdx) == 45);

static_assert(sizeof(TCityEqRec) == 8);
static_assert(sizeof(TCityDataEqs) == 64);
static_assert(sizeof(TCityDataRec) == 204);
static_assert(offsetof(TCityDataRec, city) == 0);
static_assert(offsetof(TCityDataRec, cntryIdx) == 61);
static_assert(offsetof(TCityDataRec, StateIdx) == 62);
static_assert(offsetof(TCityDataRec, CountyIdx) == 64);
static_assert(offsetof(TCityDataRec, salEq) == 68);
static_assert(offsetof(TCityDataRec, colEq) == 132);
static_assert(offsetof(TCityDataRec, latitude) == 196);
static_assert(offsetof(TCityDataRec, longitude) == 198);
static_assert(offsetof(TCityDataRec, cityCode) == 200);
static_assert(offsetof(TCityDataRec, userDef) == 202);

} // namespace movra::refdata::areas
