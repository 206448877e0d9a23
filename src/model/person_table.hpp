#pragma once
// The person table: every individual of the loaded file in file order, as parallel columns
// indexed by slot (slot k is the k-th individual record; slot 0 holds no person).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/column.hpp"
#include "model/text_store.hpp"
#include "text/charset.hpp"

namespace kintaly::model {

inline constexpr int maxPersons = 400;  // the table never has fewer slots than this
inline constexpr std::size_t nameWidth = 30;
inline constexpr std::size_t dateWidth = 16;
// The parts of a name as the structured reading keeps them (their own widths, cut apart).
inline constexpr std::size_t givenWidth = 29;
inline constexpr std::size_t surnameWidth = 28;

// The year and month a date names; month 0 when it names none of the Gregorian or Julian months.
// All zero bytes mean no date, as for every column (see Column).
struct EventDate {
    std::int16_t year = 0;
    std::uint8_t month = 0;
    bool known = false;
    bool hasYear() const { return known; }
};

// How a date value says when: its qualifier, or why it names no day.
enum class DateKind : std::uint8_t {
    none,         // no DATE line
    exact,        // a day, a month or a year as it stands
    about,        // ABT
    calculated,   // CAL
    estimated,    // EST
    before,       // BEF: no earliest day
    after,        // AFT: no latest day
    range,        // BET ... AND ...
    period,       // FROM ... TO ... (or one of them)
    interpreted,  // INT date (phrase)
    phrase,       // (phrase) alone: no day
    unread        // not understood: no day
};
enum class Calendar : std::uint8_t { gregorian, julian, hebrew, french };

// A date value as read once at load: the earliest and the latest day it can mean as Julian Day
// Numbers (openStart and openEnd where it has no bound), its kind and calendar, and the year and
// month the reports use.
struct DateValue {
    static constexpr std::int32_t openStart = INT32_MIN, openEnd = INT32_MAX;
    std::int32_t first = 0, last = 0;
    EventDate reported;
    DateKind kind = DateKind::none;
    Calendar calendar = Calendar::gregorian;
    bool hasDays() const {
        return kind != DateKind::none && kind != DateKind::phrase && kind != DateKind::unread;
    }
};

// One level-1 event of a person or family that has a DATE or PLAC: its tag (an index into
// PersonTable::eventTags), the whole date and place, and the date as read.
struct Event {
    TextRef date, place;
    std::int32_t first = 0, last = 0;
    EventDate reported;
    std::uint16_t tag = 0;
    DateKind kind = DateKind::none;
    Calendar calendar = Calendar::gregorian;

    DateValue when() const { return {first, last, reported, kind, calendar}; }
    void setWhen(const DateValue& d) {
        first = d.first;
        last = d.last;
        reported = d.reported;
        kind = d.kind;
        calendar = d.calendar;
    }
};

// How a child belongs to a parents' family (PEDI; none given is by birth), and how sure the
// link is (STAT).
enum class Pedigree : std::uint8_t { birth, adopted, foster, sealing, other };
enum class LinkStatus : std::uint8_t { none, challenged, disproven, proven };

// One link of a child to a parents' family: the family's number, its kind and status, and
// which side wrote it.
struct ParentLink {
    std::uint32_t family = 0;
    Pedigree kind = Pedigree::birth;
    LinkStatus status = LinkStatus::none;
    bool byFamc = false, byChil = false;
    // A link of blood: by birth and not disproven. The walks of kinship follow only these.
    bool blood() const { return kind == Pedigree::birth && status != LinkStatus::disproven; }
};

// The days a person's birth can lie in (Julian Day Numbers): the birth date's, or estimated
// from relatives (model/birth_range.hpp); open at both ends when nothing is known.
struct BirthRange {
    std::int32_t from = DateValue::openStart, to = DateValue::openEnd;
    bool unknown() const { return from == DateValue::openStart && to == DateValue::openEnd; }
};

// A text of at most N characters stored in place, so a million persons need no allocations.
template <std::size_t N>
struct FixedText {
    std::uint8_t length = 0;
    char data[N] = {};

