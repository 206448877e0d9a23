// A part of a file read beside the others, joined to what the scan holds as if its lines had
// come here: a part of the scan of structured_scanner.cpp. Slots, families and events move by
// what came before; texts by the store they join; cross-references, event tags and regions are
// looked up again by their texts, so each keeps the number of its first sight in the file.
#include <algorithm>
#include <vector>

#include "loader/structured_scanner.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

void StructuredScan::spareRoom(int parts, std::vector<model::SpareBytes>& out) {
    auto n = static_cast<std::size_t>(parts);
    std::size_t persons = slot() + 1 + lastPersons_, events = t_.personEvents.size() + lastEvents_;
    t_.spareRoom(persons, n * lastPersons_, events, n * lastEvents_, out);
    std::size_t families = t_.familyEvents.size() + lastFamilyEvents_;
    out.push_back(t_.familyEvents.spare(families, n * lastFamilyEvents_));
    for (const Column<Link>* links : {&famsLinks_, &famcLinks_, &chilLinks_, &spouseRefs_})
        out.push_back(links->spare(links->size() + lastLinks_, n * lastLinks_));
    for (const Column<LinkNote>* notes : {&famcNotes_, &chilNotes_})
        out.push_back(notes->spare(notes->size() + lastLinks_, n * lastLinks_));
    std::size_t ids = xrefs_.size() + 1 + lastPersons_;
    for (const Column<std::uint32_t>* of : {&personOf_, &familyOf_})
        out.push_back(of->spare(ids, n * lastPersons_));
}

