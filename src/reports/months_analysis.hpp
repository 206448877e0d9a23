#pragma once
#include <array>
#include <string_view>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

using MonthCounts = std::array<double, 13>;  // 1 = January ... 12 = December

enum class DateColumn { birth, marriage, death };

// Counts, for each month, the dates of the column: the month of the (first) date, Gregorian or
// Julian, once per date. countClassicMonths as the first versions counted: every abbreviation
// found from the second character on (case folded), so one date may count in several months.
MonthCounts countMonths(const model::PersonTable& t, DateColumn column);
MonthCounts countClassicMonths(const model::PersonTable& t, DateColumn column);
// A block of the report from titleRow: each count whole, right under its month; the classic
// block prints them through the first versions' pictures.
void drawDistribution(console::Screen& screen, const MonthCounts& monthCount,
                      std::string_view title, int blockColour, int titleRow);
void drawClassicDistribution(console::Screen& screen, const MonthCounts& monthCount,
                             std::string_view title, int blockColour, int titleRow,
                             int labelColumn);

// With an opener, the arrows choose a month whose persons Enter lists.
void showMonthsAnalysis(console::Screen& screen, const model::PersonTable& t,
                        const kit::RecordOpener& open = {});
// The first versions' report.
void showClassicMonthsAnalysis(console::Screen& screen, const model::PersonTable& t);

// The counts as data: a row a month.
void monthData(const model::PersonTable& t, kit::FigureOut& out);
void classicMonthData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
