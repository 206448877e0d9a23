#pragma once
// Life span and age at first marriage by century of birth and sex, each figure with what it
// rests on.
#include <optional>
#include <string>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "reports/life_events.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::reports {

struct CenturyRow {
    std::string label;  // "1800-1899", "1-99", "100-1 BC"
    Spread men, women, all;
};
struct CenturyTable {
    std::vector<CenturyRow> rows;  // the centuries present, earliest first
    CenturyRow whole{"All", {}, {}, {}};
    long long noBirthYear = 0, noLaterYear = 0, laterBeforeBirth = 0;
    long long laterAfterDeath = 0;  // a first marriage after the person's death
    long long impossible = 0;       // an age at death the checks call impossible
};
struct CenturyFigures {
    CenturyTable lifeSpan;       // completed years from birth to death (or burial)
    CenturyTable firstMarriage;  // completed years from birth to the first marriage
};

// The century a birth year falls in, as the table labels it: the hundreds by their digits (1800
// to 1899), years before Christ counted back (100 to 1 BC).
std::string centuryOf(int year);
CenturyFigures countByCentury(const model::PersonTable& t);
// The persons a cell counts: of the life-span table or the first-marriage one, of a century (its
// label; none for the whole file) and a sex (M, F, or A for all).
std::vector<long long> personsByCentury(const model::PersonTable& t, bool lifeSpan,
                                        std::optional<std::string> century, char sex);
// A typed record number opens that record, through `open`.
void showCenturyTable(console::Screen& screen, const model::PersonTable& t,
                      const kit::RecordOpener& open);

// Both tables as data; their left-out counts are rows naming the reason in place of the sex.
void centuryData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
