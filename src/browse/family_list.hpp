#pragma once
#include <string_view>
#include <vector>

#include "kit/figure_rows.hpp"
#include "model/person_table.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::browse {

// One line of the family list: the wife's and the husband's slots and the marriage date.
struct Couple {
    long long wife, husband;
    model::FixedText<model::dateWidth> date;             // as the list shows it
    const model::PersonTable::Family* family = nullptr;  // the record (structured reading)
};

// The lines of the family list, in its order: every family record that names a wife and a
// husband of the file, in the order of the wives (a woman married twice has a line for each
// marriage).
std::vector<Couple> couplesOf(const model::PersonTable& t);
// The first versions' lines: each woman whose last family names a husband number, with that
// family, in file order.
std::vector<Couple> classicCouplesOf(const model::PersonTable& t);

void showFamilyList(console::Screen& screen, const model::PersonTable& t);
// The first versions' list: each wife with a husband's number, in file order.
void showClassicFamilyList(console::Screen& screen, const model::PersonTable& t);

// The list's couples as data, in its order.
void familyListData(const model::PersonTable& t, kit::FigureOut& out);
void classicFamilyListData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::browse
