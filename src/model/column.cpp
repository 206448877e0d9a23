/*
 * Hands out zeroed blocks, from calloc below 2 MiB and from mmap at or above it, with no mark on a
 * block to tell which. The size given back decides between free and munmap, and between copying
 * and remapping, so callers must pass the size the block was last allocated or grown to.
 */
#include "model/column.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kintaly::model {

namespace {
constexpr std::size_t largeBlock = 2 << 20;
}

void* zeroedBytes(std::size_t bytes) {
    if (bytes < largeBlock) {
        void* p = std::calloc(bytes, 1);
        if (p == nullptr && bytes > 0) throw std::bad_alloc();
        return p;
    }
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
}

void* growZeroedBytes(void* p, std::size_t oldBytes, std::size_t newBytes) {
    if (p == nullptr || oldBytes == 0) {
        if (oldBytes == 0 && p != nullptr) std::free(p);
        return zeroedBytes(newBytes);
    }
    if (oldBytes >= largeBlock) {
        void* q = mremap(p, oldBytes, newBytes, MREMAP_MAYMOVE);
        if (q == MAP_FAILED) throw std::bad_alloc();
        return q;
    }
    // A small block that grows past the limit becomes a mapped one here. The copy takes all the
    // old bytes, so newBytes must not be smaller.
    void* q = zeroedBytes(newBytes);
    std::memcpy(q, p, oldBytes);
    std::free(p);
    return q;
}

void prefault(SpareBytes bytes) {
    constexpr std::uintptr_t page = 4096;
    // Rounded inwards to whole pages: 10000 bytes at address 5000 give 8192 to 12288, one page,
    // and a stretch holding no whole page is skipped.
    auto from = (reinterpret_cast<std::uintptr_t>(bytes.at) + page - 1) & ~(page - 1);
    auto to = (reinterpret_cast<std::uintptr_t>(bytes.at) + bytes.size) & ~(page - 1);
    // The memory may be gone by now (the column grew elsewhere): then the call fails, harmlessly.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

void freeZeroedBytes(void* p, std::size_t bytes) {
    if (bytes < largeBlock)
        std::free(p);
    else if (p != nullptr)
        munmap(p, bytes);
}

}  // namespace kintaly::model
