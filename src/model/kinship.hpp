#pragma once
// Walks over parentage (default reading): a person's ancestors and descendants by generation,
// and how two persons are related. Each walk reaches a person at most
// once per generation, and a loop in parentage (a person recorded as their own ancestor) stops
// the line that closes it, so every walk ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

__extension__ typedef unsigned __int128 Count128;  // lines of descent: up to 2^127 exactly

struct Parents {
    std::uint32_t father = 0, mother = 0;  // slots; 0 for none
};
Parents parentsOf(const PersonTable& t, long long slot);
// A person's children over all their families, each once, in file order of the families.
std::vector<std::uint32_t> childrenOfPerson(const PersonTable& t, long long slot);
// A person's spouses over all their families, each once.
std::vector<std::uint32_t> spousesOf(const PersonTable& t, long long slot);

// The largest count of lines a generation states exactly; above it, "more than 2^127".
inline constexpr Count128 countBound = Count128{1} << 127;

struct Generation {
    int number = 0;       // 1: parents (or children), 2: grandparents, ...
    Count128 found = 0;   // the places of that generation filled: a person once per line
    bool beyond = false;  // found passed countBound and stops there
    std::vector<std::uint32_t> persons;  // different persons, in the order reached
};
struct Lineage {
    std::vector<Generation> generations;
    long long distinct = 0;  // different persons over every generation
    Count128 found = 0;
    bool beyond = false;
    // The persons at which a line met itself (a loop in parentage): the line stops there.
    std::vector<std::uint32_t> loops;
};
Lineage ancestorsOf(const PersonTable& t, long long slot);
Lineage descendantsOf(const PersonTable& t, long long slot);
// 2^g, or countBound for g of 127 and more.
Count128 possibleAt(int generation);
// Every digit of a count.
std::string count128Text(Count128 n);
// found / possible as a per cent with one decimal ("93.8").
std::string percentOf(Count128 found, Count128 possible);

// How the second person of a relationship stands to the first through a common ancestor: the
// generations from the first up to it and from the second up to it, and both lines of descent
// (from the ancestor down to each person).
struct Kinship {
    std::uint32_t ancestor = 0;
    std::uint32_t partner = 0;  // the ancestor's spouse when the lines go through both; 0 else
    int up = 0, down = 0;       // generations from the first person, from the second
    std::vector<std::uint32_t> firstLine, secondLine;
    // Both lines leave the ancestor through children of one family: full kin even when the
    // family records one parent only.
    bool oneFamily = false;
    bool half() const { return partner == 0 && !oneFamily && up > 0 && down > 0; }
};
// A relationship by marriage: through a spouse of the first person (the second is that spouse's
// blood relative), or through a spouse of the second (who is the first's blood relative).
struct MarriageLink {
    std::uint32_t spouse = 0;
    bool ofFirst = true;  // the spouse is the first person's
    Kinship blood;        // between the spouse and the other person (the spouse's side first)
};
// A parent and child by a link that is not of blood: adoption, fostering, a sealing.
struct LinkedParent {
    std::uint32_t family = 0;  // the parents' family number + 1; 0 for none
    Pedigree kind = Pedigree::birth;
    bool secondIsChild = true;
};
struct Relationship {
    long long first = 0, second = 0;
    std::vector<Kinship> blood;          // the lowest common ancestors, nearest first
    LinkedParent linked;                 // when there is no relationship by blood
    std::vector<MarriageLink> marriage;  // when there is no relationship by blood, nearest first
    bool spouses = false;                // the two are married to each other
};
Relationship relationshipOf(const PersonTable& t, long long first, long long second);
// "1st", "2nd", "11th", "21st".
std::string ordinalNumber(int n);
// "second cousin once removed", "great-grandmother", "half-brother": the word for a person who
// stands `down` generations below a common ancestor that is `up` above the other, by sex.
std::string kinWord(int up, int down, std::string_view sex, bool half);
// The nearest relationship in plain English, from the second person's side: "Charles [58] is
// the son of Elizabeth_II [52]"; "no relationship is found" when there is none.
std::string relationshipPhrase(const PersonTable& t, const Relationship& r);
// "the adopted son", "a foster mother": how the second person of a linked parent and child
// stands to the first.
std::string linkedPhrase(const LinkedParent& l, std::string_view sex);
// The words of one relationship by marriage ("father-in-law", "the wife of X [3], a first
// cousin of Y [5]").
std::string marriagePhrase(const PersonTable& t, const Relationship& r, const MarriageLink& m);

// The records of kinship over every person: the deepest ancestries (generations of the longest
// line up), the most descendants (different persons) and the largest pedigree collapses
// (1 - different ancestors / places filled), each up to `most`, largest first. The collapse is
// sought among the `collapseField` persons with the most ancestor places filled, where it
// means most, as far as walkBudget persons reached allow.
struct KinRecord {
    std::uint32_t slot = 0;
    long long value = 0;  // generations, descendants, or different ancestors
    Count128 found = 0;   // places filled (the collapse)
};
struct KinshipRecords {
    std::vector<KinRecord> deepest, mostDescendants, collapse;
    long long collapseField = 0;  // how many persons the collapse was sought among
    // Whether the most descendants are sure: pedigree collapse can make the count of lines
    // overstate the persons, and the exact walks stop after walkBudget persons; then they are
    // the most among the descendantsField persons walked.
    bool descendantsExact = true;
    long long descendantsField = 0;
};
inline constexpr long long walkBudget = 4000000;
inline constexpr std::size_t kinRecordCount = 5;
// The walks over the parentage go side by side on up to `threads` threads.
KinshipRecords findKinshipRecords(const PersonTable& t, std::size_t most = kinRecordCount,
                                  std::size_t collapseField = 100, unsigned threads = 1);

}  // namespace kintaly::model
