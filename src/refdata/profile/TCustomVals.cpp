/*
 * Chooses the column of x-values for a table and keeps the user's own lists behind it. FillCol0
 * picks a list by position and size type, keeps the values in range, completes or replaces a list
 * that is too short, and leaves the sorted result in BaseTableCol0Vals, where zero marks an unused
 * place. AssignNewVals goes the other way, from display texts to a stored list. LoadBlock and
 * SaveBlock carry the lists and the all flag through the profile stream once Register has handed
 * them to the organization, whose size, range and size type also steer the executive branch.
 */
#include "refdata/profile/TCustomVals.h"

#include "base/NumberFormat.h"
#include "base/TMyFileStream.h"
#include "codec/FormatError.h"
#include "refdata/profile/TOrgData.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace movra::refdata::profile {

namespace {

// Values up to the first 0 of the first 35 places.
std::vector<double> ListValues(const TValsArray& list) {
    std::vector<double> out;
    for (std::size_t i = 0; i < kMaxCustomVals && list[i] != 0; ++i)
        out.push_back(list[i]);
    return out;
}

double OrdinaryMax(const posformat::TAllPosDataRec& pos) {
    return std::min(2.0 * pos.xAxis, static_cast<double>(kMaxCustomVals));
}

// Every place is read even after the list has ended, because the next list starts right behind the
// last place. Stored values 5, 10, NaN, 20 come out as 5, 10 and then zeros.
TValsArray ReadList(codec::TByteReader& in, const char* what) {
    TValsArray list{};
    bool ended = false;
    for (double& v : list) {
        const double read = in.F64(what);
        if (!(std::isfinite(read) && read > 0))
            ended = true;
        v = ended ? 0 : read;
    }
    return list;
}

void WriteList(const TValsArray& list, codec::TByteWriter& out) {
    for (double v : list)
        out.F64(v);
}

} // namespace

// The order of the writes is the file layout and must match the reads in DecodeCustomValsBlock.
void EncodeCustomValsBlock(const TCustomValsBlock& block, codec::TByteWriter& out) {
    WriteList(block.assets, out);
    WriteList(block.revs, out);
    WriteList(block.emps, out);
    WriteList(block.years, out);
    out.U8(block.all ? 1 : 0);
}

TCustomValsBlock DecodeCustomValsBlock(codec::TByteReader& in) {
    in.Require(kCustomValsBlockSize, "custom table values");
    TCustomValsBlock b;
    b.assets = ReadList(in, "custom assets");
    b.revs = ReadList(in, "custom revenues");
    b.emps = ReadList(in, "custom budgets");
    b.years = ReadList(in, "custom years");
    const std::uint8_t all = in.U8("Show All");
    if (all > 1)
        throw codec::EFormatError(in.FileName() +
                                  ": \"Show All\" of the custom table values is neither 0 nor 1");
    b.all = all == 1;
    return b;
}

TCustomVals::TCustomVals(TOrgData& org) : org_(org) {
    SetAllToNull();
}

void TCustomVals::SetAllToNull() {
    assets = {};
    revs = {};
    emps = {};
    years = {};
    all = true;
    SortOrder = TSortOrder::soDescending;
}

// The lambdas hold this object's address, so it must still exist whenever the organization loads
// or saves.
void TCustomVals::Register(TOrgData& org) {
    org.AddLoadSaveProcs(
        [this](base::TMyFileStream& s, bool ok, bool, std::int32_t) { LoadBlock(s, ok); },
        [this](base::TMyFileStream& s) { SaveBlock(s); }, kCustomValsBlockOrder);
}

void TCustomVals::LoadBlock(base::TMyFileStream& stream, bool ok) {
    const TSortOrder order = SortOrder; // a setting of its own, not part of the block
    SetAllToNull();
    SortOrder = order;
    if (!ok)
        return;
    std::vector<std::uint8_t> bytes(kCustomValsBlockSize);
    // Shrinking the buffer to the count really read lets the decoder's size check notice a short
    // block.
    bytes.resize(stream.Read(bytes.data(), bytes.size()));
    // A file that ends before the block has none: the initial state. A damaged block gives the
    // same, and the rest of the file is still read by the blocks after this one.
    try {
        codec::TByteReader in(bytes, stream.FileName());
        // Decoding finishes before SetBlock runs, so a throw leaves the initial state set above
        // untouched.
        SetBlock(DecodeCustomValsBlock(in));
    } catch (const codec::EFormatError&) {
    }
}

void TCustomVals::SaveBlock(base::TMyFileStream& stream) const {
    codec::TByteWriter out;
    EncodeCustomValsBlock(Block(), out);
    stream.WriteBuffer(out.Data().data(), out.Size());
}

void TCustomVals::SetBlock(const TCustomValsBlock& b) {
    assets = b.assets;
    revs = b.revs;
    emps = b.emps;
    years = b.years;
    all = b.all;
}

// The result points into this object's own lists, so writing through it changes what SaveBlock
// stores.
TValsArray* TCustomVals::ChosenList(const posformat::TAllPosDataRec& pos) {
    if (!IsExecPosition(pos))
        return &years;
    switch (org_.Data.SicData.typ) {
    case 'A':
        return &assets;
    case 'E':
        return &emps;
    case 'R':
        return &revs;
    default:
        return nullptr;
    }
}

