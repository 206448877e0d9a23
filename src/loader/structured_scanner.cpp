/*
 * Turns the lines of a GEDCOM file, one at a time, into the columns of a PersonTable. A level-0
 * line opens a record; the lines below it are routed by record kind, level and the context that
 * the last level-1 line left. Events are appended as they come, and facts such as the birth date
 * point at them by index + 1. Links are noted as cross-reference numbers, because a record may be
 * named before it is read, and finish resolves them after the last line. A scan of one part holds
 * back its claims to cross-references for the scan that joins it.
 */
#include "loader/structured_scanner.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_map>

#include "model/date_reading.hpp"
#include "model/parentage.hpp"
#include "text/charset.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

namespace {

namespace seen {
// The bits are reused between kinds of record: 1 is birth, husband or submitterName. They cannot
// clash, as startRecord clears seen_ for each record.
inline constexpr std::uint8_t birth = 1, christening = 2, baptism = 4, death = 8, name = 16,
                              sex = 32, burial = 64, husband = 1, wife = 2, submitterName = 1;
}

// Level-1 lines that are no event even with a DATE below them: links, names, notes, sources
// and the record's change stamp.
bool ownsNoEvent(std::uint32_t word) {
    // TITL and OCCU are left out on purpose of this list's use: a tag not named here is remembered
    // by recordLine and becomes an event if a DATE or PLAC follows.
    switch (word) {
        case tagWord("NAME"):
        case tagWord("SEX"):
        case tagWord("FAMS"):
        case tagWord("FAMC"):
        case tagWord("HUSB"):
        case tagWord("WIFE"):
        case tagWord("CHIL"):
        case tagWord("CHAN"):
        case tagWord("CREA"):
        case tagWord("RESN"):
        case tagWord("UID"):
        case tagWord("EXID"):
        case tagWord("NOTE"):
        case tagWord("SOUR"):
        case tagWord("OBJE"):
        case tagWord("SUBM"):
        case tagWord("ASSO"):
        case tagWord("ALIA"):
        case tagWord("REFN"):
            return true;
        default:
            return false;
    }
}

// The events of GEDCOM 5.5.1 and 7 and the LDS ordinances: each line of one is an event,
// dated or not ("1 DEAT Y").
bool isEventTag(std::uint32_t word) {
    // A tag listed here makes its event at the level-1 line itself. Other tags wait for a DATE or
    // PLAC.
    switch (word) {
        case tagWord("BIRT"): case tagWord("CHR"):  case tagWord("DEAT"): case tagWord("BURI"):
        case tagWord("CREM"): case tagWord("ADOP"): case tagWord("BAPM"): case tagWord("BARM"):
        case tagWord("BASM"): case tagWord("BLES"): case tagWord("CHRA"): case tagWord("CONF"):
        case tagWord("FCOM"): case tagWord("ORDN"): case tagWord("NATU"): case tagWord("EMIG"):
        case tagWord("IMMI"): case tagWord("CENS"): case tagWord("PROB"): case tagWord("WILL"):
        case tagWord("GRAD"): case tagWord("RETI"): case tagWord("EVEN"): case tagWord("ANUL"):
        case tagWord("DIV"):  case tagWord("DIVF"): case tagWord("ENGA"): case tagWord("MARB"):
        case tagWord("MARC"): case tagWord("MARR"): case tagWord("MARL"): case tagWord("MARS"):
        case tagWord("BAPL"): case tagWord("CONL"): case tagWord("ENDL"): case tagWord("INIL"):
        case tagWord("SLGC"): case tagWord("SLGS"):
            return true;
        default:
            return false;
    }
}

// The array's size counts the closing zero, so char[5] is a tag of four letters. A tag of another
// length than two to four matches no overload and does not compile; SNOTE and SCHMA are therefore
// compared as text.
constexpr std::uint32_t wordOf(const char (&tag)[5]) {
    return tagWord(std::string_view(tag, 4));
}
constexpr std::uint32_t wordOf(const char (&tag)[4]) {
    return tagWord(std::string_view(tag, 3));
}
constexpr std::uint32_t wordOf(const char (&tag)[3]) {
    return tagWord(std::string_view(tag, 2));
}

// A header value: the blank after the tag, then the value.
std::string headerValue(std::string_view value) {
    // An empty value stays empty, without the blank: "X" gives " X" and "" gives "".
    std::string text;
    if (!value.empty()) {
        text = ' ';
        text.append(value);
    }
    return text;
}

}  // namespace

