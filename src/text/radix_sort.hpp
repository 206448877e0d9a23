#pragma once
// A stable sort by a number: many values sorted in a few linear passes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kintaly::text {

// Sorts values by the bits [low, high) of key(value) (a 64-bit number), keeping the order of
// equal keys: a pass for each eight bits from the lowest, the counts of every pass taken in one
// reading of the values, and a pass skipped where all share its digit. Eight bits keep the
// counts in the nearest cache and the values written to 256 places at a time.
template <class T, class Key>
void radixSort(std::vector<T>& values, Key key, int low = 0, int high = 64) {
    constexpr int bits = 8;
    constexpr std::size_t radix = std::size_t{1} << bits;
    const int passes = std::max(0, (high - low + bits - 1) / bits);
    auto digit = [&](std::uint64_t k, int pass) {
        int shift = low + pass * bits, width = std::min(bits, high - shift);
        return static_cast<std::size_t>(k >> shift & ((std::uint64_t{1} << width) - 1));
    };
    std::vector<std::array<std::size_t, radix>> start(static_cast<std::size_t>(passes));
    for (const T& v : values) {
        std::uint64_t k = key(v);
        for (int p = 0; p < passes; ++p) ++start[static_cast<std::size_t>(p)][digit(k, p)];
    }
    std::vector<T> spare;
    for (int p = 0; p < passes; ++p) {
        auto& at = start[static_cast<std::size_t>(p)];
        if (std::find(at.begin(), at.end(), values.size()) != at.end()) continue;
        std::size_t sum = 0;
        for (std::size_t& n : at) sum += std::exchange(n, sum);
        spare.resize(values.size());
        for (const T& v : values) spare[at[digit(key(v), p)]++] = v;
        values.swap(spare);
    }
}

}  // namespace kintaly::text
