#include "reports/check_duplicates.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

    // A name part trimmed and folded, appended (other texts than ASCII folded once each, as
    // names repeat).
    void appendFoldedPart(std::string& key, std::string_view part) {
        if (text::isAscii(part)) {
            std::size_t at = key.size();
            key += part;
            lowerAscii(key, at);
            return;
        }
        auto [at, fresh] = foldedParts_.try_emplace(part);
        if (fresh) at->second = text::foldedKey(part);
        key += at->second;
    }
    // The capitals of an ASCII key from `from` on lowered, eight bytes at a time (each below
    // 0x80, so that adding to one never carries into the next).
    static void lowerAscii(std::string& key, std::size_t from) {
        constexpr std::uint64_t ones = 0x0101010101010101u;
        char* p = key.data();
        std::size_t i = from, n = key.size();
        for (std::uint64_t w; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            std::uint64_t fromA = w + ones * (0x80 - 'A'), pastZ = w + ones * (0x80 - 'Z' - 1);
            w |= (fromA & ~pastZ & ones * 0x80) >> 2;  // 0x20 more for each capital
            std::memcpy(p + i, &w, 8);
        }
        for (; i < n; ++i)
            if (p[i] >= 'A' && p[i] <= 'Z') p[i] = static_cast<char>(p[i] - 'A' + 'a');
    }
    // A person's given name and surname, trimmed and folded, with a 0 between; empty when either
    // is missing. Most names are ASCII: lowered whole, at once.
    void foldedName(std::uint32_t slot, std::string& key) {
        std::string_view given = text::trimBlanks(t_.givenValueOf(slot));
        std::string_view surname = text::trimBlanks(t_.surnameValueOf(slot));
        key.clear();
        if (given.empty() || surname.empty()) return;
        key += given;
        key += '\0';
        key += surname;
        if (text::isAscii(key)) return lowerAscii(key, 0);
        key.clear();
        appendFoldedPart(key, given);
        key += '\0';
        appendFoldedPart(key, surname);
    }
    // Grouped by hashing the names, never pair by pair across the file. Two names with one
    // 64-bit hash are taken as one name: among a million different names the chance of two
    // sharing a hash is below one in ten million.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> run() {
        // Each named person by the hash of the folded names, sorted so that persons of one name
        // stand together; what the search compares is fetched for one name's persons at a time.
        struct Named {
            std::uint64_t hash;
            std::uint32_t slot;
        };
        std::vector<Named> named;
        named.reserve(static_cast<std::size_t>(t_.personTotal));
        for (long long slot = 1; slot <= t_.personTotal; ++slot) {
            auto s = static_cast<std::uint32_t>(slot);
            foldedName(s, key_);
            if (!key_.empty()) named.push_back({keyHash(key_), s});
        }
        // By the hash's low 32 bits (half the passes); names alike in those alone are parted by
        // the whole hash below.
        auto low = [](const Named& m) { return static_cast<std::uint32_t>(m.hash); };
        text::radixSort(named, [](const Named& m) { return m.hash; }, 0, 32);
        struct Member {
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
        std::vector<Member> members;
        std::vector<std::uint64_t> pairs;  // the lower slot above the higher
        auto pair = [&](const Member& x, const Member& y) {
            if (x.sex && y.sex && x.sex != y.sex) return;
            pairs.push_back(std::uint64_t{std::min(x.slot, y.slot)} << 32 |
                            std::max(x.slot, y.slot));
        };
        auto compare = [&](std::span<const Named> same) {
            if (same.size() < 2 || same.size() > 50) return;  // a very common name is no evidence
            members.clear();
            for (const Named& m : same) {
                std::string_view sex = t_.sex[m.slot].view();
                members.push_back(
                    {m.slot, t_.birthFamily[m.slot], born_[m.slot], sex.empty() ? '\0' : sex[0]});
            }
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
        };
        // The persons of one name lie anywhere in the table, and compare would wait on memory
        // for each: what it reads of them is fetched a few dozen persons ahead.
        std::size_t fetched = 0;
        auto fetchUpTo = [&](std::size_t end) {
            for (end = std::min(end, named.size()); fetched < end; ++fetched) {
                std::uint32_t s = named[fetched].slot;
                __builtin_prefetch(&t_.sex[s]);
                __builtin_prefetch(&t_.birthFamily[s]);
                __builtin_prefetch(&born_[s]);
            }
        };
        for (std::size_t from = 0; from < named.size();) {
            fetchUpTo(from + 48);
            std::size_t to = from + 1;
            bool mixed = false;
            for (; to < named.size() && low(named[to]) == low(named[from]); ++to)
                mixed |= named[to].hash != named[from].hash;
            std::span<Named> alike(named.data() + from, to - from);
            if (mixed)
                std::stable_sort(alike.begin(), alike.end(),
                                 [](const Named& a, const Named& b) { return a.hash < b.hash; });
            for (std::size_t i = 0; i < alike.size();) {
                std::size_t j = i + 1;
                while (j < alike.size() && alike[j].hash == alike[i].hash) ++j;
                compare(alike.subspan(i, j - i));
                i = j;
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
