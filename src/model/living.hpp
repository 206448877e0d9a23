#pragma once
// Who is probably living, and keeping them private (--private).
#include <cstdint>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

// Probably living: no death, burial or cremation recorded, and the latest day the earliest date
// of the person can mean (birth, else christening, else the earliest event of the person or of
// their families) is less than 110 years before `today` (a Julian Day Number). Without a date of
// their own, their nearest dated relatives give the latest birth they allow (a child's birth
// less 15 years, a parent's birth plus 60 or death plus 1, a spouse's or sibling's birth plus
// 40); a person with neither counts as living.
std::vector<bool> probablyLiving(const PersonTable& t, std::int32_t today);
// Keeps the probably-living persons private in the table: given names "Living", no dates, places
// or events, and no marriage dates or family events of the families they are spouses in.
void keepPrivate(PersonTable& t, const std::vector<bool>& living);

}  // namespace kintaly::model
