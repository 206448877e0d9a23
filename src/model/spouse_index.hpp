#pragma once
// Finding a spouse's row from the number in a HUSB or WIFE reference. Files often number their
// persons out of file order (gaps, merged trees), so the number is looked up, not used as a slot.
namespace kintaly::model {

struct PersonTable;

// The first slot, in file order, whose personId equals reference; 0 (the empty slot) for a
// reference of 0 or one that no person of the file has.
long long spouseSlot(const PersonTable& t, double reference);

// The slot of the husband and of the wife of the slot's family, 0 for none: looked up by number
// in the literal reading, linked through the cross-references in the structured one (the
// table's PersonFields).
long long husbandOf(const PersonTable& t, long long slot);
long long wifeOf(const PersonTable& t, long long slot);

// Called by the scanner after a load with whether every slot k had personId k: builds the index
// of person numbers when they are not the slots.
void noteSpouseIds(PersonTable& t, bool sequential);

}  // namespace kintaly::model
