/*
 * Keeps fixed-size records as untyped byte blocks, each allocated separately and owned by its
 * slot, so inserting or deleting shifts pointers and not record bytes. A slot can be empty after
 * its record is freed and still counts as a position. The search halves the range, so it needs
 * records already sorted in the order of the compare function.
 */
#include "base/TRecList.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace movra::base {

TRecList::TRecList(int pRecSize) : recSize(pRecSize) {
    if (pRecSize <= 0)
        throw std::invalid_argument("TRecList: record size must be positive");
}

// `limit` is exclusive. With 3 records, index 3 fails for access but passes in InsertRec, which
// allows one more.
std::size_t TRecList::CheckedIndex(int i, std::size_t limit) const {
    if (i < 0 || static_cast<std::size_t>(i) >= limit)
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    return static_cast<std::size_t>(i);
}

void TRecList::CheckSize(std::size_t size) const {
    if (size != static_cast<std::size_t>(recSize))
        throw std::invalid_argument("TRecList: record type does not have the list's size");
}

// Null for a freed slot. The pointer survives insertions and deletions of other records, since the
// blocks do not move.
void* TRecList::Items(int i) {
    return items_[CheckedIndex(i, items_.size())].get();
}

const void* TRecList::Items(int i) const {
    return items_[CheckedIndex(i, items_.size())].get();
}

// A plain byte copy: `rec` must offer recSize readable bytes, and pointers inside a record are
// copied, not what they point to.
TRecList::TMemRec TRecList::GetMemRec(const void* rec) const {
    TMemRec copy(new std::byte[static_cast<std::size_t>(recSize)]);
    std::memcpy(copy.get(), rec, static_cast<std::size_t>(recSize));
    return copy;
}

int TRecList::AddRec(const void* rec) {
    return AddMemRec(GetMemRec(rec));
}

// Takes over the block, which must hold recSize bytes because later copies read that many.
int TRecList::AddMemRec(TMemRec rec) {
    items_.push_back(std::move(rec));
    return Count() - 1;
}

void TRecList::InsertRec(const void* rec, int i) {
    const auto at = CheckedIndex(i, items_.size() + 1);
    auto copy = GetMemRec(rec);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(copy));
}

// memmove because `rec` may be this very record, obtained from Items().
void TRecList::PutRec(const void* rec, int i) {
    auto& item = items_[CheckedIndex(i, items_.size())];
    if (!item)
        item = GetMemRec(rec);
    else
        std::memmove(item.get(), rec, static_cast<std::size_t>(recSize));
}

// For an empty slot, `rec` is left unchanged.
bool TRecList::GetRecBytes(int i, void* rec) const {
    const auto& item = items_[CheckedIndex(i, items_.size())];
    if (!item)
        return false;
    std::memcpy(rec, item.get(), static_cast<std::size_t>(recSize));
    return true;
}

// The slot stays, so other indexes hold; DeleteRec moves the later ones down by one.
void TRecList::FreeMemRec(int i) {
    items_[CheckedIndex(i, items_.size())].reset();
}

void TRecList::FreeAllMemRecs() {
    for (auto& item : items_)
        item.reset();
}

void TRecList::ClearRecs() {
    items_.clear();
}

void TRecList::DeleteRec(int i) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(CheckedIndex(i, items_.size())));
}

int TRecList::FindRec(const void* value, const TListFindCompare& compFunc,
                      bool closestMatch) const {
    return FindRecSeg(0, Count() - 1, value, compFunc, closestMatch);
}

int TRecList::FindRecSeg(int min, int max, const void* value, const TListFindCompare& compFunc,
                         bool closestMatch) const {
    if (max >= min && (min < 0 || max >= Count()))
        throw std::out_of_range("List index out of bounds (" + std::to_string(min < 0 ? min : max) +
                                ")");
    int index = -1;
    while (max >= min) {
        // Halves toward zero; min + (max - min) / 2 would differ for a negative sum only,
        // which the bounds check above excludes, and cannot overflow.
        index = min + (max - min) / 2;
        // The value comes first: a negative result means it sorts before the record. An empty slot
        // reaches compFunc as null.
        const int r = compFunc(value, items_[static_cast<std::size_t>(index)].get());
        if (r < 0)
            max = index - 1;
        else if (r > 0)
            min = index + 1;
        else
            return index;
    }
    // The closest match is the last record probed, on either side of the value. In 10, 20, 30,
    // searching 25 probes 20, then 30, and gives 2; searching 15 gives 0. An empty range gives -1
    // either way.
    return closestMatch ? index : -1;
}

} // namespace movra::base
