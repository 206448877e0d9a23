#pragma once
// The records of a file: the oldest at death, the youngest and oldest at first marriage, the
// longest marriages and the largest age gaps between spouses.
#include <cstdint>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "reports/life_events.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::reports {

struct AgedPerson {
    long long slot = 0;
    int age = 0;
};
struct MarriageRecord {
    std::uint32_t family = 0;
    int years = 0;
};
struct RecordFigures {
    std::vector<AgedPerson> oldest;  // up to ten, oldest first
    long long lifeSpans = 0;         // the persons the oldest are chosen from
    long long impossibleAges = 0;    // ages at death the checks call impossible, left out
    // At first marriage: [0] wives, [1] husbands; slot 0 when none.
    AgedPerson youngestAtMarriage[2], oldestAtMarriage[2];
    long long marriageAges[2] = {0, 0}, marriageAgesLeftOut[2] = {0, 0};
    std::vector<MarriageRecord> longestMarriages;  // until the first death of a spouse
    long long datedMarriages = 0, marriagesLeftOut = 0;
    std::vector<MarriageRecord> largestGaps;  // years between the spouses' births
    long long couplesWithBirths = 0, couplesLeftOut = 0;
};
RecordFigures findRecords(const model::PersonTable& t);
// A typed record number opens that record, through `open`.
void showRecords(console::Screen& screen, const model::PersonTable& t,
                 const kit::RecordOpener& open);

// Every list as data, with what each rests on as rows without a rank; the lists of kinship
// are found beside the others where there are `threads`.
void recordHolderData(const model::PersonTable& t, kit::FigureOut& out, unsigned threads = 1);

}  // namespace kintaly::reports
