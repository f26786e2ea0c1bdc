#pragma once
// The salary planning sheet's data: the employee record TSPDeptRec, the department tree
// (TSPDepartments levels of TSPDept), and block 9 of the organization profile file, which
// carries the tree (layout: docs/formats/planning-block.md). The tree lives for the whole run;
// the sheet shows a part of it.
//
// Texts are Windows-1252 bytes, as the file holds them. Salaries are annual whole currency
// units; dates are day numbers (days since 1899-12-30). Single-threaded.

#include "base/TMyFileStream.h"
#include "views/planning/TPayGrades.h"
#include "views/planning/TPlanPricer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace movra::views::planning {

inline constexpr std::size_t kSPDeptRecSize = 184;
inline constexpr int kMaxPlanRecords = 9999;
inline constexpr std::uint8_t kPlanBlockOrder = 9;
// Profile files of this version and later carry the recursive tree; older ones a flat list.
inline constexpr std::int32_t kPlanTreeVersion = 6592652;
inline constexpr const char* kOldPlanEndMarker = "^^^~~~ENDAREALIST";
// Deeper trees are damage: no organization nests departments this far.
inline constexpr int kMaxPlanDepth = 32;

// TSPDeptRec::MarketLow of a record whose low figure was not priced (it could not decide the
// row's flag).
inline constexpr std::int32_t kLowNotPriced = -1;

// One employee. The figures the totals strip sums come first, so that a pass over the records
// reads one cache line of each.
struct TSPDeptRec {
    std::int32_t ZuSal = 0; // survey estimate, annual; 0: not available
    std::int32_t Midpoint = 0;
    std::int32_t PresentSal = 0;
    std::int32_t PlannedAction = 0;
    std::int32_t NewSal = 0;
    // Not stored: whether the row is out of its range (TSalPlanSheet::IsFlagged), as of the
    // last computation of its figures, and the market's low-percentile base salary of the
    // position (annual, 0 when not available) that the flag compares with; kLowNotPriced when
    // it could not decide the flag (TSalPlanSheet::LowDecides) and was not priced.
    bool Flagged = false;
    std::int32_t MarketLow = 0;
    TPriceSlot PriceSlot;  // the pricer's way back to the title's figures
    double CompaRatio = 0; // compa ratio or market index, percent
    double DateOfAction = 0;
    double PctInc = 0;
    std::string EmpName;      // at most 50 characters
    std::string TolvaneTitle; // at most 70 characters; empty: no position
    std::string PayGrade;     // at most 2 characters
    // The padding bytes of the file's record (at 122, 131, 140, 156 and 172), written as read.
    std::array<std::uint8_t, 15> Padding{};
};

std::array<std::uint8_t, kSPDeptRecSize> EncodeSPDeptRec(const TSPDeptRec& rec);
// Field by field; a length byte above a string's capacity is taken as the capacity.
TSPDeptRec DecodeSPDeptRec(std::span<const std::uint8_t> bytes);
// A blank record: all zeros but the date of action.
TSPDeptRec BlankSPDeptRec(double planDate);

class TSPDepartments;

struct TTotalsArray {
    // ΣZuSal, ΣMidpoint, ΣPresentSal, an entry that stays 0, ΣPlannedAction, ΣNewSal.
    std::array<std::int64_t, 6> v{};
};
inline void AddRowValuesToTotals(TTotalsArray& t, const TSPDeptRec& rec) {
    t.v[0] += rec.ZuSal;
    t.v[1] += rec.Midpoint;
    t.v[2] += rec.PresentSal;
    t.v[4] += rec.PlannedAction;
    t.v[5] += rec.NewSal;
}
// With the record's flag counted.
inline void AddRowValuesToTotals(TTotalsArray& t, int& flagged, const TSPDeptRec& rec) {
    AddRowValuesToTotals(t, rec);
    flagged += rec.Flagged ? 1 : 0;
}

struct TTableRow;

class TSPDept {
public:
    std::vector<std::unique_ptr<TSPDeptRec>> Data;
    std::string Name; // at most 255 characters
    std::unique_ptr<TSPDepartments> Subs;
    TSPDepartments* Parent = nullptr;

    // A copy of record idx (0-based); beyond the end a blank record.
    TSPDeptRec GetDataRec(std::size_t idx, double planDate) const;
    int TotalEmps(bool Recurse) const;
    void FillList(std::vector<TTableRow>& list, bool Recurse);
    // A blank record before `CurrentRec` (appended when it is not one of this department's).
    TSPDeptRec* InsertBlankRecord(const TSPDeptRec* CurrentRec, double planDate);
    bool DeleteRecord(const TSPDeptRec* CurrentRec);
    bool Owns(const TSPDeptRec* rec) const;
    void UpdateTotals(TTotalsArray& t) const;
    // The midpoint of every record of the department and its sub-departments from `grades`.
    void UpdatePayGradeMidpoints(const TPayGrades& grades);
    // Calls `f` for the department's own records, then those of its sub-departments.
    void ForEachRecord(const std::function<void(TSPDept&, TSPDeptRec&)>& f);
};

class TSPDepartments {
public:
    std::vector<std::unique_ptr<TSPDept>> Data;

    // Appends a department (its Parent set) and returns it.
    TSPDept& Append(std::string name);
    int TotalEmps() const;
    void UpdateTotals(TTotalsArray& t) const;
    void UpdatePayGradeMidpoints(const TPayGrades& grades);
    void ForEachRecord(const std::function<void(TSPDept&, TSPDeptRec&)>& f);
    // Every department of the level and below, depth first (a department, then its subs).
    void ForEachDept(const std::function<void(TSPDept&)>& f);
    // The departments in the tree's display order (depth first).
    std::vector<TSPDept*> DisplayOrder();
};

// "Department " + (1 + the largest number read from a department name containing
// "department" in any case; 0 when there is none).
std::string DefaultDeptName(TSPDepartments& root);

// ---- block 9 ------------------------------------------------------------------------------

// A block that cannot be read: what is wrong, for the message.
class EPlanBlockError : public movra::base::EMyException {
public:
    using movra::base::EMyException::EMyException;
};

struct TPlanBlockRead {
    TSPDepartments root;
    int skipped = 0; // records beyond the capacity, not kept
};

// Reads the block of a file of version `version` from `bytes`; `consumed` is set to the bytes
// the block took. The recursive layout raises EPlanBlockError on damage (a count that does
// not fit the bytes left, a sub-level flag other than 0 or 1, a tree deeper than
// kMaxPlanDepth, the end of the bytes inside the block). The older flat layout is discarded at
// its end marker, as such files were written; when the bytes end first, the departments read
// whole are kept. `remapTitle` passes each title through the job-title remap (optional).
TPlanBlockRead ReadPlanBlock(std::span<const std::uint8_t> bytes, std::int32_t version,
                             std::size_t& consumed,
                             const std::function<std::string(const std::string&)>& remapTitle = {});
// The recursive layout of the tree.
std::vector<std::uint8_t> WritePlanBlock(const TSPDepartments& root);

} // namespace movra::views::planning
