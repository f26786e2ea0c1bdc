#pragma once
// TCustomVals: the x-values the salary-by-experience tables and the base graph tabulate, one
// shared instance for the run (the run context owns it and registers it as block 1 of the
// organization profile, so a view reads it from the run's profile).
//
// Ordinary positions are tabulated at years of experience, executive positions (xAxis above
// 90) at organization sizes. By default there are three values derived from the position and
// the profile; the user may keep up to 35 values of his own per kind ("Customize Table"). The
// lists hold the engine's internal units (sizes in currency units, the budget even when it is
// shown as employees); a list ends at its first 0.
//
// The profile block (1,153 bytes, docs/formats/profile-file.md): assets, revs, emps, years as
// 36 little-endian doubles each, then `all` (0 or 1). A file without the block (it ends before
// it) leaves the initial state; so does a damaged block: a block cut short, or one whose `all`
// byte is neither 0 nor 1. A value that is no finite positive number ends its list.

#include "codec/ByteCursor.h"
#include "posformat/PosRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace movra::base {
class TMyFileStream;
}

namespace movra::refdata::profile {

class TOrgData;

inline constexpr std::size_t kValsArrayLength = 36;
// Only the first 35 places of a list are used.
inline constexpr std::size_t kMaxCustomVals = 35;
using TValsArray = std::array<double, kValsArrayLength>;

enum class TSortOrder : std::uint8_t { soAscending, soDescending };

// The order of the custom values' block among the profile's blocks.
inline constexpr int kCustomValsBlockOrder = 1;
inline constexpr std::size_t kCustomValsBlockSize = 4 * kValsArrayLength * 8 + 1; // 1,153

// The four lists and "Show All" as the profile file holds them.
struct TCustomValsBlock {
    TValsArray assets{};
    TValsArray revs{};
    TValsArray emps{};
    TValsArray years{};
    bool all = true;
    friend bool operator==(const TCustomValsBlock&, const TCustomValsBlock&) = default;
};

void EncodeCustomValsBlock(const TCustomValsBlock& block, codec::TByteWriter& out);
// Decodes exactly kCustomValsBlockSize bytes; codec::EFormatError (naming the file) when
// fewer are left or the `all` byte is neither 0 nor 1. Values that are not finite positive
// numbers end their list (they and the rest of the list read as 0).
TCustomValsBlock DecodeCustomValsBlock(codec::TByteReader& in);

// Executive positions are tabulated at organization sizes.
inline bool IsExecPosition(const posformat::TAllPosDataRec& pos) {
    return pos.xAxis > 90;
}

class TCustomVals {
public:
    // `org` must outlive the values; it gives the size measure, range and display units.
    explicit TCustomVals(TOrgData& org);

    // The initial state: every list empty, `all` set, descending order.
    void SetAllToNull();

    // The profile's load and save procedures of block 1, and their registration.
    void Register(TOrgData& org);
    void LoadBlock(base::TMyFileStream& stream, bool ok);
    void SaveBlock(base::TMyFileStream& stream) const;

    TCustomValsBlock Block() const { return {assets, revs, emps, years, all}; }
    void SetBlock(const TCustomValsBlock& b);

    // The list for `pos`: years for an ordinary position; assets, emps or revs by the
    // profile's size type 'A', 'E' or 'R' for an executive one; null for another size type.
    TValsArray* ChosenList(const posformat::TAllPosDataRec& pos);

    // The range of x-values: the profile's size range for an executive position (in employees
    // when displayValue and the budget is shown as employees), else 1 .. 2 xAxis, at most 35.
    std::pair<double, double> MinMaxVals(const posformat::TAllPosDataRec& pos,
                                         bool displayValue) const;

    // Clears BaseTableCol0Vals; a view's rows fIdx .. fIdx + 34 of column 0 show its cells.
    void AssignBaseTableValsPtrs();
    // Fills BaseTableCol0Vals from the chosen list (see the rules in the .cpp) and returns
    // the number of rows used; 0 when there is no list (the view then uses the defaults).
    int FillCol0(const posformat::TAllPosDataRec& pos);
    // The three default values into BaseTableCol0Vals.
    void FillCol0Default(const posformat::TAllPosDataRec& pos);
    // Sorts the non-zero values of BaseTableCol0Vals by SortOrder, zeros after them.
    void SortCol0();

    // Stores the dialog's display texts (from the top to the first empty one) into the
    // chosen list, sorted ascending, in internal units; `changed` marks the profile modified.
    void AssignNewVals(const posformat::TAllPosDataRec& pos, const std::vector<std::string>& col,
                       bool changed);

    TOrgData& Org() const { return org_; }

    TValsArray assets{};
    TValsArray revs{};
    TValsArray emps{};
    TValsArray years{};
    bool all = true;
    TValsArray BaseTableCol0Vals{};
    TSortOrder SortOrder = TSortOrder::soDescending;
    posformat::TAllPosDataRec FPos{};

private:
    TOrgData& org_;
};

// A display text of the dialog read as a number: blanks, "," and "." left out; nullopt when
// what is left is no whole number.
std::optional<double> ParseCustomValue(const std::string& text);
// A value as the dialog shows it: whole, with thousands separators.
std::string CustomValueText(double displayValue);

} // namespace movra::refdata::profile
