#pragma once
#include <array>
#include <string_view>

#include "screen/figure_rows.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::reports {

using MonthCounts = std::array<double, 13>;  // 1 = January ... 12 = December

enum class DateColumn { birth, marriage, death };

// Counts, for each month, the dates of the column. Literal reading: every abbreviation found
// from the second character on (case folded), so one date may count in several months.
// Structured: the month of the (first) date, Gregorian or Julian, once per date.
MonthCounts countMonths(const loader::PersonTable& t, DateColumn column);
// keepGaps: counts too wide for their cell are shortened (1234k) instead of overflowing.
void drawDistribution(console::Screen& screen, const MonthCounts& monthCount,
                      std::string_view title, int blockColour, int titleRow, int labelColumn,
                      bool keepGaps = false);

// With the default reading and an opener, the arrows choose a month whose persons Enter lists.
void showMonthsAnalysis(console::Screen& screen, const loader::PersonTable& t,
                        const kit::RecordOpener& open = {});

// The counts as data: a row a month.
void monthData(const loader::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
