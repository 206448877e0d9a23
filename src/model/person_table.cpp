/*
 * Sizes and empties the columns of a table of persons, finds the events, notes and names belonging
 * to a slot, and turns stored values into shown or plain text. A slot is the index into the
 * columns, and 0 stands for nobody. The choice of reading made in clear is kept in the fields
 * pointer; it decides which columns get room and which functions write a name, so nameOf and whoIs
 * serve either reading. Notes, separate name parts and separate sex values lie in lists sorted by
 * slot and found by binary search, so whatever fills those lists must keep that order. The
 * functions gathered in wholeFields work from the structured columns and share one conversion
 * buffer per thread.
 */
#include "model/person_table.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <type_traits>

#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::model {

// Calls f on every column the structured reading fills.
template <typename F>
void PersonTable::eachColumn(F&& f) {
    // The sex column is missing from this list because both readings use it, so resize, clear and
    // spareRoom each deal with it by name. A column added here also needs its own drop in clear,
    // or resize would keep the last file's values in it.
    f(burialEvent);
    f(deathRecorded);
    f(birthRegion);
    f(deathRegion);
    f(birthFamily);
    f(personXref);
    f(nameValue);
    f(nameParts);
    f(personEventStart);
    f(birthDateAt);
    f(birthPlaceAt);
    f(deathDateAt);
    f(deathPlaceAt);
    f(shownFamily);
}

// The sex and the columns the table's fields read: a column of the other reading stays empty.
void PersonTable::resize(std::size_t slots) {
    sex.resize(slots);
    if (fields == &classicFields)
        classic.eachColumn([slots](auto& column) { column.resize(slots); });
    else
        eachColumn([slots](auto& column) { column.resize(slots); });
}

// Empties the table for a new file and makes room for at least the given number of slots.
void PersonTable::clear(std::size_t slots, const PersonFields& reading) {
    // Must come before the resize below, which looks at this pointer to choose the columns that
    // get room.
    fields = &reading;
    // One more than the larger of the two counts, since slot 0 is nobody: with maxPersons 100,
    // personTotal 250 and slots 0 the table gets 251 slots, so 250 is still a valid index.
    slots = std::max<std::size_t>(
        {slots, static_cast<std::size_t>(std::max<long long>(maxPersons, personTotal)) + 1});
    // Fresh zeroed memory each time: nothing of the last file stays, and its memory goes back.
    auto drop = [](auto& column) { std::remove_reference_t<decltype(column)>().swap(column); };
    classic.eachColumn(drop);
    classic.spouses = {};
    drop(sex), drop(burialEvent), drop(deathRecorded), drop(birthRegion), drop(deathRegion);
    drop(birthFamily), drop(personXref), drop(nameValue), drop(nameParts);
    drop(personEventStart), drop(birthDateAt), drop(birthPlaceAt), drop(deathDateAt);
    drop(deathPlaceAt), drop(shownFamily);
    // Only after the drops, so that every slot starts out zeroed instead of keeping an old value.
    resize(slots);
    text.clear();
    drop(regions), drop(personEvents), drop(familyEvents), drop(eventTags);
    drop(personEventDetails), drop(familyEventDetails), drop(otherSexValues);
    drop(families);
    for (auto* v : {&spouseFamilyStart, &spouseFamilyList, &listedChildStart, &listedChildList,
                    &childStart, &childList, &childLinks, &parentLinkStart})
        drop(*v);
    drop(ownNameParts), drop(personNotes), drop(parentLinks), drop(restrictedPersons),
        drop(brokenLinks), drop(duplicateXrefs), drop(unreadDates), drop(severalParentFamilies);
    drop(living), drop(lifeUnknown), drop(birthRanges), drop(masked);
    livingCount = unknownCount = 0;
    keptPrivate = false;
    privateCount = 0;
}

// The list must be sorted by event, since two binary searches cut out the run of equal ones. With
// the events 1, 3, 3, 5 a search for 3 gives the two in the middle, and a search for 4 gives an
// empty span. The span points into the list and is void once the list grows.
std::span<const PersonTable::EventDetail> PersonTable::detailsOf(
    const std::vector<EventDetail>& details, std::size_t event) {
    auto first = std::partition_point(details.begin(), details.end(),
                                      [event](const EventDetail& d) { return d.event < event; });
    auto last = std::partition_point(first, details.end(),
                                     [event](const EventDetail& d) { return d.event <= event; });
    return {first, last};
}

// Appends the structured columns in the order of eachColumn, then the sex, then the events.
void PersonTable::spareRoom(std::size_t from, std::size_t n, std::size_t eventsFrom,
                            std::size_t events, std::vector<SpareBytes>& out) {
    eachColumn([&](const auto& column) { out.push_back(column.spare(from, n)); });
    out.push_back(sex.spare(from, n));
    // Events are counted on their own, not by slot, hence the separate start and number.
    out.push_back(personEvents.spare(eventsFrom, events));
}

