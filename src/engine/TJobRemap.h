#pragma once
// TJobRemap: the job-title remap of the data release. Titles stored in the user's files
// (benchmark lists, the department tree, the individual position) pass through CheckTitle so
// that a position renamed by a later release is still found under its new title. Titles are
// UTF-8 (the file's Windows-1252 text is converted when it is read).

#include "engine/JobRemapFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace movra::engine {

class TJobRemap {
public:
    // Loads "JobRemap.txt" from `dataFolder` (found without regard to case). A missing or
    // unreadable file raises the stream errors of base::TMyFileStream (EFOpenError
    // "Error opening file: <path>", EReadError).
    explicit TJobRemap(const std::filesystem::path& dataFolder);
    explicit TJobRemap(const std::vector<TRemapEntry>& entries);

    // The new title of a listed old title (compared without regard to letter case); any other
    // title unchanged. Where an old title is listed twice the first entry of the file counts.
    std::string CheckTitle(std::string_view title) const;

    std::size_t Count() const { return data_.size(); }

private:
    struct TItem {
        std::u16string key; // the old title in capitals
        std::string newTitle;
    };
    void Build(const std::vector<TRemapEntry>& entries);
    std::vector<TItem> data_; // sorted by key; stable, so file order decides among equals
};

} // namespace movra::engine
