#include "reports/check_duplicates.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "reports/check_rules.hpp"
#include "text/charset.hpp"
#include "text/parallel_tasks.hpp"
#include "text/radix_sort.hpp"
#include "text/text_ops.hpp"

namespace kintaly::reports {

namespace {

struct Named {
    std::uint64_t hash;
    std::uint32_t slot;
};

// The persons' names folded for the search, one folder to a thread.
class NameFolder {
  public:
    explicit NameFolder(const model::PersonTable& t) : t_(t) {}

    // A person's given name and surname, trimmed and folded, with a 0 between; empty when either
    // is missing. Most names are ASCII: lowered whole, at once.
    std::string_view foldedName(std::uint32_t slot) {
        std::string_view given = text::trimBlanks(t_.givenValueOf(slot));
        std::string_view surname = text::trimBlanks(t_.surnameValueOf(slot));
        key_.clear();
        if (given.empty() || surname.empty()) return key_;
        key_ += given;
        key_ += '\0';
        key_ += surname;
        if (text::isAscii(key_)) {
            lowerAscii(key_, 0);
            return key_;
        }
        key_.clear();
        appendFoldedPart(given);
        key_ += '\0';
        appendFoldedPart(surname);
        return key_;
    }

  private:
    // A name part trimmed and folded, appended (other texts than ASCII folded once each, as
    // names repeat).
    void appendFoldedPart(std::string_view part) {
        if (text::isAscii(part)) {
            std::size_t at = key_.size();
            key_ += part;
            lowerAscii(key_, at);
            return;
        }
        auto [at, fresh] = foldedParts_.try_emplace(part);
        if (fresh) at->second = text::foldedKey(part);
        key_ += at->second;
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

    const model::PersonTable& t_;
    std::string key_;
    std::unordered_map<std::string_view, std::string> foldedParts_;
};

// The persons of one name compared, the pairs found kept (the lower slot above the higher).
class NameGroups {
  public:
    NameGroups(const model::PersonTable& t, const std::vector<Span>& born, double years)
        : t_(t), born_(born), years_(years) {}

    // Persons by their names' hashes, those of one low half of the hash standing together (in
    // slot order within it): each name's persons compared.
    void compareAll(std::span<Named> named) {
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
        auto low = [](const Named& m) { return static_cast<std::uint32_t>(m.hash); };
        for (std::size_t from = 0; from < named.size();) {
            fetchUpTo(from + 48);
            std::size_t to = from + 1;
            bool mixed = false;
            for (; to < named.size() && low(named[to]) == low(named[from]); ++to)
                mixed |= named[to].hash != named[from].hash;
            std::span<Named> alike = named.subspan(from, to - from);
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
    }
    std::vector<std::uint64_t>& pairs() { return pairs_; }

  private:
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
    void pair(const Member& x, const Member& y) {
        if (x.sex && y.sex && x.sex != y.sex) return;
        pairs_.push_back(std::uint64_t{std::min(x.slot, y.slot)} << 32 | std::max(x.slot, y.slot));
    }
    void compare(std::span<const Named> same) {
        if (same.size() < 2 || same.size() > 50) return;  // a very common name is no evidence
        members_.clear();
        for (const Named& m : same) {
            std::string_view sex = t_.sex[m.slot].view();
            members_.push_back(
                {m.slot, t_.birthFamily[m.slot], born_[m.slot], sex.empty() ? '\0' : sex[0]});
        }
        // Births within the years: by the earliest day, each against those after it while they
        // may lie within the years.
        std::sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
            bool ka = a.birth().known, kb = b.birth().known;
            return ka != kb ? ka : a.born.first < b.born.first;
        });
        for (std::size_t a = 0; a < members_.size() && members_[a].birth().known; ++a)
            for (std::size_t b = a + 1; b < members_.size() && members_[b].birth().known; ++b) {
                Days x = members_[a].birth(), y = members_[b].birth();
                if (surelyMoreYearsAfter(x, y, years_)) {
                    if (x.last != openEnd) break;  // the rest lie later still
                    continue;
                }
                if (!surelyMoreYearsAfter(y, x, years_)) pair(members_[a], members_[b]);
            }
        // The same parents, whatever the births.
        std::sort(members_.begin(), members_.end(),
                  [](const Member& a, const Member& b) { return a.parents < b.parents; });
        for (std::size_t a = 0; a < members_.size(); ++a)
            for (std::size_t b = a + 1; b < members_.size(); ++b) {
                if (members_[a].parents == 0 || members_[b].parents != members_[a].parents) break;
                pair(members_[a], members_[b]);
            }
    }

