#pragma once
// Who is probably living, and keeping them private (--private).
#include <cstdint>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::model {

// Who is alive on `today` (a Julian Day Number) as far as the file tells: probably living when
// no death, burial or cremation is recorded and the latest day the birth range allows is less
// than 110 years before today; unknown when no death is recorded and nothing dates the birth,
// not even a relative at any distance. The rest are dead.
struct LivingState {
    std::vector<bool> living, unknown;  // by slot
};
LivingState livingState(const PersonTable& t, std::int32_t today,
                        const std::vector<BirthRange>& ranges);
// The persons --private keeps private, by slot: the probably living, the unknown (the safe side)
// and those whose record asks for it (RESN CONFIDENTIAL or PRIVACY).
std::vector<bool> keptPrivate(const PersonTable& t, const LivingState& state);
// The same with the birth ranges of the default settings.
std::vector<bool> probablyLiving(const PersonTable& t, std::int32_t today);
// Keeps the probably-living persons private in the table: given names "Living", no dates, places
// or events, and no marriage dates or family events of the families they are spouses in.
void keepPrivate(PersonTable& t, const std::vector<bool>& living);

}  // namespace kintaly::model
