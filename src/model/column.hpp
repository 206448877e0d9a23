#pragma once
// Column, the table's column of values by slot, in memory that comes zeroed from the system (as
// do the kept values): a column of a million persons that the file leaves empty costs no memory,
// and no time is spent filling it with zeros.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kintaly::model {

// Zeroed memory from the system; a block of 2 MB or more is mapped on its own: it comes zeroed
// without being cleared, grows by being remapped (nothing copied, nothing left behind in the
// heap) and goes back to the system whole when freed.
void* zeroedBytes(std::size_t bytes);
void freeZeroedBytes(void* p, std::size_t bytes);

// A stretch of a column's memory not written yet, by address only.
struct SpareBytes {
    void* at = nullptr;
    std::size_t size = 0;
};
// Maps the pages of a stretch at once, as writes to it would one by one: a thread ahead of the
// writer takes the system's work of a first touch off it. Only a hint; the contents stay zero.
void prefault(SpareBytes bytes);

// Grows a block from zeroedBytes to newBytes, the new part zeroed: a large block is remapped,
// its pages moved rather than copied, so the pages never touched stay untouched.
void* growZeroedBytes(void* p, std::size_t oldBytes, std::size_t newBytes);

// A growable array of trivially copyable values whose default is all zero bytes, in such memory:
// growing it neither copies a large column nor touches the pages a load never wrote.
template <typename T>
class Column {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    Column() = default;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
    Column(Column&& other) noexcept { swap(other); }
    Column& operator=(Column&& other) noexcept {
        Column(std::move(other)).swap(*this);
        return *this;
    }
    ~Column() { freeZeroedBytes(data_, capacity_ * sizeof(T)); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& back() { return data_[size_ - 1]; }
    // The room for elements [from, from + n) where the column has it.
    SpareBytes spare(std::size_t from, std::size_t n) const {
        if (from >= capacity_) return {};
        return {data_ + from, std::min(n, capacity_ - from) * sizeof(T)};
    }

    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        data_ = static_cast<T*>(growZeroedBytes(data_, capacity_ * sizeof(T), n * sizeof(T)));
        capacity_ = n;
    }
    // New values are zero bytes; values cut off are zeroed, as a later growth expects.
    void resize(std::size_t n) {
        if (n > capacity_) reserve(std::max(n, capacity_ + capacity_ / 2));
        if (n < size_) std::memset(static_cast<void*>(data_ + n), 0, (size_ - n) * sizeof(T));
        size_ = n;
    }
    void push_back(const T& value) {
        if (size_ == capacity_) reserve(std::max<std::size_t>(16, capacity_ * 2));
        data_[size_++] = value;
    }
    T& emplace_back() {
        push_back(T{});
        return back();
    }
    void swap(Column& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

  private:
    T* data_ = nullptr;
    std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace kintaly::model
