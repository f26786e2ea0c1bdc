/*
 * Tests a list of untyped records of one fixed size: who owns the copies, how empty slots behave,
 * which indexes are accepted, and what the binary search returns. The helpers cast the raw
 * pointers back to TRec, so they fit only lists made with sizeof(TRec). The steps of the first
 * test build on each other, each expecting the list the previous one left.
 */
#include "base/TRecList.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>

namespace movra::base {
namespace {

struct TRec {
    std::int32_t key;
    char tag[4];
};

// The search passes the wanted value first and the record second; a negative result means the
// value sorts before the record. Comparing instead of subtracting avoids overflow for keys far
// apart.
int CompareKey(const void* value, const void* rec) {
    const int v = *static_cast<const int*>(value);
    const int k = static_cast<const TRec*>(rec)->key;
    return v < k ? -1 : v > k ? 1 : 0;
}

// The slot must hold a record, since a freed slot's null pointer would be dereferenced here.
int KeyAt(const base::TRecList& list, int i) {
    return static_cast<const TRec*>(list.Items(i))->key;
}

TEST(TRecList, KeepsPrivateCopiesAndSlotRules) {
    base::TRecList list(sizeof(TRec));
    TRec rec{10, "a"};
    EXPECT_EQ(list.AddRec(rec), 0);
    rec.key = 30;
    EXPECT_EQ(list.AddRec(rec), 1);
    rec.key = 20;
    // Inserting at 1 moves the record with key 30 up to index 2.
    list.InsertRec(rec, 1);
    rec.key = 99; // the list holds copies, not the caller's record
    EXPECT_EQ(KeyAt(list, 0), 10);
    EXPECT_EQ(KeyAt(list, 1), 20);
    EXPECT_EQ(KeyAt(list, 2), 30);

    // A freed slot keeps its place; PutRec on it makes a new copy.
    list.FreeMemRec(1);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(1), nullptr);
    TRec out{};
    EXPECT_FALSE(list.GetRec(1, out));
    rec.key = 21;
    list.PutRec(rec, 1);
    ASSERT_NE(list.Items(1), nullptr);
    EXPECT_EQ(KeyAt(list, 1), 21);

    // PutRec over a live copy overwrites it in place.
    const void* before = list.Items(2);
    rec.key = 31;
    list.PutRec(rec, 2);
    // The same address shows that no new copy was made, so a pointer from Items stays usable
    // across PutRec on a filled slot.
    EXPECT_EQ(list.Items(2), before);
    EXPECT_TRUE(list.GetRec(2, out));
    EXPECT_EQ(out.key, 31);

    // Unlike FreeMemRec, this removes the slot itself, and the later records move down: key 21
    // goes from index 1 to 0.
    list.DeleteRec(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(KeyAt(list, 0), 21);

    // Makes a copy that is not in the list yet; the move hands its ownership to the list, which
    // adds it at index 2.
    auto owned = list.GetMemRec(&rec);
    EXPECT_EQ(list.AddMemRec(std::move(owned)), 2);
    EXPECT_EQ(KeyAt(list, 2), 31);

    // Frees the records but keeps the three slots as nulls; ClearRecs below removes the slots too.
    list.FreeAllMemRecs();
    EXPECT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Items(i), nullptr);
    list.ClearRecs();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TRecList, RejectsBadIndexesAndRecordSizes) {
    base::TRecList list(sizeof(TRec));
    const TRec rec{1, "x"};
    // PutRec needs an existing slot, so even index 0 fails on an empty list, while InsertRec also
    // accepts the index equal to Count().
    EXPECT_THROW(list.PutRec(rec, 0), std::out_of_range);
    EXPECT_THROW(list.FreeMemRec(-1), std::out_of_range);
    EXPECT_THROW(list.InsertRec(rec, 1), std::out_of_range);
    list.InsertRec(rec, 0); // inserting at Count() appends
    EXPECT_THROW(list.DeleteRec(1), std::out_of_range);
    // A two-byte value does not match the list's record size, which is reported as a bad argument
    // and not as a bad index.
    EXPECT_THROW(list.AddRec(std::int16_t{5}), std::invalid_argument);
}

TEST(TRecList, FindRecSeg) {
    base::TRecList list(sizeof(TRec));
    base::TRecList empty(sizeof(TRec));
    for (int key : {10, 20, 30, 40, 50})
        list.AddRec(TRec{key, "k"});
    // Both bounds are included, and the midpoint rounds down. Without a match, closest returns the
    // last index probed, which need not be the nearest key: 20 in the segment 2 to 4 probes 3,
    // then 2, and gives 2.
    const struct {
        const char* what;
        const base::TRecList& list;
        int min, max, value;
        bool closest;
        int expected;
    } cases[] = {
        {"empty list", empty, 0, -1, 10, false, -1},
        {"empty list, closest", empty, 0, -1, 10, true, -1},
        {"first", list, 0, 4, 10, false, 0},
        {"last", list, 0, 4, 50, false, 4},
        {"middle", list, 0, 4, 30, true, 2},
        {"between 30 and 40", list, 0, 4, 35, false, -1},
        // probes 2 (30), then 3 (40): the last index probed
        {"between 30 and 40, closest", list, 0, 4, 35, true, 3},
        // probes 2 (30), then 0 (10), then 1 (20)
        {"between 10 and 20, closest", list, 0, 4, 15, true, 1},
        {"below all, closest", list, 0, 4, 5, true, 0},
        {"above all, closest", list, 0, 4, 60, true, 4},
        {"outside the segment", list, 2, 4, 20, false, -1},
        {"outside the segment, closest", list, 2, 4, 20, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.list.FindRecSeg(c.min, c.max, &c.value, CompareKey, c.closest), c.expected);
    }
    const int value = 40;
    // FindRec searches the whole list without being given bounds; 40 is the fourth record.
    EXPECT_EQ(list.FindRec(&value, CompareKey, false), 3);
    EXPECT_EQ(empty.FindRec(&value, CompareKey, true), -1);
}

} // namespace
} // namespace movra::base
