#include "model/person_data.hpp"

#include "model/person_table.hpp"
#include "text/cp437.hpp"
#include "text/text_ops.hpp"

namespace kintaly::model {

std::string cp437Data(std::string_view cp437) {
    return std::string(text::trimBlanks(text::utf8Text(cp437)));
}
std::string wholeText(std::string_view value) {
    return std::string(text::trimBlanks(value));
}
std::string givenData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.givenName(slot).view()) : wholeText(t.givenValueOf(slot));
}
std::string surnameData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.surname(slot).view()) : wholeText(t.surnameValueOf(slot));
}
std::string fullNameData(const PersonTable& t, long long slot) {
    std::string given = givenData(t, slot), surname = surnameData(t, slot);
    return given.empty() || surname.empty() ? given + surname : given + " " + surname;
}
std::string sexData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.sex[static_cast<std::size_t>(slot)].view())
                       : wholeText(t.sexValueOf(slot));
}
std::string birthDateData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.shownBirthDate(slot).view())
                       : wholeText(t.dateOf(t.birthDateAt, slot));
}
std::string birthPlaceData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.shownBirthPlace(slot).view())
                       : wholeText(t.placeOf(t.birthPlaceAt, slot));
}
std::string deathDateData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.shownDeathDate(slot).view())
                       : wholeText(t.dateOf(t.deathDateAt, slot));
}
std::string deathPlaceData(const PersonTable& t, long long slot) {
    return t.literal() ? cp437Data(t.shownDeathPlace(slot).view())
                       : wholeText(t.placeOf(t.deathPlaceAt, slot));
}
std::string marriageDateData(const PersonTable& t, long long slot) {
    if (t.literal()) return cp437Data(t.shownMarriageDate(slot).view());
    std::uint32_t f = t.shownFamily[static_cast<std::size_t>(slot)];
    return f == 0 ? std::string() : wholeText(t.marriageDateOf(t.families[f - 1]));
}
std::string headerData(const PersonTable& t, const std::string& value) {
    return t.literal() ? cp437Data(value) : wholeText(value);
}

}  // namespace kintaly::model
