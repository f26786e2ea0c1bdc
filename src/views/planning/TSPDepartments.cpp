/*
 * Keeps the department tree of the salary plan and turns it into the bytes of the profile block
 * and back. ReadPlanBlock runs a bounds-checked cursor over the bytes and builds levels,
 * departments and 184-byte records; WritePlanBlock emits the same order, so the two must change
 * together. Departments and records are held by unique_ptr, so their addresses survive growth of
 * the vectors, and the sheet's rows and selection rely on that. Walks over the tree visit a
 * department's own records before those of its sub-departments, which is also the order in which
 * rows are filled.
 */
#include "views/planning/TSPDepartments.h"

#include "base/NumberFormat.h"
#include "platform/AsciiText.h"
#include "views/planning/TSPTable.h"
#include "views/planning/TSalPlanSheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace movra::views::planning {

namespace {

// Where the padding bytes of a record lie, and how many there are at each place.
constexpr std::array<std::pair<std::size_t, std::size_t>, 5> kPadding = {
    {{122, 2}, {131, 1}, {140, 4}, {156, 4}, {172, 4}}};

// Writes the low byte first whatever the machine's own byte order: 258 becomes 02 01 00 00. The
// shifts work on the unsigned copy, so a negative figure keeps its two's complement bits and
// GetI32 turns them back.
void PutI32(std::uint8_t* at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// The bit pattern itself is stored, so GetF64 gives the double back without any rounding.
void PutF64(std::uint8_t* at, double v) {
    const auto u = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

std::int32_t GetI32(const std::uint8_t* at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

double GetF64(const std::uint8_t* at) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return std::bit_cast<double>(u);
}

// Stores a length byte and at most `capacity` characters. The bytes behind a shorter text are left
// alone; they are zero only because EncodeSPDeptRec starts from a zeroed record.
void PutString(std::uint8_t* at, const std::string& s, std::size_t capacity) {
    const std::size_t n = std::min(s.size(), capacity);
    at[0] = static_cast<std::uint8_t>(n);
    std::memcpy(at + 1, s.data(), n);
}

// Without the clamp a damaged length byte of 200 in the 2-character pay grade would read on into
// the fields behind it.
std::string GetString(const std::uint8_t* at, std::size_t capacity) {
    const std::size_t n = std::min<std::size_t>(at[0], capacity);
    return std::string(reinterpret_cast<const char*>(at + 1), n);
}

// A double of the file that is no number (NaN, infinity) is read as 0: every figure of the
// sheet is recomputed from the salaries anyway, and a date must be a day.
double FiniteOrZero(double v) {
    return std::isfinite(v) ? v : 0;
}

// Reads block bytes with every count checked against what is left.
class TBlockCursor {
public:
    explicit TBlockCursor(std::span<const std::uint8_t> b) : b_(b) {}
    std::size_t Pos() const { return pos_; }
    // Cannot wrap around: `pos_` moves only over bytes that Need has granted, so it stays at or
    // below the size.
    std::size_t Left() const { return b_.size() - pos_; }
    bool AtEnd() const { return pos_ == b_.size(); }
    void Need(std::size_t n, std::string_view what) const {
        if (Left() < n)
            throw EPlanBlockError(
                fmt::format("the planning sheet's data end inside {} (byte {})", what, pos_));
    }
    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return b_[pos_++];
    }
    std::int32_t I32(std::string_view what) {
        Need(4, what);
        const auto v = GetI32(b_.data() + pos_);
        pos_ += 4;
        return v;
    }
    // When the characters are missing, the length byte is already consumed and the position stands
    // one byte into the name.
    std::string Name(std::string_view what) {
        const std::size_t n = U8(what);
        Need(n, what);
        std::string s(reinterpret_cast<const char*>(b_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // The result points into the block and copies nothing, so it is good only as long as the
    // caller's bytes are.
    std::span<const std::uint8_t> Bytes(std::size_t n, std::string_view what) {
        Need(n, what);
        auto s = b_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t pos_ = 0;
};

// One state serves the whole read, so the capacity is counted over all departments together and
// not per department.
struct TReadState {
    int kept = 0;
    int skipped = 0;
    const std::function<std::string(const std::string&)>* remap = nullptr;
};

// Past the capacity a record is only counted. Its bytes have left the cursor by then, so what
// follows is still read at the right place.
void AddRecord(TSPDept& dept, std::span<const std::uint8_t> bytes, TReadState& st) {
    if (st.kept >= kMaxPlanRecords) {
        ++st.skipped;
        return;
    }
    auto rec = std::make_unique<TSPDeptRec>(DecodeSPDeptRec(bytes));
    // The pointer and the function behind it can each be empty. The remapped title is cut again
    // because the record's field holds no more than 70 characters, however long the new title is.
    if (st.remap && *st.remap && !rec->TolvaneTitle.empty())
        rec->TolvaneTitle = (*st.remap)(rec->TolvaneTitle).substr(0, 70);
    dept.Data.push_back(std::move(rec));
    ++st.kept;
}

// Reads one level: the count, then for each department the name, the sub-level mark, the sub-level
// itself, the record count and the records. In the bytes the departments below thus come before
// the department's own records, the reverse of the order in which the tree is walked and shown.
void ReadLevel(TBlockCursor& c, TSPDepartments& level, int depth, TReadState& st) {
    if (depth > kMaxPlanDepth)
        throw EPlanBlockError(fmt::format(
            "the planning sheet's departments are nested deeper than {} levels", kMaxPlanDepth));
    // The count is held against the bytes left before any department is made: with 30 bytes left
    // at most 5 can follow, so a damaged count of millions fails at once.
    const std::int32_t count = c.I32("a department count");
    // Each department takes at least 6 bytes: an empty name, the flag and a record count.
    if (count < 0 || static_cast<std::size_t>(count) > c.Left() / 6)
        throw EPlanBlockError(fmt::format(
            "the planning sheet holds a department count of {} that does not fit its data", count));
    for (std::int32_t d = 0; d < count; ++d) {
        TSPDept& dept = level.Append(c.Name("a department name"));
        const std::uint8_t flag = c.U8("a department's sub-level mark");
        if (flag > 1)
            throw EPlanBlockError(
                fmt::format("the department \"{}\" has a sub-level mark of {} (0 or 1 expected)",
                            dept.Name, flag));
        // ReadPlanBlock starts at depth 1, so level 32 is still accepted and level 33 raises.
        if (flag == 1) {
            dept.Subs = std::make_unique<TSPDepartments>();
            ReadLevel(c, *dept.Subs, depth + 1, st);
        }
        const std::int32_t recs = c.I32("an employee count");
        if (recs < 0 || static_cast<std::size_t>(recs) > c.Left() / kSPDeptRecSize)
            throw EPlanBlockError(fmt::format("the department \"{}\" holds an employee count of "
                                              "{} that does not fit the data",
                                              dept.Name, recs));
        for (std::int32_t r = 0; r < recs; ++r)
            AddRecord(dept, c.Bytes(kSPDeptRecSize, "an employee record"), st);
    }
}

// An empty name ends the flat list, and so does a single byte below 32 or above 127 anywhere in a
// name. The cast keeps high bytes from turning negative where char is signed.
bool IsOldEnd(const std::string& name) {
    if (name.empty() || name == kOldPlanEndMarker)
        return true;
    return std::any_of(name.begin(), name.end(), [](char ch) {
        const auto u = static_cast<unsigned char>(ch);
        return u < 32 || u > 127;
    });
}

} // namespace

// ---- the record -------------------------------------------------------------------------

std::array<std::uint8_t, kSPDeptRecSize> EncodeSPDeptRec(const TSPDeptRec& r) {
    // The offsets follow from the field sizes: the pay grade at 128 takes a length byte and 2
    // characters, which leaves byte 131 unused before the midpoint at 132. The loop over kPadding
    // puts the 15 bytes of such gaps back.
    std::array<std::uint8_t, kSPDeptRecSize> b{};
    PutString(&b[0], r.EmpName, 50);
    PutString(&b[51], r.TolvaneTitle, 70);
    PutI32(&b[124], r.ZuSal);
    PutString(&b[128], r.PayGrade, 2);
    PutI32(&b[132], r.Midpoint);
    PutI32(&b[136], r.PresentSal);
    PutF64(&b[144], r.CompaRatio);
    PutI32(&b[152], r.PlannedAction);
    PutF64(&b[160], r.DateOfAction);
    PutI32(&b[168], r.NewSal);
    PutF64(&b[176], r.PctInc);
    std::size_t k = 0;
    for (const auto& [at, n] : kPadding)
        for (std::size_t i = 0; i < n; ++i)
            b[at + i] = r.Padding[k++];
    return b;
}

TSPDeptRec DecodeSPDeptRec(std::span<const std::uint8_t> bytes) {
    TSPDeptRec r;
    // A span that is too short gives a default record instead of an error. The block reader never
    // gets here with one, since its cursor has granted the full record size.
    if (bytes.size() < kSPDeptRecSize)
        return r;
    const std::uint8_t* b = bytes.data();
    r.EmpName = GetString(b, 50);
    r.TolvaneTitle = GetString(b + 51, 70);
    r.ZuSal = GetI32(b + 124);
    r.PayGrade = GetString(b + 128, 2);
    r.Midpoint = GetI32(b + 132);
    r.PresentSal = GetI32(b + 136);
    r.CompaRatio = FiniteOrZero(GetF64(b + 144));
    r.PlannedAction = GetI32(b + 152);
    r.DateOfAction = FiniteOrZero(GetF64(b + 160));
    r.NewSal = GetI32(b + 168);
    r.PctInc = FiniteOrZero(GetF64(b + 176));
    std::size_t k = 0;
    for (const auto& [at, n] : kPadding)
        for (std::size_t i = 0; i < n; ++i)
            r.Padding[k++] = b[at + i];
    return r;
}

TSPDeptRec BlankSPDeptRec(double planDate) {
    TSPDeptRec r;
    r.DateOfAction = planDate;
    return r;
}

// ---- TSPDept ----------------------------------------------------------------------------

TSPDeptRec TSPDept::GetDataRec(std::size_t idx, double planDate) const {
    return idx < Data.size() ? *Data[idx] : BlankSPDeptRec(planDate);
}

int TSPDept::TotalEmps(bool Recurse) const {
    int n = static_cast<int>(Data.size());
    // Subs->TotalEmps() recurses in its turn, so this covers the whole depth below.
    if (Recurse && Subs)
        n += Subs->TotalEmps();
    return n;
}

// Each row carries the department that owns its record, not the one the fill began with, so an
// edit in a row that came from a sub-department lands in the right list.
void TSPDept::FillList(std::vector<TTableRow>& list, bool Recurse) {
    for (auto& r : Data)
        list.push_back({r.get(), this});
    if (Recurse && Subs)
        for (auto& d : Subs->Data)
            d->FillList(list, true);
}

bool TSPDept::Owns(const TSPDeptRec* rec) const {
    return std::any_of(Data.begin(), Data.end(), [rec](const auto& r) { return r.get() == rec; });
}

TSPDeptRec* TSPDept::InsertBlankRecord(const TSPDeptRec* CurrentRec, double planDate) {
    // A null or foreign `CurrentRec` matches nothing; find_if then gives end(), and inserting
    // there appends.
    auto at = std::find_if(Data.begin(), Data.end(),
                           [CurrentRec](const auto& r) { return r.get() == CurrentRec; });
    auto rec = std::make_unique<TSPDeptRec>(BlankSPDeptRec(planDate));
    // Taken before the move, which leaves `rec` empty.
    TSPDeptRec* out = rec.get();
    Data.insert(at, std::move(rec));
    return out;
}

bool TSPDept::DeleteRecord(const TSPDeptRec* CurrentRec) {
    auto at = std::find_if(Data.begin(), Data.end(),
                           [CurrentRec](const auto& r) { return r.get() == CurrentRec; });
    if (at == Data.end())
        return false;
    // Destroys the record, so a row that points to it has to be gone first;
    // TSalPlanSheet::DeleteRow keeps that order.
    Data.erase(at);
    return true;
}

// Adds to `t` without clearing it, and covers the department's own records only;
// TSPDepartments::UpdateTotals goes down the levels.
void TSPDept::UpdateTotals(TTotalsArray& t) const {
    for (const auto& r : Data)
        AddRowValuesToTotals(t, *r);
}

void TSPDept::UpdatePayGradeMidpoints(const TPayGrades& grades) {
    ForEachRecord([&grades](TSPDept&, TSPDeptRec& r) {
        // A grade number above kGradeCount takes the last grade's midpoint, and one below 1 gives
        // 0. The compa ratio is not recomputed here, so a caller that shows it runs CalcAllSals
        // afterwards, as SetPayGrade does.
        const int g = GradeNumber(r.PayGrade);
        r.Midpoint = g >= 1 ? grades.Midpoint(std::min(g, kGradeCount)) : 0;
        // Goes by the low figure the record holds at this moment. A record just read from a file
        // has 0 there, so only its grade's range counts.
        r.Flagged = TSalPlanSheet::IsFlagged(r, grades);
    });
}

void TSPDept::ForEachRecord(const std::function<void(TSPDept&, TSPDeptRec&)>& f) {
    for (auto& r : Data)
        f(*this, *r);
    if (Subs)
        Subs->ForEachRecord(f);
}

// ---- TSPDepartments ---------------------------------------------------------------------

TSPDept& TSPDepartments::Append(std::string name) {
    auto d = std::make_unique<TSPDept>();
    // 255 is the most that the length byte in the file can express.
    d->Name = name.substr(0, 255);
    // The address of this very level object. Moving the level does not update it, so InstallTree
    // sets it anew for the top level.
    d->Parent = this;
    Data.push_back(std::move(d));
    return *Data.back();
}

int TSPDepartments::TotalEmps() const {
    int n = 0;
    for (const auto& d : Data)
        n += d->TotalEmps(true);
    return n;
}

void TSPDepartments::UpdateTotals(TTotalsArray& t) const {
    for (const auto& d : Data) {
        d->UpdateTotals(t);
        if (d->Subs)
            d->Subs->UpdateTotals(t);
    }
}

void TSPDepartments::UpdatePayGradeMidpoints(const TPayGrades& grades) {
    for (auto& d : Data)
        d->UpdatePayGradeMidpoints(grades);
}

void TSPDepartments::ForEachRecord(const std::function<void(TSPDept&, TSPDeptRec&)>& f) {
    for (auto& d : Data)
        d->ForEachRecord(f);
}

void TSPDepartments::ForEachDept(const std::function<void(TSPDept&)>& f) {
    for (auto& d : Data) {
        f(*d);
        if (d->Subs)
            d->Subs->ForEachDept(f);
    }
}

std::vector<TSPDept*> TSPDepartments::DisplayOrder() {
    std::vector<TSPDept*> out;
    ForEachDept([&out](TSPDept& d) { out.push_back(&d); });
    return out;
}

// Starts from 0, so a tree without such a name gives "Department 1"; with 3 as the largest number
// found the result is "Department 4".
std::string DefaultDeptName(TSPDepartments& root) {
    double largest = 0;
    root.ForEachDept([&largest](TSPDept& d) {
        if (platform::AsciiLowerCopy(d.Name).find("department") != std::string::npos)
            largest =
                std::max(largest, movra::base::RoundHalfEven(movra::base::ParseNumber(d.Name)));
    });
    // A name such as "Department 99999999999" must not overflow the next number.
    largest = std::min(largest, 1e9);
    return fmt::format("Department {}", static_cast<long long>(largest) + 1);
}

// ---- block 9 ----------------------------------------------------------------------------

TPlanBlockRead ReadPlanBlock(std::span<const std::uint8_t> bytes, std::int32_t version,
                             std::size_t& consumed,
                             const std::function<std::string(const std::string&)>& remapTitle) {
    TPlanBlockRead out;
    TReadState st;
    st.remap = &remapTitle;
    TBlockCursor c(bytes);
    if (version >= kPlanTreeVersion) {
        ReadLevel(c, out.root, 1, st);
    } else {
        // The flat layout of older files: departments up to an end name. Files were written
        // with that end only while their layout was being replaced, so what precedes it is
        // not trusted.
        for (;;) {
            if (c.AtEnd())
                break;
            std::string name;
            try {
                name = c.Name("a department name");
            } catch (const EPlanBlockError&) {
                // In the flat layout the end of the bytes inside a name just ends the list, while
                // ReadLevel lets the same error through to the caller.
                break;
            }
            if (IsOldEnd(name)) {
                // What was read so far is dropped, yet `consumed` is set behind the end name, so
                // the caller can go on after the list.
                out.root.Data.clear();
                consumed = c.Pos();
                return out;
            }
            if (c.Left() < 4)
                break;
            const std::int32_t recs = c.I32("an employee count");
            // The stream ends inside this department: the ones before it are kept.
            if (recs < 0 || static_cast<std::size_t>(recs) > c.Left() / kSPDeptRecSize)
                break;
            // Appended only once its records are known to fit, so a cut-off department leaves no
            // empty one behind.
            TSPDept& dept = out.root.Append(name);
            for (std::int32_t r = 0; r < recs; ++r)
                AddRecord(dept, c.Bytes(kSPDeptRecSize, "an employee record"), st);
        }
    }
    consumed = c.Pos();
    out.skipped = st.skipped;
    return out;
}

namespace {

// Bound to the order in which ReadLevel reads. A sub-level that exists but holds nothing is still
// marked 1 and written with a count of 0.
void WriteLevelTo(const TSPDepartments& level, std::vector<std::uint8_t>& out) {
    std::array<std::uint8_t, 4> n{};
    PutI32(n.data(), static_cast<std::int32_t>(level.Data.size()));
    out.insert(out.end(), n.begin(), n.end());
    for (const auto& d : level.Data) {
        // Keeps the length byte and the characters in step should `Name`, a public field, have
        // been given a longer text.
        const std::size_t len = std::min<std::size_t>(d->Name.size(), 255);
        out.push_back(static_cast<std::uint8_t>(len));
        out.insert(out.end(), d->Name.begin(), d->Name.begin() + static_cast<std::ptrdiff_t>(len));
        out.push_back(d->Subs ? 1 : 0);
        if (d->Subs)
            WriteLevelTo(*d->Subs, out);
        PutI32(n.data(), static_cast<std::int32_t>(d->Data.size()));
        out.insert(out.end(), n.begin(), n.end());
        for (const auto& r : d->Data) {
            const auto b = EncodeSPDeptRec(*r);
            out.insert(out.end(), b.begin(), b.end());
        }
    }
}

} // namespace

// Even an empty tree yields its 4-byte count, so a written block is never empty; AddProfileBlock
// takes empty data for a file without a block.
std::vector<std::uint8_t> WritePlanBlock(const TSPDepartments& root) {
    std::vector<std::uint8_t> out;
    WriteLevelTo(root, out);
    return out;
}

} // namespace movra::views::planning
