#pragma once
// The industry record TSicDataRecord (3726 bytes) and its parts. The record is byte-exact in
// memory because the organization profile embeds it whole and its file stores it as it
// stands; every size and offset is checked below. Files are never read by casting bytes to
// it: IndustryFiles.h decodes field by field.
//
// Units: executive pay points are annual U.S. dollars at organization revenues of 1, 10, 100,
// 1,000, 10,000 and 100,000 million; sicBreakPt is an annual salary in U.S. dollars.

#include "posformat/PosRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace movra::refdata::industry {

// The code schemes, in their stored order (ordinal 0 to 4).
enum TIndCode : std::uint8_t { indNTEE = 0, indNAIC = 1, indSIC = 2, indSEC = 3, indNACE = 4 };

using posformat::TShortString;

inline constexpr std::size_t kSicRecordSize = 3726;
inline constexpr std::size_t kExecCompDataSize = 2880;
inline constexpr std::size_t kExecClasses = 6;
inline constexpr std::size_t kExecPoints = 6;
inline constexpr std::size_t kIndustryBands = 3;
inline constexpr std::size_t kTolvaneNums = 300;
inline constexpr std::size_t kSicDesCapacity = 100;

#pragma pack(push, 1)

// Annual pay at revenues of 10^0 .. 10^5 million dollars; interpolated between the points.
struct TExecEquation {
    std::int32_t pay[kExecPoints];
};

// One executive position class (1..6).
struct TExecAllEquas {
    TExecEquation base;
    TExecEquation bonus;
    TExecEquation rsa;   // stock awards
    TExecEquation oa;    // option awards
    TExecEquation nec;   // non-equity incentive
    TExecEquation cip;   // change in pension value
    TExecEquation other; // all other compensation
    double stdErr;       // standard error of the class's curves
    TExecEquation npfpBase;
    TExecEquation npfpBonus;
};

// Six classes, index 0 = class 1.
struct TPdExecBaseEq {
    TExecAllEquas cls[kExecClasses];
};

struct TExecCompData {
    // eqs[0]: current curves; eqs[1]: the same curves as of the base date 1 January 1985.
    TPdExecBaseEq eqs[2];
    std::uint8_t hiLoFac[192]; // carried, never computed with
};

// value × coef + intr.
struct TSicEquasRec {
    float coef;
    float intr;
};

// One equation per industry band; index 0 = band 1.
struct TSicModDataEquas {
    TSicEquasRec band[kIndustryBands];
};

struct TSicDataRecord {
    char sic[4];  // four digits; "0000" is the national average over all industries
    char pba[4];  // key of the international overlay
    char naic[6]; // NAICS (shown as NACE outside North America)
    char sec[4];
    char ntee[3];
    char typ; // 'A' assets, 'E' fiscal-year budget, any other letter revenue
    TShortString<kSicDesCapacity> des;
    std::uint8_t mpsms[31]; // carried
    TExecCompData execCompData;
    TSicModDataEquas sicModData;       // industry adjustment for non-executive pay
    TSicModDataEquas IncentiveModData; // sales incentive
    TSicModDataEquas NpFpModData;      // carried
    std::int32_t FpOrgs;
    std::int32_t NpOrgs;
    std::int32_t NpFpBkPt;
    std::uint16_t mSal100m;
    std::uint16_t mSal1b;
    std::int32_t sicBreakPt;                 // salary where band 2 ends and band 3 begins
    std::uint16_t tolvaneNums[kTolvaneNums]; // position numbers that belong to the industry
};

#pragma pack(pop)

static_assert(sizeof(TExecEquation) == 24);
static_assert(sizeof(TExecAllEquas) == 224);
static_assert(offsetof(TExecAllEquas, base) == 0);
static_assert(offsetof(TExecAllEquas, bonus) == 24);
static_assert(offsetof(TExecAllEquas, rsa) == 48);
static_assert(offsetof(TExecAllEquas, oa) == 72);
static_assert(offsetof(TExecAllEquas, nec) == 96);
static_assert(offsetof(TExecAllEquas, cip) == 120);
static_assert(offsetof(TExecAllEquas, other) == 144);
static_assert(offsetof(TExecAllEquas, stdErr) == 168);
static_assert(offsetof(TExecAllEquas, npfpBase) == 176);
static_assert(offsetof(TExecAllEquas, npfpBonus) == 200);
static_assert(sizeof(TPdExecBaseEq) == 1344);
static_assert(sizeof(TExecCompData) == kExecCompDataSize);
static_assert(offsetof(TExecCompData, eqs) == 0);
static_assert(offsetof(TExecCompData, hiLoFac) == 2688);
static_assert(sizeof(TSicEquasRec) == 8);
static_assert(offsetof(TSicEquasRec, intr) == 4);
static_assert(sizeof(TSicModDataEquas) == 24);

static_assert(sizeof(TSicDataRecord) == kSicRecordSize);
static_assert(offsetof(TSicDataRecord, sic) == 0);
static_assert(offsetof(TSicDataRecord, pba) == 4);
static_assert(offsetof(TSicDataRecord, naic) == 8);
static_assert(offsetof(TSicDataRecord, sec) == 14);
static_assert(offsetof(TSicDataRecord, ntee) == 18);
static_assert(offsetof(TSicDataRecord, typ) == 21);
static_assert(offsetof(TSicDataRecord, des) == 22);
static_assert(offsetof(TSicDataRecord, mpsms) == 123);
static_assert(offsetof(TSicDataRecord, execCompData) == 154);
static_assert(offsetof(TSicDataRecord, sicModData) == 3034);
static_assert(offsetof(TSicDataRecord, IncentiveModData) == 3058);
static_assert(offsetof(TSicDataRecord, NpFpModData) == 3082);
static_assert(offsetof(TSicDataRecord, FpOrgs) == 3106);
static_assert(offsetof(TSicDataRecord, NpOrgs) == 3110);
static_assert(offsetof(TSicDataRecord, NpFpBkPt) == 3114);
static_assert(offsetof(TSicDataRecord, mSal100m) == 3118);
static_assert(offsetof(TSicDataRecord, mSal1b) == 3120);
static_assert(offsetof(TSicDataRecord, sicBreakPt) == 3122);
static_assert(offsetof(TSicDataRecord, tolvaneNums) == 3126);

// A zero-filled record (the national record before it is read, a field never filled).
inline TSicDataRecord ZeroSicRecord() {
    TSicDataRecord r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// The fixed-width character fields as text (all their characters, zeros included).
template <std::size_t N> std::string FieldText(const char (&field)[N]) {
    return std::string(field, N);
}
// Fills a fixed-width field: the text cut to N, the rest filled with blanks.
template <std::size_t N> void SetField(char (&field)[N], std::string_view text) {
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? text[i] : ' ';
}

} // namespace movra::refdata::industry
