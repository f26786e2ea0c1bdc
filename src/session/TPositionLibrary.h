#pragma once
// The run's connection to the position library (libPosnar.so): the release's positions loaded
// into the library's position block, and what the engine and the profile read of them.
//
// The library is the process's own: it keeps one position block, so every run of a process
// shares it, and a release is loaded only into a block nobody has loaded yet (a second run in
// the same process keeps the records the first one loaded).

#include "posformat/PosRecords.h"
#include "refdata/profile/TOrgData.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace movra::session {

enum class TPositionLoad {
    Quiet,      // from the run's data folder, without a window (command line, tests, benchmarks)
    WithSplash, // with the library's splash screen, from the library's own folder, which is the
                // main program's folder
};

class TPositionLibrary final : public refdata::profile::TOrgPositionData {
public:
    // Loads the release. `editionText` (Windows-1252) is shown on the splash screen. The
    // library's loading errors pass to the caller (base::EMyException and its kin,
    // platform::ESharedBlockError); nothing is left to undo.
    TPositionLibrary(const std::filesystem::path& dataFolder, TPositionLoad load,
                     const std::string& editionText);
    TPositionLibrary(const TPositionLibrary&) = delete;
    TPositionLibrary& operator=(const TPositionLibrary&) = delete;

    // The data date of the position database, a day number (days since 1899-12-30).
    double DataDate() const override;
    // The highest position id of the release's positions (ids run from 1; hybrid jobs
    // registered in the block are not counted).
    std::uint16_t Count() const;
    // The record of position `id`, 1..Count().
    posformat::TPosDataRec Record(std::uint16_t id) const;
    // Whether the position of id `id` is offered in the country.
    bool InCountry(std::uint16_t id, std::uint8_t country) const;

private:
    std::uint16_t count_ = 0;
};

} // namespace movra::session
