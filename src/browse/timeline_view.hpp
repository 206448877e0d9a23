#pragma once
// A person's timeline (default reading): their events and their families' in date order, with
// the births and deaths of their nearest relatives within their life.
#include <string>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
struct Event;
}  // namespace kintaly::model

namespace kintaly::browse {

// One line of a person's timeline: an event of theirs or of their families, or a birth or
// death of a parent, spouse, child or sibling within their life (`relative` not 0).
struct TimelineEntry {
    const model::Event* event;
    std::string what;         // "Birth", "Marriage", "Death of his father"
    long long relative = 0;   // the relative whose event it is; the spouse of a marriage
    std::string age;          // the person's age at it: "34", "about 34"; empty when unknown
    bool ofRelative = false;  // a relative's birth or death, not the person's own event
};
// In date order, undated events after the dated ones.
std::vector<TimelineEntry> timelineOf(const model::PersonTable& t, long long slot);
void showTimeline(console::Screen& screen, const model::PersonTable& t, long long slot,
                  const kit::RecordOpener& open);

// The timeline as data, an event a row.
void timelineData(const model::PersonTable& t, long long slot, kit::FigureOut& out);

}  // namespace kintaly::browse
