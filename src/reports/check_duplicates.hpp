#pragma once
// The possible duplicates among the persons: each named person's folded given name and surname
// hashed (64 bits, eight bytes at a time), the persons grouped by a radix sort of the hashes,
// and births, parents and sex compared only within a name's group.
#include <cstdint>
#include <utility>
#include <vector>

#include "model/person_table.hpp"
#include "reports/check_days.hpp"

namespace kintaly::reports {

// The pairs (lower slot first, in order) of persons of the same sex (or one unknown), with the
// same folded names, and births (`born`, by slot) within `years` or the same parents. A name
// that more than 50 persons share is no evidence. Two names with one hash are taken as one:
// among a million different names the chance of two sharing a hash is below one in ten million.
// The same pairs on any number of threads.
std::vector<std::pair<std::uint32_t, std::uint32_t>> possibleDuplicates(
    const model::PersonTable& t, const std::vector<Span>& born, double years, unsigned threads = 1);

}  // namespace kintaly::reports
