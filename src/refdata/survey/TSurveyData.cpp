/*
 * Finds the survey area that belongs to a city and loads that area's records from the library
 * folder, keeping one area's records in memory at a time. A city becomes a country and number key,
 * the key an index into the area list, and the index gives the offset and count of a run of
 * records in the data file. The area list and the library folder must therefore be set before an
 * area is loaded. The lookup tables are read whole at their first use and kept until the library
 * folder changes.
 */
#include "refdata/survey/TSurveyData.h"

#include "base/FindSorted.h"
#include "base/TMyFileStream.h"
#include "base/TextHelpers.h"
#include "codec/FormatError.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/TMessages.h"
#include "refdata/areas/TAreaDBase.h"

#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <tuple>

namespace movra::refdata::survey {

namespace fs = std::filesystem;
using base::TFileMode;
using base::TMyFileStream;

TSurveyAreaKey SurveyAreaKeyOf(const areas::TAreaDBase& db, const areas::TCityDataRec& city) {
    TSurveyAreaKey k;
    if (db.countries.HasArea(city.cntryIdx))
        k.country = db.countries.GetDataRec(city.cntryIdx).id;
    const std::int32_t state = city.StateIdx >= 0 && db.states.HasArea(city.StateIdx)
                                   ? db.states.GetDataRec(city.StateIdx).code
                                   : 0;
    std::int32_t county = 0;
    // The three special county indexes share the code 999, so state 36 gives 360999 for its
    // average, while county 61 there gives 360061. A state that cannot be found counts as 0, which
    // makes a national average 999.
    if (city.CountyIdx == areas::kCountyNone || city.CountyIdx == areas::kCountyStateAverage ||
        city.CountyIdx == areas::kCountyNationalAverage)
        county = 999;
    else if (db.counties.HasArea(city.CountyIdx))
        county = db.counties.GetDataRec(city.CountyIdx).code;
    k.key = state * 10000 + county;
    return k;
}

std::string SurveyAreaDisplayName(const std::string& name) {
    std::string s = base::ProperCase(name, true);
    // "PMSA" has to go first: deleting "MSA" from it would leave a stray "P". The position is
    // found in the capital copy but applied to `s`, so the copy must keep the length of the text.
    for (const char* cut : {"PMSA", "MSA"}) {
        const auto at = platform::AsciiUpperCopy(s).find(cut);
        if (at != std::string::npos)
            s.erase(at, std::string_view(cut).size());
    }
    return s;
}

void TSurveyData::LoadAreaList(const fs::path& file, const TSurveyProgress& progress) {
    TMyFileStream in(file.string(), TFileMode::fmOpenRead);
    const auto size = static_cast<std::size_t>(in.Size());
    std::vector<std::uint8_t> bytes(size);
    // In slices, so the progress box moves on a slow volume.
    constexpr std::size_t kSlice = 64 * 1024;
    // With 100,000 bytes the slices end at 65,536 and 100,000, and the progress shows 65 and then
    // 100. An empty file skips the loop and reports nothing.
    for (std::size_t at = 0; at < size; at += kSlice) {
        const std::size_t n = std::min(kSlice, size - at);
        in.ReadBuffer(bytes.data() + at, n);
        if (progress)
            progress(static_cast<int>((at + n) * 100 / size));
    }
    // Assigned only after decoding succeeds, so a damaged file leaves the previous list in place.
    areas_ = DecodeOesAreas(bytes, file.filename().string());
}

// The binary search relies on the list being sorted by country and then by key. Since a near
// record can be returned, a caller that needs the exact area must compare the key itself.
int TSurveyData::SurveyAreaOf(const TSurveyAreaKey& key) const {
    return base::FindSorted(
        0, static_cast<int>(areas_.size()) - 1,
        [&](int i) {
            const auto& r = areas_[static_cast<std::size_t>(i)];
            if (r.country != key.country)
                return r.country < key.country ? -1 : 1;
            if (r.key != key.key)
                return r.key < key.key ? -1 : 1;
            return 0;
        },
        true);
}

TOesAreaRec TSurveyData::AreaRec(int i) const {
    if (i < 0 || i >= static_cast<int>(areas_.size()))
        return {};
    return areas_[static_cast<std::size_t>(i)];
}

// Everything dropped here was read from the old folder or points into it. The area list stays, as
// it does not come from the library.
void TSurveyData::SetLibraryFolder(const fs::path& folder) {
    library_ = folder;
    found_.clear();
    records_.clear();
    lastLoaded_ = -1;
    reliab_.reset();
    survPop_.reset();
    graphPts_.reset();
}

std::optional<fs::path> TSurveyData::LibraryFile(const std::string& name) const {
    if (library_.empty())
        return std::nullopt;
    // Found once per library folder: finding a name without regard to case lists folders.
    if (const auto it = found_.find(name); it != found_.end())
        return it->second;
    auto p = platform::FindFileNoCase(library_, "sub/" + name);
    if (!p)
        p = platform::FindFileNoCase(library_, "tq/" + name);
    // Only hits are remembered, so a file that was missing is looked for again at the next call.
    if (p)
        found_[name] = *p;
    return p;
}

std::vector<std::uint8_t> TSurveyData::ReadLibraryFile(const std::string& name) const {
    const auto path = LibraryFile(name);
    // Opening a file that is not there raises the file-stream error naming it.
    TMyFileStream in(path ? path->string() : (library_ / "tq" / name).string(),
                     TFileMode::fmOpenRead);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.Size()));
    if (!bytes.empty())
        in.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

