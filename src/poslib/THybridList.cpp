/*
 * Keeps the user's hybrid jobs, each a named mix of weighted positions, in memory and moves them
 * between the hybrid file and the shared position database. Loading decodes the file, gives each
 * job an id and looks its components up in the database; saving writes back names, titles, codes
 * and weights, but neither ids nor axis values. Jobs are found by name without regard to ASCII
 * case, and the editing methods go through that lookup. Edits change only the list in memory until
 * SaveToFile runs, while New and DeleteSelected also update the position database at once.
 */
#include "poslib/THybridList.h"

#include "base/FileUtils.h"
#include "base/NumberFormat.h"
#include "base/TMyFileStream.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "poslib/TPosSearch.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <system_error>

namespace movra::poslib {
namespace fs = std::filesystem;
namespace {

// Ids are handed out as 16-bit values, so this is the last one that survives the cast in
// GetNextPosId.
constexpr int kLastId = 65535;
constexpr std::size_t kNameMax = 70;

bool SameNoCase(std::string_view a, std::string_view b) {
    return platform::CompareIgnoringAsciiCase(a, b) == 0;
}

} // namespace

fs::path DefaultHybridFile() {
    return fs::path(platform::UserFolder()) / posformat::kHybridFileName;
}

THybridList::THybridList(TPosDatabase& db, fs::path file) : db_(db), file_(std::move(file)) {}

// The given code is kept only when the title is found in the database; otherwise DotCode and XAxis
// keep their defaults. XAxis comes from the database record, never from the caller.
THybridComponent THybridList::Component(std::string title, double weight, std::int32_t dot) const {
    THybridComponent c;
    c.Title = std::move(title);
    c.Weight = weight;
    std::uint16_t index = 0;
    if (FindPosition(db_.Shared(), c.Title, index, true, false)) {
        c.DotCode = dot;
        c.XAxis = db_.Record(index).xaxis;
    }
    return c;
}

bool THybridList::IdInUse(int id) const {
    return std::any_of(Data.begin(), Data.end(), [id](const THybridJob& h) { return h.ID == id; });
}

// Starts above both the job count and the largest id given so far, then skips ids in use.
// LargestPosId does not drop when a job is deleted, so a deleted job's id is not handed out again
// before the next load.
std::uint16_t THybridList::GetNextPosId() {
    const int n = static_cast<int>(Data.size()) + posformat::kFirstHybridId;
    int id = LargestPosId >= n ? LargestPosId + 1 : n;
    while (id <= kLastId && IdInUse(id))
        ++id;
    if (id > kLastId)
        throw base::EMyException("No position id is left for another hybrid job.");
    LargestPosId = id;
    return static_cast<std::uint16_t>(id);
}

// A missing file leaves the current list as it is.
void THybridList::LoadFromFile() {
    std::error_code ec;
    if (!fs::exists(file_, ec))
        return;
    std::string bytes;
    {
        base::TMyFileStream in(file_.string(), base::TFileMode::fmOpenRead);
        bytes.resize(static_cast<std::size_t>(in.Size()));
        in.ReadBuffer(bytes.data(), bytes.size());
    }
    // Decoded before Data is touched, so a file that fails to decode leaves the list intact.
    const auto jobs = posformat::DecodeHybridFile(bytes);
    // Held until every job is built; the handler below puts list and counter back together if any
    // step throws.
    std::vector<THybridJob> old = std::move(Data);
    const int oldLargest = LargestPosId;
    Data.clear();
    LargestPosId = 0;
    try {
        for (const auto& job : jobs) {
            THybridJob h;
            h.Name = job.name.substr(0, kNameMax);
            // Skipped before an id is drawn, so such entries use none up.
            if (h.Name.empty() || job.components.empty())
                continue;
            h.ID = GetNextPosId();
            // The id under which the main program registered it.
            std::uint16_t index = 0;
            if (FindPosition(db_.Shared(), h.Name, index, true, false)) {
                const TPosDataRec rec = db_.Record(index);
                // The database id wins only for a record with code -1, exactly this name and an id
                // no earlier job of this load has taken; otherwise the new id stays.
                if (rec.dot == -1 && rec.name.Get() == h.Name && !IdInUse(rec.id))
                    h.ID = rec.id;
            }
            // A registered id can lie above the counter; raising it keeps later ids beyond it.
            LargestPosId = std::max(LargestPosId, h.ID);
            for (const auto& c : job.components)
                h.Positions.push_back(Component(c.title, c.weight, c.dot));
            Data.push_back(std::move(h));
        }
    } catch (...) {
        Data = std::move(old);
        LargestPosId = oldLargest;
        throw;
    }
}

void THybridList::SaveToFile() const {
    std::vector<posformat::THybridFileJob> jobs;
    for (const THybridJob& h : Data) {
        posformat::THybridFileJob job{h.Name, {}};
        for (const THybridComponent& c : h.Positions)
            job.components.push_back({c.Title, c.DotCode, c.Weight});
        jobs.push_back(std::move(job));
    }
    std::error_code ec;
    // The previous file is copied aside before it is replaced. The copy's result is ignored, so a
    // failed backup does not stop the save.
    if (fs::exists(file_, ec))
        (void)base::CopyFileStream(file_.string(),
                                   (file_.parent_path() / posformat::kHybridBackupName).string());
    base::SaveFileAtomic(file_.string(), posformat::EncodeHybridFile(jobs));
}

int THybridList::Find(std::string_view name) const {
    for (std::size_t i = 0; i < Data.size(); ++i)
        if (SameNoCase(Data[i].Name, name))
            return static_cast<int>(i);
    return -1;
}

// The pointer goes into Data, so adding or deleting a job or reloading can invalidate it.
THybridJob* THybridList::FindJob(std::string_view name) {
    const int i = Find(name);
    return i < 0 ? nullptr : &Data[static_cast<std::size_t>(i)];
}

void THybridList::New(std::string_view name) {
    THybridJob h;
    h.Name = std::string(name.substr(0, kNameMax));
    h.ID = GetNextPosId();
    // Registered first: if this throws, the list gains no job that the database lacks.
    db_.AddToPositionsData(h.Name, static_cast<std::uint16_t>(h.ID));
    Data.push_back(std::move(h));
}

void THybridList::AddPos(std::string_view name, const TPosDataRec& pos, double weight) {
    // An unknown name passes 0 on, and InsertPos then shows the message.
    const THybridJob* h = FindJob(name);
    InsertPos(h ? h->Positions.size() : 0, name, pos, weight);
}

void THybridList::InsertPos(std::size_t index, std::string_view name, const TPosDataRec& pos,
                            double weight) {
    THybridJob* h = FindJob(name);
    if (!h) {
        db_.Messages().Information(kLibSelectHybridFirst);
        return;
    }
    const std::string title = pos.name.Get();
    const bool present =
        std::any_of(h->Positions.begin(), h->Positions.end(),
                    [&](const THybridComponent& c) { return SameNoCase(c.Title, title); });
    if (present && !db_.Messages().Confirm(kLibTitleInHybrid))
        return;
    // An index past the end appends.
    index = std::min(index, h->Positions.size());
    h->Positions.insert(h->Positions.begin() + static_cast<std::ptrdiff_t>(index),
                        Component(title, weight, pos.dot));
}

void THybridList::ModifyPos(std::size_t index, std::string_view name, const TPosDataRec& pos,
                            double weight) {
    // With a title, the component is replaced, or inserted when the job or index does not exist.
    // An empty title changes only the weight, and does so in the job from Hybrid(), not the one
    // called `name`.
    if (pos.name.len > 0) {
        THybridJob* h = FindJob(name);
        if (!h || index >= h->Positions.size()) {
            InsertPos(index, name, pos, weight);
            return;
        }
        // The old component is replaced only by one the user accepted: declining the
        // duplicate keeps it.
        const std::string title = pos.name.Get();
        // The replaced slot is left out, so keeping its own title asks nothing.
        for (std::size_t i = 0; i < h->Positions.size(); ++i)
            if (i != index && SameNoCase(h->Positions[i].Title, title)) {
                if (!db_.Messages().Confirm(kLibTitleInHybrid))
                    return;
                break;
            }
        h->Positions[index] = Component(title, weight, pos.dot);
        return;
    }
    if (THybridJob* h = Hybrid(); h && index < h->Positions.size())
        h->Positions[index].Weight = weight;
}

void THybridList::RemovePos(std::string_view name, std::size_t index) {
    if (THybridJob* h = FindJob(name); h && index < h->Positions.size())
        h->Positions.erase(h->Positions.begin() + static_cast<std::ptrdiff_t>(index));
}

void THybridList::DeleteSelected() {
    const int i = Find(SelectedName);
    if (i >= 0) {
        db_.DeleteFromPositionsData(Data[static_cast<std::size_t>(i)].Name);
        Data.erase(Data.begin() + i);
    }
    // Cleared even when no job matched.
    SelectedName.clear();
}

std::vector<std::string> THybridList::FillList() const {
    std::vector<std::string> names;
    for (const THybridJob& h : Data)
        names.push_back(h.Name);
    return names;
}

std::vector<std::pair<std::string, std::string>>
THybridList::FillListView(std::string_view name) const {
    std::vector<std::pair<std::string, std::string>> rows;
    const int i = Find(name);
    if (i >= 0)
        for (const THybridComponent& c : Data[static_cast<std::size_t>(i)].Positions)
            rows.emplace_back(c.Title, fmt::format("{:.1f}%", c.Weight * 100));
    return rows;
}

double THybridList::WeightTotal(std::string_view name) const {
    const int i = Find(name);
    double sum = 0;
    if (i >= 0)
        for (const THybridComponent& c : Data[static_cast<std::size_t>(i)].Positions)
            sum += c.Weight;
    return sum;
}

std::string THybridList::WeightLabel(std::string_view name) const {
    return fmt::format("Total Weight: {:.1f}%", WeightTotal(name) * 100);
}

// Spreads 100% evenly in steps of 0.1%, with the last entries taking the rounding remainder. Three
// positions: b = 0.333, c = 0.001, d = 1, giving 0.333, 0.333, 0.334. Six: b = 0.167, c = -0.002,
// d = 2, so the last two get 0.166.
void THybridList::SetDefaultWeights(std::string_view name) {
    THybridJob* h = FindJob(name);
    if (!h || h->Positions.empty())
        return;
    const std::size_t n = h->Positions.size();
    const double b = base::RoundHalfEven(1000.0 / static_cast<double>(n)) / 1000.0;
    const double c = 1 - static_cast<double>(n) * b;
    // Rounded because c carries floating-point noise; truncating could lose a step.
    const auto d = static_cast<std::size_t>(base::RoundHalfEven(std::fabs(c) / 0.001));
    for (std::size_t k = 0; k < n; ++k)
        h->Positions[k].Weight = k + d >= n ? b + 0.001 * (c < 0 ? -1 : 1) : b;
}

// The first component decides, so inserting at or removing index 0 can change the result; 0
// without a job or components.
int THybridList::XAxis() {
    const THybridJob* h = Hybrid();
    return h && !h->Positions.empty() ? h->Positions.front().XAxis : 0;
}

} // namespace movra::poslib
