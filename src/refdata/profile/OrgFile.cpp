/*
 * Converts the organization profile between its in-memory record and the bytes of the profile
 * file, for the current layout and five older ones. Every layout is read and written field by
 * field in a fixed order, so each encoder and its decoder must change together. Older records are
 * read straight into the current record: what it no longer holds is skipped, and what the old
 * layout lacked gets a default. OrgRecordSize tells whether a version is known, and should be
 * asked before the older-record functions, which throw for an unknown one. The file also writes
 * the small exchange file with an area name and an industry code.
 */
#include "refdata/profile/OrgFile.h"

#include "codec/FormatError.h"
#include "refdata/industry/IndustryFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <stdexcept>

namespace movra::refdata::profile {
namespace {

using codec::EFormatError;
using codec::TByteReader;
using codec::TByteWriter;

// The industry record up to its table of position numbers; older layouts differ only in the
// length of that table.
constexpr std::size_t kSicFixedPart = offsetof(industry::TSicDataRecord, tolvaneNums); // 3126
// Bytes of the area record in the older layouts: its name, then fields that are rebuilt from
// the area database on load.
constexpr std::size_t kOlderCitySize = 156;
constexpr std::size_t kOlderCityTail = kOlderCitySize - sizeof(areas::TAreaString);

// The sizes follow from the other columns. From 548 to 822 table entries is 274 more at 2 bytes
// each, which is the step from 4507 to 5055. The oldest layout exceeds 4011 by 94 bytes: 51 and 23
// for the two contact strings with their length bytes, and 5 times 4 for the wider rates.
struct TOlderLayout {
    std::int32_t version;
    std::size_t size;
    bool contact;            // a contact name (50) and phone (22) after the organization name
    std::size_t tableLength; // entries of the industry record's position-number table
    bool doubleRates;        // the five trend rates as Doubles rather than Singles
};

// Oldest first; each converts into the next by copying the fields both carry.
constexpr std::array<TOlderLayout, 5> kOlderLayouts{{
    {kZulVersion - 5, 4105, true, industry::kTolvaneNums, true},
    {kZulVersion - 4, 4507, false, 548, false},
    {kZulVersion - 3, 5055, false, 822, false},
    {kZulVersion - 2, 4011, false, industry::kTolvaneNums, false},
    {kZulVersion - 1, 4011, false, industry::kTolvaneNums, false},
}};

const TOlderLayout& OlderLayout(std::int32_t version) {
    for (const auto& l : kOlderLayouts)
        if (l.version == version)
            return l;
    throw std::invalid_argument(fmt::format("no older profile layout for version {}", version));
}

// A floating-point field that must hold a number (not NaN, not infinite).
template <typename T> T Finite(TByteReader& in, std::string_view what) {
    // Taken before the read, so that the error names the byte where the field starts.
    const std::size_t at = in.Offset();
    T v;
    if constexpr (sizeof(T) == 8)
        v = in.F64(what);
    else
        v = in.F32(what);
    if (!std::isfinite(v))
        throw EFormatError(
            fmt::format("{}: {} at byte {} is not a number", in.FileName(), what, at));
    return v;
}
double FiniteF64(TByteReader& in, std::string_view what) {
    return Finite<double>(in, what);
}
float FiniteF32(TByteReader& in, std::string_view what) {
    return Finite<float>(in, what);
}

// Rebuilds a record of the current size, so that DecodeSicRecord can serve every layout. Table
// entries beyond kTolvaneNums are dropped; had a table fewer, the rest would stay zero.
industry::TSicDataRecord DecodeIndustry(TByteReader& in, std::size_t tableLength) {
    const std::size_t at = in.Offset();
    std::vector<std::uint8_t> bytes(industry::kSicRecordSize, 0);
    auto fixed = in.Bytes(kSicFixedPart, "industry record");
    std::copy(fixed.begin(), fixed.end(), bytes.begin());
    const std::size_t kept = std::min(tableLength, industry::kTolvaneNums);
    auto table = in.Bytes(kept * 2, "industry position numbers");
    std::copy(table.begin(), table.end(), bytes.begin() + kSicFixedPart);
    // The surplus entries still have to be read, or the next field, the revenue, would be taken
    // from the middle of the table.
    if (tableLength > kept)
        in.Bytes((tableLength - kept) * 2, "industry position numbers");
    industry::TSicDataRecord r = industry::DecodeSicRecord(bytes, in.FileName());
    // An overlong description is refused here, whereas TSicFile::ReadSicData cuts it to the
    // capacity.
    if (r.des.len > industry::kSicDesCapacity)
        throw EFormatError(fmt::format("{}: industry description at byte {} is longer than {}",
                                       in.FileName(), at + offsetof(industry::TSicDataRecord, des),
                                       industry::kSicDesCapacity));
    return r;
}

// The reverse of DecodeIndustry: table entries the current record does not have are written as
// zeros, which keeps the older layout's length.
void EncodeIndustry(const industry::TSicDataRecord& r, std::size_t tableLength, TByteWriter& out) {
    TByteWriter rec;
    industry::EncodeSicRecord(r, rec);
    const auto& bytes = rec.Data();
    out.Bytes(std::span(bytes).first(kSicFixedPart));
    const std::size_t kept = std::min(tableLength, industry::kTolvaneNums);
    out.Bytes(std::span(bytes).subspan(kSicFixedPart, kept * 2));
    for (std::size_t i = kept; i < tableLength; ++i)
        out.U16(0);
}

void ZeroFill(TByteWriter& out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out.U8(0);
}

} // namespace

TSalInflatRates Rates(const TOrgDiskData& d) {
    TSalInflatRates r;
    // Copies as many bytes as the record's field has, so TSalInflatRates must have the same size.
    std::memcpy(r.data(), d.InflatRates, sizeof d.InflatRates);
    return r;
}

void SetRates(TOrgDiskData& d, const TSalInflatRates& rates) {
    std::memcpy(d.InflatRates, rates.data(), sizeof d.InflatRates);
}

TOrgDiskData ZeroOrgDiskData() {
    TOrgDiskData d;
    // Clears every byte, including those behind short strings, which SameOrgDiskData compares too.
    std::memset(&d, 0, sizeof d);
    return d;
}

bool SameOrgDiskData(const TOrgDiskData& a, const TOrgDiskData& b) {
    // Compares bytes, not values: 0.0 and -0.0 differ, and so do equal names with different
    // leftover bytes behind them. Records should therefore start from ZeroOrgDiskData, as the
    // decoders' do.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void EncodeCityRec(const areas::TCityDataRec& rec, TByteWriter& out) {
    out.ShortString(rec.city.Get(), 60);
    out.U8(rec.cntryIdx);
    // An index of -1 is stored as 65535; DecodeCityRec casts it back to -1.
    out.U16(static_cast<std::uint16_t>(rec.StateIdx));
    out.U16(static_cast<std::uint16_t>(rec.CountyIdx));
    out.U8(rec.spare1[0]);
    out.U8(rec.spare1[1]);
    for (const auto* eqs : {&rec.salEq, &rec.colEq})
        for (const auto& eq : *eqs) {
            out.F32(eq.coef);
            out.F32(eq.intr);
        }
    out.U16(rec.latitude);
    out.U16(rec.longitude);
    out.U16(rec.cityCode);
    out.U8(rec.userDef);
    out.U8(rec.spare2);
}

areas::TCityDataRec DecodeCityRec(TByteReader& in) {
    areas::TCityDataRec r;
    std::memset(&r, 0, sizeof r);
    r.city.Set(in.ShortString(60, "area name"));
    r.cntryIdx = in.U8("area country");
    r.StateIdx = static_cast<std::int16_t>(in.U16("area state"));
    r.CountyIdx = static_cast<std::int16_t>(in.U16("area county"));
    r.spare1[0] = in.U8("area spare");
    r.spare1[1] = in.U8("area spare");
    for (auto* eqs : {&r.salEq, &r.colEq})
        for (auto& eq : *eqs) {
            eq.coef = in.F32("area equation");
            eq.intr = in.F32("area equation");
        }
    r.latitude = in.U16("area latitude");
    r.longitude = in.U16("area longitude");
    r.cityCode = in.U16("area number");
    r.userDef = in.U8("area user-defined flag");
    r.spare2 = in.U8("area spare");
    return r;
}

void EncodeOrgDiskData(const TOrgDiskData& d, TByteWriter& out) {
    out.ShortString(d.CoName.Get(), 80);
    EncodeCityRec(d.City, out);
    industry::EncodeSicRecord(d.SicData, out);
    out.F64(d.Revenue);
    out.F64(d.Assets);
    out.F64(d.FYBudget);
    for (float r : Rates(d))
        out.F32(r);
    out.U8(d.SalCalcType);
    out.U8(d.HiPct);
    out.U8(d.LoPct);
    out.U8(d.CurPayPeriod);
}

TOrgDiskData DecodeOrgDiskData(TByteReader& in) {
    // The full size is demanded before the first field is read.
    in.Require(kOrgDiskDataSize, "organization record");
    TOrgDiskData d = ZeroOrgDiskData();
    d.CoName.Set(in.ShortString(80, "organization name"));
    d.City = DecodeCityRec(in);
    d.SicData = DecodeIndustry(in, industry::kTolvaneNums);
    d.Revenue = FiniteF64(in, "revenue");
    d.Assets = FiniteF64(in, "assets");
    d.FYBudget = FiniteF64(in, "fiscal-year budget");
    TSalInflatRates rates{};
    for (auto& r : rates)
        r = FiniteF32(in, "salary trend rate");
    SetRates(d, rates);
    d.SalCalcType = in.U8("mean/median choice");
    d.HiPct = in.U8("high percentile");
    d.LoPct = in.U8("low percentile");
    d.CurPayPeriod = in.U8("pay period");
    return d;
}

std::optional<std::size_t> OrgRecordSize(std::int32_t version) {
    if (version == kZulVersion)
        return kOrgDiskDataSize;
    // The size is that of the organization record alone, without the version and date that
    // EncodeZulFile puts before it.
    for (const auto& l : kOlderLayouts)
        if (l.version == version)
            return l.size;
    return std::nullopt;
}

TOrgDiskData DecodeOlderOrgRecord(std::int32_t version, TByteReader& in) {
    const TOlderLayout& l = OlderLayout(version);
    in.Require(l.size, "organization record");
    TOrgDiskData d = ZeroOrgDiskData();
    // The old area fields are not taken over, and the 0 left by the zero fill would name the first
    // state; -1 means none.
    d.City.StateIdx = -1;
    d.CoName.Set(in.ShortString(80, "organization name"));
    if (l.contact) {
        // Read only to move past them, as the current record has no contact fields.
        in.ShortString(50, "contact name");
        in.ShortString(22, "contact phone");
    }
    d.City.city.Set(in.ShortString(60, "area name"));
    in.Bytes(kOlderCityTail, "area record");
    d.SicData = DecodeIndustry(in, l.tableLength);
    d.Revenue = FiniteF64(in, "revenue");
    d.Assets = FiniteF64(in, "assets");
    d.FYBudget = FiniteF64(in, "fiscal-year budget");
    TSalInflatRates rates{};
    for (std::size_t i = 0; i < 5; ++i) {
        const double r =
            l.doubleRates ? FiniteF64(in, "salary trend rate") : FiniteF32(in, "salary trend rate");
        // Checked while still a double, as a huge value would not fit the float below. Exactly
        // 1000 or -1000 still passes.
        if (std::fabs(r) > 1000.0)
            throw EFormatError(
                fmt::format("{}: salary trend rate {} out of range", in.FileName(), r));
        rates[i] = static_cast<float>(r);
    }
    // Older records have five rates; the remaining salary levels repeat the fifth. With 3, 3, 3,
    // 4, 5 in the file, every level from the sixth on gets 5.
    for (std::size_t i = 5; i < areas::kSalaryLevels; ++i)
        rates[i] = rates[4];
    SetRates(d, rates);
    d.SalCalcType = in.U8("mean/median choice");
    d.HiPct = in.U8("high percentile");
    d.LoPct = in.U8("low percentile");
    d.CurPayPeriod = in.U8("pay period");
    return d;
}

// Writing an older layout loses data: the contact strings are empty, the area keeps only its name,
// and rates after the fifth are left out.
void EncodeOlderOrgRecord(std::int32_t version, const TOrgDiskData& d, TByteWriter& out) {
    const TOlderLayout& l = OlderLayout(version);
    out.ShortString(d.CoName.Get(), 80);
    if (l.contact) {
        out.ShortString("", 50);
        out.ShortString("", 22);
    }
    out.ShortString(d.City.city.Get(), 60);
    ZeroFill(out, kOlderCityTail);
    EncodeIndustry(d.SicData, l.tableLength, out);
    out.F64(d.Revenue);
    out.F64(d.Assets);
    out.F64(d.FYBudget);
    const TSalInflatRates rates = Rates(d);
    for (std::size_t i = 0; i < 5; ++i) {
        if (l.doubleRates)
            out.F64(rates[i]);
        else
            out.F32(rates[i]);
    }
    out.U8(d.SalCalcType);
    out.U8(d.HiPct);
    out.U8(d.LoPct);
    out.U8(d.CurPayPeriod);
}

std::vector<std::uint8_t> EncodeZulFile(std::int32_t version, double dataDate,
                                        const TOrgDiskData& data,
                                        std::span<const std::uint8_t> blocks) {
    // The version takes 4 bytes and the date 8, so the organization record starts at byte 12. For
    // version kZulVersion - 1, with its 4011 bytes, `blocks` starts at 4023; they are appended
    // unchanged.
    TByteWriter out;
    out.I32(version);
    out.F64(dataDate);
    if (version == kZulVersion)
        EncodeOrgDiskData(data, out);
    else
        EncodeOlderOrgRecord(version, data, out);
    out.Bytes(blocks);
    return out.Take();
}

std::vector<std::uint8_t> EncodeExchangeFile(std::string_view areaName,
                                             std::string_view industryCode) {
    TByteWriter out;
    out.U8('Z');
    out.U8('u');
    // Cut to 50 bytes, the capacity of the two strings that follow.
    const std::string_view name = areaName.substr(0, std::min<std::size_t>(areaName.size(), 50));
    out.ShortString(name, 50);
    out.ShortString(name, 50);
    // Two marker bytes and two strings of 51 bytes make 104, so kExchangeCodeAt must not be
    // smaller, or the subtraction would wrap around.
    ZeroFill(out, kExchangeCodeAt - out.Size());
    // Always four bytes: "308" is written as '3', '0', '8' and a zero byte, and a longer code is
    // cut.
    for (std::size_t i = 0; i < 4; ++i)
        out.U8(i < industryCode.size() ? static_cast<std::uint8_t>(industryCode[i]) : 0);
    return out.Take();
}

} // namespace movra::refdata::profile