bool TSurveyData::LoadAreaData(int i, const TSurveyProgress& progress) {
    if (i == lastLoaded_)
        return true;
    // Without a progress from the caller, one is made and the method calls itself with it; the
    // second pass skips this branch because its progress is set. `shown` lives until that load has
    // returned.
    if (!progress && areaLoadProgress && i >= 0 && i < static_cast<int>(areas_.size())) {
        const TSurveyProgress shown = areaLoadProgress(kAreaDataProgressText);
        if (shown)
            return LoadAreaData(i, shown);
    }
    lastLoaded_ = i;
    records_.clear();
    if (i < 0 || i >= static_cast<int>(areas_.size()))
        return true;
    const auto& area = areas_[static_cast<std::size_t>(i)];
    // The area's code as the records carry it: its low 32 bits, signed.
    const std::int64_t code = static_cast<std::int32_t>(area.code & 0xFFFFFFFF);
    try {
        const auto path = LibraryFile(kOesDataFileName);
        if (!path)
            return false;
        TMyFileStream in(path->string(), TFileMode::fmOpenRead);
        const std::int64_t size = in.Size();
        if (area.offset > size)
            return false;
        in.Seek(area.offset);
        // The area's records and the one after them in one read: only when that one is the
        // area's too are more read, a record at a time.
        const std::int64_t left = (size - area.offset) / static_cast<std::int64_t>(kOesDataRecSize);
        // The cap at `left` keeps the read inside the file: a count of 10 asks for 11 records, but
        // only 10 when the area is the last one. A partial record at the end is not counted.
        const std::size_t first = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(area.count) + 1, left));
        std::vector<std::uint8_t> bytes(first * kOesDataRecSize);
        if (!bytes.empty())
            in.ReadBuffer(bytes.data(), bytes.size());
        std::vector<TOesDataRec> kept;
        kept.reserve(area.count);
        int lastPercent = -1;
        auto keep = [&](const std::uint8_t* rec) {
            std::uint64_t v = 0;
            // The record starts with its code as eight bytes, lowest first, so the loop builds the
            // value from the last byte down.
            for (int k = 7; k >= 0; --k)
                v = (v << 8) | rec[k];
            if (static_cast<std::int64_t>(v) != code)
                return false;
            TOesDataRec& r = kept.emplace_back();
            r.code = code;
            std::memcpy(r.rest.data(), rec + 8, r.rest.size());
            if (progress && area.count > 0) {
                const int percent = static_cast<int>(
                    std::lround(static_cast<double>(kept.size()) / area.count * 100.0));
                // Reports only when the rounded percentage changes: of 1,000 records the first
                // reports 0 and the next three report nothing.
                if (percent != lastPercent) {
                    lastPercent = percent;
                    // Cancelling takes the same way out as a read error: the handler below clears
                    // the records and returns false, so the exception does not reach the caller.
                    if (!progress(percent))
                        throw std::runtime_error("cancelled");
                }
            }
            return true;
        };
        bool more = true;
        for (std::size_t k = 0; k < first && more; ++k)
            more = keep(bytes.data() + k * kOesDataRecSize);
        std::array<std::uint8_t, kOesDataRecSize> one{};
        // Goes on past the stated count until a record of another area or a short read at the end
        // of the file.
        while (more && in.Read(one.data(), one.size()) == one.size())
            more = keep(one.data());
        if (kept.empty())
            return false;
        records_ = std::move(kept);
        return true;
    } catch (...) {
        records_.clear();
        return false;
    }
}

