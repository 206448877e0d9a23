#pragma once
// Parentage as every screen and walk takes it, made once after a load from the links as written.
#include <cstddef>

#include "model/person_table.hpp"

namespace kintaly::model {

// Fills birthFamily and the families' children (childStart, childList) from parentFamily (each
// person's first FAMC) and the CHIL lists, for slots 1 to persons - 1: a link either side makes
// links parent and child, each child once in a family.
void linkParentage(PersonTable& t, std::size_t persons);

}  // namespace kintaly::model
