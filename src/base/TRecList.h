#pragma once
// TRecList: a list of fixed-size records. Each item owns a private heap copy of one record of
// RecSize() bytes, or is null (a freed slot that keeps its place). All operations copy by
// value. Indexes are 0-based; an index outside the list throws std::out_of_range.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace movra::base {

// Compares the searched value with the record an item points to: negative when the value
// sorts before the record, zero when they match, positive when it sorts after. `rec` is null
// for a freed slot.
using TListFindCompare = std::function<int(const void* value, const void* rec)>;

class TRecList {
public:
    using TMemRec = std::unique_ptr<std::byte[]>;

    explicit TRecList(int pRecSize);

    int RecSize() const { return recSize; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The record of item `i`; null for a freed slot.
    void* Items(int i);
    const void* Items(int i) const;

    // Appends a copy of `rec`; returns its index.
    int AddRec(const void* rec);
    // Inserts a copy of `rec` at `i` (0..Count()).
    void InsertRec(const void* rec, int i);
    // A freed slot gets a new copy; otherwise `rec` is copied over the existing copy.
    void PutRec(const void* rec, int i);
    // A new heap copy of `rec`, owned by the caller until put into a list with AddMemRec.
    TMemRec GetMemRec(const void* rec) const;
    // Appends an owned copy (of RecSize() bytes, or null); returns its index.
    int AddMemRec(TMemRec rec);
    // Frees the copy of item `i` and leaves a null slot; the count stays.
    void FreeMemRec(int i);
    void FreeAllMemRecs();
    // Frees all copies and empties the list.
    void ClearRecs();
    // Frees the copy of item `i` and removes the item.
    void DeleteRec(int i);

    // FindRecSeg(0, Count() - 1, ...).
    int FindRec(const void* value, const TListFindCompare& compFunc, bool closestMatch) const;
    // Binary search of items min..max, which must be sorted in the order compFunc assumes.
    // Returns the matching index; when nothing matches, the last index probed with
    // closestMatch (-1 for an empty range), else -1.
    int FindRecSeg(int min, int max, const void* value, const TListFindCompare& compFunc,
                   bool closestMatch) const;

    // Typed conveniences for trivially copyable records of exactly RecSize() bytes.
    template <class T> int AddRec(const T& rec) {
        CheckType<T>();
        return AddRec(static_cast<const void*>(&rec));
    }
    template <class T> void InsertRec(const T& rec, int i) {
        CheckType<T>();
        InsertRec(static_cast<const void*>(&rec), i);
    }
    template <class T> void PutRec(const T& rec, int i) {
        CheckType<T>();
        PutRec(static_cast<const void*>(&rec), i);
    }
    // Copy of item `i` into `rec`; false for a freed slot.
    template <class T> bool GetRec(int i, T& rec) const {
        CheckType<T>();
        return GetRecBytes(i, &rec);
    }

private:
    template <class T> void CheckType() const {
        static_assert(std::is_trivially_copyable_v<T>, "records are copied byte by byte");
        static_assert(!std::is_pointer_v<T>, "pass the record, or cast its address to void*");
        CheckSize(sizeof(T));
    }
    void CheckSize(std::size_t size) const;
    bool GetRecBytes(int i, void* rec) const;
    std::size_t CheckedIndex(int i, std::size_t limit) const;

    int recSize;
    std::vector<TMemRec> items_;
};

} // namespace movra::base
