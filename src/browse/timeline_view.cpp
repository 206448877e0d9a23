/*
 * Gathers the events of one person's life into a single list in date order and shows it as pages
 * of lines. The person's own events come first, then those of the families they are a spouse in,
 * then births and deaths of parents, spouses, children and siblings, kept only when they fit the
 * person's lifetime; a sort by day then merges them. Entries point at events inside the person
 * table instead of copying them, so the table must stay unchanged while a list is in use. The
 * drawing step takes the finished list apart, moving its texts into screen lines.
 */
#include "browse/timeline_view.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "model/ages.hpp"
#include "model/calendars.hpp"
#include "model/kinship.hpp"
#include "model/person_table.hpp"
#include "text/text_width.hpp"

namespace kintaly::browse {

namespace colour = kit::colour;
using model::DateValue;

namespace {

struct TagWord {
    std::string_view tag, word;
};
// The events of GEDCOM 5.5.1 and 7 in words; any other tag is shown as it stands.
constexpr std::array<TagWord, 50> tagWords = {{
    {"BIRT", "Birth"},
    {"CHR", "Christening"},
    {"BAPM", "Baptism"},
    {"DEAT", "Death"},
    {"BURI", "Burial"},
    {"CREM", "Cremation"},
    {"RESI", "Residence"},
    {"CENS", "Census"},
    {"OCCU", "Occupation"},
    {"EMIG", "Emigration"},
    {"IMMI", "Immigration"},
    {"NATU", "Naturalization"},
    {"PROB", "Probate"},
    {"WILL", "Will"},
    {"GRAD", "Graduation"},
    {"EDUC", "Education"},
    {"RETI", "Retirement"},
    {"CONF", "Confirmation"},
    {"BARM", "Bar mitzvah"},
    {"BASM", "Bat mitzvah"},
    {"BLES", "Blessing"},
    {"ADOP", "Adoption"},
    {"ORDN", "Ordination"},
    {"FCOM", "First communion"},
    {"CHRA", "Adult christening"},
    {"MARR", "Marriage"},
    {"DIV", "Divorce"},
    {"DIVF", "Divorce filed"},
    {"ENGA", "Engagement"},
    {"MARB", "Marriage banns"},
    {"MARC", "Marriage contract"},
    {"MARL", "Marriage licence"},
    {"MARS", "Marriage settlement"},
    {"ANUL", "Annulment"},
    {"EVEN", "Event"},
    {"RELI", "Religion"},
    {"TITL", "Title"},
    {"NATI", "Nationality"},
    {"DSCR", "Description"},
    {"PROP", "Property"},
    {"FACT", "Fact"},
    {"SSN", "Social security number"},
    {"IDNO", "Identity number"},
    {"NCHI", "Number of children"},
    {"BAPL", "Baptism (LDS)"},
    {"CONL", "Confirmation (LDS)"},
    {"ENDL", "Endowment (LDS)"},
    {"INIL", "Initiatory (LDS)"},
    {"SLGC", "Sealing to parents (LDS)"},
    {"SLGS", "Sealing to spouse (LDS)"},
}};

// Calls itself on what follows "NO ", so "NO MARR" looks up "MARR" and gives "No marriage".
std::string wordOf(std::string_view tag) {
    if (tag.starts_with("NO ")) {  // "No marriage": the event denied
        std::string denied = wordOf(tag.substr(3));
        // Only a translated word loses its capital. An unknown tag comes back unchanged from the
        // inner call, equals the rest of the tag and keeps its letters: "NO XYZ" gives "No XYZ".
        if (!denied.empty() && denied[0] >= 'A' && denied[0] <= 'Z' && tag.size() > 3 &&
            denied != tag.substr(3))
            denied[0] = static_cast<char>(denied[0] - 'A' + 'a');
        return "No " + denied;
    }
    for (const TagWord& w : tagWords)
        if (w.tag == tag) return std::string(w.word);
    return std::string(tag);
}

// True only when the date has days and both ends of its range are known, so that it can be tested
// as lying wholly inside a span.
bool bounded(const DateValue& d) {
    return d.hasDays() && d.first != DateValue::openStart && d.last != DateValue::openEnd;
}

// The age at an event from the birth, as every screen gives it.
std::string ageAt(const DateValue& birth, const DateValue& at) {
    return model::ageText(model::ageBetween(birth, at));
}

// Where an event stands in the order: its first day, or its last for a date with no first.
std::int64_t orderKey(const DateValue& d) {
    // Larger than any day number, so events without a usable date sort after all dated ones.
    if (!d.hasDays()) return INT64_MAX;
    // A date known only as "before" some day has no first day and stands at its last one.
    return d.first != DateValue::openStart ? d.first : d.last;
}

std::string_view bySex(std::string_view sex, std::string_view male, std::string_view female,
                       std::string_view either) {
    return sex == "M" ? male : sex == "F" ? female : either;
}

// The event's word with its TYPE after it ("Birth (at home)"); for EVEN and FACT the TYPE is
// the word. The details are in file order of their events, so a search finds them, whatever
// the number of events.
std::string eventWord(const model::PersonTable& t,
                      const std::vector<model::PersonTable::EventDetail>& details,
                      const model::Event& e, std::size_t index) {
    std::string_view tag = t.eventTag(e);
    std::string what = wordOf(tag);
    // An extension the header's SCHMA documents says what it is by its URI.
    if (std::string_view uri = t.extensionUri(tag); !uri.empty())
        what += " (" + std::string(uri) + ")";
    // Kept apart until the end, so the status follows the word and its TYPE whichever detail comes
    // first in the file.
    std::string status;
    for (const auto& d : model::PersonTable::detailsOf(details, index)) {
        if (d.what == model::PersonTable::Detail::status)
            status = ", " + std::string(t.value(d.text));
        if (d.what != model::PersonTable::Detail::type || d.text.empty()) continue;
        std::string type(t.value(d.text));
        // Built afresh from the tag, not added to what is there: a TYPE takes the place of a URI
        // put in above, and of an earlier TYPE.
        what = tag == "EVEN" || tag == "FACT" ? type : wordOf(tag) + " (" + type + ")";
    }
    return what + status;
}

}  // namespace

// Slots count from 1; one outside the table gives an empty list.
std::vector<TimelineEntry> timelineOf(const model::PersonTable& t, long long slot) {
    std::vector<TimelineEntry> out;
    if (slot < 1 || slot > t.personTotal) return out;
    const model::Event* born = t.personEvent(t.birthDateAt, slot);
    DateValue birth = born ? born->when() : DateValue{};
    // The birth is recognised by its address, not its tag, so a second birth event of the same
    // person still goes through the age calculation.
    auto add = [&](const model::Event& e, std::string what, long long relative, bool ofRelative) {
        // No age at the birth itself.
        std::string age = &e == born ? std::string() : ageAt(birth, e.when());
        out.push_back({&e, std::move(what), relative, std::move(age), ofRelative});
    };
    for (const model::Event& e : t.eventsOf(slot)) {
        // The details are keyed by the event's place in the whole table, which the pointer
        // difference recovers. This needs the loop variable to be a reference into that array; a
        // copy would give a meaningless index and leave a dangling pointer in the entry.
        std::size_t index = static_cast<std::size_t>(&e - t.personEvents.data());
        add(e, eventWord(t, t.personEventDetails, e, index), 0, false);
    }
    auto self = static_cast<std::uint32_t>(slot);
    for (std::uint32_t f : t.spouseFamiliesOf(slot)) {
        const model::PersonTable::Family& family = t.families[f];
        // The other partner of the family, or 0 when none is recorded; the "with" is then left
        // off.
        long long spouse = family.husband == self ? family.wife : family.husband;
        for (const model::Event& e : t.eventsOfFamily(f)) {
            std::size_t index = static_cast<std::size_t>(&e - t.familyEvents.data());
            std::string what = eventWord(t, t.familyEventDetails, e, index);
            add(e, spouse > 0 ? what + " with" : what, spouse, false);
        }
    }
    // The nearest relatives' births and deaths that surely fall within the person's life.
    const model::Event* died = t.personEvent(t.deathDateAt, slot);
    // The lifetime is taken at its widest, from the first possible day of birth to the last
    // possible day of death; an end that is not known sets no limit on its side.
    std::int32_t from = bounded(birth) ? birth.first : DateValue::openStart;
    std::int32_t to = died && died->when().hasDays() && died->when().last != DateValue::openEnd
                          ? died->when().last
                          : DateValue::openEnd;
    std::string_view pronoun = bySex(t.sex[self].view(), "his", "her", "their");
    auto relative = [&](long long r, std::string_view word) {
        for (auto [column, event] :
             {std::pair{&t.birthDateAt, "Birth of "}, std::pair{&t.deathDateAt, "Death of "}}) {
            const model::Event* e = t.personEvent(*column, r);
            // The whole range of the relative's date must lie within the limits: with a death in
            // 1900, a father's death dated 1899 to 1901 is left out, as it may have come later.
            if (!e || !bounded(e->when()) || e->first < from || e->last > to) continue;
            add(*e, std::string(event) + std::string(pronoun) + " " + std::string(word), r, true);
        }
    };
    model::Parents parents = model::parentsOf(t, slot);
    if (parents.father) relative(parents.father, "father");
    if (parents.mother) relative(parents.mother, "mother");
    for (std::uint32_t s : model::spousesOf(t, slot))
        relative(s, bySex(t.sex[s].view(), "husband", "wife", "spouse"));
    for (std::uint32_t c : model::childrenOfPerson(t, slot))
        relative(c, bySex(t.sex[c].view(), "son", "daughter", "child"));
    // The birth family is stored as its index plus one, 0 meaning none, unlike the spouse families
    // above, which are plain indexes. Siblings are the other children of that one family.
    if (std::uint32_t p = t.birthFamily[self]; p > 0)
        for (std::uint32_t s : t.childrenOf(p - 1))
            if (s != self) relative(s, bySex(t.sex[s].view(), "brother", "sister", "sibling"));
    // In date order, ties in the order above: the keys sorted, not the entries (a person may
    // have a million children).
    std::vector<std::pair<std::int64_t, std::uint32_t>> order(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        order[i] = {orderKey(out[i].event->when()), static_cast<std::uint32_t>(i)};
    // Pairs compare by key and then by index, so equal days keep the order of collection without a
    // stable sort.
    std::sort(order.begin(), order.end());
    std::vector<TimelineEntry> sorted;
    sorted.reserve(out.size());
    // Each index occurs once in the order, so no entry is moved from twice.
    for (const auto& o : order) sorted.push_back(std::move(out[o.second]));
    return sorted;
}

void showTimeline(console::Screen& screen, const model::PersonTable& t, long long slot,
                  const kit::RecordOpener& open) {
    kit::PersonLines lines;
    std::vector<TimelineEntry> entries = timelineOf(t, slot);
    lines.lines.reserve(entries.size());
    lines.persons.reserve(entries.size());
    for (TimelineEntry& e : entries) {
        std::string_view date = t.value(e.event->date);
        int shade = e.ofRelative ? colour::cyan : colour::lightBlue;
        kit::ScreenLine line;
        line.reserve(e.relative > 0 ? 4 : 3);
        line.push_back({2, colour::lightGreen, date.empty() ? "(no date)" : std::string(date)});
        line.push_back({24, colour::yellow, std::move(e.age)});
        // Measured before the text is moved away on the next line. "Marriage with" is 13 columns
        // wide and fills 34 to 46, so the name starts at 48 after one blank.
        int after = 35 + text::textWidth(e.what);
        line.push_back({34, shade, std::move(e.what)});
        if (e.relative > 0)
            line.push_back(kit::personPiece(after, colour::lightMagenta, t, e.relative));
        lines.add(std::move(line), e.relative);
        // The place goes on a line of its own with the same relative as the line above, so both
        // lines stand for the same person.
        if (std::string_view place = t.value(e.event->place); !place.empty())
            lines.add({{34, colour::cyan, "at " + std::string(place)}}, e.relative);
    }
    if (lines.lines.empty())
        lines.add({{2, colour::cyan, "No events with a date or place are recorded."}});
    // The columns 2, 24 and 34 are those of the event lines above and must change together with
    // them.
    std::vector<kit::ScreenLine> headings = {
        {{2, colour::lightBlue, "Of"}, kit::personPiece(5, colour::lightMagenta, t, slot)},
        {{2, colour::green, "Date"}, {24, colour::green, "Age"}, {34, colour::green, "Event"}}};
    kit::showPagedLines(screen, kit::titleOf(t), "Timeline", headings, lines.lines, open,
                        lines.persons);
}

}  // namespace kintaly::browse
