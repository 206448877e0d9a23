// A part of a file read beside the others, joined to what the scan holds as if its lines had
// come here: a part of the scan of structured_scanner.cpp. Slots, families and events move by
// what came before; texts by the store they join; cross-references, event tags and regions are
// looked up again by their texts, so each keeps the number of its first sight in the file. The
// plans go one at a time, in file order; the copies of the records side by side.
#include <algorithm>
#include <vector>

#include "loader/structured_scanner.hpp"

namespace kintaly::loader {

using namespace model;  // the loader fills the model

namespace {

// The room of the next `n` values of a vector, where it has it.
template <typename T>
SpareBytes spareOf(std::vector<T>& v, std::size_t n) {
    // The range starts one past the last value, and its length is cut to the capacity already
    // allocated, so it stays inside the vector's buffer. With size 10 and capacity 16, n = 4 gives
    // 4 values and n = 100 gives 6.
    return {v.data() + v.size(), std::min(v.capacity() - v.size(), n) * sizeof(T)};
}

// Whether `more` values fit in a column or vector as it is; else room for them and as many again.
template <typename C>
bool fits(const C& c, std::size_t more) {
    return c.size() + more <= c.capacity();
}
template <typename C>
void makeRoom(C& c, std::size_t more) {
    // Growth takes the larger of the exact need and twice the old capacity, so a run of joins does
    // not reallocate each time: with 90 of 100 used and 20 more wanted, max(110, 200) reserves
    // 200.
    if (!fits(c, more)) c.reserve(std::max(c.size() + more, 2 * c.capacity()));
}

}  // namespace

// Adds to `out` the memory the next `parts` joins are likely to write, and changes no table. It
// supposes that each coming part is as large as the last one planned, whose sizes planJoin left in
// the last... fields. A poor forecast does not affect the result, as planJoin sizes the tables
// from the part itself.
void StructuredScan::spareRoom(int parts, std::vector<model::SpareBytes>& out) {
    auto n = static_cast<std::size_t>(parts);
    // First what the plans write, one at a time, and further ahead (it is little): the mapper
    // may be asked again before it reaches the end.
    xrefs_.spareRoom(4 * n * lastIds_, out);
    for (int family : {0, 1}) {
        // claimedFrom_ and claimedTo_ bound the ids the last part claimed. Ids 101 to 150 give a
        // span of 49, so up to 4 * n * 50 entries from 151 on are offered. Where nothing was
        // claimed claimedTo_ is 0 and the span means nothing; the test below drops it.
        std::size_t from = claimedTo_[family] + 1, span = claimedTo_[family] - claimedFrom_[family];
        if (claimedTo_[family] != 0)
            out.push_back((family ? familyOf_ : personOf_).spare(from, 4 * n * (span + 1)));
    }
    out.push_back(spareOf(t_.families, 4 * n * lastFamilies_));
    out.push_back(spareOf(t_.personNotes, 4 * n * lastNotes_));
    out.push_back(t_.personEventStart.spare(slot() + 1, 4 * n * lastPersons_));
    // Then what the copies write.
    std::size_t persons = slot() + 1, events = t_.personEvents.size();
    t_.spareRoom(persons, n * lastPersons_, events, n * lastEvents_, out);
    std::size_t familyEvents = t_.familyEvents.size();
    out.push_back(t_.familyEvents.spare(familyEvents, n * lastFamilyEvents_));
    for (const Column<Link>* links : {&famsLinks_, &famcLinks_, &chilLinks_, &spouseRefs_})
        out.push_back(links->spare(links->size(), n * lastLinks_));
    for (const Column<LinkNote>* notes : {&famcNotes_, &chilNotes_})
        out.push_back(notes->spare(notes->size(), n * lastLinks_));
}

// Tells whether `part` can be joined without growing a table that copyJoined writes. Copies of
// earlier parts may still be writing when the next plan resizes: within its capacity a vector's
// values stay where they are, beyond it they move. Lists that planJoin alone writes, such as
// personNotes and unreadDates, need no check.
bool StructuredScan::roomFor(const StructuredScan& part) const {
    const PersonTable& p = part.t_;
    // The extra 1 is the slot after the last person, whose personEventStart closes that person's
    // events.
    return t_.personCount + part.t_.personCount + 1 < t_.slotCount() &&
           fits(t_.personEvents, p.personEvents.size()) &&
           fits(t_.familyEvents, p.familyEvents.size()) && fits(t_.families, p.families.size()) &&
           fits(t_.personEventDetails, p.personEventDetails.size()) &&
           fits(t_.familyEventDetails, p.familyEventDetails.size()) &&
           fits(spouseRefs_, part.spouseRefs_.size()) && fits(famsLinks_, part.famsLinks_.size()) &&
           fits(famcLinks_, part.famcLinks_.size()) && fits(chilLinks_, part.chilLinks_.size()) &&
           fits(famcNotes_, part.famcNotes_.size()) && fits(chilNotes_, part.chilNotes_.size());
}

// Grows the same tables that roomFor checks, so the two lists must be kept alike. Buffers may move
// here, so no copyJoined may be running.
void StructuredScan::makeRoomFor(const StructuredScan& part) {
    const PersonTable& p = part.t_;
    t_.ensureSlot(t_.personCount + p.personCount + 1);
    makeRoom(t_.personEvents, p.personEvents.size());
    makeRoom(t_.familyEvents, p.familyEvents.size());
    makeRoom(t_.families, p.families.size());
    makeRoom(t_.personEventDetails, p.personEventDetails.size());
    makeRoom(t_.familyEventDetails, p.familyEventDetails.size());
    makeRoom(spouseRefs_, part.spouseRefs_.size());
    makeRoom(famsLinks_, part.famsLinks_.size());
    makeRoom(famcLinks_, part.famcLinks_.size());
    makeRoom(chilLinks_, part.chilLinks_.size());
    makeRoom(famcNotes_, part.famcNotes_.size());
    makeRoom(chilNotes_, part.chilNotes_.size());
}

// Settles where each list of the part will start, renumbers its cross-references, tags and
// regions, and merges the short lists. Calls must follow file order, since the first sight of a
// text sets its number and the first claim of a cross-reference wins. The part loses its text
// store and some header values here, but its columns must live until copyJoined has read them.
void StructuredScan::planJoin(StructuredScan& part, JoinPlan& plan) {
    PersonTable& p = part.t_;
    lastPersons_ = part.slot();
    lastEvents_ = p.personEvents.size();
    // The four link lists share one figure, the longest, so the forecast for the shorter ones errs
    // on the high side.
    lastLinks_ = std::max({part.famsLinks_.size(), part.famcLinks_.size(), part.chilLinks_.size(),
                           part.spouseRefs_.size()});
    lastFamilyEvents_ = p.familyEvents.size();
    lastFamilies_ = p.families.size();
    lastNotes_ = p.personNotes.size();
    // The bases are the old lengths, read before anything below grows. With 1000 persons here, the
    // part's slot 1 becomes 1001.
    plan.slots = slot();
    plan.families = t_.families.size();
    plan.personEvents = static_cast<std::uint32_t>(t_.personEvents.size());
    plan.familyEvents = static_cast<std::uint32_t>(t_.familyEvents.size());
    plan.personDetails = t_.personEventDetails.size();
    plan.familyDetails = t_.familyEventDetails.size();
    plan.fams = famsLinks_.size();
    plan.famc = famcLinks_.size();
    plan.chil = chilLinks_.size();
    plan.famcNotes = famcNotes_.size();
    plan.chilNotes = chilNotes_.size();
    const std::size_t slots = plan.slots, families = plan.families;
    // The part's store is moved from here on, so its TextRefs can be read only through `moved` and
    // this scan's t_.
    const std::size_t shift = plan.shift = t_.text.adopt(std::move(p.text));
    auto moved = [shift](TextRef ref) { return TextStore::moved(ref, shift); };

    // Indexed by the part's id. Entry 0 stays 0, the id of a record without a cross-reference.
    plan.xref.assign(part.xrefs_.size() + 1, 0);
    part.xrefs_.eachText([&](std::uint32_t id, std::string_view text) {
        plan.xref[id] = xrefs_.idOf(text, part.spelled_[id]);
    });
    const std::vector<std::uint32_t>& xref = plan.xref;
    // 0 and noTarget are marks, for a void link and a link without a pointer, and not ids to look
    // up, so they pass unchanged.
    auto target = [&xref](std::uint32_t id) { return id == 0 || id == noTarget ? id : xref[id]; };
    plan.tag.resize(p.eventTags.size());
    for (std::size_t i = 0; i < plan.tag.size(); ++i) plan.tag[i] = tagId(p.eventTags[i]);
    // Region numbers count from 1 and 0 means no region, hence the extra entry: the part's
    // regions[0] is its number 1.
    plan.region.assign(p.regions.size() + 1, 0);
    for (std::size_t i = 0; i < p.regions.size(); ++i) plan.region[i + 1] = regionOf(p.regions[i]);

    // The header: the first of each value holds.
    t_.lineCount += p.lineCount;
    // The flag decides and not the text, since a SOUR line with an empty value also counts as the
    // first.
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

    // The persons' counts and lists; their columns are copied.
    const std::size_t count = part.slot();
    // Counted already in the plan, so the next part's plan starts from the right slot even while
    // this part's rows are still to be copied.
    t_.personCount += static_cast<long long>(count);
    t_.ensureSlot(t_.personCount + 1);
    t_.familyLinkCount += p.familyLinkCount;
    t_.maleCount += p.maleCount;
    t_.femaleCount += p.femaleCount;
    t_.otherSexCount += p.otherSexCount;
    // The start of the next part's events: written here, as the next part's copy writes it too.
    if (count > 0)
        t_.personEventStart[slots + count + 1] = p.personEventStart[count + 1] + plan.personEvents;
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
    for (PersonTable::UnreadDate u : p.unreadDates) {
        bool family = u.event == PersonTable::DateOf::marriage;
        // A marriage's owner is a family index, the owner of the other dates a person's slot, so
        // each takes its own base.
        u.owner += static_cast<std::uint32_t>(family ? families : slots);
        u.text = moved(u.text);
        t_.unreadDates.push_back(u);
    }

    // The records claim their references in file order; a second claim is a duplicate.
    lastIds_ = part.xrefs_.size();
    // An empty range, so the first claim sets both ends. Claimed ids are nonzero, which lets
    // claimedTo_ == 0 mean that there were none.
    for (int family : {0, 1}) claimedFrom_[family] = UINT32_MAX, claimedTo_[family] = 0;
    for (const Claim& c : part.claims_) {
        claimedFrom_[c.family] = std::min(claimedFrom_[c.family], xref[c.id]);
        claimedTo_[c.family] = std::max(claimedTo_[c.family], xref[c.id]);
        // A claim's value counts from 1 for families as for slots: the part's family 3 after 500
        // here is 503, while the duplicate is listed by its index, 502.
        std::uint32_t value = c.value + static_cast<std::uint32_t>(c.family ? families : slots);
        if (!claimXref(xref[c.id], value, c.family))
            t_.duplicateXrefs.push_back(
                {c.family, c.family ? value - 1 : value,
                 std::string(t_.value(
                     moved(c.family ? p.families[c.value - 1].xref : p.personXref[c.value])))});
    }

    // The room the copy writes.
    t_.families.resize(families + p.families.size());
    // Sized here so that each copy can write by index into a range of its own instead of
    // appending. The bases in the plan are the sizes before this.
    t_.personEvents.resize(t_.personEvents.size() + p.personEvents.size());
    t_.familyEvents.resize(t_.familyEvents.size() + p.familyEvents.size());
    t_.personEventDetails.resize(t_.personEventDetails.size() + p.personEventDetails.size());
    t_.familyEventDetails.resize(t_.familyEventDetails.size() + p.familyEventDetails.size());
    spouseRefs_.resize(spouseRefs_.size() + part.spouseRefs_.size());
    famsLinks_.resize(famsLinks_.size() + part.famsLinks_.size());
    famcLinks_.resize(famcLinks_.size() + part.famcLinks_.size());
    chilLinks_.resize(chilLinks_.size() + part.chilLinks_.size());
    famcNotes_.resize(famcNotes_.size() + part.famcNotes_.size());
    chilNotes_.resize(chilNotes_.size() + part.chilNotes_.size());
}

// Fills the ranges planJoin set aside for this part. Bases and new numbers come from the plan and
// nothing is appended to a shared store, which lets several parts be copied at once. The part's
// own plan must be complete, and no table may be reallocated meanwhile.
void StructuredScan::copyJoined(const StructuredScan& part, const JoinPlan& plan) {
    const PersonTable& p = part.t_;
    const std::size_t slots = plan.slots, shift = plan.shift;
    const std::uint32_t personEvents = plan.personEvents, familyEvents = plan.familyEvents;
    auto moved = [shift](TextRef ref) { return TextStore::moved(ref, shift); };
    // Columns such as birthDateAt hold an event's index + 1, with 0 for none, so 0 must not be
    // shifted: with 200 events before it, 5 becomes 205 and 0 stays 0.
    auto eventAt = [](std::uint32_t at, std::uint32_t base) { return at == 0 ? 0 : at + base; };
    const std::vector<std::uint32_t>& xref = plan.xref;
    auto target = [&xref](std::uint32_t id) { return id == 0 || id == noTarget ? id : xref[id]; };
    const std::vector<std::uint32_t>& region = plan.region;

    const std::size_t count = part.slot();
    for (std::size_t from = 1; from <= count; ++from) {
        std::size_t to = slots + from;
        t_.sex[to] = p.sex[from];
        // This column holds the burial's date value and not an event's index, so it is copied
        // unshifted.
        t_.burialEvent[to] = p.burialEvent[from];
        t_.deathRecorded[to] = p.deathRecorded[from];
        t_.birthRegion[to] = region[p.birthRegion[from]];
        t_.deathRegion[to] = region[p.deathRegion[from]];
        t_.personXref[to] = moved(p.personXref[from]);
        t_.nameValue[to] = moved(p.nameValue[from]);
        t_.nameParts[to] = p.nameParts[from];
        // A plain index from 0, so it is shifted even when it is 0.
        t_.personEventStart[to] = p.personEventStart[from] + personEvents;
        t_.birthDateAt[to] = eventAt(p.birthDateAt[from], personEvents);
        t_.birthPlaceAt[to] = eventAt(p.birthPlaceAt[from], personEvents);
        t_.deathDateAt[to] = eventAt(p.deathDateAt[from], personEvents);
        t_.deathPlaceAt[to] = eventAt(p.deathPlaceAt[from], personEvents);
    }

    // The families and every event.
    std::size_t f = plan.families;
    // The husband and wife are left as they are: finish fills them in for every family once the
    // cross-references are claimed.
    for (PersonTable::Family family : p.families) {
        family.xref = moved(family.xref);
        family.eventStart += familyEvents;
        family.marriageAt = eventAt(family.marriageAt, familyEvents);
        t_.families[f++] = family;
    }
    auto events = [&](const Column<Event>& from, Column<Event>& to, std::size_t at) {
        for (Event e : from) {
            e.date = moved(e.date);
            e.place = moved(e.place);
            e.tag = plan.tag[e.tag];
            to[at++] = e;
        }
    };
    events(p.personEvents, t_.personEvents, personEvents);
    events(p.familyEvents, t_.familyEvents, familyEvents);
    auto details = [&](const std::vector<PersonTable::EventDetail>& from,
                       std::vector<PersonTable::EventDetail>& to, std::size_t at,
                       std::uint32_t base) {
        for (PersonTable::EventDetail d : from) {
            // The event is an index from 0 here, so the base is added without a test for 0.
            d.event += base;
            d.text = moved(d.text);
            to[at++] = d;
        }
    };
    details(p.personEventDetails, t_.personEventDetails, plan.personDetails, personEvents);
    details(p.familyEventDetails, t_.familyEventDetails, plan.familyDetails, familyEvents);

    // The links, by the numbers of this scan's cross-references.
    auto slotOf = [slots](std::uint32_t s) { return static_cast<std::uint32_t>(s + slots); };
    auto copy = [](const auto& from, auto& to, std::size_t at, auto&& change) {
        for (const auto& value : from) to[at++] = change(value);
    };
    // There is one entry for each family, so the families' base serves here too. Both sides are
    // cross-references.
    copy(part.spouseRefs_, spouseRefs_, plan.families, [&](Link l) {
        return Link{target(l.first), target(l.second)};
    });
    // linkAll walks the links once in owner order. Parts laid down in file order with shifted
    // owners keep that order.
    copy(part.famsLinks_, famsLinks_, plan.fams, [&](Link l) {
        return Link{slotOf(l.first), target(l.second)};
    });
    copy(part.famcLinks_, famcLinks_, plan.famc, [&](Link l) {
        return Link{slotOf(l.first), target(l.second)};
    });
    // The owner is a family's index here, not a person's slot.
    copy(part.chilLinks_, chilLinks_, plan.chil, [&](Link l) {
        return Link{static_cast<std::uint32_t>(l.first + plan.families), target(l.second)};
    });
    // Note i belongs to link i, so the notes must keep the order and length of their links.
    auto same = [](const LinkNote& n) { return n; };
    copy(part.famcNotes_, famcNotes_, plan.famcNotes, same);
    copy(part.chilNotes_, chilNotes_, plan.chilNotes, same);
}

}  // namespace kintaly::loader
