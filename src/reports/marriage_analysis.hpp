#pragma once
#include <array>

#include "screen/figure_rows.hpp"
#include "screen/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::reports {

struct MarriageFigures {
    std::array<double, 9> wifeAgeColumn{}, husbandAgeColumn{};  // 1-8 used
    double womenBothCount = 0, womenOnlyBirthCount = 0, womenOnlyMarriageCount = 0,
           womenNeitherCount = 0;
    double menBothCount = 0, menOnlyBirthCount = 0, menOnlyMarriageCount = 0, menNeitherCount = 0;
    // With both years but married before birth: in no column (structured reading).
    double wivesBeforeBirth = 0, husbandsBeforeBirth = 0;
};

// Ages at marriage over slots 1 to familyLinkCount (and no further than personTotal, since
// slots above it hold no person). Spouses are found by their person number.
MarriageFigures countMarriageAges(const loader::PersonTable& t);

// The marriages the report counts: family links (literal rules) or family records.
double marriageCount(const loader::PersonTable& t);

// With the default reading and an opener, the arrows choose a figure whose persons Enter lists.
void showMarriageAnalysis(console::Screen& screen, const loader::PersonTable& t,
                          const kit::RecordOpener& open = {});

// The report's figures as data, a row each.
void marriageData(const loader::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