    std::string_view view() const { return {data, length}; }
    void assign(std::string_view text) {
        length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
        if (length) std::memcpy(data, text.data(), length);  // an empty view may hold no pointer
    }
    // A value text as the screens show it: a blank, then the value, cut to N.
    void assignValue(std::string_view value) {
        if (value.empty()) {
            length = 0;
            return;
        }
        data[0] = ' ';
        std::size_t n = value.size() < N - 1 ? value.size() : N - 1;
        std::memcpy(data + 1, value.data(), n);
        length = static_cast<std::uint8_t>(n + 1);
    }
    bool empty() const { return length == 0; }
};

// A part of fullName (literal reading).
struct TextPart {
    std::uint8_t start = 0;  // 0-based
    std::uint8_t length = 0;
};

struct PersonTable;

// The first versions' reading of a file: the values its literal rules keep, cut to their fixed
// widths in code page 437 (texts keep the blank after the tag), and the numbers of the
// cross-references they link by. Only the literal load fills them; only the classic screens and
// the field readers of classic_fields.cpp read them.
struct ClassicColumns {
    Column<double> personId;
    Column<FixedText<nameWidth>> fullName;
    Column<TextPart> givenNamePart;
    Column<TextPart> surnamePart;
    Column<FixedText<dateWidth>> birthDate;
    Column<FixedText<nameWidth>> birthPlace;
    Column<FixedText<dateWidth>> deathDate;
    Column<FixedText<nameWidth>> deathPlace;
    Column<double> familyId;
    Column<double> husbandId;
    Column<double> wifeId;
    Column<FixedText<dateWidth>> marriageDate;
    // The spouses by person number (spouse_index.cpp): built at the end of the load, unless
    // every slot k holds person k.
    struct SpouseIndex {
        bool sequential = false;  // personId k in slot k for every person: the number is the slot
        std::vector<std::pair<double, long long>> byId;  // sorted by id, then slot
    };
    SpouseIndex spouses;

    template <typename F>
    void eachColumn(F&& f) {
        f(personId), f(givenNamePart), f(surnamePart), f(fullName), f(birthDate), f(birthPlace);
        f(deathDate), f(deathPlace), f(familyId), f(husbandId), f(wifeId), f(marriageDate);
    }
};

// A person's field, as the data output names it.
enum class PersonField : std::uint8_t {
    given,
    surname,
    sex,
    birthDate,
    birthPlace,
    deathDate,
    deathPlace,
    marriageDate
};

// How the screens, the data and the walks read a person's fields: each reading's load sets the
// table's own (wholeFields, classicFields), so no screen, report or walk asks which reading
// filled the table.
struct PersonFields {
    // As the screens show them: code page 437, cut to the first versions' widths (given names
    // 29 with the blank before them, surnames 28, dates 16, places 30).
    FixedText<nameWidth> (*givenName)(const PersonTable&, long long slot);
    FixedText<nameWidth> (*surname)(const PersonTable&, long long slot);
    FixedText<dateWidth> (*birthDate)(const PersonTable&, long long slot);
    FixedText<nameWidth> (*birthPlace)(const PersonTable&, long long slot);
    FixedText<dateWidth> (*deathDate)(const PersonTable&, long long slot);
    FixedText<nameWidth> (*deathPlace)(const PersonTable&, long long slot);
    FixedText<dateWidth> (*marriageDate)(const PersonTable&, long long slot);
    // The slot of the husband and of the wife of the slot's shown family, 0 for none.
    long long (*husband)(const PersonTable&, long long slot);
    long long (*wife)(const PersonTable&, long long slot);
    // "Data Record #": the first number in the person's cross-reference.
    double (*dataRecord)(const PersonTable&, long long slot);
    // A text of the table (a header value, a date not understood) as the screens show it.
    std::string (*screenText)(const PersonTable&, std::string_view stored);
    // Given names and surname with one blank between, without the blanks around them, appended.
    void (*appendName)(std::string& out, const PersonTable&, long long slot);
    // A field as data: in UTF-8, without the blanks around it; a header value likewise.
    std::string (*data)(const PersonTable&, long long slot, PersonField field);
    std::string (*textData)(std::string_view stored);
    // Whether the values are whole UTF-8 (as the file writes them) rather than code page 437
    // cuts: the title shows the file's name in its own letters, records give their digits.
    bool wholeValues;
};
// The structured reading's (person_table.cpp) and the literal one's (classic_fields.cpp).
extern const PersonFields wholeFields;
extern const PersonFields classicFields;

struct PersonTable {
    // The first versions' columns, filled by the literal load only.
    ClassicColumns classic;
    // How the fields read: set by the load.
    const PersonFields* fields = &wholeFields;
    // Both readings': the sex as the screens show it.
    Column<FixedText<1>> sex;

