#pragma once
// The most frequent places of birth and of death, by their last part (the country or region,
// after the last comma of the whole place).
#include <vector>

#include "kit/figure_rows.hpp"
#include "reports/name_counts.hpp"

namespace kintaly::reports {

struct PlaceFigures {
    std::vector<NameCount> births, deaths;  // most frequent first
    long long withBirthPlace = 0, withoutBirthPlace = 0;
    long long withDeathPlace = 0, withoutDeathPlace = 0;
};
PlaceFigures countPlaces(const model::PersonTable& t);
// A typed record number opens that record, through `open`.
void showPlaces(console::Screen& screen, const model::PersonTable& t,
                const kit::RecordOpener& open);

// Both lists as data, with the persons without a place.
void placeData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