void StructuredScan::adopt(StructuredScan& part) {
    PersonTable& p = part.t_;
    lastPersons_ = part.slot();
    lastEvents_ = p.personEvents.size();
    lastLinks_ = std::max({part.famsLinks_.size(), part.famcLinks_.size(), part.chilLinks_.size(),
                           part.spouseRefs_.size()});
    lastFamilyEvents_ = p.familyEvents.size();
    const std::size_t slots = slot(), families = t_.families.size();
    const auto personEvents = static_cast<std::uint32_t>(t_.personEvents.size());
    const auto familyEvents = static_cast<std::uint32_t>(t_.familyEvents.size());
    const std::size_t shift = t_.text.adopt(std::move(p.text));
    auto moved = [shift](TextRef ref) { return TextStore::moved(ref, shift); };
    auto eventAt = [](std::uint32_t at, std::uint32_t base) { return at == 0 ? 0 : at + base; };

    std::vector<std::uint32_t> xref(part.xrefs_.size() + 1, 0);
    part.xrefs_.eachText([&](std::uint32_t id, std::string_view text) {
        xref[id] = xrefs_.idOf(text, part.spelled_[id]);
    });
    auto target = [&xref](std::uint32_t id) { return id == 0 || id == noTarget ? id : xref[id]; };
    std::vector<std::uint16_t> tag(p.eventTags.size());
    for (std::size_t i = 0; i < tag.size(); ++i) tag[i] = tagId(p.eventTags[i]);
    std::vector<std::uint32_t> region(p.regions.size() + 1, 0);
    for (std::size_t i = 0; i < p.regions.size(); ++i) region[i + 1] = regionOf(p.regions[i]);

    // The header: the first of each value holds.
    t_.lineCount += p.lineCount;
    if (!sourceSet_ && part.sourceSet_) {
        sourceSet_ = true;
        t_.sourceSoftware = std::move(p.sourceSoftware);
    }
    if (!fileDateSet_ && part.fileDateSet_) {
        fileDateSet_ = true;
        t_.fileDate = std::move(p.fileDate);
    }
    for (PersonTable::ExtensionTag& e : p.extensionTags)
        if (t_.extensionUri(e.tag).empty()) t_.extensionTags.push_back(std::move(e));
    if (headSubmitter_ == 0) headSubmitter_ = target(part.headSubmitter_);
    for (const auto& [id, name] : part.submitters_)
        submitters_.emplace_back(target(id), moved(name));

    // The persons.
    const std::size_t count = part.slot();
    t_.personCount += static_cast<long long>(count);
    t_.ensureSlot(t_.personCount + 1);
    t_.familyLinkCount += p.familyLinkCount;
    t_.maleCount += p.maleCount;
    t_.femaleCount += p.femaleCount;
    t_.otherSexCount += p.otherSexCount;
    for (std::size_t from = 1; from <= count; ++from) {
        std::size_t to = slots + from;
        t_.sex[to] = p.sex[from];
        t_.burialEvent[to] = p.burialEvent[from];
        t_.deathRecorded[to] = p.deathRecorded[from];
        t_.birthRegion[to] = region[p.birthRegion[from]];
        t_.deathRegion[to] = region[p.deathRegion[from]];
        t_.personXref[to] = moved(p.personXref[from]);
        t_.nameValue[to] = moved(p.nameValue[from]);
        t_.nameParts[to] = p.nameParts[from];
        t_.personEventStart[to] = p.personEventStart[from] + personEvents;
        t_.birthDateAt[to] = eventAt(p.birthDateAt[from], personEvents);
        t_.birthPlaceAt[to] = eventAt(p.birthPlaceAt[from], personEvents);
        t_.deathDateAt[to] = eventAt(p.deathDateAt[from], personEvents);
        t_.deathPlaceAt[to] = eventAt(p.deathPlaceAt[from], personEvents);
    }
    if (count > 0)
        t_.personEventStart[slots + count + 1] = p.personEventStart[count + 1] + personEvents;
    auto slotOf = [slots](std::uint32_t s) { return static_cast<std::uint32_t>(s + slots); };
    for (const PersonTable::SexValue& v : p.otherSexValues)
        t_.otherSexValues.push_back({slotOf(v.slot), moved(v.value)});
    for (PersonTable::OwnNameParts o : p.ownNameParts)
        t_.ownNameParts.push_back({slotOf(o.slot), moved(o.given), moved(o.surname)});
    for (std::uint32_t s : p.restrictedPersons) t_.restrictedPersons.push_back(slotOf(s));
    for (PersonTable::PersonNotes n : p.personNotes) {
        n.slot = slotOf(n.slot);
        n.title = moved(n.title);
        n.occupation = moved(n.occupation);
        t_.personNotes.push_back(n);
    }

    // The families and every event.
    for (PersonTable::Family f : p.families) {
        f.xref = moved(f.xref);
        f.eventStart += familyEvents;
        f.marriageAt = eventAt(f.marriageAt, familyEvents);
        t_.families.push_back(f);
    }
    auto events = [&](const Column<Event>& from, Column<Event>& to) {
        for (Event e : from) {
            e.date = moved(e.date);
            e.place = moved(e.place);
            e.tag = tag[e.tag];
            to.push_back(e);
        }
    };
    events(p.personEvents, t_.personEvents);
    events(p.familyEvents, t_.familyEvents);
    auto details = [&](const std::vector<PersonTable::EventDetail>& from,
                       std::vector<PersonTable::EventDetail>& to, std::uint32_t base) {
        for (PersonTable::EventDetail d : from) {
            d.event += base;
            d.text = moved(d.text);
            to.push_back(d);
        }
    };
    details(p.personEventDetails, t_.personEventDetails, personEvents);
    details(p.familyEventDetails, t_.familyEventDetails, familyEvents);
    for (PersonTable::UnreadDate u : p.unreadDates) {
        bool family = u.event == PersonTable::DateOf::marriage;
        u.owner += static_cast<std::uint32_t>(family ? families : slots);
        u.text = moved(u.text);
        t_.unreadDates.push_back(u);
    }

    // The links, by the numbers of this scan's cross-references.
    for (const Claim& c : part.claims_) {
        std::uint32_t value = c.value + static_cast<std::uint32_t>(c.family ? families : slots);
        if (!claimXref(xref[c.id], value, c.family))
            t_.duplicateXrefs.push_back({c.family, c.family ? value - 1 : value,
                                         std::string(t_.value(c.family ? t_.families[value - 1].xref
                                                                       : t_.personXref[value]))});
    }
    for (Link l : part.spouseRefs_) spouseRefs_.push_back({target(l.first), target(l.second)});
    for (Link l : part.famsLinks_) famsLinks_.push_back({slotOf(l.first), target(l.second)});
    for (Link l : part.famcLinks_) famcLinks_.push_back({slotOf(l.first), target(l.second)});
    for (Link l : part.chilLinks_)
        chilLinks_.push_back({static_cast<std::uint32_t>(l.first + families), target(l.second)});
    for (const LinkNote& n : part.famcNotes_) famcNotes_.push_back(n);
    for (const LinkNote& n : part.chilNotes_) chilNotes_.push_back(n);
}

}  // namespace kintaly::loader
