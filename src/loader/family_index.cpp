/*
 * Keeps, for each family number, a linked list of the person slots that now name it, so a person
 * can change family without a search. A hash map with open addressing gives the first slot of a
 * list, and next_ and prev_, indexed by slot, give the rest. clear must come first, as lookups
 * mask with the table size, which has to be a power of two. A family whose list runs empty keeps
 * its entry, with head 0.
 */
#include "loader/family_index.hpp"

#include <bit>
#include <cstring>

namespace kintaly::loader {

namespace {

std::uint64_t keyOf(double family) {
    double normal = family + 0.0;  // -0 and 0 are the same family
    return std::bit_cast<std::uint64_t>(normal);
}

// Small whole doubles differ only in their top bits, so these are shifted down before the mask
// takes the low ones.
std::size_t hashOf(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}

}  // namespace

void FamilyIndex::clear(std::size_t slots) {
    keys_.assign(1024, 0);
    heads_.assign(1024, 0);
    used_.assign(1024, false);
    size_ = 0;
    next_.assign(slots, 0);
    prev_.assign(slots, 0);
}

std::uint32_t FamilyIndex::head(double family) const {
    std::uint64_t key = keyOf(family);
    std::size_t mask = keys_.size() - 1;
    for (std::size_t i = hashOf(key) & mask; used_[i]; i = (i + 1) & mask)
        if (keys_[i] == key) return heads_[i];
    return 0;
}

std::uint32_t& FamilyIndex::headRef(double family) {
    // At most half full, so every probe meets an unused place and ends. With 512 families in 1024
    // places the next call grows the table.
    if (2 * (size_ + 1) > keys_.size()) grow();
    std::uint64_t key = keyOf(family);
    std::size_t mask = keys_.size() - 1;
    std::size_t i = hashOf(key) & mask;
    for (; used_[i]; i = (i + 1) & mask)
        if (keys_[i] == key) return heads_[i];
    used_[i] = true;
    keys_[i] = key;
    heads_[i] = 0;
    ++size_;
    return heads_[i];
}

void FamilyIndex::grow() {
    std::vector<std::uint64_t> oldKeys = std::move(keys_);
    std::vector<std::uint32_t> oldHeads = std::move(heads_);
    std::vector<bool> oldUsed = std::move(used_);
    keys_.assign(oldKeys.size() * 2, 0);
    heads_.assign(oldKeys.size() * 2, 0);
    used_.assign(oldKeys.size() * 2, false);
    std::size_t mask = keys_.size() - 1;
    for (std::size_t j = 0; j < oldKeys.size(); ++j) {
        if (!oldUsed[j]) continue;
        std::size_t i = hashOf(oldKeys[j]) & mask;
        while (used_[i]) i = (i + 1) & mask;
        used_[i] = true;
        keys_[i] = oldKeys[j];
        heads_[i] = oldHeads[j];
    }
}

void FamilyIndex::ensureSlot(std::uint32_t slot) {
    if (slot >= next_.size()) {
        next_.resize(static_cast<std::size_t>(slot) * 2 + 1, 0);
        prev_.resize(next_.size(), 0);
    }
}

void FamilyIndex::join(std::uint32_t slot, double to) {
    ensureSlot(slot);
    std::uint32_t& h = headRef(to);
    next_[slot] = h;
    prev_[slot] = 0;
    if (h != 0) prev_[h] = slot;
    h = slot;
}

void FamilyIndex::move(std::uint32_t slot, double from, double to) {
    if (keyOf(from) == keyOf(to)) return;
    std::uint32_t n = next_[slot], p = prev_[slot];
    if (p != 0) {
        next_[p] = n;
    } else {
        // With no predecessor the slot heads its list, so from must be the family it was joined
        // to.
        headRef(from) = n;
    }
    if (n != 0) prev_[n] = p;
    join(slot, to);
}

}  // namespace kintaly::loader