    // Every family record once, in file order (structured reading).
    struct Family {
        std::uint32_t husband = 0, wife = 0;  // slots, 0 when the record names no such person
        EventDate marriage;
        std::uint32_t marriageAt = 0;  // the first MARR's event with its DATE, + 1; 0 for none
        std::uint32_t eventStart = 0;  // where its events begin in familyEvents
        TextRef xref;                  // its cross-reference, without the @ signs
    };
    std::vector<Family> families;

    // Whole values of the structured reading: UTF-8 in normal form C, never cut, in `text`.
    TextStore text;
    Column<TextRef> personXref;  // without the @ signs
    Column<TextRef> nameValue;   // the first NAME, whole
    // The given names and surname: parts of the NAME split by its slashes, so only where they
    // stand in it. A NAME without slashes takes its GIVN and SURN, which are texts of their
    // own (as is a part beyond 64 KiB): those persons' are in ownNameParts, by slot.
    struct NameParts {
        static constexpr std::uint16_t own = UINT16_MAX;  // givenStart: look in ownNameParts
        std::uint16_t givenStart = 0, givenLength = 0, surnameStart = 0, surnameLength = 0;
    };
    Column<NameParts> nameParts;
    struct OwnNameParts {
        std::uint32_t slot;
        TextRef given, surname;
    };
    std::vector<OwnNameParts> ownNameParts;
    // Sets the slot's parts: where both lie in its NAME, by their places in it.
    void setNameParts(long long slot, TextRef given, TextRef surname);
    TextRef namePartRef(long long slot, bool surname) const;
    // The first SEX value whole where it is more than the M or F of `sex` ("m", "Male", "U"...),
    // by slot in file order.
    struct SexValue {
        std::uint32_t slot;
        TextRef value;
    };
    std::vector<SexValue> otherSexValues;
    // Every event in file order: each line of an event tag (BIRT, DEAT, MARR, EVEN...), dated
    // or not, and any other level-1 line with a DATE or PLAC. A person's are personEvents from
    // personEventStart[slot] to the next person's start (familyEvents likewise by
    // Family::eventStart). Tags are indexes into eventTags; an event's TYPE, its value ("Y"),
    // AGE, CAUS and STAT (of an ordinance) are in the event details, by event index in file
    // order.
    Column<Event> personEvents, familyEvents;
    Column<std::uint32_t> personEventStart;
    std::vector<std::string> eventTags;
    enum class Detail : std::uint8_t { type, value, age, cause, status };
    struct EventDetail {
        std::uint32_t event;
        Detail what;
        TextRef text;
    };
    std::vector<EventDetail> personEventDetails, familyEventDetails;
    // The details of one event (an index into personEvents or familyEvents).
    static std::span<const EventDetail> detailsOf(const std::vector<EventDetail>& details,
                                                  std::size_t event);
    // The events whose DATE and PLAC give the birth (BIRT, else CHR, else BAPM) and the death,
    // as an index into personEvents + 1; 0 for none.
    Column<std::uint32_t> birthDateAt, birthPlaceAt, deathDateAt, deathPlaceAt;
    // The family of the person's first marriage (model/first_marriage.hpp), + 1: its marriage
    // date and spouse are the person's on the record page and in the lists.
    Column<std::uint32_t> shownFamily;