// The table's slot count must be set before this, as the reservations are scaled from it. They are
// estimates and not limits: with 3000 slots there is room for 1000 families, and the lists still
// grow beyond that.
StructuredScan::StructuredScan(PersonTable& t, bool part) : t_(t), part_(part) {
    places_.resize(part ? partRecentPlaces : wholeRecentPlaces);
    std::size_t expected = static_cast<std::size_t>(t.slotCount());
    xrefs_.clear(expected * 3 / 2);
    if (part) xrefs_.hashEvery();
    t.families.reserve(expected / 3);
    personOf_.reserve(expected);
    // As much room as the persons expected for what most files hold less of: reserved, not
    // touched, a column of a large file is mapped at once, and never copied as it grows.
    familyOf_.reserve(expected);
    for (Column<Link>* links : {&famsLinks_, &famcLinks_, &chilLinks_}) links->reserve(expected);
    for (Column<LinkNote>* notes : {&famcNotes_, &chilNotes_}) notes->reserve(expected);
    spouseRefs_.reserve(expected / 3);
    t.familyEvents.reserve(expected / 3);
    t.personNotes.reserve(expected / 4);
    t.lineCount = 0;
}

// Stores a value of the line as UTF-8, whatever the file's charset. The converted text may lie in
// scratch_, which the next conversion reuses, so it goes into the store at once.
TextRef StructuredScan::keep(std::string_view value) {
    return t_.text.add(text::utf8Value(t_.charset, value, scratch_));
}

// Finds a place among those met lately, so that a repeated place shares one text and one region
// look-up. A place that has dropped out is stored again as a new text, so equal places may have
// different refs. `value` must already be UTF-8.
StructuredScan::RecentPlace& StructuredScan::recentPlace(std::string_view value) {
    std::uint64_t hash = std::hash<std::string_view>{}(value);
    std::size_t head = std::min(value.size(), sizeof places_[0].head);
    // Cheapest tests first: the hash, the length and the head kept in the entry itself. The text
    // store is read only for a value longer than the head.
    auto holds = [&](const RecentPlace& r) {
        return r.hash == hash && r.ref.size() == value.size() &&
               std::memcmp(r.head, value.data(), head) == 0 &&
               (head == value.size() || t_.value(r.ref).substr(head) == value.substr(head));
    };
    // Two places a hash: the one met last first, so two that share it take turns in vain
    // only when a third comes between.
    RecentPlace* pair = &places_[(hash & (places_.size() / 2 - 1)) * 2];
    if (holds(pair[0])) return pair[0];
    if (holds(pair[1])) {
        std::swap(pair[0], pair[1]);
        return pair[0];
    }
    // The older of the pair is dropped and the newer moves back, leaving the front for this place.
    // Its region is set to 0 below, meaning not yet looked up.
    pair[1] = pair[0];
    RecentPlace& r = pair[0];
    r.ref = t_.text.add(value);
    r.hash = hash;
    std::memcpy(r.head, value.data(), head);
    r.region = 0;
    return r;
}

TextRef StructuredScan::keepPlace(std::string_view value) {
    std::string_view v = text::utf8Value(t_.charset, value, scratch_);
    if (v.empty()) return {};
    RecentPlace& r = recentPlace(v);
    // The pointer lets placeRegion fill in the region of this very entry. It holds only until the
    // next place shuffles the pair, so eventLine clears it at each call. An empty value returns
    // above and leaves it null.
    placeRegion_ = &r.region;
    return r.ref;
}

// Gives the number of a tag, the same for each use of it, and adds the tag to eventTags at its
// first sight. planJoin calls it too, to renumber a part's tags.
std::uint16_t StructuredScan::tagId(std::string_view tag) {
    // The few short tags of a file are met again and again: compared as numbers first.
    std::uint32_t word = tagWord(tag);
    if (word != UINT32_MAX)
        for (auto [w, id] : shortTags_)
            if (w == word) return id;
    if (auto at = tagIds_.find(tag); at != tagIds_.end()) return at->second;
    if (t_.eventTags.size() > UINT16_MAX) return 0;  // beyond 65,536 tags: the first one
    auto id = static_cast<std::uint16_t>(t_.eventTags.size());
    t_.eventTags.emplace_back(tag);
    tagIds_.emplace(std::string(tag), id);
    // The list is searched from end to end, so it stops at 64 entries; later tags are found
    // through the map.
    if (word != UINT32_MAX && shortTags_.size() < 64) shortTags_.emplace_back(word, id);
    return id;
}

