#pragma once
#include "screen/figure_rows.hpp"
namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showIndividualRecord(console::Screen& screen, const loader::PersonTable& t);
// The first versions' prompt, each record drawn under it.
void showClassicRecord(console::Screen& screen, const loader::PersonTable& t);

// The record of a person number under the title box, rows 5 to 15, as List Individual shows it.
void drawRecord(console::Screen& screen, const loader::PersonTable& t, double number);

// The years a record shows between birth and death ("[n yrs.]"), or 0 when it shows none.
double shownLifeSpan(const loader::PersonTable& t, long long slot);
// The spouse a record shows after "to:", or -1 when it shows none (a person of unknown sex).
long long shownSpouse(const loader::PersonTable& t, long long slot);

// The record's rows as data.
void recordData(const loader::PersonTable& t, long long slot, kit::FigureOut& out);

}  // namespace kintaly::browse
