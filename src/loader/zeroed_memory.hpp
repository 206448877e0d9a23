#pragma once
// Memory that comes zeroed from the system, for the table's columns and the kept values: a
// column of a million persons that the file leaves empty costs no memory, and no time is spent
// filling it with zeros.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace kintaly::loader {

// Zeroed memory from the system; a large block is mapped on its own, so it goes back to the
// system whole when freed.
void* zeroedBytes(std::size_t bytes);
void freeZeroedBytes(void* p, std::size_t bytes);

// An allocator of such memory; a column's values must be all zero bytes by default.
template <typename T>
struct ZeroedAllocator {
    static_assert(std::is_trivially_copyable_v<T>);
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(zeroedBytes(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { freeZeroedBytes(p, n * sizeof(T)); }
    template <typename U>
    void construct(U*) noexcept {}  // the zero bytes calloc gave are the default value
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const { return true; }
};
template <typename T>
using Column = std::vector<T, ZeroedAllocator<T>>;

}  // namespace kintaly::loader