void PersonTable::ensureSlot(long long slot) {
    if (slot < slotCount()) return;
    // At least doubling keeps the cost low when slots are asked for one by one: slot 251 in a
    // table of 251 makes it 502.
    resize(static_cast<std::size_t>(std::max(slot + 1, slotCount() * 2)));
}

namespace {

// One buffer for each thread, so conversions on several threads don't meet. The next conversion on
// the same thread overwrites it, which is why every user here copies the result at once.
std::string& scratch() {
    static thread_local std::string text;
    return text;
}

// A whole value as the screens of the first versions showed it: in code page 437, the blank
// after the tag first, cut to N.
template <std::size_t N>
FixedText<N> shownValue(std::string_view utf8) {
    FixedText<N> shown;
    shown.assignValue(text::screenValue(utf8, scratch()));
    return shown;
}

}  // namespace

std::span<const Event> PersonTable::eventsOf(long long slot) const {
    std::size_t s = at(slot);
    // The second test also covers the other reading, under which the column of starts stays empty.
    if (s == 0 || s >= personEventStart.size()) return {};
    std::size_t from = personEventStart[s];
    // A person's events end where the next person's begin, and the last person's run to the end of
    // the list. With three persons, starts 0, 2, 2 and five events, the first has two, the second
    // none and the third three.
    std::size_t to =
        static_cast<long long>(s) < personCount ? personEventStart[s + 1] : personEvents.size();
    return std::span<const Event>(personEvents).subspan(from, to - from);
}

// The family is an index from 0 here, while shownFamily counts from 1. An index past the end gives
// an empty span.
std::span<const Event> PersonTable::eventsOfFamily(std::size_t family) const {
    if (family >= families.size()) return {};
    std::size_t from = families[family].eventStart;
    std::size_t to =
        family + 1 < families.size() ? families[family + 1].eventStart : familyEvents.size();
    return std::span<const Event>(familyEvents).subspan(from, to - from);
}

namespace {

FixedText<nameWidth> wholeGivenName(const PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    FixedText<nameWidth> shown;
    // The blank stands before a given name, and before the empty one of "/Surname/".
    std::string_view given = t.givenValueOf(slot), name = t.value(t.nameValue[s]);
    if (given.empty() && (name.empty() || name.front() != '/')) return shown;
    std::string blankFirst = " ";
    // The cut comes after the conversion to one byte a character, so no letter is split. One less
    // than givenWidth leaves room for the blank in front.
    blankFirst += text::screenValue(given, scratch()).substr(0, givenWidth - 1);
    shown.assign(blankFirst);
    return shown;
}

FixedText<nameWidth> wholeSurname(const PersonTable& t, long long slot) {
    FixedText<nameWidth> shown;
    shown.assign(text::screenValue(t.surnameValueOf(slot), scratch()).substr(0, surnameWidth));
    return shown;
}

FixedText<dateWidth> wholeBirthDate(const PersonTable& t, long long slot) {
    return shownValue<dateWidth>(t.dateOf(t.birthDateAt, slot));
}
FixedText<nameWidth> wholeBirthPlace(const PersonTable& t, long long slot) {
    return shownValue<nameWidth>(t.placeOf(t.birthPlaceAt, slot));
}
FixedText<dateWidth> wholeDeathDate(const PersonTable& t, long long slot) {
    return shownValue<dateWidth>(t.dateOf(t.deathDateAt, slot));
}
FixedText<nameWidth> wholeDeathPlace(const PersonTable& t, long long slot) {
    return shownValue<nameWidth>(t.placeOf(t.deathPlaceAt, slot));
}
// The family of the person's shown family (the last FAMS), or nullptr.
const PersonTable::Family* shownFamilyOf(const PersonTable& t, long long slot) {
    // Numbers in shownFamily are one above the index, which frees 0 to mean no family: 3 stands
    // for families[2].
    std::uint32_t f = t.shownFamily[static_cast<std::size_t>(slot)];
    return f == 0 ? nullptr : &t.families[f - 1];
}
FixedText<dateWidth> wholeMarriageDate(const PersonTable& t, long long slot) {
    const PersonTable::Family* f = shownFamilyOf(t, slot);
    return f ? t.shownMarriageDate(*f) : FixedText<dateWidth>{};
}
long long wholeHusband(const PersonTable& t, long long slot) {
    const PersonTable::Family* f = shownFamilyOf(t, slot);
    return f ? f->husband : 0;
}
long long wholeWife(const PersonTable& t, long long slot) {
    const PersonTable::Family* f = shownFamilyOf(t, slot);
    return f ? f->wife : 0;
}
double wholeDataRecord(const PersonTable& t, long long slot) {
    return recordNumber(t.value(t.personXref[static_cast<std::size_t>(slot)]));
}
// Returns a copy of its own, since the converted text may lie in the shared buffer.
std::string wholeScreenText(const PersonTable&, std::string_view stored) {
    return std::string(text::screenValue(stored, scratch()));
}
void appendWholeName(std::string& out, const PersonTable& t, long long slot) {
    appendJoinedName(out, t.givenValueOf(slot), t.surnameValueOf(slot));
}
// Plain data is only trimmed; it is neither converted to the screen's code page nor cut to a
// width.
std::string wholeData(std::string_view value) {
    return std::string(text::trimBlanks(value));
}
std::string wholeFieldData(const PersonTable& t, long long slot, PersonField field) {
    switch (field) {
        case PersonField::given:
            return wholeData(t.givenValueOf(slot));
        case PersonField::surname:
            return wholeData(t.surnameValueOf(slot));
        case PersonField::sex:
            return wholeData(t.sexValueOf(slot));
        case PersonField::birthDate:
            return wholeData(t.dateOf(t.birthDateAt, slot));
        case PersonField::birthPlace:
            return wholeData(t.placeOf(t.birthPlaceAt, slot));
        case PersonField::deathDate:
            return wholeData(t.dateOf(t.deathDateAt, slot));
        case PersonField::deathPlace:
            return wholeData(t.placeOf(t.deathPlaceAt, slot));
        case PersonField::marriageDate: {
            const PersonTable::Family* f = shownFamilyOf(t, slot);
            return f ? wholeData(t.marriageDateOf(*f)) : std::string();
        }
    }
    // Reached only by a value outside the cases above, which gives an empty text.
    return {};
}

}  // namespace