// Returns the index of the event being read and makes the event on the first call after a level-1
// line. event_ holds the index + 1, so 0 means that there is none yet. The tag must have been set
// by recordLine. An index is returned because a reference would not outlast the list's growth.
std::uint32_t StructuredScan::currentEvent() {
    if (event_ != 0) return event_ - 1;
    bool family = record_ == Record::family;
    Column<Event>& events = family ? t_.familyEvents : t_.personEvents;
    std::string_view tag =
        eventTagCut_ ? std::string_view(longTag_) : std::string_view(eventTag_, eventTagLength_);
    Event e;
    e.tag = tagId(tag);
    events.push_back(e);
    event_ = static_cast<std::uint32_t>(events.size());
    // A TYPE read before the event existed is attached now: in "1 OCCU", "2 TYPE ...", "2 DATE
    // ..." the event is made only at the DATE.
    if (!pendingType_.empty()) {
        (family ? t_.familyEventDetails : t_.personEventDetails)
            .push_back({event_ - 1, PersonTable::Detail::type, pendingType_});
        pendingType_ = {};
    }
    return event_ - 1;
}

// Opens a record at a level-0 line and clears what the previous one left. Persons and families are
// numbered here and claim their cross-reference; a later claim of the same one is listed as a
// duplicate, but its record is kept.
void StructuredScan::startRecord() {
    context_ = Context::none;
    eventTagLength_ = 0;
    // A record's event belongs to it: a level-2 line straight after the level-0 line of the next
    // record must not reach the event of the record before (a family's, in the other list).
    event_ = 0;
    eventDated_ = eventPlaced_ = eventTyped_ = false;
    pendingType_ = {};
    seen_ = 0;
    inSchema_ = false;  // a SCHMA belongs to its header
    std::uint32_t word = line_.word;
    std::uint32_t id = line_.xref.empty() ? 0 : xrefs_.idOf(line_.xref);
    auto claim = [this, id](std::uint32_t value, bool family) {
        if (id == 0) return;
        // A part cannot know whether an earlier part has the reference, so planJoin makes these
        // claims later, in file order.
        if (part_)
            claims_.push_back({id, value, family});
        else if (!claimXref(id, value, family))
            t_.duplicateXrefs.push_back(
                {family, family ? value - 1 : value,
                 std::string(text::utf8Value(t_.charset, line_.xref, scratch_))});
    };
    if (word == wordOf("INDI")) {
        record_ = Record::person;
        ++t_.personCount;
        t_.ensureSlot(t_.personCount + 1);  // the next start closes this person's events
        std::size_t s = slot();
        t_.personXref[s] = keep(line_.xref);
        // A person's events run from this index up to the start stored in the next slot, so slots
        // must be filled in order.
        t_.personEventStart[s] = static_cast<std::uint32_t>(t_.personEvents.size());
        claim(static_cast<std::uint32_t>(s), false);
        birthDateRank_ = birthPlaceRank_ = 0;
        deathDateSet_ = deathPlaceSet_ = burialDateSet_ = false;
        nameHasSlash_ = false;
    } else if (word == wordOf("FAM")) {
        record_ = Record::family;
        PersonTable::Family& f = t_.families.emplace_back();
        f.xref = keep(line_.xref);
        f.eventStart = static_cast<std::uint32_t>(t_.familyEvents.size());
        // Added with each family, so that spouseRefs_[f] belongs to families[f] and back() is the
        // family being read.
        spouseRefs_.push_back({0, 0});
        claim(static_cast<std::uint32_t>(t_.families.size()), true);
        marriageSeen_ = marriageDateSet_ = false;
    } else if (word == wordOf("HEAD")) {
        record_ = Record::head;
    } else if (word == wordOf("SUBM")) {
        record_ = Record::submitter;
        // Entered even if no NAME follows, in file order: finish falls back on the first
        // submitter.
        submitters_.emplace_back(id, TextRef{});
    } else {
        record_ = Record::other;
    }
}

