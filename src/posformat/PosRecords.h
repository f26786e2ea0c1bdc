#pragma once
// The two records that must be byte-exact in memory: TPosDataRec, as the shared position
// block holds it and the library's exports pass it, and TAllPosDataRec, one position's
// salary record as the salary engine consumes it. Both are packed little-endian layouts;
// every size and offset is checked below. Files are never read by casting bytes to these
// records: the codecs decode field by field and the loader fills the records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace movra::posformat {

inline constexpr std::size_t kMaxTitleLen = 70;
inline constexpr std::uint16_t kMaxPositions = 13000;

#pragma pack(push, 1)

// A length byte (0..N) and N bytes of Windows-1252 text; bytes after the length are ignored.
template <std::size_t N> struct TShortString {
    std::uint8_t len;
    char text[N];

    std::string Get() const { return std::string(View()); }
    // The text in place, as Get() copies it.
    std::string_view View() const { return std::string_view(text, len <= N ? len : N); }
    // Longer text is cut to the capacity.
    void Set(std::string_view s) {
        const std::size_t n = s.size() < N ? s.size() : N;
        len = static_cast<std::uint8_t>(n);
        std::memcpy(text, s.data(), n);
        std::memset(text + n, 0, N - n);
    }
};
static_assert(sizeof(TShortString<70>) == 71);
static_assert(sizeof(TShortString<2>) == 3);

// Country c (1..240) is in the set when bit (c - 1) % 8 of byte (c - 1) / 8 is set.
using TAvailCntrys = std::array<std::uint8_t, 30>;
// Four opaque 5-byte industry-code range entries, carried from the salary file.
using TSicRanges = std::array<std::uint8_t, 20>;
using TBonusPcts = std::array<std::uint16_t, 6>;

inline bool CountryInSet(const TAvailCntrys& set, unsigned country) {
    if (country < 1 || country > 240)
        return false;
    return (set[(country - 1) / 8] >> ((country - 1) % 8)) & 1u;
}
inline void AddCountry(TAvailCntrys& set, unsigned country) {
    if (country >= 1 && country <= 240)
        set[(country - 1) / 8] =
            static_cast<std::uint8_t>(set[(country - 1) / 8] | (1u << ((country - 1) % 8)));
}

// One end line of the revenue curve: y = (b - x) * m + y0 with b = log10(revenue).
struct TEndPtLine {
    float x;
    float y;
    float m;
};
static_assert(sizeof(TEndPtLine) == 12);

struct TPosDataRec {
    TShortString<70> name;     // displayed title (may carry an industry prefix or suffix)
    TShortString<70> baseName; // title as in the position file
    std::int32_t tolvane;      // the maker's survey code
    std::uint16_t sic;         // industry code number of the position
    std::int32_t dot;          // Pelt code, nine decimal digits; -1 marks a hybrid job
    std::int32_t oes;
    std::int32_t desSeek; // offset of the description text in the description file
    std::uint16_t desLen;
    std::uint16_t id; // stable position id (record number in the position file)
    std::uint16_t noc;
    std::uint8_t funcNum;
    std::int32_t soc;
    TAvailCntrys AvailCntrys;
    std::uint8_t SBLScreenVer;
    std::int8_t xaxis;
    TShortString<2> C3;
    char SVP;
    TSicRanges SicRanges;
    std::uint8_t Active; // 2: industry name appended, 4: industry prefix put in front
};

struct TAllPosDataRec {
    TShortString<70> name;
    std::int32_t dotCode;
    std::int32_t desSeek;
    std::uint16_t desLen;
    std::int8_t xAxis;
    std::uint16_t tolvaneRef;
    std::uint16_t nocCode;
    char SicMethod;
    std::uint8_t vStdDev;
    float cnst;
    float coef2;
    float coef1;
    std::int32_t oes;
    std::uint16_t id;
    std::uint8_t reportTo;
    std::uint16_t popPct;
    std::uint8_t dotExist;
    TBonusPcts BonusPcts;
    std::int32_t Salaries[5];
    std::int32_t CanSal;
    TEndPtLine LoLine;
    TEndPtLine HiLine;
    std::int32_t Soc;
};

#pragma pack(pop)

static_assert(sizeof(TPosDataRec) == 228);
static_assert(offsetof(TPosDataRec, name) == 0);
static_assert(offsetof(TPosDataRec, baseName) == 71);
static_assert(offsetof(TPosDataRec, tolvane) == 142);
static_assert(offsetof(TPosDataRec, sic) == 146);
static_assert(offsetof(TPosDataRec, dot) == 148);
static_assert(offsetof(TPosDataRec, oes) == 152);
static_assert(offsetof(TPosDataRec, desSeek) == 156);
static_assert(offsetof(TPosDataRec, desLen) == 160);
static_assert(offsetof(TPosDataRec, id) == 162);
static_assert(offsetof(TPosDataRec, noc) == 164);
static_assert(offsetof(TPosDataRec, funcNum) == 166);
static_assert(offsetof(TPosDataRec, soc) == 167);
static_assert(offsetof(TPosDataRec, AvailCntrys) == 171);
static_assert(offsetof(TPosDataRec, SBLScreenVer) == 201);
static_assert(offsetof(TPosDataRec, xaxis) == 202);
static_assert(offsetof(TPosDataRec, C3) == 203);
static_assert(offsetof(TPosDataRec, SVP) == 206);
static_assert(offsetof(TPosDataRec, SicRanges) == 207);
static_assert(offsetof(TPosDataRec, Active) == 227);

static_assert(sizeof(TAllPosDataRec) == 174);
static_assert(offsetof(TAllPosDataRec, name) == 0);
static_assert(offsetof(TAllPosDataRec, dotCode) == 71);
static_assert(offsetof(TAllPosDataRec, desSeek) == 75);
static_assert(offsetof(TAllPosDataRec, desLen) == 79);
static_assert(offsetof(TAllPosDataRec, xAxis) == 81);
static_assert(offsetof(TAllPosDataRec, tolvaneRef) == 82);
static_assert(offsetof(TAllPosDataRec, nocCode) == 84);
static_assert(offsetof(TAllPosDataRec, SicMethod) == 86);
static_assert(offsetof(TAllPosDataRec, vStdDev) == 87);
static_assert(offsetof(TAllPosDataRec, cnst) == 88);
static_assert(offsetof(TAllPosDataRec, coef2) == 92);
static_assert(offsetof(TAllPosDataRec, coef1) == 96);
static_assert(offsetof(TAllPosDataRec, oes) == 100);
static_assert(offsetof(TAllPosDataRec, id) == 104);
static_assert(offsetof(TAllPosDataRec, reportTo) == 106);
static_assert(offsetof(TAllPosDataRec, popPct) == 107);
static_assert(offsetof(TAllPosDataRec, dotExist) == 109);
static_assert(offsetof(TAllPosDataRec, BonusPcts) == 110);
static_assert(offsetof(TAllPosDataRec, Salaries) == 122);
static_assert(offsetof(TAllPosDataRec, CanSal) == 142);
static_assert(offsetof(TAllPosDataRec, LoLine) == 146);
static_assert(offsetof(TAllPosDataRec, HiLine) == 158);
static_assert(offsetof(TAllPosDataRec, Soc) == 170);

} // namespace movra::posformat
