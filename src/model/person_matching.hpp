#pragma once
// Which person of one version of a tree is which person of another: by cross-reference where
// the files share them, else by who they are (the folded name, the birth, the matched
// relatives), never by a guess. The first pass of the comparison (model/tree_comparison.hpp).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/person_table.hpp"
#include "text/parallel_tasks.hpp"

namespace kintaly::model {

struct PersonMatching {
    bool byReference = false;  // most persons' references name the same person in both
    long long matchedByReference = 0, matchedByIdentity = 0;
    std::vector<std::uint32_t> otherOf;  // by the slot here: the match there, 0 for none
    std::vector<std::uint32_t> nowOf;    // by the slot there: the match here, 0 for none
    // Persons here left between equally good candidates, each with every candidate, in order;
    // and both sides' persons of those pairs, sorted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ambiguousPairs;
    std::vector<std::uint32_t> ambiguous, undecided;
};
PersonMatching matchPersons(const PersonTable& now, const PersonTable& other, unsigned threads);

// A person's relatives: parents by the birth family, spouses, children (sorted, each once).
struct Relatives {
    std::uint32_t father = 0, mother = 0;
    std::vector<std::uint32_t> spouses, children;
};
// Into r, whose room is kept from person to person.
void readRelatives(const PersonTable& t, std::uint32_t s, Relatives& r);

// Two events of two tables alike: dates by their meaning (their text where they name no
// days), places by their text; or both missing.
bool sameEvent(const PersonTable& a, const Event* x, const PersonTable& b, const Event* y);

// Texts found again by their hash, without a map's node for each: the hashes sorted with their
// numbers, a hit compared whole; of two equal texts the lower number is found.
class TextIndex {
  public:
    template <typename TextOf>
    TextIndex(std::uint32_t count, TextOf&& textOf, unsigned threads) {
        entries_.resize(count);
        text::eachRange(count, threads, [&](std::size_t, std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                auto number = static_cast<std::uint32_t>(i + 1);
                entries_[i] = {hashOf(textOf(number)), number};
            }
        });
        std::sort(entries_.begin(), entries_.end());
    }
    // The number of the first text equal to `text`, 0 for none.
    template <typename TextOf>
    std::uint32_t find(std::string_view text, TextOf&& textOf) const {
        std::uint64_t h = hashOf(text);
        for (auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair{h, 0U});
             at != entries_.end() && at->first == h; ++at)
            if (textOf(at->second) == text) return at->second;
        return 0;
    }

  private:
    static std::uint64_t hashOf(std::string_view text) {
        std::uint64_t h = 14695981039346656037u;
        for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return h;
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries_;
};

}  // namespace kintaly::model