    // Filled by the structured reading for the extra statistics. Families are numbered from 0 in
    // file order; a link to a record that is not in the file links nothing and is kept in
    // brokenLinks instead.
    Column<EventDate> burialEvent;       // the first BURI date's year and month
    Column<std::uint8_t> deathRecorded;  // 1: a DEAT, BURI or CREM line, with a date or without
    // The last part of the birth and death places (after the last comma: the country or
    // region), read from the whole value, as an index into regions + 1; 0 for no place.
    Column<std::uint32_t> birthRegion, deathRegion;
    std::vector<std::string> regions;
    std::vector<std::uint32_t> spouseFamilyStart;  // by slot: where its FAMS families begin
    std::vector<std::uint32_t> spouseFamilyList;   // every FAMS family of every person, in order
    std::vector<std::uint32_t> listedChildStart;   // by family: where its CHIL children begin
    std::vector<std::uint32_t> listedChildList;    // every CHIL child of every family, as written
    // Parentage as every screen and walk takes it: a link either side makes (a family's CHIL or
    // the child's FAMC) links parent and child, once for each pair. A person's parent links are
    // every FAMC family in file order, then the families whose CHIL names them without a FAMC;
    // a family's children are its CHIL children, each once, then the persons whose FAMC names it
    // without a CHIL, in file order, each with its link (childLinks: an index into parentLinks).
    // The birth family is the first link by birth (+ 1; 0 for none): the parents the screens
    // name first.
    std::vector<std::uint32_t> parentLinkStart;  // by slot: where its parent links begin
    std::vector<ParentLink> parentLinks;
    Column<std::uint32_t> birthFamily;
    std::vector<std::uint32_t> childStart, childList, childLinks;
    enum class LinkKind : std::uint8_t { fams, famc, husb, wife, chil };
    // What a link that links nothing names: no record, a record of the other kind (a FAMS
    // naming a person), or a record only when case is ignored.
    enum class LinkProblem : std::uint8_t { missing, wrongType, caseOnly };
    struct BrokenLink {
        LinkKind kind;
        std::uint32_t owner;  // the person's slot (FAMS, FAMC) or the family's number
        LinkProblem problem = LinkProblem::missing;
    };
    std::vector<BrokenLink> brokenLinks;
    // What the record page tells of a person beside the events: the first TITL and OCCU values
    // and how many NOTE (or SNOTE) and SOUR lines the record has at its first level. Only the
    // persons that have any, by slot (notesOf finds one).
    struct PersonNotes {  // 24 bytes: the texts first, then what packs beside the slot
        TextRef title, occupation;
        std::uint32_t slot = 0;
        std::uint16_t notes = 0, sources = 0;  // stop at 65535
    };
    std::vector<PersonNotes> personNotes;
    const PersonNotes* notesOf(long long slot) const;
    // Persons whose record restricts its use (RESN CONFIDENTIAL or PRIVACY): kept private by
    // --private whatever their dates. By slot, in file order.
    std::vector<std::uint32_t> restrictedPersons;
    // Persons whose FAMC lines name more than one family.
    std::vector<std::uint32_t> severalParentFamilies;
    // A cross-reference that names a second record: the later record, a person (its slot) or a
    // family (its number).
    struct DuplicateXref {
        bool family;
        std::uint32_t owner;
        std::string xref;
    };
    std::vector<DuplicateXref> duplicateXrefs;
    // A date value of a birth, christening, baptism, death, burial or marriage that the date
    // reading does not understand, whole.
    enum class DateOf : std::uint8_t { birth, death, burial, marriage };
    struct UnreadDate {
        DateOf event;
        std::uint32_t owner;  // slot, or family number for a marriage
        TextRef text;
    };
    std::vector<UnreadDate> unreadDates;
    // Each person's birth range (model/birth_range.hpp), by slot; the persons probably living
    // on the day of the load and those whose life is unknown (no dated relative at any
    // distance), by slot (model/living.hpp), how many of each, and whether both are kept
    // private (--private).
    std::vector<BirthRange> birthRanges;
    std::vector<bool> living, lifeUnknown;
    long long livingCount = 0, unknownCount = 0;
    bool keptPrivate = false;
    long long privateCount = 0;  // the persons --private masked: living, unknown, restricted
    std::vector<bool> masked;    // by slot, those persons (empty without --private)

