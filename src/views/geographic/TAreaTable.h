#pragma once
// The Geographic List's table: up to 9999 rows of areas, kept for the whole run outside the
// view (it survives tab changes) and saved in every organization profile file as block 3
// (AreaListBlock.h). Rows are numbered from 1.
//
// Loading the block looks every name up exactly among the areas (visible areas, then the
// user-defined averages): a found area's record is refreshed from the database and takes its
// full name; a name not found stays as read and is marked (UserArea), and so is a user-defined
// average some of whose member areas are gone, after which the user is told once. A damaged
// block raises (the profile then fails to load and leaves the list as it was, see TOrgData).

#include "platform/TMessages.h"
#include "session/TRunContext.h"
#include "views/geographic/AreaListBlock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace movra::views::geographic {

inline constexpr const char* kLostAveragesText =
    "There are User-Defined Averages in the Geographic List that include areas no longer in "
    "the database.\r\rThese User-Defined Averages will be marked in red.\r\rPlease see the Edit "
    "| User-Defined Averages menu to update these averages.";

class TAreaTable {
public:
    // `run` and `messages` must outlive the table.
    TAreaTable(session::TRunContext& run, platform::TMessages& messages);

    TAreaTableRec& Row(int r) { return rows_[std::size_t(r - 1)]; }
    const TAreaTableRec& Row(int r) const { return rows_[std::size_t(r - 1)]; }
    static constexpr int Capacity() { return kAreaListCapacity; }
    // The highest row with a name; 0 when none.
    int LastRowWithData() const;
    std::span<const TAreaTableRec> Rows() const { return rows_; }

    // Row operations: InsertRow moves rows r .. capacity - 1 one down (the last row is lost)
    // and empties row r; DeleteRow moves the following rows up and empties the last.
    void InsertRow(int r);
    void DeleteRow(int r);
    void Clear();
    // The rows in the order of old row numbers given (a permutation of 1 .. n); rows after n
    // stay.
    void AssignOrder(const std::vector<int>& order);

    // The area named `upperName` (Windows-1252, compared without case), exactly.
    std::optional<TCityDataRec> FindArea(std::string_view name) const;
    // A found area as a row holds it: the record with its full name.
    TCityDataRec AsRowArea(const TCityDataRec& found) const;
    // A user-defined average some of whose member areas are gone.
    bool AverageLacksAreas(const TCityDataRec& area) const;

    // Registers block 3 with the run's profile.
    void AddProfileBlock();
    // Block 3's load and save: what the profile's procedures do.
    void LoadBlock(const TBlockSource& source, bool ok, std::int32_t version,
                   const std::string& fileName);
    std::vector<std::uint8_t> SaveBlock() const { return EncodeAreaListBlock(rows_); }

    // Called after the block was loaded or saved (the open view refreshes its snapshot).
    // Empty: nothing.
    std::function<void()> onLoadedOrSaved;

private:
    session::TRunContext& run_;
    platform::TMessages& messages_;
    std::vector<TAreaTableRec> rows_;
};

} // namespace movra::views::geographic
