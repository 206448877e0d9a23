#pragma once
#include <array>
#include <string_view>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/date_reading.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

using model::yearOfDate;

struct AgeFigures {
    std::array<double, 11> spanColumn{};  // 1-10 used
    double spanSum = 0, spanCount = 0;
    double longestSpan = 0, shortestSpan = 999;
    double onlyBirthCount = 0, onlyDeathCount = 0, neitherDateCount = 0;
    // Persons with both years, whatever their difference; the first versions' report sums the
    // columns instead.
    double bothDatesCount = 0;
    // Of those, spans the checks call impossible (impossible-age), left out like a negative one.
    double impossibleCount = 0;
    double averageSpan() const { return spanCount > 0 ? spanSum / spanCount : 0; }
};

// Life spans of slots 1 to personTotal. A span of 0 counts in the first column; a negative span
// (death year before birth year) is left out of the columns, the average and the extremes.
// Years come from the dates as read, or (countClassicLifeSpans) from the date texts as the first
// versions took them.
AgeFigures countLifeSpans(const model::PersonTable& t);
AgeFigures countClassicLifeSpans(const model::PersonTable& t);

// The share of part in whole in per cent, as the report rounds it for its "##%".
double percentOf(long long part, long long whole);

// With an opener, the arrows choose a figure whose persons Enter lists.
void showAgeAnalysis(console::Screen& screen, const model::PersonTable& t,
                     const kit::RecordOpener& open = {});
// The first versions' report.
void showClassicAgeAnalysis(console::Screen& screen, const model::PersonTable& t);

// The report's figures as data, a row each.
void ageData(const model::PersonTable& t, kit::FigureOut& out);
void classicAgeData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
