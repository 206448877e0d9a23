#pragma once
#include <array>
#include <string_view>

namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::reports {

using MonthCounts = std::array<double, 13>;  // 1 = January ... 12 = December

enum class DateColumn { birth, marriage, death };

// Counts, for each month, the dates of the column naming its abbreviation from the second
// character on (case folded); one date may count in several months.
MonthCounts countMonths(const loader::PersonTable& t, DateColumn column);
void drawDistribution(const MonthCounts& monthCount, std::string_view title, int blockColour,
                      int titleRow, int labelColumn);

void showMonthsAnalysis();

}  // namespace kintaly::reports
