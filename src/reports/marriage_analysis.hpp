#pragma once
#include <array>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

struct MarriageFigures {
    std::array<double, 9> wifeAgeColumn{}, husbandAgeColumn{};  // 1-8 used
    double womenBothCount = 0, womenOnlyBirthCount = 0, womenOnlyMarriageCount = 0,
           womenNeitherCount = 0;
    double menBothCount = 0, menOnlyBirthCount = 0, menOnlyMarriageCount = 0, menNeitherCount = 0;
    // With both years but married before birth: in no column (the first versions' report
    // counts them by their negative age).
    double wivesBeforeBirth = 0, husbandsBeforeBirth = 0;
};

// Ages at marriage of each family's wife and husband, from the years as read.
MarriageFigures countMarriageAges(const model::PersonTable& t);
// The first versions' count: over slots 1 to familyLinkCount (and no further than personTotal,
// since slots above it hold no person), spouses found by their person number.
MarriageFigures countClassicMarriageAges(const model::PersonTable& t);

// The marriages the report counts: family records, or (classic) family links.
double marriageCount(const model::PersonTable& t);
double classicMarriageCount(const model::PersonTable& t);

// With an opener, the arrows choose a figure whose persons Enter lists.
void showMarriageAnalysis(console::Screen& screen, const model::PersonTable& t,
                          const kit::RecordOpener& open = {});
// The first versions' report.
void showClassicMarriageAnalysis(console::Screen& screen, const model::PersonTable& t);

// The report's figures as data, a row each.
void marriageData(const model::PersonTable& t, kit::FigureOut& out);
void classicMarriageData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