bool TSurveyData::Initialise(int i, const std::string& areaName, platform::TMessages* messages,
                             const TSurveyProgress& progress) {
    // Taken before loading because a failure is treated differently afterwards: a first
    // initialisation is undone and returns false, while a package already in use reports the error
    // and stays initialised without records. The area name is likewise kept from the first call
    // until a release.
    const bool was = initialised_;
    try {
        if (!was)
            initialAreaName_ = areaName;
        if (!LoadAreaData(i, progress)) {
            if (!was) {
                if (messages)
                    messages->Information("Data not available for the selected area.");
                Release();
                return false;
            }
            if (messages)
                messages->Error("Error loading data for the selected area.");
        }
    } catch (...) {
        // Loading turns its own read errors into false, so what arrives here was thrown outside
        // that part, for example while making the progress.
        if (messages)
            messages->Error("Error loading data.\r\rThe most recent version of Tolvane's Trelliq "
                            "Library is required.");
        Release();
        return false;
    }
    initialised_ = true;
    // With -1 the package still counts as initialised, but the answer is false because there is no
    // survey area.
    return i >= 0;
}

void TSurveyData::Release() {
    initialised_ = false;
    // Resetting the index makes the next load read the file again instead of taking the area as
    // already loaded.
    lastLoaded_ = -1;
    records_.clear();
    records_.shrink_to_fit();
}

namespace {

// Needs records sorted by country, then code, then SOC, the order in which the tuples compare:
// country 1 with code 50 comes before country 2 with code 10. Here only an exact match counts.
template <typename Rec>
std::optional<Rec> FindRec(const std::vector<Rec>& recs, std::int64_t code, std::uint8_t country,
                           std::int32_t soc) {
    const int i = base::FindSorted(
        0, static_cast<int>(recs.size()) - 1,
        [&](int k) {
            const auto& r = recs[static_cast<std::size_t>(k)];
            const auto a = std::tie(r.country, r.code, r.soc);
            const auto b = std::tie(country, code, soc);
            return a < b ? -1 : (b < a ? 1 : 0);
        },
        false);
    if (i < 0)
        return std::nullopt;
    return recs[static_cast<std::size_t>(i)];
}

} // namespace

std::optional<TReliabRec> TSurveyData::FindReliab(std::int64_t code, std::uint8_t country,
                                                  std::int32_t soc) const {
    // If reading or decoding throws, the table stays unset and the next lookup tries again.
    if (!reliab_)
        reliab_ = DecodeReliab(ReadLibraryFile(kReliabFileName));
    return FindRec(*reliab_, code, country, soc);
}

std::optional<TSurvPopRec> TSurveyData::FindSurvPop(std::int64_t code, std::uint8_t country,
                                                    std::int32_t soc) const {
    if (!survPop_)
        survPop_ = DecodeSurvPop(ReadLibraryFile(kSurvPopFileName));
    return FindRec(*survPop_, code, country, soc);
}

// The reference handed out is valid until the library folder is set again, which destroys the
// list. A missing file leaves an empty list that is kept just as long.
const std::vector<TGraphPtRec>& TSurveyData::GraphPts() const {
    if (!graphPts_) {
        graphPts_.emplace();
        if (LibraryFile(kGraphPtsFileName))
            *graphPts_ = DecodeGraphPts(ReadLibraryFile(kGraphPtsFileName));
    }
    return *graphPts_;
}

} // namespace movra::refdata::survey
