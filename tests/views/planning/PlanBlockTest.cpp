// The employee record and block 9 of the profile file: the record's offsets, the recursive
// tree written and read back, the damage the reader names, the older flat layout, the
// capacity, and the default department names.
#include "views/planning/TSPDepartments.h"
#include "views/planning/TSalPlanSheet.h"

#include <bit>
#include <gtest/gtest.h>

namespace movra::views::planning {
namespace {

// Writes the low byte first, so 1 becomes 1, 0, 0, 0. The change to unsigned before the shift
// makes -1 come out as four bytes of 0xFF.
void PutI32(std::vector<std::uint8_t>& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// A name is a length byte and then its characters, with no zero at the end. The single byte limits
// names passed here to 255 characters.
void PutName(std::vector<std::uint8_t>& b, const std::string& s) {
    b.push_back(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
}

// Each byte is widened to 32 unsigned bits before the shift; as a plain int, the top byte of a
// negative number would be shifted into the sign.
std::int32_t I32At(const std::array<std::uint8_t, kSPDeptRecSize>& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Collects the bits low byte first and then takes them as a double, so the test reads the file's
// layout on its own and not through the decoder under test.
double F64At(const std::array<std::uint8_t, kSPDeptRecSize>& b, std::size_t at) {
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return std::bit_cast<double>(u);
}

// Neighbouring fields get different values, and the padding bytes are numbered 1 to 15, so a field
// or gap at the wrong offset shows up by its value.
TSPDeptRec Sample(const std::string& name) {
    TSPDeptRec r;
    r.EmpName = name;
    r.TolvaneTitle = "Accountant";
    r.ZuSal = 61234;
    r.PayGrade = "12";
    r.Midpoint = 29000;
    r.PresentSal = 50000;
    r.CompaRatio = 172.4;
    r.PlannedAction = -2000;
    r.DateOfAction = 43160;
    r.NewSal = 48000;
    r.PctInc = -4;
    r.Padding = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    return r;
}

// The padding fills the gaps between the fields: 2 bytes from 122, 1 at 131, and 4 each from 140,
// 156 and 172, which makes 15. The checks on 122 and 175 hold the first and the last of them.
TEST(PlanRecord, FieldsLieAtTheirOffsetsAndPaddingIsKept) {
    const TSPDeptRec r = Sample("Smith");
    const auto b = EncodeSPDeptRec(r);
    EXPECT_EQ(b[0], 5);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 6), "Smith");
    EXPECT_EQ(b[51], 10);
    EXPECT_EQ(I32At(b, 124), 61234);
    EXPECT_EQ(b[128], 2);
    EXPECT_EQ(I32At(b, 132), 29000);
    EXPECT_EQ(I32At(b, 136), 50000);
    EXPECT_DOUBLE_EQ(F64At(b, 144), 172.4);
    EXPECT_EQ(I32At(b, 152), -2000);
    EXPECT_DOUBLE_EQ(F64At(b, 160), 43160);
    EXPECT_EQ(I32At(b, 168), 48000);
    EXPECT_DOUBLE_EQ(F64At(b, 176), -4);
    EXPECT_EQ(b[122], 1);
    EXPECT_EQ(b[175], 15);
    const TSPDeptRec back = DecodeSPDeptRec(b);
    EXPECT_EQ(back.EmpName, r.EmpName);
    EXPECT_EQ(back.PayGrade, r.PayGrade);
    EXPECT_EQ(back.NewSal, r.NewSal);
    EXPECT_EQ(back.Padding, r.Padding);
    // Encoding the decoded record again compares the fields not listed above as well, such as the
    // title and the midpoint.
    EXPECT_EQ(EncodeSPDeptRec(back), b);
    // A length byte above the capacity is cut to it; a NaN is no figure.
    auto bad = b;
    bad[0] = 200;
    bad[128] = 9;
    // Eight bytes of 0xFF form a NaN. It would spread through any later sum, so the decoder gives
    // 0 instead.
    for (int i = 0; i < 8; ++i)
        bad[160 + static_cast<std::size_t>(i)] = 0xFF;
    const TSPDeptRec cut = DecodeSPDeptRec(bad);
    EXPECT_EQ(cut.EmpName.size(), 50u);
    EXPECT_EQ(cut.PayGrade.size(), 2u);
    EXPECT_EQ(cut.DateOfAction, 0);
}

// The tree covers a department with employees and a sub-level, one nested a level deeper, and a
// last level without employees.
TEST(PlanBlock, TreeRoundTripsWithItsSubDepartments) {
    TSPDepartments root;
    TSPDept& sales = root.Append("Sales");
    sales.Data.push_back(std::make_unique<TSPDeptRec>(Sample("A")));
    sales.Subs = std::make_unique<TSPDepartments>();
    TSPDept& east = sales.Subs->Append("East");
    east.Data.push_back(std::make_unique<TSPDeptRec>(Sample("B")));
    east.Subs = std::make_unique<TSPDepartments>();
    east.Subs->Append("Empty level");
    root.Append("Plant").Data.push_back(std::make_unique<TSPDeptRec>(Sample("C")));
    const auto bytes = WritePlanBlock(root);
    std::vector<std::uint8_t> withTail = bytes;
    withTail.push_back(0xAB); // what follows the block is not read
    std::size_t consumed = 0;
    // A version one above kPlanTreeVersion is still read as a tree; the flat layout is for
    // versions below it. The consumed count must stop before the extra byte, since whoever reads
    // on starts there.
    TPlanBlockRead read = ReadPlanBlock(withTail, kPlanTreeVersion + 1, consumed);
    EXPECT_EQ(consumed, bytes.size());
    // Equal bytes after writing the tree again cover its records, names and levels without
    // comparing them one by one.
    EXPECT_EQ(WritePlanBlock(read.root), bytes);
    std::vector<std::string> names;
    for (TSPDept* d : read.root.DisplayOrder())
        names.push_back(d->Name);
    // A department comes before its sub-departments, and these before its next neighbour, so
    // "East" and its own child stand between "Sales" and "Plant".
    EXPECT_EQ(names, (std::vector<std::string>{"Sales", "East", "Empty level", "Plant"}));
    EXPECT_EQ(read.root.TotalEmps(), 3);
    // With false, the employees of sub-departments are left out: "Sales" has one of its own, while
    // the root counts all three.
    EXPECT_EQ(read.root.Data[0]->TotalEmps(false), 1);
    // Parent is a pointer and has to be set again on reading. It points to the list that holds the
    // department, not to the department above it.
    EXPECT_EQ(read.root.Data[0]->Subs->Data[0]->Parent, read.root.Data[0]->Subs.get());
    std::vector<TTableRow> rows;
    read.root.Data[0]->FillList(rows, true);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].DataRow->EmpName, "B");
}

// The reader throws instead of returning the part it could read, so a caller has no half tree to
// install.
TEST(PlanBlock, DamageIsNamedAndNothingIsInstalled) {
    // One department with a chosen sub-level mark and employee count, and no record bytes after
    // them.
    auto oneDept = [](std::uint8_t flag, std::int32_t recs) {
        std::vector<std::uint8_t> b;
        PutI32(b, 1);
        PutName(b, "Sales");
        b.push_back(flag);
        PutI32(b, recs);
        return b;
    };
    std::vector<std::uint8_t> deep;
    // After a mark of 1 the next level starts at once, ahead of the employee count, so these three
    // writes nest one level in the other. Five levels beyond the limit make the depth check stop
    // the reader.
    for (int i = 0; i < kMaxPlanDepth + 5; ++i) {
        PutI32(deep, 1);
        PutName(deep, "D");
        deep.push_back(1);
    }
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    // No bytes follow the count, so the reader has to hold it against what is left of the block
    // and not try to make room for two thousand million departments.
    std::vector<std::uint8_t> hugeCount;
    PutI32(hugeCount, 0x7FFFFFFF);
    std::vector<std::uint8_t> negative;
    PutI32(negative, -1);
    // In the last case the length byte announces 9 characters and 6 bytes are left.
    const Case cases[] = {
        {"a department count beyond the bytes", hugeCount, "department count of 2147483647"},
        {"a negative count", negative, "department count of -1"},
        {"a sub-level mark of 2", oneDept(2, 0), "sub-level mark of 2"},
        {"more records than bytes", oneDept(0, 3), "employee count of 3"},
        {"a tree far too deep", deep, "deeper than 32"},
        {"the end inside a name",
         {1, 0, 0, 0, 9, 'S', 'a', 'l', 'e', 's', 0},
         "end inside a department name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t consumed = 0;
        // An error of another type is not caught here and fails the test by itself.
        try {
            ReadPlanBlock(c.bytes, kPlanTreeVersion, consumed);
            ADD_FAILURE() << "no error";
        } catch (const EPlanBlockError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

// The flat layout has no department count and no sub-level mark: a name, an employee count and the
// records follow each other until something ends them. What ends them decides whether the
// departments read so far are kept.
TEST(PlanBlock, OlderFlatLayout) {
    std::vector<std::uint8_t> flat;
    PutName(flat, "Sales");
    PutI32(flat, 1);
    const auto rec = EncodeSPDeptRec(Sample("A"));
    flat.insert(flat.end(), rec.begin(), rec.end());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> tail;
        std::size_t departments;
    };
    std::vector<std::uint8_t> marker;
    PutName(marker, kOldPlanEndMarker);
    std::vector<std::uint8_t> cutShort;
    PutName(cutShort, "Plant");
    PutI32(cutShort, 2); // two records announced, none follow
    // An end marker, an empty name or a name with a character outside the range discards the
    // departments read before it; byte 0xE9 is 233. Running out of bytes keeps the complete ones,
    // so "Sales" stays and the unfinished "Plant" is dropped.
    const Case cases[] = {
        {"ended by the marker: discarded", marker, 0},
        {"ended by an empty name: discarded", {0}, 0},
        {"ended by a name outside 32-127: discarded", {2, 'A', 0xE9}, 0},
        {"the stream ends first: kept", {}, 1},
        {"the stream ends inside a department: those before kept", cutShort, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = flat;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        std::size_t consumed = 0;
        const TPlanBlockRead r = ReadPlanBlock(bytes, kPlanTreeVersion - 1, consumed);
        EXPECT_EQ(r.root.Data.size(), c.departments);
    }
}

// Two departments of 5,025 make 10,050 records, so 10,050 - 9,999 = 51 are skipped. Their bytes
// are still consumed, as the reading would otherwise go on in the middle of a record.
TEST(PlanBlock, CapacityKeeps9999AndTellsOnce) {
    TSPDepartments root;
    for (int d = 0; d < 2; ++d) {
        TSPDept& dept = root.Append("D" + std::to_string(d));
        for (int i = 0; i < 5025; ++i)
            dept.Data.push_back(std::make_unique<TSPDeptRec>(Sample("E")));
    }
    const auto bytes = WritePlanBlock(root);
    std::size_t consumed = 0;
    TPlanBlockRead read = ReadPlanBlock(bytes, kPlanTreeVersion, consumed);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(read.root.TotalEmps(), 9999);
    EXPECT_EQ(read.skipped, 51);
    TSalPlanData data;
    platform::TScriptedMessages boxes;
    // The tree is moved in, and one message covers the 51 skipped records.
    TSalPlanSheet::InstallTree(data, std::move(read), boxes);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Maximum number of data rows, 9,999, has been exceeded."});
    EXPECT_EQ(data.root.TotalEmps(), 9999);
    // The tree's root now lies in data, so the top departments must point there and not to the
    // object it was read into.
    EXPECT_EQ(data.root.Data[0]->Parent, &data.root);
    // The grade "12" of every record has the default table's midpoint again.
    EXPECT_EQ(data.root.Data[0]->Data[0]->Midpoint, data.grades.Midpoint(12));
}

TEST(PlanBlock, DefaultDepartmentNames) {
    struct Case {
        std::vector<std::string> names;
        const char* next;
    };
    // The next number is one above the highest that follows the word "department", in any case and
    // anywhere in the name: 3 and 7 give 8. "Sales 12" lacks the word, and "DEPARTMENT" has no
    // number. The last case fits a number held at 1,000,000,000 before one is added.
    const Case cases[] = {
        {{}, "Department 1"},
        {{"Department 3", "Sales department 7"}, "Department 8"},
        {{"Sales 12", "DEPARTMENT"}, "Department 1"},
        {{"Department 99999999999"}, "Department 1000000001"},
    };
    for (const auto& c : cases) {
        TSPDepartments root;
        for (const auto& n : c.names)
            root.Append(n);
        EXPECT_EQ(DefaultDeptName(root), c.next);
    }
    // New plan data already holds one department, so a sheet has something to select.
    TSalPlanData data;
    ASSERT_EQ(data.root.Data.size(), 1u);
    EXPECT_EQ(data.root.Data[0]->Name, "Department 1");
}

} // namespace
} // namespace movra::views::planning