    const model::PersonTable& t_;
    const std::vector<Span>& born_;
    double years_;
    std::vector<Member> members_;
    std::vector<std::uint64_t> pairs_;
};

}  // namespace

std::vector<std::pair<std::uint32_t, std::uint32_t>> possibleDuplicates(
    const model::PersonTable& t, const std::vector<Span>& born, double years, unsigned threads) {
    // Grouped by hashing the names, never pair by pair across the file. The persons are cut into
    // ranges, each hashing its own and sorting them (stably, so by slot within) into shelves by
    // the top byte of the hash's low half; each shelf is then sorted by the rest of that half
    // and its names compared, the shelves side by side. The order within a name is the slots',
    // whatever the threads.
    constexpr int shelfBits = 8, lowBits = 32;
    constexpr std::size_t shelves = std::size_t{1} << shelfBits;
    auto shelfOf = [](const Named& m) {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(m.hash) >>
                                        (lowBits - shelfBits));
    };
    auto persons = static_cast<std::size_t>(std::max<long long>(t.personTotal, 0));
    threads = text::threadsWorthFor(persons, threads);
    struct Range {
        std::vector<Named> named;  // by shelf
        std::array<std::size_t, shelves + 1> shelfStart{};
    };
    std::vector<Range> ranges(text::rangesFor(threads));
    text::eachRange(persons, threads, [&](std::size_t k, std::size_t from, std::size_t to) {
        NameFolder folder(t);
        Range& r = ranges[k];
        r.named.reserve(to - from);
        for (std::size_t s = from + 1; s < to + 1; ++s) {
            auto slot = static_cast<std::uint32_t>(s);
            if (std::string_view key = folder.foldedName(slot); !key.empty())
                r.named.push_back({keyHash(key), slot});
        }
        text::radixSort(
            r.named, [&](const Named& m) { return shelfOf(m); }, 0, shelfBits);
        for (const Named& m : r.named) ++r.shelfStart[shelfOf(m) + 1];
        for (std::size_t b = 0; b < shelves; ++b) r.shelfStart[b + 1] += r.shelfStart[b];
    });
    std::vector<std::vector<std::uint64_t>> found(text::rangesFor(threads));
    text::eachRange(shelves, threads, [&](std::size_t k, std::size_t from, std::size_t to) {
        NameGroups groups(t, born, years);
        std::vector<Named> shelf;
        for (std::size_t b = from; b < to; ++b) {
            shelf.clear();
            for (const Range& r : ranges)
                shelf.insert(shelf.end(),
                             r.named.begin() + static_cast<std::ptrdiff_t>(r.shelfStart[b]),
                             r.named.begin() + static_cast<std::ptrdiff_t>(r.shelfStart[b + 1]));
            text::radixSort(
                shelf, [](const Named& m) { return m.hash; }, 0, lowBits - shelfBits);
            groups.compareAll(shelf);
        }
        found[k] = std::move(groups.pairs());
    });
    std::vector<std::uint64_t> pairs;
    for (std::vector<std::uint64_t>& some : found)
        pairs.insert(pairs.end(), some.begin(), some.end());
    text::radixSort(pairs, [](std::uint64_t xy) { return xy; });
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    out.reserve(pairs.size());
    for (std::uint64_t xy : pairs)
        out.emplace_back(static_cast<std::uint32_t>(xy >> 32),
                         static_cast<std::uint32_t>(xy & 0xffffffff));
    return out;
}

}  // namespace kintaly::reports
