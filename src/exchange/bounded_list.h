#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// A list of plain records that grows as it is filled but never beyond its limit, so that
// no input, however large or hostile, makes a reader hold more than it was built for.
// Memory comes from malloc and a refusal is a result, never an exception.
template <typename T>
class BoundedList {
    static_assert(std::is_trivially_copyable_v<T>, "the items are copied as bytes");

public:
    explicit BoundedList(std::size_t limit) : limit_(limit) {}
    ~BoundedList() { std::free(items_); }
    BoundedList(const BoundedList&) = delete;
    BoundedList& operator=(const BoundedList&) = delete;

    // False, leaving the list as it was, when it is full or memory cannot be had.
    bool Push(const T& item) {
        if (size_ == capacity_ && !Grow()) return false;
        std::memcpy(static_cast<void*>(items_ + size_), &item, sizeof(T));
        ++size_;
        return true;
    }
    bool Full() const { return size_ >= limit_; }
    void Clear() { size_ = 0; }
    // Keeps the first count items.
    void Truncate(std::size_t count) {
        if (count < size_) size_ = count;
    }
    std::size_t Size() const { return size_; }
    std::size_t Limit() const { return limit_; }
    bool Empty() const { return size_ == 0; }
    T& operator[](std::size_t index) { return items_[index]; }
    const T& operator[](std::size_t index) const { return items_[index]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

private:
    bool Grow() {
        if (capacity_ >= limit_) return false;
        std::size_t wanted = capacity_ == 0 ? 64 : capacity_ * 2;
        if (wanted > limit_) wanted = limit_;
        void* grown = std::realloc(static_cast<void*>(items_), wanted * sizeof(T));
        if (!grown) return false;
        items_ = static_cast<T*>(grown);
        capacity_ = wanted;
        return true;
    }

    T* items_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t limit_;
};
