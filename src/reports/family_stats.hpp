#pragma once
// Families: how many have children, how many children, the largest families, and the ages of
// mothers and fathers at the births of their children.
#include <cstdint>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "reports/life_events.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::reports {

struct ParentAges {
    Spread ages;  // largest is the oldest
    int youngest = 0;
    long long noChildBirthYear = 0, noParent = 0, noParentBirthYear = 0, childBeforeParent = 0;
    long long impossible = 0;  // ages the checks call impossible (impossible-mother-age...)
};
struct FamilyFigures {
    long long families = 0, withChildren = 0, children = 0;
    int mostChildren = 0;
    std::vector<std::uint32_t> largest;  // up to ten families, most children first
    ParentAges mothers, fathers;
    double meanChildren() const {
        return families > 0 ? static_cast<double>(children) / static_cast<double>(families) : 0;
    }
};
FamilyFigures countFamilies(const model::PersonTable& t);
// A typed record number opens that record, through `open`.
void showFamilyStatistics(console::Screen& screen, const model::PersonTable& t,
                          const kit::RecordOpener& open);

// The figures as data, a row each.
void familyStatisticsData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