    std::span<const std::uint32_t> spouseFamiliesOf(long long slot) const {
        return rangeOf(spouseFamilyStart, spouseFamilyList, static_cast<std::size_t>(slot));
    }
    std::span<const std::uint32_t> childrenOf(std::size_t family) const {
        return rangeOf(childStart, childList, family);
    }
    std::span<const std::uint32_t> listedChildrenOf(std::size_t family) const {
        return rangeOf(listedChildStart, listedChildList, family);
    }
    std::span<const ParentLink> parentLinksOf(long long slot) const {
        auto s = static_cast<std::size_t>(slot);
        if (s + 1 >= parentLinkStart.size()) return {};
        return std::span<const ParentLink>(parentLinks)
            .subspan(parentLinkStart[s], parentLinkStart[s + 1] - parentLinkStart[s]);
    }
    // The link of the i-th entry of childList.
    const ParentLink& childLink(std::size_t i) const { return parentLinks[childLinks[i]]; }
    // Each child of a family by blood (ParentLink::blood), in the family's order.
    template <typename F>
    void eachBloodChild(std::size_t family, F&& f) const {
        if (family + 1 >= childStart.size()) return;
        for (std::uint32_t i = childStart[family]; i < childStart[family + 1]; ++i)
            if (childLink(i).blood()) f(childList[i]);
    }

    // Counters of the last load.
    long long personTotal = 0;
    long long lineCount = 0;
    long long personCount = 0;
    long long familyLinkCount = 0;
    long long maleCount = 0;
    long long femaleCount = 0;
    long long otherSexCount = 0;  // SEX X: a sex of its own, not unknown (structured reading)

    // The file's character set, found when the counting pass opens it and kept for the other
    // passes.
    text::Charset charset = text::Charset::cp437;

    // The name of the file the table was read from, as it was given.
    std::string loadedFile;
    std::string loadedPath;  // the path it was opened by (the file found for that name)

    // Header values, not cut to any width.
    std::string sourceSoftware;
    std::string fileDate;
    std::string genealogistName;
    // The header's SCHMA: each extension tag with the URI that says what it means, in file order.
    struct ExtensionTag {
        std::string tag, uri;
    };
    std::vector<ExtensionTag> extensionTags;
    // The URI of an extension tag, or empty.
    std::string_view extensionUri(std::string_view tag) const {
        for (const ExtensionTag& e : extensionTags)
            if (e.tag == tag) return e.uri;
        return {};
    }

    // Whole values (structured reading): as the file writes them, in UTF-8.
    std::string_view value(TextRef ref) const { return text.view(ref); }
    std::string_view nameValueOf(long long slot) const { return value(nameValue[at(slot)]); }
    std::string_view givenValueOf(long long slot) const { return value(namePartRef(slot, false)); }
    std::string_view surnameValueOf(long long slot) const { return value(namePartRef(slot, true)); }
    std::string_view sexValueOf(long long slot) const;
    // The event (nullptr for none) of a person's birth or death date or place.
    const Event* personEvent(const Column<std::uint32_t>& column, long long slot) const {
        std::uint32_t i = column[at(slot)];
        return i == 0 ? nullptr : &personEvents[i - 1];
    }
    // The year and month of such an event's date as read; none without one.
    EventDate reportedDate(const Column<std::uint32_t>& column, long long slot) const {
        const Event* e = personEvent(column, slot);
        return e ? e->reported : EventDate{};
    }
    // Of the birth date (BIRT, else CHR or BAPM) and of the death date.
    EventDate birthEvent(long long slot) const { return reportedDate(birthDateAt, slot); }
    EventDate deathEvent(long long slot) const { return reportedDate(deathDateAt, slot); }
    std::string_view dateOf(const Column<std::uint32_t>& column, long long slot) const {
        const Event* e = personEvent(column, slot);
        return e ? value(e->date) : std::string_view{};
    }
    std::string_view placeOf(const Column<std::uint32_t>& column, long long slot) const {
        const Event* e = personEvent(column, slot);
        return e ? value(e->place) : std::string_view{};
    }
    std::string_view marriageDateOf(const Family& f) const {
        return f.marriageAt == 0 ? std::string_view{} : value(familyEvents[f.marriageAt - 1].date);
    }
    std::span<const Event> eventsOf(long long slot) const;
    std::span<const Event> eventsOfFamily(std::size_t family) const;
    std::string_view eventTag(const Event& e) const { return eventTags[e.tag]; }
    // "NO MARR": the file states the event did not happen (within the event's date, if any).
    // Its tag is "NO " and the tag denied.
    bool denies(const Event& e) const { return eventTag(e).starts_with("NO "); }

