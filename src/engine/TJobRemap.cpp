/*
 * Builds a sorted table from old job titles to new ones and answers queries by binary search. Both
 * constructors end in Build, which keys the entries by the old title in UTF-16 capitals.
 * CheckTitle folds its argument with the same function, so key and query must keep sharing one
 * conversion or matches are lost.
 */
#include "engine/TJobRemap.h"

#include "base/TMyFileStream.h"
#include "base/TextCase.h"
#include "codec/ReleaseFiles.h"

#include <algorithm>
#include <cstdint>

namespace movra::engine {

TJobRemap::TJobRemap(const std::filesystem::path& dataFolder) {
    const auto found = codec::FindReleaseFile(dataFolder, kJobRemapFileName);
    const auto path = found ? *found : dataFolder / kJobRemapFileName;
    base::TMyFileStream stream(path.string(), base::TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.Size()));
    stream.ReadBuffer(bytes.data(), bytes.size());
    Build(ParseJobRemap(bytes));
}

TJobRemap::TJobRemap(const std::vector<TRemapEntry>& entries) {
    Build(entries);
}

void TJobRemap::Build(const std::vector<TRemapEntry>& entries) {
    data_.clear();
    data_.reserve(entries.size());
    for (const auto& e : entries)
        if (!e.oldTitle.empty() && !e.newTitle.empty())
            data_.push_back({base::UpperCase16(e.oldTitle), e.newTitle});
    // The binary search in CheckTitle needs this order. lower_bound lands on the first of equal
    // keys, so with A to B listed before A to C, a query for "a" gives B.
    std::stable_sort(data_.begin(), data_.end(),
                     [](const TItem& a, const TItem& b) { return a.key < b.key; });
}

std::string TJobRemap::CheckTitle(std::string_view title) const {
    const std::u16string key = base::UpperCase16(title);
    const auto it =
        std::lower_bound(data_.begin(), data_.end(), key,
                         [](const TItem& item, const std::u16string& k) { return item.key < k; });
    if (it != data_.end() && it->key == key)
        return it->newTitle;
    return std::string(title);
}

} // namespace movra::engine
