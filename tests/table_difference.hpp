#pragma once
// Where two tables of the structured reading differ, texts compared by their values (two loads
// keep them at different places): what the load over several threads is held to against one.
#include <string>
#include <string_view>

#include "model/person_table.hpp"

namespace kintaly::testing {

// Empty when every figure, value and link of the two tables is the same; else the first field
// that differs.
inline std::string tableDifference(const model::PersonTable& a, const model::PersonTable& b) {
    using model::PersonTable;
    using model::TextRef;
    auto text = [](const PersonTable& t, TextRef r) { return t.value(r); };
    auto sameDate = [](const model::EventDate& x, const model::EventDate& y) {
        return x.known == y.known && x.year == y.year && x.month == y.month;
    };
#define KINTALY_SAME(what, test)               \
    do {                                       \
        if (!(test)) return std::string(what); \
    } while (false)
    KINTALY_SAME("counts", a.personTotal == b.personTotal && a.personCount == b.personCount &&
                               a.lineCount == b.lineCount &&
                               a.familyLinkCount == b.familyLinkCount &&
                               a.maleCount == b.maleCount && a.femaleCount == b.femaleCount &&
                               a.otherSexCount == b.otherSexCount);
    KINTALY_SAME("header", a.sourceSoftware == b.sourceSoftware && a.fileDate == b.fileDate &&
                               a.genealogistName == b.genealogistName && a.charset == b.charset);
    KINTALY_SAME("extension tags", a.extensionTags.size() == b.extensionTags.size());
    for (std::size_t i = 0; i < a.extensionTags.size(); ++i)
        KINTALY_SAME("extension tag", a.extensionTags[i].tag == b.extensionTags[i].tag &&
                                          a.extensionTags[i].uri == b.extensionTags[i].uri);
    KINTALY_SAME("event tags", a.eventTags == b.eventTags);
    KINTALY_SAME("regions", a.regions == b.regions);

    auto sameEvent = [&](const model::Event& x, const model::Event& y) {
        return text(a, x.date) == text(b, y.date) && text(a, x.place) == text(b, y.place) &&
               x.first == y.first && x.last == y.last && sameDate(x.reported, y.reported) &&
               x.tag == y.tag && x.kind == y.kind && x.calendar == y.calendar;
    };
    for (long long s = 1; s <= a.personCount; ++s) {
        auto i = static_cast<std::size_t>(s);
        std::string at = " of person " + std::to_string(s);
        KINTALY_SAME("values" + at, text(a, a.personXref[i]) == text(b, b.personXref[i]) &&
                                        a.nameValueOf(s) == b.nameValueOf(s) &&
                                        a.givenValueOf(s) == b.givenValueOf(s) &&
                                        a.surnameValueOf(s) == b.surnameValueOf(s) &&
                                        a.sex[i].view() == b.sex[i].view());
        KINTALY_SAME("dates" + at, sameDate(a.birthEvent(s), b.birthEvent(s)) &&
                                       sameDate(a.deathEvent(s), b.deathEvent(s)) &&
                                       sameDate(a.burialEvent[i], b.burialEvent[i]) &&
                                       a.deathRecorded[i] == b.deathRecorded[i]);
        KINTALY_SAME(
            "event places" + at,
            a.birthDateAt[i] == b.birthDateAt[i] && a.birthPlaceAt[i] == b.birthPlaceAt[i] &&
                a.deathDateAt[i] == b.deathDateAt[i] && a.deathPlaceAt[i] == b.deathPlaceAt[i] &&
                a.personEventStart[i] == b.personEventStart[i] &&
                a.birthRegion[i] == b.birthRegion[i] && a.deathRegion[i] == b.deathRegion[i]);
        KINTALY_SAME("families" + at,
                     a.birthFamily[i] == b.birthFamily[i] && a.shownFamily[i] == b.shownFamily[i]);
    }
    KINTALY_SAME(
        "event starts",
        a.personCount == 0 || a.personEventStart[static_cast<std::size_t>(a.personCount) + 1] ==
                                  b.personEventStart[static_cast<std::size_t>(a.personCount) + 1]);
    KINTALY_SAME("person events", a.personEvents.size() == b.personEvents.size());
    for (std::size_t i = 0; i < a.personEvents.size(); ++i)
        KINTALY_SAME("person event " + std::to_string(i),
                     sameEvent(a.personEvents[i], b.personEvents[i]));
    KINTALY_SAME("family events", a.familyEvents.size() == b.familyEvents.size());
    for (std::size_t i = 0; i < a.familyEvents.size(); ++i)
        KINTALY_SAME("family event " + std::to_string(i),
                     sameEvent(a.familyEvents[i], b.familyEvents[i]));
    for (auto details : {&PersonTable::personEventDetails, &PersonTable::familyEventDetails}) {
        const auto &x = a.*details, &y = b.*details;
        KINTALY_SAME("event details", x.size() == y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            KINTALY_SAME("event detail " + std::to_string(i),
                         x[i].event == y[i].event && x[i].what == y[i].what &&
                             text(a, x[i].text) == text(b, y[i].text));
    }
    KINTALY_SAME("families", a.families.size() == b.families.size());
    for (std::size_t f = 0; f < a.families.size(); ++f) {
        const PersonTable::Family &x = a.families[f], &y = b.families[f];
        KINTALY_SAME("family " + std::to_string(f),
                     x.husband == y.husband && x.wife == y.wife &&
                         sameDate(x.marriage, y.marriage) && x.marriageAt == y.marriageAt &&
                         x.eventStart == y.eventStart && text(a, x.xref) == text(b, y.xref));
    }
    KINTALY_SAME("other sexes", a.otherSexValues.size() == b.otherSexValues.size());
    for (std::size_t i = 0; i < a.otherSexValues.size(); ++i)
        KINTALY_SAME("other sex",
                     a.otherSexValues[i].slot == b.otherSexValues[i].slot &&
                         text(a, a.otherSexValues[i].value) == text(b, b.otherSexValues[i].value));
    KINTALY_SAME("notes", a.personNotes.size() == b.personNotes.size());
    for (std::size_t i = 0; i < a.personNotes.size(); ++i) {
        const PersonTable::PersonNotes &x = a.personNotes[i], &y = b.personNotes[i];
        KINTALY_SAME("note", x.slot == y.slot && x.notes == y.notes && x.sources == y.sources &&
                                 text(a, x.title) == text(b, y.title) &&
                                 text(a, x.occupation) == text(b, y.occupation));
    }
    KINTALY_SAME("restricted", a.restrictedPersons == b.restrictedPersons);
    KINTALY_SAME("several parent families", a.severalParentFamilies == b.severalParentFamilies);
    KINTALY_SAME("duplicates", a.duplicateXrefs.size() == b.duplicateXrefs.size());
    for (std::size_t i = 0; i < a.duplicateXrefs.size(); ++i)
        KINTALY_SAME("duplicate", a.duplicateXrefs[i].family == b.duplicateXrefs[i].family &&
                                      a.duplicateXrefs[i].owner == b.duplicateXrefs[i].owner &&
                                      a.duplicateXrefs[i].xref == b.duplicateXrefs[i].xref);
    KINTALY_SAME("unread dates", a.unreadDates.size() == b.unreadDates.size());
    for (std::size_t i = 0; i < a.unreadDates.size(); ++i)
        KINTALY_SAME("unread date",
                     a.unreadDates[i].event == b.unreadDates[i].event &&
                         a.unreadDates[i].owner == b.unreadDates[i].owner &&
                         text(a, a.unreadDates[i].text) == text(b, b.unreadDates[i].text));
    KINTALY_SAME("broken links", a.brokenLinks.size() == b.brokenLinks.size());
    for (std::size_t i = 0; i < a.brokenLinks.size(); ++i)
        KINTALY_SAME("broken link", a.brokenLinks[i].kind == b.brokenLinks[i].kind &&
                                        a.brokenLinks[i].owner == b.brokenLinks[i].owner &&
                                        a.brokenLinks[i].problem == b.brokenLinks[i].problem);
    KINTALY_SAME(
        "link lists",
        a.spouseFamilyStart == b.spouseFamilyStart && a.spouseFamilyList == b.spouseFamilyList &&
            a.listedChildStart == b.listedChildStart && a.listedChildList == b.listedChildList &&
            a.parentLinkStart == b.parentLinkStart && a.childStart == b.childStart &&
            a.childList == b.childList && a.childLinks == b.childLinks);
    KINTALY_SAME("parent links", a.parentLinks.size() == b.parentLinks.size());
    for (std::size_t i = 0; i < a.parentLinks.size(); ++i)
        KINTALY_SAME("parent link", a.parentLinks[i].family == b.parentLinks[i].family &&
                                        a.parentLinks[i].kind == b.parentLinks[i].kind &&
                                        a.parentLinks[i].status == b.parentLinks[i].status &&
                                        a.parentLinks[i].byFamc == b.parentLinks[i].byFamc &&
                                        a.parentLinks[i].byChil == b.parentLinks[i].byChil);
#undef KINTALY_SAME
    return {};
}

}  // namespace kintaly::testing