// The set of functions a table uses when clear is given this reading. The initializers have to
// follow the order in which the members are declared.
const PersonFields wholeFields = {
    .givenName = wholeGivenName,
    .surname = wholeSurname,
    .birthDate = wholeBirthDate,
    .birthPlace = wholeBirthPlace,
    .deathDate = wholeDeathDate,
    .deathPlace = wholeDeathPlace,
    .marriageDate = wholeMarriageDate,
    .husband = wholeHusband,
    .wife = wholeWife,
    .dataRecord = wholeDataRecord,
    .screenText = wholeScreenText,
    .appendName = appendWholeName,
    .data = wholeFieldData,
    .textData = wholeData,
    .wholeValues = true,
};

FixedText<dateWidth> PersonTable::shownMarriageDate(const Family& f) const {
    return shownValue<dateWidth>(marriageDateOf(f));
}

// Relies on personNotes being sorted by slot. The pointer leads into that list, so it must not be
// kept while notes are added.
const PersonTable::PersonNotes* PersonTable::notesOf(long long slot) const {
    auto at = std::lower_bound(personNotes.begin(), personNotes.end(), slot,
                               [](const PersonNotes& n, long long s) { return n.slot < s; });
    return at != personNotes.end() && at->slot == slot ? &*at : nullptr;
}

// The parts are normally kept as a start and a length within the name value: in "John /Smith/" the
// surname is start 6, length 5. The mark NameParts::own in givenStart says that both parts are in
// ownNameParts instead.
TextRef PersonTable::namePartRef(long long slot, bool surname) const {
    const NameParts& p = nameParts[at(slot)];
    if (p.givenStart == NameParts::own) {
        auto own = std::lower_bound(ownNameParts.begin(), ownNameParts.end(), slot,
                                    [](const OwnNameParts& o, long long s) { return o.slot < s; });
        if (own == ownNameParts.end() || own->slot != slot) return {};
        return surname ? own->surname : own->given;
    }
    TextRef name = nameValue[at(slot)];
    return surname ? name.part(p.surnameStart, p.surnameLength)
                   : name.part(p.givenStart, p.givenLength);
}

// The slot's name value must be set before this call and stay as it is afterwards, because the
// parts are stored as distances from its start.
void PersonTable::setNameParts(long long slot, TextRef given, TextRef surname) {
    TextRef name = nameValue[at(slot)];
    // Where a part lies in the name, or none: empty parts lie anywhere.
    auto place = [name](TextRef part, std::uint16_t& start, std::uint16_t& length) {
        // Tested first, since an empty part may point outside the name and would fail the range
        // test for no reason.
        if (part.empty()) return start = length = 0, true;
        if (part.offset() < name.offset() ||
            part.offset() + part.size() > name.offset() + name.size())
            return false;
        std::size_t from = part.offset() - name.offset();
        // Keeps the start and length within their 16 bits, and keeps a real start from being taken
        // for the own mark.
        if (from + part.size() >= NameParts::own) return false;
        start = static_cast<std::uint16_t>(from);
        length = static_cast<std::uint16_t>(part.size());
        return true;
    };
    NameParts p;
    // Both parts have to lie in the name. If just one doesn't, the half-filled p is given up and
    // both go to the separate list.
    if (place(given, p.givenStart, p.givenLength) &&
        place(surname, p.surnameStart, p.surnameLength)) {
        nameParts[at(slot)] = p;  // an entry of ownNameParts left for the slot is never read
        return;
    }
    nameParts[at(slot)] = {NameParts::own, 0, 0, 0};
    // Replacing an entry of the same slot, or inserting at the point found, keeps the list sorted
    // with one entry a slot, as namePartRef needs.
    auto own = std::lower_bound(ownNameParts.begin(), ownNameParts.end(), slot,
                                [](const OwnNameParts& o, long long s) { return o.slot < s; });
    if (own != ownNameParts.end() && own->slot == slot)
        *own = {static_cast<std::uint32_t>(slot), given, surname};
    else
        ownNameParts.insert(own, {static_cast<std::uint32_t>(slot), given, surname});
}

