#pragma once
// Two versions of a tree compared person by person: who is added, removed or changed, and how,
// with persons matched by their cross-references where the files share them, else by who they
// are (name, birth and matched relatives), never by a guess.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

// What a change concerns: a person's field, or a family's.
enum class ChangeField : std::uint8_t {
    name,
    sex,
    birth,
    christening,
    death,
    burial,
    otherEvents,
    parents,
    spouses,
    children,
    notes,
    sources,
    family,  // a family's marriage
    none     // a person or family added or removed as a whole, or an ambiguous match
};
inline constexpr std::size_t changeFields = static_cast<std::size_t>(ChangeField::family) + 1;
// "name", "birth", "other events", ... as the screen and the data name them.
std::string_view changeFieldName(ChangeField field);

enum class ChangeKind : std::uint8_t { added, removed, changed, ambiguous };
std::string_view changeKindName(ChangeKind kind);  // "added", "removed", ...

// One line of the comparison. `record` is the slot (or family number from 1) in the tree open
// now, `otherRecord` in the other file; 0 where there is none. `before` and `after` are the old
// (other file's) and new (this tree's) values as texts.
struct TreeChange {
    ChangeKind kind;
    bool family = false;
    long long record = 0, otherRecord = 0;
    ChangeField field = ChangeField::none;
    std::string before, after;
};

struct TreeComparison {
    bool byReference = false;  // the files share cross-references: matched by them first
    long long matchedByReference = 0, matchedByIdentity = 0, ambiguousPersons = 0;
    long long personsAdded = 0, personsRemoved = 0, personsChanged = 0;
    long long familiesAdded = 0, familiesRemoved = 0, familiesChanged = 0;
    std::array<long long, changeFields> byField{};  // changed persons or families by field
    // Persons first (changed, then added, in this tree's order; removed in the other's), then
    // the ambiguous, then families likewise.
    std::vector<TreeChange> changes;
    // Each person's match in the other file (its slot), 0 for none; by this tree's slot.
    std::vector<std::uint32_t> otherOf;
};

// How `now` differs from `other`, an earlier (or another) version of it; the persons compared
// on `threads` at once.
TreeComparison compareTrees(const PersonTable& now, const PersonTable& other,
                            unsigned threads = 1);

}  // namespace kintaly::model
