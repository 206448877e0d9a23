#pragma once
// Cross-reference texts as small numbers, so records can be linked in any order once the file
// has been read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kintaly::loader {

class XrefIndex {
  public:
    void clear();
    // The number of a cross-reference text, from 1; a new text gets the next one.
    std::uint32_t idOf(std::string_view xref);
    std::uint32_t size() const { return static_cast<std::uint32_t>(starts_.size() - 1); }

  private:
    void grow();
    std::string_view textOf(std::uint32_t id) const {
        return std::string_view(texts_).substr(starts_[id - 1], starts_[id] - starts_[id - 1]);
    }

    std::string texts_;                     // every text end to end
    std::vector<std::uint32_t> starts_{0};  // id k's text runs from starts_[k-1] to starts_[k]
    std::vector<std::uint32_t> table_;      // open addressing: an id, 0 for a free place
    std::vector<std::uint32_t> hashes_;
};

}  // namespace kintaly::loader
