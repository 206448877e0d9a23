#include "reports/check_duplicates.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reports/check_rules.hpp"
#include "text/charset.hpp"
#include "text/radix_sort.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

namespace {

class DuplicateSearch {
  public:
    DuplicateSearch(const model::PersonTable& t, const std::vector<Span>& born, double years)
        : t_(t), born_(born), years_(years) {}

    // A name part trimmed and folded (ASCII letters lowered as they are added; other texts
    // folded once each, as names repeat).
    void appendFoldedPart(std::string& key, std::string_view part) {
        if (text::isAscii(part)) {
            std::size_t at = key.size();
            key += part;
            for (std::size_t i = at; i < key.size(); ++i)
                if (key[i] >= 'A' && key[i] <= 'Z') key[i] = static_cast<char>(key[i] - 'A' + 'a');
            return;
        }
        auto [at, fresh] = foldedParts_.try_emplace(part);
        if (fresh) at->second = text::foldedKey(part);
        key += at->second;
    }
    // A person's given name and surname, trimmed and folded, with a 0 between; empty when either
    // is missing.
    void foldedName(std::uint32_t slot, std::string& key) {
        std::string_view given = text::trimBlanks(t_.givenValueOf(slot));
        std::string_view surname = text::trimBlanks(t_.surnameValueOf(slot));
        key.clear();
        if (given.empty() || surname.empty()) return;
        appendFoldedPart(key, given);
        key += '\0';
        appendFoldedPart(key, surname);
    }
    // Grouped by hashing the names, never pair by pair across the file. Two names with one
    // 64-bit hash are taken as one name: among a million different names the chance of two
    // sharing a hash is below one in ten million.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> run() {
        // Each named person with what the search compares, sorted by the hash of the folded
        // names: persons of one name stand together, in file order, and are read in turn.
        struct Member {
            std::uint64_t hash;
            std::uint32_t slot, parents;
            Span born;
            char sex;
            Days birth() const {
                Days d;
                d.first = born.first;
                d.last = born.last;
                d.known = !(born.first == openEnd && born.last == openStart);
                return d;
            }
        };
        std::vector<Member> named;
        named.reserve(static_cast<std::size_t>(t_.personTotal));
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            auto s = static_cast<std::uint32_t>(slot);
            foldedName(s, key_);
            if (key_.empty()) continue;
            std::string_view sex = t_.sex[s].view();
            named.push_back(
                {keyHash(key_), s, t_.birthFamily[s], born_[s], sex.empty() ? '\0' : sex[0]});
        }
        text::radixSort(named, [](const Member& m) { return m.hash; });
        std::vector<std::uint64_t> pairs;  // the lower slot above the higher
        auto pair = [&](const Member& x, const Member& y) {
            if (x.sex && y.sex && x.sex != y.sex) return;
            pairs.push_back(std::uint64_t{std::min(x.slot, y.slot)} << 32 |
                            std::max(x.slot, y.slot));
        };
        for (std::size_t from = 0; from < named.size();) {
            std::size_t to = from + 1;
            while (to < named.size() && named[to].hash == named[from].hash) ++to;
            if (to - from < 2 || to - from > 50) {  // a very common name is no evidence
                from = to;
                continue;
            }
            // Each name's persons sorted where they stand (their order is not read again).
            std::span<Member> members(named.data() + from, to - from);
            // Births within the years: by the earliest day, each against those after it while
            // they may lie within the years.
            std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
                bool ka = a.birth().known, kb = b.birth().known;
                return ka != kb ? ka : a.born.first < b.born.first;
            });
            for (std::size_t a = 0; a < members.size() && members[a].birth().known; ++a)
                for (std::size_t b = a + 1; b < members.size() && members[b].birth().known; ++b) {
                    Days x = members[a].birth(), y = members[b].birth();
                    if (surelyMoreYearsAfter(x, y, years_)) {
                        if (x.last != openEnd) break;  // the rest lie later still
                        continue;
                    }
                    if (!surelyMoreYearsAfter(y, x, years_)) pair(members[a], members[b]);
                }
            // The same parents, whatever the births.
            std::sort(members.begin(), members.end(),
                      [](const Member& a, const Member& b) { return a.parents < b.parents; });
            for (std::size_t a = 0; a < members.size(); ++a)
                for (std::size_t b = a + 1; b < members.size(); ++b) {
                    if (members[a].parents == 0 || members[b].parents != members[a].parents) break;
                    pair(members[a], members[b]);
                }
            from = to;
        }
        text::radixSort(pairs, [](std::uint64_t xy) { return xy; });
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        out.reserve(pairs.size());
        for (std::uint64_t xy : pairs)
            out.emplace_back(static_cast<std::uint32_t>(xy >> 32),
                             static_cast<std::uint32_t>(xy & 0xffffffff));
        return out;
    }

  private:
    const model::PersonTable& t_;
    const std::vector<Span>& born_;
    double years_;
    std::string key_;
    std::unordered_map<std::string_view, std::string> foldedParts_;
};

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> possibleDuplicates(
    const model::PersonTable& t, const std::vector<Span>& born, double years) {
    return DuplicateSearch(t, born, years).run();
}

}  // namespace kintaly::reports
