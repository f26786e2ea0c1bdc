#pragma once
// TSicFile: the industry data file. Looks an industry code up in the index MovraWinPba.Idx,
// reads its record from MovraWin.Pba and, for Canadian organizations, lays the executive data
// of MovraInt.pba over it. The main program keeps one for the whole run; the position
// library creates short-lived ones for its industry dialogs. No window system is needed: the
// hourglass goes through platform::ScreenCursor(), and the one box of a lookup (the missing
// overlay record) through the TMessages its owner gives it.
//
// The primary index is read on first use and kept, since views look records up per row.

#include "platform/MovraError.h"
#include "platform/TMessages.h"
#include "refdata/industry/IndustryFiles.h"
#include "refdata/industry/SicRecords.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace movra::refdata::industry {

// The run time's input/output error: raised when the overlay file cannot be opened or read.
// `Code()` is the system error class: 2 file not found, 5 access denied, 100 read past the end.
class EInOutError : public platform::EMovraError {
public:
    EInOutError(int code, const std::string& message)
        : platform::EMovraError(message), code_(code) {}
    int Code() const noexcept { return code_; }

private:
    int code_;
};

class TSicFile {
public:
    // Reads the national record ("0000", indSIC, United States) into nationalSIC; when the
    // index has no such code nationalSIC stays zero-filled. Errors opening or reading the index
    // or record file propagate (base::EStreamError, posformat::EFormatError). The boxes of
    // later lookups go to `messages` (not owned; it outlives this object).
    TSicFile(std::filesystem::path dataFolder, platform::TMessages& messages);
    ~TSicFile();
    TSicFile(const TSicFile&) = delete;
    TSicFile& operator=(const TSicFile&) = delete;

    // Looks `code` up (exactly four digits as stored, "0000" for the national record; only
    // indSIC codes are ever found) and fills `data`. `countryCode` is the country table id of
    // the organization: 30 (Canada) applies the overlay; when the overlay holds no record for
    // the industry, the information box "International data for the current country and PBA
    // code not found" is shown and the national figures stay. Returns false, leaving `data`
    // untouched and showing nothing, when the code is not found.
    // Raises the file-stream errors of fileio for a missing or short index or record file,
    // posformat::EFormatError for an index entry that points before the file, and EInOutError
    // for a missing or unreadable overlay file.
    bool ReadSicData(std::string_view code, TIndCode codeType, TSicDataRecord& data,
                     std::uint8_t countryCode);

    // The primary index (entries in code order), read on first use.
    const TSicIndexTable& PrimaryIndex();
    const std::filesystem::path& DataFolder() const { return folder_; }

    TSicDataRecord nationalSIC;

private:
    std::filesystem::path PathOf(const char* name) const;
    TSicDataRecord ReadRecord(std::int32_t offset) const;
    void ApplyOverlay(TSicDataRecord& record) const;

    std::filesystem::path folder_;
    platform::TMessages& messages_;
    std::unique_ptr<TSicIndexTable> index_;
};

// The four-digit form of an index entry's code ("0000", "3080").
std::string IndexCodeText(std::uint16_t code);

// The entry ReadSicData uses for `code`, or -1: the linear scan that stops at the first unused
// entry, and the rule that a code listed twice in a row takes the later entry (not for code
// 9990, not when the first is the very first or the last two entries, not when the later
// entry is unused).
int FindSicEntry(const TSicIndexTable& index, std::string_view code);

// For the industry dialogs: NAICS and NACE codes must be 6 digits, SIC and SEC codes 4, all
// of them '0'..'9'; NTEE codes always pass. On failure shows the error box "Invalid industry
// code.  Code must be <n> numerical digits between 0 and 9." through `messages` and returns
// false.
bool ValidIndustryCode(std::string_view code, TIndCode codeType, platform::TMessages& messages);

} // namespace movra::refdata::industry