// The first record with a cross-reference keeps it (slots and families count from 1): false
// for a later one, a duplicate.
bool StructuredScan::claimXref(std::uint32_t id, std::uint32_t value, bool family) {
    // Both tables are tested, since persons and families share one set of references: a family
    // cannot take the one a person has.
    bool taken = (id < personOf_.size() && personOf_[id] != 0) ||
                 (id < familyOf_.size() && familyOf_[id] != 0);
    if (taken) return false;
    Column<std::uint32_t>& of = family ? familyOf_ : personOf_;
    // Grown over every id given so far: the room for the claims to come is there to be mapped
    // ahead of them.
    if (of.size() <= id)
        of.resize(std::max<std::size_t>(id + 1 + of.size() / 2, xrefs_.size() + 1));
    of[id] = value;
    return true;
}

// Closes the last person's range of events, which no further person would close.
void StructuredScan::endRecord() {
    if (record_ == Record::person)
        t_.personEventStart[slot() + 1] = static_cast<std::uint32_t>(t_.personEvents.size());
}

// Handles a line below level 0. A level-1 line first resets the event state and remembers its tag,
// and only then is the line passed on by record kind, so personLine and familyLine find the event
// already made.
void StructuredScan::recordLine() {
    if (line_.level == 1) {
        context_ = Context::none;
        event_ = 0;
        eventDated_ = eventPlaced_ = eventTyped_ = false;
        pendingType_ = {};
        eventTagLength_ = 0;
        bool owner = record_ == Record::person || record_ == Record::family;
        // The word is NO and not the tag that follows it, so "1 NO DEAT" does not mark a death as
        // recorded and "1 NO MARR" does not open a marriage. Setting eventTagCut_ makes
        // currentEvent read longTag_ whatever its length.
        if (owner && line_.word == wordOf("NO")) {
            // "1 NO MARR": kept as an event whose tag is "NO MARR", with its date.
            eventTagCut_ = true;
            longTag_ = "NO ";
            longTag_.append(line_.value);
            eventTagLength_ = longTag_.size();
            currentEvent();
        } else if (owner && !line_.tag.empty() && !ownsNoEvent(line_.word) &&
                   line_.tag != "SNOTE") {
            // The tag is copied because its event may be made only some lines later, when line_
            // holds another line. One too long for eventTag_ goes to longTag_.
            eventTagCut_ = line_.tag.size() > sizeof eventTag_;
            if (eventTagCut_) {
                longTag_.assign(line_.tag);
                eventTagLength_ = longTag_.size();
            } else {
                std::memcpy(eventTag_, line_.tag.data(), line_.tag.size());
                eventTagLength_ = line_.tag.size();
            }
            // A line such as "1 OCCU" makes no event yet; currentEvent makes one when a DATE or
            // PLAC comes below it.
            if (isEventTag(line_.word)) {
                currentEvent();
                // "Y" only says the event happened, which the event itself now says.
                if (!line_.value.empty() && line_.value != "Y")
                    detail(PersonTable::Detail::value, keep(line_.value));
            }
        }
    }
    switch (record_) {
        case Record::person:
            personLine();
            break;
        case Record::family:
            familyLine();
            break;
        case Record::head:
            if (line_.level == 2 && inSchema_ && line_.word == wordOf("TAG")) {
                extensionTag();
                break;
            }
            if (line_.level != 1) break;
            // Set anew at each level-1 line, so the next one after SCHMA ends the schema.
            inSchema_ = line_.tag == "SCHMA";
            if (line_.word == wordOf("SOUR") && !sourceSet_) {
                sourceSet_ = true;
                t_.sourceSoftware = headerValue(text::utf8Value(t_.charset, line_.value, scratch_));
            } else if (line_.word == wordOf("DATE") && !fileDateSet_) {
                fileDateSet_ = true;
                t_.fileDate = headerValue(text::utf8Value(t_.charset, line_.value, scratch_));
            } else if (line_.word == wordOf("SUBM") && headSubmitter_ == 0) {
                std::string_view target = pointerTarget(line_.value);
                if (!target.empty()) headSubmitter_ = xrefs_.idOf(target);
            }
            break;
        case Record::submitter:
            if (line_.level == 1 && line_.word == wordOf("NAME") &&
                !(seen_ & seen::submitterName)) {
                seen_ |= seen::submitterName;
                submitters_.back().second = keep(line_.value);
            }
            break;
        default:
            break;
    }
}

