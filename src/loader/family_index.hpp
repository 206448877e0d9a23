#pragma once
// Which persons' current family link names each family, kept exact as links change, so that a
// family record reaches its members without a pass over every person read so far.
#include <cstdint>
#include <vector>

namespace kintaly::loader {

class FamilyIndex {
  public:
    void clear(std::size_t slots);
    // The slot's link moves from family `from` to family `to` (a new slot joins from nowhere).
    void join(std::uint32_t slot, double to);
    void move(std::uint32_t slot, double from, double to);

    template <typename F>
    void forEachMember(double family, F&& visit) const {
        for (std::uint32_t s = head(family); s != 0; s = next_[s]) visit(s);
    }

  private:
    std::uint32_t head(double family) const;
    std::uint32_t& headRef(double family);  // inserts an empty list when absent
    void grow();
    void ensureSlot(std::uint32_t slot);

    // Open-addressing map from family number to the first member of its list.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> heads_;
    std::vector<bool> used_;
    std::size_t size_ = 0;
    // Doubly linked member lists through the slots; 0 ends a list (slot 0 is never a member).
    std::vector<std::uint32_t> next_, prev_;
};

}  // namespace kintaly::loader
