/*
 * Holds the list's rows in a vector whose size stays at the capacity, so that row r is element r -
 * 1 and an unused row is an empty record. The profile calls the two procedures registered by
 * AddProfileBlock, which pass its stream to LoadBlock and SaveBlock. Loading looks the names up
 * again in the run's areas, so stored area data gives way to the current database.
 */
#include "views/geographic/TAreaTable.h"

#include "base/TMyFileStream.h"

#include <algorithm>

namespace movra::views::geographic {

TAreaTable::TAreaTable(session::TRunContext& run, platform::TMessages& messages)
    : run_(run), messages_(messages), rows_(std::size_t(kAreaListCapacity), EmptyAreaRow()) {}

// Searches from the end because rows without a name may lie between named ones.
int TAreaTable::LastRowWithData() const {
    for (int r = kAreaListCapacity; r >= 1; --r)
        if (RowHasName(Row(r)))
            return r;
    return 0;
}

void TAreaTable::InsertRow(int r) {
    if (r < 1 || r > kAreaListCapacity)
        return;
    // Insert and pop_back belong together: they keep the size at the capacity. References taken
    // from Row before this must not be used afterwards.
    rows_.insert(rows_.begin() + (r - 1), EmptyAreaRow());
    rows_.pop_back();
}

void TAreaTable::DeleteRow(int r) {
    if (r < 1 || r > kAreaListCapacity)
        return;
    rows_.erase(rows_.begin() + (r - 1));
    rows_.push_back(EmptyAreaRow());
}

void TAreaTable::Clear() {
    std::fill(rows_.begin(), rows_.end(), EmptyAreaRow());
}

void TAreaTable::AssignOrder(const std::vector<int>& order) {
    // Sorted through a copy, since writing in place would overwrite rows still to be read. Order
    // {3, 1, 2} puts old row 3 into row 1.
    std::vector<TAreaTableRec> sorted;
    sorted.reserve(order.size());
    for (int old : order)
        sorted.push_back(Row(old));
    std::copy(sorted.begin(), sorted.end(), rows_.begin());
}

std::optional<TCityDataRec> TAreaTable::FindArea(std::string_view name) const {
    return run_.ProfileAreas().FindArea(name);
}

TCityDataRec TAreaTable::AsRowArea(const TCityDataRec& found) const {
    TCityDataRec a = found;
    a.city.Set(run_.ProfileAreas().FullAreaName(found));
    return a;
}

bool TAreaTable::AverageLacksAreas(const TCityDataRec& area) const {
    return area.userDef != 0 && run_.ProfileAreas().AverageLacksAreas(area);
}

void TAreaTable::AddProfileBlock() {
    run_.Profile().AddLoadSaveProcs(
        [this](base::TMyFileStream& stream, bool ok, bool, std::int32_t version) {
            LoadBlock([&stream](std::uint8_t* b, std::size_t n) { return stream.Read(b, n); }, ok,
                      version, stream.FileName());
        },
        [this](base::TMyFileStream& stream) {
            const auto bytes = SaveBlock();
            stream.WriteBuffer(bytes.data(), bytes.size());
            if (onLoadedOrSaved)
                onLoadedOrSaved();
        },
        kAreaListBlockOrder);
}

void TAreaTable::LoadBlock(const TBlockSource& source, bool ok, std::int32_t version,
                           const std::string& fileName) {
    // Runs before ok is looked at, so a load with ok false leaves an empty list.
    Clear();
    if (ok) {
        const bool older = version <= kLastOlderAreaListVersion;
        // Read whole before anything changes: a damaged block raises and leaves the list empty
        // (the profile puts the previous one back).
        const TAreaListContent content = ReadAreaListBlock(source, older, fileName);
        // Older blocks supply names alone; the other fields keep their empty values until the
        // lookup below fills in the area.
        if (older)
            for (std::size_t i = 0; i < content.names.size(); ++i)
                rows_[i].Data.city.Set(content.names[i]);
        else
            std::copy(content.rows.begin(), content.rows.end(), rows_.begin());
        bool lostMembers = false;
        for (TAreaTableRec& row : rows_) {
            if (!RowHasName(row))
                continue;
            const auto found = FindArea(row.Data.city.View());
            if (!found) {
                // The name stays as read.
                row.UserArea = 1;
                continue;
            }
            row.Data = AsRowArea(*found);
            row.UserArea = 0;
            // The average keeps the data just found and is only marked, so unlike a name that was
            // not found it has userDef set and can still be calculated.
            if (AverageLacksAreas(*found)) {
                row.UserArea = 1;
                lostMembers = true;
            }
        }
        if (lostMembers)
            messages_.Information(kLostAveragesText);
    }
    // Also called when ok is false, but not when reading the block raised.
    if (onLoadedOrSaved)
        onLoadedOrSaved();
}

} // namespace movra::views::geographic
