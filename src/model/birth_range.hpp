#pragma once
// The range of days each person's birth can lie in: the birth date where the file gives one,
// else estimated from the person's own events and from every dated relative, near or far.
#include <cstdint>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

// How far apart the births of relatives can lie, in years.
struct RangeSettings {
    int motherLeast = 12, motherMost = 55;  // a mother older than her child
    int fatherLeast = 12, fatherMost = 80;
    int spouses = 40;   // spouses born within this of each other
    int siblings = 30;  // children of one family likewise
    int oldest = 122;   // no one lives longer: a birth before an event by at most this
};

// Every person's range, by slot. A birth date with days is kept as it is; the others start from
// the person's own events (a birth before each, and at most `oldest` years before it) and are
// narrowed by each parent, child, spouse and sibling until nothing changes (at most `rounds`
// passes of two sweeps each, each sweep linear in the links). A narrowing that would leave no
// day (relatives whose dates contradict each other) is not made. The persons' own events are
// read on up to `threads` threads; the sweeps, whose order decides, on one.
std::vector<BirthRange> birthRanges(const PersonTable& t, const RangeSettings& settings,
                                    int rounds = 24, unsigned threads = 1);

}  // namespace kintaly::model
