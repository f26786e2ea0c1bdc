#pragma once
// The records of one list of the area database: owned, or borrowed read-only from storage
// that a keeper keeps alive (the mapped cache of an earlier load, which then need not be
// copied). The first change to borrowed records copies them into storage of their own.

#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace movra::refdata::areas {

template <class T> class TRecordList {
public:
    TRecordList() = default;
    TRecordList(const TRecordList&) = delete;
    TRecordList& operator=(const TRecordList&) = delete;

    TRecordList& operator=(std::vector<T> records) {
        own_ = std::move(records);
        borrowed_ = {};
        keeper_.reset();
        return *this;
    }
    // `records` stay valid as long as `keeper` lives.
    void Borrow(std::span<const T> records, std::shared_ptr<const void> keeper) {
        own_.clear();
        own_.shrink_to_fit();
        borrowed_ = records;
        keeper_ = std::move(keeper);
    }
    bool Borrowed() const { return keeper_ != nullptr; }

    std::size_t size() const { return Span().size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](std::size_t i) const { return Span()[i]; }
    const T* data() const { return Span().data(); }
    const T* begin() const { return Span().data(); }
    const T* end() const { return Span().data() + Span().size(); }
    operator std::span<const T>() const { return Span(); }

    // For changes: the records in storage of their own.
    std::vector<T>& Mutable() {
        if (keeper_) {
            own_.assign(borrowed_.begin(), borrowed_.end());
            borrowed_ = {};
            keeper_.reset();
        }
        return own_;
    }

private:
    std::span<const T> Span() const { return keeper_ ? borrowed_ : std::span<const T>(own_); }

    std::vector<T> own_;
    std::span<const T> borrowed_;
    std::shared_ptr<const void> keeper_;
};

} // namespace movra::refdata::areas
