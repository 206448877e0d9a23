/*
 * Sizes and empties the columns of the person table and builds the short texts that screens show
 * of a person or of the loaded file. A load sets personTotal, calls clear() for zeroed columns,
 * then ensureSlot() before it writes a slot that may lie past the end. The text functions only
 * read the table and cut names out through givenName() and surname().
 */
#include "loader/person_table.hpp"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "console/text_ops.hpp"

namespace kintaly::loader {

// slotCount() looks at personId alone, so every column has to be resized here to the same length;
// one left out would be indexed past its end.
void PersonTable::resize(std::size_t slots) {
    personId.resize(slots);
    fullName.resize(slots);
    givenNamePart.resize(slots);
    surnamePart.resize(slots);
    sex.resize(slots);
    birthDate.resize(slots);
    birthPlace.resize(slots);
    deathDate.resize(slots);
    deathPlace.resize(slots);
    familyId.resize(slots);
    husbandId.resize(slots);
    wifeId.resize(slots);
    marriageDate.resize(slots);
    birthEvent.resize(slots);
    deathEvent.resize(slots);
    husbandSlot.resize(slots);
    wifeSlot.resize(slots);
    nameAt.resize(slots);
    burialEvent.resize(slots);
    birthRegion.resize(slots);
    deathRegion.resize(slots);
    parentFamily.resize(slots);
}

// The counters, header values and character set keep their values; personTotal is read here, so it
// must be set before the call.
void PersonTable::clear() {
    // One more than the persons, as slot 0 holds none: 1000 persons give 1001 slots, 20 persons
    // give 401.
    std::size_t slots = static_cast<std::size_t>(std::max<long long>(maxPersons, personTotal)) + 1;
    auto reset = [slots](auto& column) {
        // Fresh zeroed memory each time: nothing of the last file stays, and its memory goes back.
        std::remove_reference_t<decltype(column)>().swap(column);
        column.resize(slots);
    };
    reset(personId);
    reset(fullName);
    reset(givenNamePart);
    reset(surnamePart);
    reset(sex);
    reset(birthDate);
    reset(birthPlace);
    reset(deathDate);
    reset(deathPlace);
    reset(familyId);
    reset(husbandId);
    reset(wifeId);
    reset(marriageDate);
    reset(birthEvent);
    reset(deathEvent);
    reset(husbandSlot);
    reset(wifeSlot);
    reset(nameAt);
    reset(burialEvent);
    reset(birthRegion);
    reset(deathRegion);
    std::vector<std::string>().swap(regions);
    reset(parentFamily);
    std::string().swap(names);
    spouses = {};
    std::vector<Family>().swap(families);
    for (auto* v : {&spouseFamilyStart, &spouseFamilyList, &childStart, &childList})
        std::vector<std::uint32_t>().swap(*v);
    std::vector<BrokenLink>().swap(brokenLinks);
    std::vector<DuplicateXref>().swap(duplicateXrefs);
    std::vector<UnreadDate>().swap(unreadDates);
}

void PersonTable::ensureSlot(long long slot) {
    if (slot < slotCount()) return;
    // At least doubling keeps repeated growth cheap: with 401 slots, asking for slot 401 gives
    // max(402, 802) = 802. References into the columns do not survive this.
    resize(static_cast<std::size_t>(std::max(slot + 1, slotCount() * 2)));
}

std::string nameOf(const PersonTable& t, long long slot) {
    std::string_view given = console::trimBlanks(t.givenName(slot)),
                     surname = console::trimBlanks(t.surname(slot));
    std::string name(given);
    if (!name.empty() && !surname.empty()) name += ' ';
    name += surname;
    return name;
}

std::string whoIs(const PersonTable& t, long long slot) {
    if (slot <= 0) return "(none)";
    std::string name = nameOf(t, slot);
    return (name.empty() ? "(no name)" : name) + " [" + std::to_string(slot) + "]";
}

char surnameInitial(const PersonTable& t, long long slot) {
    std::string_view surname = console::trimBlanks(t.surname(slot));
    if (surname.empty()) return 0;
    // toupper takes only unsigned char values or EOF, and a code page 437 letter above 127 may be
    // a negative char.
    return static_cast<char>(
        std::toupper(static_cast<unsigned char>(console::foldedChar(surname[0]))));
}

kit::TitleText titleOf(const PersonTable& t) {
    if (t.literal()) return {console::screenTextOf(t.loadedFile), t.personTotal};
    std::string_view name = t.loadedFile;
    if (std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    return {console::screenTextOf(name).substr(0, 15), t.personTotal};
}

}  // namespace kintaly::loader
