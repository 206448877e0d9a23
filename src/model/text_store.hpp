#pragma once
// The whole values of a load, end to end in large blocks that never move, so a value is a
// reference of 8 bytes and a million persons need no allocation of their own.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "model/column.hpp"

namespace kintaly::model {

// Where a value stands in its TextStore; the empty value is all zero bytes.
struct TextRef {
    std::uint64_t bits = 0;  // the offset above, the length in the lowest 24 bits

    std::size_t offset() const { return static_cast<std::size_t>(bits >> 24); }
    std::size_t size() const { return static_cast<std::size_t>(bits & 0xFFFFFF); }
    bool empty() const { return size() == 0; }
    // The part [from, from + n) of this value, n cut to what it holds.
    TextRef part(std::size_t from, std::size_t n) const {
        if (from > size()) from = size();
        if (n > size() - from) n = size() - from;
        return n == 0 ? TextRef{} : TextRef{(offset() + from) << 24 | n};
    }
};

class TextStore {
  public:
    // The most one value holds (a line is cut to 64 KiB before it is read anyway).
    static constexpr std::size_t largestValue = 1 << 20;

    TextRef add(std::string_view text) {
        if (text.empty()) return {};
        if (text.size() > largestValue) text = text.substr(0, largestValue);
        if (blocks_.empty() || used_ + text.size() > blockSize) {
            blocks_.push_back(static_cast<char*>(zeroedBytes(blockSize)));
            used_ = 0;
        }
        std::size_t at = (blocks_.size() - 1) * blockSize + used_;
        std::memcpy(blocks_.back() + used_, text.data(), text.size());
        used_ += text.size();
        return TextRef{static_cast<std::uint64_t>(at) << 24 | text.size()};
    }
    std::string_view view(TextRef ref) const {
        if (ref.empty()) return {};
        std::size_t at = ref.offset();
        return {blocks_[at / blockSize] + at % blockSize, ref.size()};
    }
    // Takes the values of another store after this one's: each of them moves by the offset
    // returned (moved() applies it), and nothing is copied.
    std::size_t adopt(TextStore&& other) {
        std::size_t shift = blocks_.size() * blockSize;
        if (other.blocks_.empty()) return shift;
        blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
        used_ = other.used_;
        other.blocks_.clear();
        other.used_ = 0;
        return shift;
    }
    static TextRef moved(TextRef ref, std::size_t shift) {
        return ref.empty() ? ref : TextRef{ref.bits + (static_cast<std::uint64_t>(shift) << 24)};
    }
    void clear() {
        for (char* block : blocks_) freeZeroedBytes(block, blockSize);
        std::vector<char*>().swap(blocks_);
        used_ = 0;
    }

    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;
    TextStore(TextStore&& other) noexcept { *this = std::move(other); }
    TextStore& operator=(TextStore&& other) noexcept {
        if (this != &other) {
            clear();
            blocks_ = std::move(other.blocks_);
            used_ = other.used_;
            other.blocks_.clear();
            other.used_ = 0;
        }
        return *this;
    }
    ~TextStore() { clear(); }

  private:
    static constexpr std::size_t blockSize = 8 << 20;  // in huge pages where there are some
    static_assert(blockSize >= largestValue && largestValue < (1 << 24));
    std::vector<char*> blocks_;
    std::size_t used_ = 0;
};

}  // namespace kintaly::model
