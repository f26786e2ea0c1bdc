#pragma once
// The position database of one process: the shared position block, the data folder, the
// international word list and the record operations the position library exports.
//
// Texts are 8-bit Windows-1252 bytes, as the release files and the library's string buffers
// carry them. Positions are addressed by index (1-based place in the title-sorted list) or,
// where `byId` says so, by id. An index of 0 or above the number of positions reads as a
// record of zeros; no operation reads or writes outside the block.

#include "base/MyExceptions.h"
#include "platform/TMessages.h"
#include "platform/TSharedBlock.h"
#include "poslib/TPosScreens.h"
#include "poslib/TPosSharedData.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::poslib {

// A loading error of the position data whose text alone is shown (the date mismatch, the
// position count, the missing crosswalk file). The errors of the position and salary files
// themselves are read errors (base::EReadError).
class EPosLoadError : public base::EMyException {
public:
    using EMyException::EMyException;
};

inline constexpr const char* kPositionMaxExceeded = "Position maximum has been exceeded.";
inline constexpr const char* kDllVersion = "2.07";
inline constexpr std::chrono::milliseconds kSplashMinimum{5000};
// The room behind the position block's records that names the release the block was filled
// from (the block's own layout is unchanged; the shared object is this much longer).
inline constexpr std::size_t kReleaseIdentitySize = 8192;

// "_MovraGMem", or "_LombaGMem" when the host program is the geographic sibling program.
// Tests and benchmarks name a block of their own (MOVRA_POS_BLOCK, platform/TTestConfig.h), so
// that parallel runs never meet.
std::string DefaultBlockName();

// How long the splash screen stays at least: 5 seconds; tests and benchmarks shorten it
// (MOVRA_SPLASH_MS, platform/TTestConfig.h: 0 to 5000 ms; a longer time is ignored).
std::chrono::milliseconds SplashMinimum();

class TPosDatabase {
public:
    // Opens (or creates) the shared block; a block nobody else holds is cleared, so a block
    // left by a crashed process is never trusted. Raises platform::ESharedBlockError. The
    // database's boxes (and those of the description folder, TDesFiles.h) go to `messages`
    // (not owned; it outlives the database).
    explicit TPosDatabase(platform::TMessages& messages,
                          const std::string& blockName = DefaultBlockName());
    ~TPosDatabase();
    TPosDatabase(const TPosDatabase&) = delete;
    TPosDatabase& operator=(const TPosDatabase&) = delete;

    TPosSharedData& Shared() { return *shared_; }
    const TPosSharedData& Shared() const { return *shared_; }
    // True when this process was the first to open the block (or works in a private one).
    bool FreshBlock() const { return block_.Fresh(); }
    // True when this process keeps its positions in memory of its own: the shared name was
    // held by a foreign object, or the shared block was filled from another release.
    bool PrivateBlock() const { return block_.Private(); }

    // The windows of the library (not owned; nullptr: none are shown).
    void SetScreens(TPosScreens* screens);
    TPosScreens& Screens() { return *screens_; }
    platform::TMessages& Messages() { return messages_; }

    // Whether a position belongs to the organization's area and industry; used by
    // SetPositionTitles. Until the position finder installs its rule every position does.
    std::function<bool(const TPosDataRec& rec, bool byDefault)> PosInAreaAndSic;

    // The data folder: the folder set by SetAltFullFileDir, else the program folder.
    std::filesystem::path DataFolder() const;
    void SetAltFullFileDir(const std::string& folder);

    // Loads the release of the data folder into the block (see TPosDatabase.cpp for the
    // order of checks). A block already filled from another release (another folder, or files
    // changed since) is not used: the process goes on with a private block. Raises the counter
    // file's errors (after a request to end the program; the caller shows them, the library
    // shows no box of its own), EPosLoadError, and base::EReadError / EFOpenError for the
    // position, salary and word files; the block's loaded flag then stays 0.
    void LoadMovraData(bool quiet, const std::string& altFolder, const std::string& editionText);

    // The international word list read by the last load of this process (made from the file's
    // bytes when it is first asked for).
    const std::vector<std::string>& InternationalWords() const;
    bool LoadedQuietly() const { return quietLoad_; }

    // The record of `index`; zeros for 0 or an index above the number of positions.
    TPosDataRec Record(std::uint16_t index) const;
    // The first index whose id is `id`; 0 when none has it.
    std::uint16_t IndexOfId(std::uint16_t id) const;

    // The first record with `id`, else the record of index 1.
    TPosDataRec PosRecFromPosId(std::uint16_t id) const;
    // Current position := first index with `id`, or the number of positions + 1.
    void SetCurrentPos(std::uint16_t id);
    // The record at the current index. Where the index lies past the last position (after
    // SetCurrentPos with an unknown id) the record is zeros.
    TPosDataRec GetCurrentPos() const;
    std::string PositionName(std::uint16_t pos, bool upper, bool escapeAmp, bool byId) const;
    // codeType 0 Pelt, 1 SOC, 2 OES, 3 NOC, 4 the maker's code; "N/A" for a hybrid job; empty
    // for an index out of range or another code type.
    std::string JobCodeStr(std::uint8_t codeType, std::uint16_t pos, bool formatted,
                           bool byId) const;
    // Inserts a hybrid job in title order; at 13000 positions shows the information box
    // "Position maximum has been exceeded." and adds nothing.
    void AddToPositionsData(std::string_view title, std::uint16_t id);
    void DeleteFromPositionsData(std::string_view title);
    void SetPositionTitles(std::string_view industryName, std::string_view industryPrefix);
    bool PosInCountry(std::uint16_t pos, std::uint8_t country, bool byId) const;

    // The splash screen shown modally with "(Data Updated Quarterly)".
    void AboutBox(const std::string& version, const std::string& editionText);
    void FreeSplashScreen();

private:
    std::uint16_t Resolve(std::uint16_t pos, bool byId) const;
    void LoadRecords(bool quiet);
    std::string BlockReleaseIdentity() const;
    void SetBlockReleaseIdentity(const std::string& identity);

    platform::TMessages& messages_;
    platform::TSharedBlock block_;
    TPosSharedData* shared_;
    TNoScreens noScreens_;
    TPosScreens* screens_ = &noScreens_;
    std::string altFolder_;
    std::vector<std::uint8_t> intlWordBytes_;
    mutable std::optional<std::vector<std::string>> intlWords_;
    bool quietLoad_ = false;
    // The index of each id (0: none) as the last scan of the block found it; IndexOfId checks
    // an index against the block before it answers with it, since the block may change (here
    // or in another process), and scans again when it no longer holds.
    mutable std::vector<std::uint16_t> indexOfId_;
};

// Text helpers of the record exports, on Windows-1252 bytes.
std::string UpperCase1252(std::string_view text);
// Doubles every single '&' after the first character; "&&" stays.
std::string EscapeAmpersands(std::string_view text);

} // namespace movra::poslib
