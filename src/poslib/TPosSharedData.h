#pragma once
// The shared position block "_MovraGMem": one packed little-endian layout that every process
// loading the position library maps. The main program fills it at start-up; the description
// editor and other hosts attach and read it. Every size and offset is checked below, because
// other programs read and write fields of it by offset (GetPosDataPointer).

#include "posformat/PosRecords.h"

#include <cstddef>
#include <cstdint>

namespace movra::poslib {

using posformat::kMaxPositions;
using posformat::TPosDataRec;

inline constexpr std::size_t kPosSharedDataSize = 2965335;

// The parts of a position description to include (eight Booleans, one byte each).
struct TDesOptions {
    std::uint8_t flags[8];
};
static_assert(sizeof(TDesOptions) == 8);

#pragma pack(push, 1)
struct TPosSharedData {
    std::uint8_t reserved0[10];
    double dataDate;                 // release date of the loaded data (days since 1899-12-30)
    std::uint16_t count;             // positions held, 0..13000
    double posFileDate;              // date of the position file's header
    TPosDataRec recs[kMaxPositions]; // index i (1-based) is recs[i - 1]
    std::uint16_t currentPos;        // current position, as an index
    std::uint8_t reserved1[2];
    posformat::TShortString<255> desFolder; // folder of user-modified descriptions
    TDesOptions desOptions;
    std::int32_t listPanelHeight; // "Enter New Job" list panel height; 0: designed height
    std::uint8_t loaded;          // 1 when the position records have been loaded
    std::uint8_t reserved2;       // always 0
    std::int32_t country;         // country code of the current organization
    std::uint32_t mainWindow;     // handle of the main program's main window
    std::uint8_t industryFilter;  // industry-filter flag of the position finder
    std::uint8_t reserved3[1024];
};
#pragma pack(pop)

static_assert(sizeof(TPosSharedData) == kPosSharedDataSize);
static_assert(offsetof(TPosSharedData, dataDate) == 10);
static_assert(offsetof(TPosSharedData, count) == 18);
static_assert(offsetof(TPosSharedData, posFileDate) == 20);
static_assert(offsetof(TPosSharedData, recs) == 28);
// The record of index i lies at offset i * 228 - 200.
static_assert(offsetof(TPosSharedData, recs) + (kMaxPositions - 1) * sizeof(TPosDataRec) ==
              kMaxPositions * 228 - 200);
static_assert(offsetof(TPosSharedData, currentPos) == 2964028);
static_assert(offsetof(TPosSharedData, reserved1) == 2964030);
static_assert(offsetof(TPosSharedData, desFolder) == 2964032);
static_assert(offsetof(TPosSharedData, desOptions) == 2964288);
static_assert(offsetof(TPosSharedData, listPanelHeight) == 2964296);
static_assert(offsetof(TPosSharedData, loaded) == 2964300);
static_assert(offsetof(TPosSharedData, reserved2) == 2964301);
static_assert(offsetof(TPosSharedData, country) == 2964302);
static_assert(offsetof(TPosSharedData, mainWindow) == 2964306);
static_assert(offsetof(TPosSharedData, industryFilter) == 2964310);
static_assert(offsetof(TPosSharedData, reserved3) == 2964311);

} // namespace movra::poslib