// A level-2 DATE, PLAC or TYPE below an event line: the event keeps its first of each.
void StructuredScan::eventLine() {
    placeRegion_ = nullptr;
    // A tag length of 0 means that the level-1 line owns no event, as with NAME or SOUR, so a DATE
    // below it is passed over.
    if (line_.level != 2 || eventTagLength_ == 0) return;
    std::uint32_t word = line_.word;
    bool family = record_ == Record::family;
    if (word == wordOf("DATE") && !eventDated_) {
        eventDated_ = true;
        std::uint32_t i = currentEvent();
        Event& e = (family ? t_.familyEvents : t_.personEvents)[i];
        e.date = keep(line_.value);
        // The date is read from the stored text, which is already UTF-8, and the text is kept
        // beside it for dates that cannot be read.
        e.setWhen(readDateValue(t_.value(e.date)));
    } else if (word == wordOf("PLAC") && !eventPlaced_) {
        eventPlaced_ = true;
        std::uint32_t i = currentEvent();
        (family ? t_.familyEvents : t_.personEvents)[i].place = keepPlace(line_.value);
    } else if (word == wordOf("TYPE") && !eventTyped_) {
        eventTyped_ = true;
        TextRef type = keep(line_.value);
        // A TYPE alone does not make an event. It waits in pendingType_ until a DATE or PLAC does.
        if (event_ == 0)
            pendingType_ = type;
        else
            detail(PersonTable::Detail::type, type);
    } else if ((word == wordOf("AGE") || word == wordOf("CAUS") || word == wordOf("STAT")) &&
               event_ != 0 && !line_.value.empty()) {
        // These are kept only for an event that exists, and unlike DATE, PLAC and TYPE each
        // further one is added too.
        detail(word == wordOf("AGE")    ? PersonTable::Detail::age
               : word == wordOf("CAUS") ? PersonTable::Detail::cause
                                        : PersonTable::Detail::status,
               keep(line_.value));
    }
}

// Needs event_ != 0: the stored event is its index, event_ - 1, which would wrap round for 0.
void StructuredScan::detail(PersonTable::Detail what, TextRef text) {
    (record_ == Record::family ? t_.familyEventDetails : t_.personEventDetails)
        .push_back({event_ - 1, what, text});
}

// "2 TAG _SKYPEID http://xmlns.com/foaf/0.1/skypeID" under the header's SCHMA; the first
// URI given for a tag holds.
void StructuredScan::extensionTag() {
    std::string_view value = line_.value;
    std::size_t space = value.find(' ');
    // Both a tag and a URI are needed: a value without a blank, or one that starts with a blank,
    // is left out.
    if (space == std::string_view::npos || space == 0) return;
    std::string_view tag = value.substr(0, space);
    std::string uri(text::utf8Value(t_.charset, value.substr(space + 1), scratch_));
    if (uri.empty() || !t_.extensionUri(tag).empty()) return;
    t_.extensionTags.push_back({std::string(tag), std::move(uri)});
}

void StructuredScan::personLine() {
    if (line_.level == 1) return personFactLine();
    if (line_.level != 2) return;
    if (context_ == Context::name) return namePartLine();
    if (context_ == Context::parentLink) return parentLinkLine(famcNotes_.back());
    // This must come before personEventValue, which reads the date or place that eventLine has
    // just put into the event.
    eventLine();
    std::uint32_t word = line_.word;
    if ((word != wordOf("DATE") && word != wordOf("PLAC")) || event_ == 0) return;
    personEventValue();
}

