// Lists and tables numbered from 1, whose index is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Failure.h"

namespace kelvo {

// Made out of line, so that an index check inlines to a compare and a
// branch with no message built on its way.
[[noreturn, gnu::noinline, gnu::cold]] inline void IndexOutOfRange(int64_t i, int64_t size) {
    throw GameFailure("index out of range: " + std::to_string(i) + " of 1.." + std::to_string(size));
}

// A fixed table of N rows, 1 to N.
template <typename T, std::size_t N>
class Table1 {
public:
    T& operator()(int64_t i) { return rows_[Index(i)]; }
    const T& operator()(int64_t i) const { return rows_[Index(i)]; }
    static constexpr int32_t UBound() { return static_cast<int32_t>(N); }

private:
    static std::size_t Index(int64_t i) {
        if (i < 1 || i > static_cast<int64_t>(N)) IndexOutOfRange(i, static_cast<int64_t>(N));
        return static_cast<std::size_t>(i - 1);
    }
    T rows_[N]{};
};

// A list that grows and shrinks, numbered 1 to its size; resizing keeps the
// entries up to the new size and never shrinks the storage, so reusing it
// allocates nothing.
template <typename T>
class List1 {
public:
    T& operator()(int64_t i) { return items_[Index(i)]; }
    const T& operator()(int64_t i) const { return items_[Index(i)]; }
    int32_t UBound() const { return size_; }
    // Keeps entries 1..n; entries dropped by a smaller size are gone, so
    // growing again brings fresh, zeroed entries. Storage is kept for reuse.
    void Resize(int32_t n) {
        if (n < 0) throw GameFailure("negative list size: " + std::to_string(n));
        for (int32_t k = n; k < size_; ++k) items_[static_cast<std::size_t>(k)] = T{};
        if (static_cast<std::size_t>(n) > items_.size()) items_.resize(static_cast<std::size_t>(n));
        size_ = n;
    }

private:
    std::size_t Index(int64_t i) const {
        if (i < 1 || i > size_) IndexOutOfRange(i, size_);
        return static_cast<std::size_t>(i - 1);
    }
    std::vector<T> items_;
    int32_t size_ = 0;
};

}  // namespace kelvo
