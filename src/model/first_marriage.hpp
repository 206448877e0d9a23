#pragma once
// Each person's first marriage, as every screen and statistic takes it.
#include <cstdint>
#include <vector>

namespace kintaly::model {

struct PersonTable;

// By slot, the family (+ 1; 0 for none) a person is a spouse in whose marriage is the earliest
// by day: a marriage with a date before one without, families in file order on a tie (and when
// none has a date).
std::vector<std::uint32_t> firstMarriageFamilies(const PersonTable& t);

}  // namespace kintaly::model