// Takes a person's level-1 line and sets the context that decides what the level-2 lines below it
// mean. recordLine has already reset the context to none, so a fact that sets none has no special
// reading of its lines.
void StructuredScan::personFactLine() {
    std::size_t s = slot();
    std::uint32_t word = line_.word;
    std::string_view value = line_.value;
    // The events whose first one gives the birth, death and burial.
    auto event = [this](std::uint8_t bit, Context context) {
        // Only the first BIRT, for example, gets the birth context. A second one gets `other`: its
        // DATE is still kept with the event but does not give the person's birth date.
        context_ = (seen_ & bit) ? Context::other : context;
        seen_ |= bit;
    };
    switch (word) {
        case tagWord("BIRT"):
            return event(seen::birth, Context::birth);
        case tagWord("CHR"):
            return event(seen::christening, Context::christening);
        case tagWord("BAPM"):
            return event(seen::baptism, Context::baptism);
        case tagWord("DEAT"):
            // Set by the line itself, so "1 DEAT" without a date counts, and so do a burial and a
            // cremation.
            t_.deathRecorded[s] = 1;
            return event(seen::death, Context::death);
        case tagWord("BURI"):
            t_.deathRecorded[s] = 1;
            return event(seen::burial, Context::burial);
        case tagWord("CREM"):
            t_.deathRecorded[s] = 1;
            break;
        default:
            break;
    }
    if (word == wordOf("NAME")) {
        // The context stays none for a later name, so the GIVN and SURN below it do not change the
        // first one.
        if (seen_ & seen::name) return;  // later names are aliases
        seen_ |= seen::name;
        context_ = Context::name;
        nameValue(s, value);
    } else if (word == wordOf("SEX")) {
        if (seen_ & seen::sex) return;
        seen_ |= seen::sex;
        sexValue(s, value);
    } else if (word == wordOf("FAMS")) {
        // Pushed in the order of the slots, which linkAll needs to build its ranges in one pass.
        famsLinks_.push_back({static_cast<std::uint32_t>(s), linkTarget(value)});
        ++t_.familyLinkCount;
    } else if (word == wordOf("RESN")) {
        // "CONFIDENTIAL", "PRIVACY", or a list of them ("CONFIDENTIAL, LOCKED"); LOCKED alone
        // asks nothing of a reader.
        std::string upper(value);
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        bool restricts = upper.find("CONFIDENTIAL") != std::string::npos ||
                         upper.find("PRIVACY") != std::string::npos;
        auto owner = static_cast<std::uint32_t>(s);
        // A person's lines come together, so comparing with the last entry is enough to list each
        // person once.
        if (restricts && (t_.restrictedPersons.empty() || t_.restrictedPersons.back() != owner))
            t_.restrictedPersons.push_back(owner);
    } else if (word == wordOf("TITL") || word == wordOf("OCCU") || word == wordOf("NOTE") ||
               word == wordOf("SOUR") || line_.tag == "SNOTE") {
        auto owner = static_cast<std::uint32_t>(s);
        // Only persons with such a line get an entry. The last entry is this person's if there is
        // one, as the lines of a record come together.
        if (t_.personNotes.empty() || t_.personNotes.back().slot != owner) {
            PersonTable::PersonNotes fresh;
            fresh.slot = owner;
            t_.personNotes.push_back(fresh);
        }
        PersonTable::PersonNotes& n = t_.personNotes.back();
        if (word == wordOf("SOUR")) {
            // The count stops at 65535 instead of wrapping to 0.
            if (n.sources < UINT16_MAX) ++n.sources;
        } else if (word == wordOf("NOTE") || line_.tag == "SNOTE") {
            if (n.notes < UINT16_MAX) ++n.notes;
        } else if (TextRef& kept = word == wordOf("TITL") ? n.title : n.occupation;
                   kept.empty() && !value.empty()) {
            kept = keep(value);
        }
    } else if (word == wordOf("FAMC")) {
        famcLinks_.push_back({static_cast<std::uint32_t>(s), linkTarget(value)});
        // One note for each link, even when no PEDI follows, so that famcNotes_[i] belongs to
        // famcLinks_[i].
        famcNotes_.push_back({});
        context_ = Context::parentLink;
    }
}

// PEDI and STAT below a FAMC (or a CHIL, where some files put them).
void StructuredScan::parentLinkLine(LinkNote& note) {
    std::string_view v = line_.value;
    // Compares without regard to case, but only the value is raised: the word given must be in
    // capitals.
    auto is = [v](std::string_view word) {
        if (v.size() != word.size()) return false;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(v[i])) != word[i]) return false;
        return true;
    };
    if (line_.word == wordOf("PEDI")) {
        using model::Pedigree;
        // Set even when the value is empty, which counts as birth, so that a PEDI line can be told
        // from none. A value outside the list becomes `other`.
        note.kindGiven = true;
        note.kind = is("BIRTH")     ? Pedigree::birth
                    : is("ADOPTED") ? Pedigree::adopted
                    : is("FOSTER")  ? Pedigree::foster
                    : is("SEALING") ? Pedigree::sealing
                    : v.empty()     ? Pedigree::birth
                                    : Pedigree::other;
    } else if (line_.word == wordOf("STAT")) {
        using model::LinkStatus;
        // An unknown value gives none, and the last STAT below a link holds.
        note.status = is("CHALLENGED")  ? LinkStatus::challenged
                      : is("DISPROVEN") ? LinkStatus::disproven
                      : is("PROVEN")    ? LinkStatus::proven
                                        : LinkStatus::none;
    }
}

