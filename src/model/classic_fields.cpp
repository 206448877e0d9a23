// The fields of a table the literal rules filled: the first versions' fixed-width values in code
// page 437, and spouses linked by the numbers of their references.
#include <string>

#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"

namespace kintaly::model {

namespace {

// The slot must lie inside the table: a negative one turns into a huge index here, and the columns
// check no bounds.
std::size_t at(long long slot) {
    return static_cast<std::size_t>(slot);
}

// A part of the name as the literal rules split it.
FixedText<nameWidth> namePart(const PersonTable& t, long long slot, const Column<TextPart>& parts) {
    // The name is stored once, in fullName, and a part is only a start and a length in it, so a
    // change to fullName leaves the parts pointing at other letters. substr cuts off a length past
    // the end, but a start past it throws.
    TextPart p = parts[at(slot)];
    FixedText<nameWidth> shown;
    shown.assign(t.classic.fullName[at(slot)].view().substr(p.start, p.length));
    return shown;
}
FixedText<nameWidth> classicGivenName(const PersonTable& t, long long slot) {
    return namePart(t, slot, t.classic.givenNamePart);
}
FixedText<nameWidth> classicSurname(const PersonTable& t, long long slot) {
    return namePart(t, slot, t.classic.surnamePart);
}
FixedText<dateWidth> classicBirthDate(const PersonTable& t, long long slot) {
    return t.classic.birthDate[at(slot)];
}
FixedText<nameWidth> classicBirthPlace(const PersonTable& t, long long slot) {
    return t.classic.birthPlace[at(slot)];
}
FixedText<dateWidth> classicDeathDate(const PersonTable& t, long long slot) {
    return t.classic.deathDate[at(slot)];
}
FixedText<nameWidth> classicDeathPlace(const PersonTable& t, long long slot) {
    return t.classic.deathPlace[at(slot)];
}
FixedText<dateWidth> classicMarriageDate(const PersonTable& t, long long slot) {
    return t.classic.marriageDate[at(slot)];
}
// The stored link is a reference number, which spouseSlot turns into a slot at each call.
long long classicHusband(const PersonTable& t, long long slot) {
    return spouseSlot(t, t.classic.husbandId[at(slot)]);
}
long long classicWife(const PersonTable& t, long long slot) {
    return spouseSlot(t, t.classic.wifeId[at(slot)]);
}
double classicDataRecord(const PersonTable& t, long long slot) {
    return t.classic.personId[at(slot)];
}
std::string classicScreenText(const PersonTable&, std::string_view stored) {
    return std::string(stored);  // code page 437 already
}
// Joins the two parts rather than copying fullName, so the name agrees with what classicGivenName
// and classicSurname give.
void appendClassicName(std::string& out, const PersonTable& t, long long slot) {
    appendJoinedName(out, classicGivenName(t, slot).view(), classicSurname(t, slot).view());
}
std::string classicFieldData(const PersonTable& t, long long slot, PersonField field) {
    // There is no default case, so a compiler that checks switches can point out a PersonField
    // added later; until it is handled, such a field gives the empty string below.
    switch (field) {
        case PersonField::given:
            return cp437Data(classicGivenName(t, slot).view());
        case PersonField::surname:
            return cp437Data(classicSurname(t, slot).view());
        case PersonField::sex:
            // The sex comes from the table itself, not from t.classic like the other fields.
            return cp437Data(t.sex[at(slot)].view());
        case PersonField::birthDate:
            return cp437Data(classicBirthDate(t, slot).view());
        case PersonField::birthPlace:
            return cp437Data(classicBirthPlace(t, slot).view());
        case PersonField::deathDate:
            return cp437Data(classicDeathDate(t, slot).view());
        case PersonField::deathPlace:
            return cp437Data(classicDeathPlace(t, slot).view());
        case PersonField::marriageDate:
            return cp437Data(classicMarriageDate(t, slot).view());
    }
    return {};
}

}  // namespace

// The way into the functions above, which have no name outside this file: a reader of the table
// calls through these pointers. The initialisers must stand in the order PersonFields declares
// them, or the code does not compile.
const PersonFields classicFields = {
    .givenName = classicGivenName,
    .surname = classicSurname,
    .birthDate = classicBirthDate,
    .birthPlace = classicBirthPlace,
    .deathDate = classicDeathDate,
    .deathPlace = classicDeathPlace,
    .marriageDate = classicMarriageDate,
    .husband = classicHusband,
    .wife = classicWife,
    .dataRecord = classicDataRecord,
    .screenText = classicScreenText,
    .appendName = appendClassicName,
    .data = classicFieldData,
    .textData = cp437Data,
    .wholeValues = false,
};

}  // namespace kintaly::model
