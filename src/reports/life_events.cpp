/*
 * Gives the statistics reports their shared steps: finding the event behind a birth, death or
 * marriage year, turning two events into completed years, summarising whole numbers, and showing
 * counts and lists of persons. A report looks up two events, passes them to yearsBetween, and can
 * gather the resulting ages for spreadOf, whose whole sums then feed meanText and medianText. No
 * state is kept between calls; a null event pointer or an empty optional carries a missing date
 * along that path.
 */
#include "reports/life_events.hpp"

#include <algorithm>
#include <cstdio>

#include "console/cell_screen.hpp"
#include "kit/screen_kit.hpp"
#include "model/ages.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::reports {

const model::Event* birthEventOf(const model::PersonTable& t, long long slot) {
    return t.birthEvent(slot).known ? t.personEvent(t.birthDateAt, slot) : nullptr;
}

// A burial stands in for a death that has no known date, so the death has to be tried first.
const model::Event* deathEventOf(const model::PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    if (t.deathEvent(slot).known) return t.personEvent(t.deathDateAt, slot);
    if (!t.burialEvent[s].known) return nullptr;
    for (const model::Event& e : t.eventsOf(slot))  // the first BURI with a date, as read
        if (!e.date.empty() && t.eventTag(e) == "BURI") return &e;
    return nullptr;
}

const model::Event* marriageEventOf(const model::PersonTable& t,
                                    const model::PersonTable::Family& f) {
    // marriageAt counts from 1, with 0 for no event, hence the - 1. The result points into
    // t.familyEvents and is good only while that table stays unchanged.
    return f.marriage.known && f.marriageAt ? &t.familyEvents[f.marriageAt - 1] : nullptr;
}

std::optional<int> yearsBetween(const model::Event* from, const model::Event* to) {
    model::Age age = model::ageBetween(from, to);
    if (!age.known || age.negative) return std::nullopt;
    return static_cast<int>(age.years);
}

std::vector<FirstMarriage> firstMarriagesOf(const model::PersonTable& t) {
    std::vector<FirstMarriage> first(static_cast<std::size_t>(t.personTotal) + 1);
    // The result is indexed by slot, which is why it has personTotal + 1 entries and entry 0 stays
    // unmarried. shownFamily counts families from 1, so a stored 5 becomes family 4 here.
    for (std::size_t s = 1; s < first.size() && s < t.shownFamily.size(); ++s)
        if (std::uint32_t f = t.shownFamily[s])
            first[s] = {true, marriageYearOf(t.families[f - 1]), f - 1};
    return first;
}

Spread spreadOf(std::vector<int> values) {
    Spread s;
    s.n = static_cast<long long>(values.size());
    // Without this return the mean would divide by 0 and values[mid] would read past the end.
    if (values.empty()) return s;
    for (int v : values) s.sum += v;
    s.mean = static_cast<double>(s.sum) / static_cast<double>(values.size());
    std::size_t mid = values.size() / 2;
    // With 20, 30, 40 and 50 in some order, mid is 2: nth_element puts 40 there and nothing larger
    // before it, so the largest of the first half is 30. The median is 35 and twiceMedian 70.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid),
                     values.end());
    double upper = values[mid];
    if (values.size() % 2 == 0) {
        double lower =
            *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
        s.median = (lower + upper) / 2;
        s.twiceMedian = static_cast<long long>(lower) + static_cast<long long>(upper);
    } else {
        s.median = upper;
        s.twiceMedian = 2 * static_cast<long long>(upper);
    }
    s.largest = *std::max_element(values.begin(), values.end());
    return s;
}

void printCount(console::Screen& screen, double value, std::size_t width, console::Ending ending) {
    console::printText(screen, rightAligned(std::to_string(static_cast<long long>(value)), width),
                       ending);
}
void printClassicCount(console::Screen& screen, double value, std::size_t width,
                       console::Ending ending) {
    console::printUsing(screen, std::string(width, '#'), value, ending);
}

std::string meanText(const Spread& s) {
    return text::roundedText(s.sum, s.n);
}
std::string medianText(const Spread& s) {
    return text::roundedText(s.twiceMedian, 2);
}

std::vector<std::string> restsOnLines(long long n, const std::vector<LeftOut>& leftOut,
                                      std::size_t width) {
    std::vector<std::string> words{"n = " + std::to_string(n) + ";"};
    for (const LeftOut& l : leftOut)
        if (l.count > 0)
            words.push_back(std::to_string(l.count) + " " + std::string(l.reason) + ",");
    // words[0] is the count itself and the others are reasons with a count above 0, so a size of 1
    // means nothing was left out.
    if (words.size() == 1) {
        words[0] += " none left out";
    } else {
        words[0] += " left out:";
        words.back().pop_back();  // the last reason ends without a comma
    }
    // Each reason on the line before while it fits, else on lines of its own.
    std::vector<std::string> lines{words[0]};
    const int columns = static_cast<int>(width);
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (text::textWidth(lines.back()) + 1 + text::textWidth(words[i]) <= columns) {
            lines.back() += " " + words[i];
            continue;
        }
        // Two columns are held back for the indent put before each piece. The next reason may
        // still join the last of these lines.
        for (std::string& l : kit::wrappedLines(words[i], columns - 2, 2))
            lines.push_back("  " + l);
    }
    return lines;
}

void showPersonsOf(console::Screen& screen, const model::PersonTable& t, std::string_view banner,
                   const std::vector<long long>& slots, const kit::RecordOpener& open) {
    namespace colour = kit::colour;
    std::vector<kit::ScreenLine> lines;
    for (long long slot : slots) {
        lines.push_back({kit::personPiece(2, colour::lightMagenta, t, slot),
                         {42, colour::lightGreen, std::string(t.dateOf(t.birthDateAt, slot))},
                         {60, colour::cyan, std::string(t.dateOf(t.deathDateAt, slot))}});
    }
    // This line has no slot behind it. Otherwise line i shows the person in slots[i], so both
    // lists must keep one order.
    if (lines.empty()) lines.push_back({{2, colour::cyan, "(none)"}});
    std::string title = std::string(banner) + " (" + std::to_string(slots.size()) +
                        (slots.size() == 1 ? " person)" : " persons)");
    kit::showPagedLines(screen, kit::titleOf(t), title,
                        {{{2, colour::green, "Person [record]"},
                          {42, colour::green, "Birth"},
                          {60, colour::green, "Death"}}},
                        lines, open, slots);
}

}  // namespace kintaly::reports