// A DATE or PLAC of the event being read: the birth's (a christening or baptism standing in),
// the death's and the burial's take the first of each.
void StructuredScan::personEventValue() {
    // Called straight after eventLine for a DATE or PLAC, so event_ is nonzero and the event is
    // filled. It only records which event a fact comes from; the event itself stays in the list
    // whether chosen or not.
    std::size_t s = slot();
    std::uint32_t word = line_.word;
    std::uint32_t at = event_;  // index + 1
    const Event& e = t_.personEvents[at - 1];
    auto owner = static_cast<std::uint32_t>(s);
    switch (context_) {
        case Context::birth:
        case Context::christening:
        case Context::baptism: {
            // The lower rank wins, whatever the order in the file. After a christening's DATE (2)
            // a baptism's (3) is ignored, while a birth's (1) replaces it. Date and place are
            // ranked apart, so the date may come from BIRT and the place from CHR.
            std::uint8_t rank = context_ == Context::birth         ? 1
                                : context_ == Context::christening ? 2
                                                                   : 3;
            if (word == wordOf("DATE") && (birthDateRank_ == 0 || rank < birthDateRank_)) {
                birthDateRank_ = rank;
                t_.birthDateAt[s] = at;
                noteUnread(e.when(), e.date, PersonTable::DateOf::birth, owner);
            } else if (word == wordOf("PLAC") && (birthPlaceRank_ == 0 || rank < birthPlaceRank_)) {
                birthPlaceRank_ = rank;
                t_.birthPlaceAt[s] = at;
                t_.birthRegion[s] = placeRegion(e.place);
            }
            return;
        }
        case Context::death:
            if (word == wordOf("DATE") && !deathDateSet_) {
                deathDateSet_ = true;
                t_.deathDateAt[s] = at;
                noteUnread(e.when(), e.date, PersonTable::DateOf::death, owner);
            } else if (word == wordOf("PLAC") && !deathPlaceSet_) {
                deathPlaceSet_ = true;
                t_.deathPlaceAt[s] = at;
                t_.deathRegion[s] = placeRegion(e.place);
            }
            return;
        case Context::burial:
            if (word == wordOf("DATE") && !burialDateSet_) {
                burialDateSet_ = true;
                // The burial keeps the date's value itself, where birth and death keep the event's
                // number.
                t_.burialEvent[s] = e.reported;
                noteUnread(e.when(), e.date, PersonTable::DateOf::burial, owner);
            }
            return;
        default:
            return;
    }
}

// Takes the lines of a family. HUSB and WIFE go to the last entry of spouseRefs_, and each CHIL
// becomes a link with a note of its own, so the three lists must grow in step with the records.
void StructuredScan::familyLine() {
    std::uint32_t word = line_.word;
    if (line_.level == 1) {
        auto spouse = [&](std::uint8_t bit, std::uint32_t& ref) {
            // The first HUSB or WIFE holds even if its value names no record, so a second one does
            // not replace it.
            if (seen_ & bit) return;
            seen_ |= bit;
            ref = linkTarget(line_.value);
        };
        if (word == wordOf("HUSB")) {
            spouse(seen::husband, spouseRefs_.back().first);
        } else if (word == wordOf("WIFE")) {
            spouse(seen::wife, spouseRefs_.back().second);
        } else if (word == wordOf("MARR")) {
            // Only the first MARR can give the family's marriage date. Later ones stay plain
            // events.
            context_ = marriageSeen_ ? Context::other : Context::marriage;
            marriageSeen_ = true;
        } else if (word == wordOf("CHIL")) {
            chilLinks_.push_back(
                {static_cast<std::uint32_t>(t_.families.size() - 1), linkTarget(line_.value)});
            chilNotes_.push_back({});
            context_ = Context::parentLink;
        }
        return;
    }
    if (line_.level == 2 && context_ == Context::parentLink)
        return parentLinkLine(chilNotes_.back());
    eventLine();
    // Comes after eventLine, which has stored the date in the event. MARR makes its event at level
    // 1, so event_ is nonzero here.
    if (line_.level == 2 && context_ == Context::marriage && word == wordOf("DATE") &&
        !marriageDateSet_) {
        marriageDateSet_ = true;
        PersonTable::Family& f = t_.families.back();
        f.marriageAt = event_;
        const Event& e = t_.familyEvents[event_ - 1];
        f.marriage = e.reported;
        noteUnread(e.when(), e.date, PersonTable::DateOf::marriage,
                   static_cast<std::uint32_t>(t_.families.size() - 1));
    }
}