std::pair<double, double> TCustomVals::MinMaxVals(const posformat::TAllPosDataRec& pos,
                                                  bool displayValue) const {
    if (IsExecPosition(pos))
        return org_.SizeMinMax(displayValue);
    return {1.0, OrdinaryMax(pos)};
}

void TCustomVals::AssignBaseTableValsPtrs() {
    BaseTableCol0Vals = {};
}

int TCustomVals::FillCol0(const posformat::TAllPosDataRec& pos) {
    AssignBaseTableValsPtrs();
    const auto [min, max] = MinMaxVals(pos, false);
    // Ordinary positions with all set skip the user's list and get each whole year up to the
    // limit: xAxis 12 gives 24 rows.
    if (!IsExecPosition(pos) && all) {
        int n = 0;
        for (double y = 1; y <= max && n < static_cast<int>(kMaxCustomVals); ++y)
            BaseTableCol0Vals[static_cast<std::size_t>(n++)] = y;
        SortCol0();
        return n;
    }
    const TValsArray* list = ChosenList(pos);
    if (list == nullptr)
        return 0;
    std::size_t i = 0;
    for (double v : ListValues(*list))
        if (min <= v && v <= max)
            BaseTableCol0Vals[i++] = v;
    // Two values in range are completed with the upper limit, so years 5 and 10 with xAxis 12
    // become 5, 10 and 24. With one or none, the three defaults take their place.
    if (i < 3) {
        if (i == 2)
            BaseTableCol0Vals[2] = max;
        else
            FillCol0Default(pos);
        i = 3;
    }
    SortCol0();
    // After sorting, equal ends mean that all values are the same, which leaves no span to
    // tabulate, so the defaults replace them.
    const double first = BaseTableCol0Vals[0];
    const double last = BaseTableCol0Vals[i - 1];
    const bool rising = SortOrder == TSortOrder::soAscending ? first < last : last < first;
    if (!rising) {
        FillCol0Default(pos);
        i = 3;
    }
    return static_cast<int>(i);
}

void TCustomVals::FillCol0Default(const posformat::TAllPosDataRec& pos) {
    AssignBaseTableValsPtrs();
    if (!IsExecPosition(pos)) {
        BaseTableCol0Vals[0] = 1;
        BaseTableCol0Vals[1] = pos.xAxis;
        BaseTableCol0Vals[2] = OrdinaryMax(pos);
    } else {
        const auto [min, max] = org_.SizeMinMax(false);
        // The clamp needs a range whose min is not above its max. With a range of 10 to 10,000,
        // size 100 gives 10, 100 and 1,000. At either limit the middle value would coincide with
        // an end, so it is moved inward: size 10 gives 10, 50 and 100, and size 10,000 gives
        // 1,000, 2,000 and 10,000.
        const double s = std::clamp(org_.Size(false), min, max);
        BaseTableCol0Vals[0] = std::max(s / 10, min);
        BaseTableCol0Vals[1] = s == min ? s * 5 : s == max ? s / 5 : s;
        BaseTableCol0Vals[2] = std::min(s * 10, max);
    }
    SortCol0();
}

void TCustomVals::SortCol0() {
    // Zeros are unused places and are taken out first; left in, they would move to the front in
    // ascending order.
    std::vector<double> values;
    for (double v : BaseTableCol0Vals)
        if (v != 0)
            values.push_back(v);
    if (SortOrder == TSortOrder::soAscending)
        std::sort(values.begin(), values.end());
    else
        std::sort(values.begin(), values.end(), std::greater<>());
    BaseTableCol0Vals = {};
    std::copy(values.begin(), values.end(), BaseTableCol0Vals.begin());
}

// Reading stops at the first text that is no number, so gaps have to be closed beforehand. The
// list is stored ascending whatever SortOrder says, because FillCol0 sorts its own copy. Stopping
// at 35 values keeps the copy within the 36 places and leaves a closing zero. When the size type
// has no list, nothing is stored, though `changed` still marks the profile.
void TCustomVals::AssignNewVals(const posformat::TAllPosDataRec& pos,
                                const std::vector<std::string>& col, bool changed) {
    std::vector<double> values;
    for (const auto& text : col) {
        const auto v = ParseCustomValue(text);
        if (!v)
            break;
        values.push_back(org_.ValFromDispVal(*v, IsExecPosition(pos)));
        if (values.size() == kMaxCustomVals)
            break;
    }
    std::sort(values.begin(), values.end());
    if (TValsArray* list = ChosenList(pos)) {
        *list = {};
        std::copy(values.begin(), values.end(), list->begin());
    }
    if (changed)
        org_.SetModified(true);
}

std::optional<double> ParseCustomValue(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ' && c != ',' && c != '.')
            digits += c;
    // Whole numbers of up to fifteen digits fit a double exactly, so no accepted entry is rounded.
    // Separators are already gone here: 1,500 and 1.500 both read as 1500. A minus sign fails the
    // digit test below.
    if (digits.empty() || digits.size() > 15)
        return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    return std::stod(digits);
}

std::string CustomValueText(double displayValue) {
    return base::FormatNumber(displayValue, 0, 0, true);
}

} // namespace movra::refdata::profile
