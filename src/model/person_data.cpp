/*
 * Reads a person's values as strings by passing the table, the slot and a field name to the reader
 * held in the table's fields member. That member is dereferenced unchecked, so it must be set
 * before any of the table-based functions is called.
 */
#include "model/person_data.hpp"

#include "model/person_table.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kintaly::model {

// Converts to UTF-8 first and trims afterwards; the result is copied within the same expression,
// while the converted text still exists.
std::string cp437Data(std::string_view cp437) {
    return std::string(text::trimBlanks(text::utf8Text(cp437)));
}
std::string wholeText(std::string_view value) {
    return std::string(text::trimBlanks(value));
}
std::string givenData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::given);
}
std::string surnameData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::surname);
}
std::string fullNameData(const PersonTable& t, long long slot) {
    std::string given = givenData(t, slot), surname = surnameData(t, slot);
    // The blank goes in only between two non-empty parts: "Anna" and "Rossi" give "Anna Rossi",
    // "Rossi" alone stays "Rossi".
    return given.empty() || surname.empty() ? given + surname : given + " " + surname;
}
std::string sexData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::sex);
}
std::string birthDateData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::birthDate);
}
std::string birthPlaceData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::birthPlace);
}
std::string deathDateData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::deathDate);
}
std::string deathPlaceData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::deathPlace);
}
std::string marriageDateData(const PersonTable& t, long long slot) {
    return t.fields->data(t, slot, PersonField::marriageDate);
}
std::string headerData(const PersonTable& t, const std::string& value) {
    return t.fields->textData(value);
}

}  // namespace kintaly::model