// The cached number is the region + 1, so that 0 can mean not looked up: region 4 is kept as 5,
// and a place without a region as 1. Without a cache entry, as for an empty place, the region is
// worked out directly.
std::uint32_t StructuredScan::placeRegion(TextRef place) {
    if (!placeRegion_) return regionOf(t_.value(place));
    if (*placeRegion_ == 0) *placeRegion_ = regionOf(t_.value(place)) + 1;
    return *placeRegion_ - 1;
}

// The region is the text after the last comma, trimmed of blanks and tabs: "Lyon, France" gives
// "France", "Lyon" gives itself, and "Lyon, " gives 0, no region. Numbers count from 1 in order of
// first sight, so region n is regions[n - 1].
std::uint32_t StructuredScan::regionOf(std::string_view place) {
    std::size_t comma = place.rfind(',');
    std::string_view last = comma == std::string_view::npos ? place : place.substr(comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t')) last.remove_prefix(1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    if (last.empty()) return 0;
    if (auto at = regionIds_.find(last); at != regionIds_.end()) return at->second;
    t_.regions.emplace_back(last);
    auto id = static_cast<std::uint32_t>(t_.regions.size());
    regionIds_.emplace(std::string(last), id);
    return id;
}

// Three outcomes that linkAll tells apart: noTarget for a value without a pointer, reported as a
// broken link; 0 for VOID, skipped without a report; otherwise the reference's number, given even
// if its record is still to come.
std::uint32_t StructuredScan::linkTarget(std::string_view value) {
    std::string_view target = pointerTarget(value);
    if (target.empty()) return noTarget;
    if (target == "VOID") return 0;
    return xrefs_.idOf(target);
}

void StructuredScan::noteUnread(const DateValue& date, TextRef text, PersonTable::DateOf event,
                                std::uint32_t owner) {
    // A DATE line with no text is not reported as unreadable.
    if (date.kind == DateKind::unread && !text.empty())
        t_.unreadDates.push_back({event, owner, text});
}
// Closes the last record and resolves what could only be noted while reading. No line may be read
// after it, as linkAll gives away the link and cross-reference tables.
void StructuredScan::finish(unsigned threads) {
    endRecord();
    record_ = Record::none;
    auto lookUp = [](const Column<std::uint32_t>& of, std::uint32_t id) {
        // An id past the end of the table belongs to a reference that no record of this kind
        // claimed, and gives 0, no spouse.
        return id < of.size() ? of[id] : 0;
    };
    for (std::size_t f = 0; f < t_.families.size(); ++f) {
        t_.families[f].husband = lookUp(personOf_, spouseRefs_[f].first);
        t_.families[f].wife = lookUp(personOf_, spouseRefs_[f].second);
    }
    // Must follow the loop above: it reports a HUSB or WIFE as broken where the family's spouse is
    // still 0, and then moves personOf_ and familyOf_ away.
    linkAll(threads);

    // The submitter the header names, else the first submitter record; without slashes.
    const TextRef* name = nullptr;
    for (const auto& [id, text] : submitters_)
        if (id != 0 && id == headSubmitter_) {
            name = &text;
            break;
        }
    // Also reached when the header names a submitter that has no record. With no submitters at all
    // the name stays empty.
    if (!name && !submitters_.empty()) name = &submitters_.front().second;
    t_.genealogistName.clear();
    if (name) {
        // "Given /Surname/" becomes "Given Surname", and headerValue then puts the blank in front
        // that the other header values have.
        std::string plain;
        for (char c : t_.value(*name))
            if (c != '/') plain += c;
        while (!plain.empty() && plain.back() == ' ') plain.pop_back();
        t_.genealogistName = headerValue(plain);
    }
}

}  // namespace kintaly::loader