    // As the reading's fields read (PersonFields).
    FixedText<nameWidth> givenName(long long slot) const { return fields->givenName(*this, slot); }
    FixedText<nameWidth> surname(long long slot) const { return fields->surname(*this, slot); }
    FixedText<dateWidth> shownBirthDate(long long slot) const {
        return fields->birthDate(*this, slot);
    }
    FixedText<nameWidth> shownBirthPlace(long long slot) const {
        return fields->birthPlace(*this, slot);
    }
    FixedText<dateWidth> shownDeathDate(long long slot) const {
        return fields->deathDate(*this, slot);
    }
    FixedText<nameWidth> shownDeathPlace(long long slot) const {
        return fields->deathPlace(*this, slot);
    }
    FixedText<dateWidth> shownMarriageDate(long long slot) const {
        return fields->marriageDate(*this, slot);
    }
    FixedText<dateWidth> shownMarriageDate(const Family& f) const;
    std::string screenText(std::string_view stored) const {
        return fields->screenText(*this, stored);
    }
    double dataRecord(long long slot) const { return fields->dataRecord(*this, slot); }

    long long slotCount() const { return static_cast<long long>(sex.size()); }
    // Whether the load filled the events and the links of families by slot (the literal rules
    // fill neither, so no walk over them has anything to follow).
    bool linked() const { return !birthDateAt.empty(); }
    // Empties the table for a load whose fields read as `reading` does, with room for `slots`
    // persons (at least maxPersons and personTotal) in the columns those fields read.
    void clear(std::size_t slots = 0, const PersonFields& reading = wholeFields);
    // Makes sure slot exists (a file that grew between the counting pass and the scan).
    void ensureSlot(long long slot);
    // The room of every person's column for slots [from, from + n), and of the events likewise.
    void spareRoom(std::size_t from, std::size_t n, std::size_t eventsFrom, std::size_t events,
                   std::vector<SpareBytes>& out);

  private:
    static std::span<const std::uint32_t> rangeOf(const std::vector<std::uint32_t>& start,
                                                  const std::vector<std::uint32_t>& list,
                                                  std::size_t i) {
        if (i + 1 >= start.size()) return {};
        return std::span<const std::uint32_t>(list).subspan(start[i], start[i + 1] - start[i]);
    }
    static std::size_t at(long long slot) { return static_cast<std::size_t>(slot); }
    void resize(std::size_t slots);
    template <typename F>
    void eachColumn(F&& f);
};

// The number of the first run of digits in a cross-reference, 0 when it has none.
double recordNumber(std::string_view xref);

// "Given Surname" without the blanks around the parts: whole and in UTF-8 in the structured
// reading, as the literal one's screens show it (code page 437) in that one.
std::string nameOf(const PersonTable& t, long long slot);
// Given names and surname, the blanks around each left out, one blank between.
std::string joinedName(std::string_view given, std::string_view surname);
void appendJoinedName(std::string& out, std::string_view given, std::string_view surname);
// "Data Record #" as the default reading shows it: the first number in the cross-reference, its
// digits without leading zeros ("I0042" as "42"), a number too long for a screen row its first
// `most` digits and a mark.
std::string dataRecordDigits(const PersonTable& t, long long slot, std::size_t most = 24);
// A person as the lists name them: "Given Surname [12]", the number being the one List
// Individual takes; "(no name)" for a person without one, "(none)" for slot 0.
std::string whoIs(const PersonTable& t, long long slot);
void appendWhoIs(std::string& out, const PersonTable& t, long long slot);
// The first letter of the whole surname (structured reading), folded as the search folds it;
// empty for none.
std::string surnameInitial(const PersonTable& t, long long slot);

// The birth year (BIRT, else CHR or BAPM, as read).
inline std::optional<int> birthYearOf(const PersonTable& t, long long slot) {
    const EventDate d = t.birthEvent(slot);
    return d.known ? std::optional<int>(d.year) : std::nullopt;
}
// The death year: DEAT, else the burial standing in for it.
inline std::optional<int> deathYearOf(const PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    if (EventDate d = t.deathEvent(slot); d.known) return d.year;
    if (t.burialEvent[s].known) return t.burialEvent[s].year;
    return std::nullopt;
}

}  // namespace kintaly::model
