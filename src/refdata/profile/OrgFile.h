#pragma once
// The organization profile record TOrgDiskData (4071 bytes) and the *.ZUL file that holds it:
//
//   0     Integer   version (kZulVersion for this layout)
//   4     Double    data date of the position database when the file was written
//   12    4071      TOrgDiskData
//   4083  ...       the blocks the views registered, in ascending order
//
// Files of versions 6592648 .. 6592652 hold older record layouts, converted step by step into
// the 4011-byte layout of 6592651/6592652 and from there into TOrgDiskData. Layouts:
// docs/formats/profile-file.md. Decoders read field by field through the bounds-checked cursor
// and raise posformat::EFormatError naming the file and what is wrong; none reads past its
// bytes and none accepts a string longer than its capacity.

#include "codec/ByteCursor.h"
#include "refdata/areas/AreaRecords.h"
#include "refdata/industry/SicRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace movra::refdata::profile {

using posformat::TShortString;

inline constexpr std::int32_t kZulVersion = 6592653;
// The oldest version that can still be converted; anything older or newer is refused.
inline constexpr std::int32_t kZulOldestVersion = kZulVersion - 5;
inline constexpr std::size_t kZulHeaderSize = 12;
inline constexpr std::size_t kOrgDiskDataSize = 4071;
inline constexpr std::size_t kZulBlocksAt = kZulHeaderSize + kOrgDiskDataSize; // 4083

// Yearly salary trend in percent for each level slWage .. slManagement4.
using TSalInflatRates = std::array<float, areas::kSalaryLevels>;
inline constexpr TSalInflatRates kDefaultInflatRates{2.3f, 2.4f, 2.5f, 2.6f,
                                                     2.7f, 2.7f, 2.7f, 2.7f};

#pragma pack(push, 1)
struct TOrgDiskData {
    TShortString<80> CoName;
    areas::TCityDataRec City;
    industry::TSicDataRecord SicData;
    double Revenue;
    double Assets;
    double FYBudget;
    float InflatRates[areas::kSalaryLevels]; // read and written through Rates/SetRates
    std::uint8_t SalCalcType;                // 0 mean, 1 median
    std::uint8_t HiPct;                      // 1..9
    std::uint8_t LoPct;                      // 1..9
    std::uint8_t CurPayPeriod;
};
#pragma pack(pop)

static_assert(sizeof(TOrgDiskData) == kOrgDiskDataSize);
static_assert(offsetof(TOrgDiskData, CoName) == 0);
static_assert(offsetof(TOrgDiskData, City) == 81);
static_assert(offsetof(TOrgDiskData, SicData) == 285);
static_assert(offsetof(TOrgDiskData, Revenue) == 4011);
static_assert(offsetof(TOrgDiskData, Assets) == 4019);
static_assert(offsetof(TOrgDiskData, FYBudget) == 4027);
static_assert(offsetof(TOrgDiskData, InflatRates) == 4035);
static_assert(offsetof(TOrgDiskData, SalCalcType) == 4067);
static_assert(offsetof(TOrgDiskData, HiPct) == 4068);
static_assert(offsetof(TOrgDiskData, LoPct) == 4069);
static_assert(offsetof(TOrgDiskData, CurPayPeriod) == 4070);

// The trend rates as an array (the record's copy is not aligned for one).
TSalInflatRates Rates(const TOrgDiskData& d);
void SetRates(TOrgDiskData& d, const TSalInflatRates& rates);

// A record of zero bytes (a profile before anything is set).
TOrgDiskData ZeroOrgDiskData();
// Field-by-field equality (the record has no padding, so this is also byte equality).
bool SameOrgDiskData(const TOrgDiskData& a, const TOrgDiskData& b);

void EncodeCityRec(const areas::TCityDataRec& rec, codec::TByteWriter& out);
areas::TCityDataRec DecodeCityRec(codec::TByteReader& in);

void EncodeOrgDiskData(const TOrgDiskData& data, codec::TByteWriter& out);
TOrgDiskData DecodeOrgDiskData(codec::TByteReader& in);

// Size of the record in a file of `version`; nullopt for a version that is refused.
std::optional<std::size_t> OrgRecordSize(std::int32_t version);

// Reads the record of an older file (kZulOldestVersion <= version < kZulVersion) through the
// version chain. Only the fields the older layouts carry are filled: the name, the area's
// name (the rest of the area record is zero until the area is looked up again), the industry
// record, the three sizes, five trend rates (levels 5 to 7 take the rate of level 4) and the
// four settings bytes. A version outside that range is std::invalid_argument.
TOrgDiskData DecodeOlderOrgRecord(std::int32_t version, codec::TByteReader& in);
// The writer of the older layouts, for tests and fuzz seeds: what an older program wrote for
// `data` (fields the layout does not carry are left out; spare bytes are zero).
void EncodeOlderOrgRecord(std::int32_t version, const TOrgDiskData& data, codec::TByteWriter& out);

// Header and record of a *.ZUL file, for tests and tools; the blocks follow.
std::vector<std::uint8_t> EncodeZulFile(std::int32_t version, double dataDate,
                                        const TOrgDiskData& data,
                                        std::span<const std::uint8_t> blocks = {});

// The exchange file for the maker's other programs ("tolvanecd.dat"): the product code "Zu",
// the area name as a length byte and 50 characters twice, 51 zero bytes, then the first four
// characters of the industry code: always kExchangeFileSize bytes.
inline constexpr const char* kExchangeFileName = "tolvanecd.dat";
inline constexpr std::size_t kExchangeFileSize = 159;
inline constexpr std::size_t kExchangeCodeAt = 155;
std::vector<std::uint8_t> EncodeExchangeFile(std::string_view areaName,
                                             std::string_view industryCode);

} // namespace movra::refdata::profile
