#pragma once
// Each person's first marriage, as every screen and statistic takes it.
#include <cstdint>

namespace kintaly::model {

struct PersonTable;

// Sets each person's shownFamily to the family (+ 1; 0 for none) they are a spouse in whose
// marriage is the earliest by day: a marriage with a date before one without, families in file
// order on a tie (and when none has a date). Once, on the fresh zeroed column of a load: the
// pages of persons who never married stay untouched.
void markFirstMarriages(PersonTable& t);

}  // namespace kintaly::model
