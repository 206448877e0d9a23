#pragma once
#include <array>
#include <string_view>

namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::reports {

// The year of a date text: the numeric value of its last four characters (0 or less: none).
double yearOfDate(std::string_view date);

struct AgeFigures {
    std::array<double, 11> spanColumn{};  // 1-10 used
    double spanSum = 0, spanCount = 0;
    double longestSpan = 0, shortestSpan = 999;
    double onlyBirthCount = 0, onlyDeathCount = 0, neitherDateCount = 0;
    double averageSpan() const { return spanCount > 0 ? spanSum / spanCount : 0; }
};

// Life spans of slots 1 to personTotal. A span of 0 counts in the first column; a negative span
// (death year before birth year) is left out of the columns, the average and the extremes.
AgeFigures countLifeSpans(const loader::PersonTable& t);

void showAgeAnalysis();

}  // namespace kintaly::reports