// A value in the sorted list wins over the short one in the column, so the list has to be asked
// first.
std::string_view PersonTable::sexValueOf(long long slot) const {
    auto at = std::lower_bound(otherSexValues.begin(), otherSexValues.end(), slot,
                               [](const SexValue& v, long long s) { return v.slot < s; });
    if (at != otherSexValues.end() && at->slot == slot) return value(at->value);
    return sex[static_cast<std::size_t>(slot)].view();
}

// The blank goes in only between two parts that are not empty, so a lone surname gets none in
// front. Neither view may point into out, which can move its text as it grows.
void appendJoinedName(std::string& out, std::string_view given, std::string_view surname) {
    given = text::trimBlanks(given);
    surname = text::trimBlanks(surname);
    out += given;
    if (!given.empty() && !surname.empty()) out += ' ';
    out += surname;
}
std::string joinedName(std::string_view given, std::string_view surname) {
    std::string name;
    appendJoinedName(name, given, surname);
    return name;
}

std::string nameOf(const PersonTable& t, long long slot) {
    std::string name;
    t.fields->appendName(name, t, slot);
    return name;
}

// Works on the digits as text, so a long number loses nothing to rounding as it could in
// recordNumber. "@I0012345@" with most 4 gives "1234…"; the ellipsis comes on top of the limit. A
// reference with no digits, or with zeros only, gives "0".
std::string dataRecordDigits(const PersonTable& t, long long slot, std::size_t most) {
    std::string_view xref = t.value(t.personXref[static_cast<std::size_t>(slot)]);
    std::size_t from = xref.find_first_of("0123456789");
    if (from == std::string_view::npos) return "0";
    std::size_t to = xref.find_first_not_of("0123456789", from);
    std::string_view digits = xref.substr(from, to == std::string_view::npos ? to : to - from);
    std::size_t lead = digits.find_first_not_of('0');
    digits = lead == std::string_view::npos ? "0" : digits.substr(lead);
    return digits.size() <= most ? std::string(digits) : std::string(digits.substr(0, most)) + "…";
}

void appendWhoIs(std::string& out, const PersonTable& t, long long slot) {
    if (slot <= 0) {
        out += "(none)";
        return;
    }
    // The text may already hold something, so a missing name is told by the length not having
    // grown.
    std::size_t before = out.size();
    t.fields->appendName(out, t, slot);
    if (out.size() == before) out += "(no name)";
    char tail[24] = " [";  // " [12]" appended at once
    // A slot above 0 has at most 19 digits, which with the two characters before it and the
    // bracket make 22 of the 24. The limit passed keeps the last place free for the bracket.
    char* end = std::to_chars(tail + 2, tail + sizeof tail - 1, slot).ptr;
    *end++ = ']';
    out.append(tail, end);
}
std::string whoIs(const PersonTable& t, long long slot) {
    std::string out;
    appendWhoIs(out, t, slot);
    return out;
}

std::string surnameInitial(const PersonTable& t, long long slot) {
    std::string_view surname = text::trimBlanks(t.surnameValueOf(slot));
    if (surname.empty()) return {};
    std::size_t at = 0;
    // Moves at past the first code point, so an initial of several bytes such as "Ø" is taken
    // whole before it is folded.
    text::nextPoint(surname, at);
    return text::foldedKey(surname.substr(0, at));
}

// Reads only the first run of digits: "@I12A7@" gives 12, and no digits give 0. A double can't
// wrap round on a long number, but above 2^53 neighbouring numbers may come out equal.
double recordNumber(std::string_view xref) {
    std::size_t i = 0;
    while (i < xref.size() && (xref[i] < '0' || xref[i] > '9')) ++i;
    double n = 0;
    for (; i < xref.size() && xref[i] >= '0' && xref[i] <= '9'; ++i) n = n * 10 + (xref[i] - '0');
    return n;
}

}  // namespace kintaly::model
