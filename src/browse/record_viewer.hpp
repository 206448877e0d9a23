#pragma once
#include <string>

#include "kit/figure_rows.hpp"
#include "model/ages.hpp"
namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::browse {

void showIndividualRecord(console::Screen& screen, const model::PersonTable& t);
// The first versions' prompt, each record drawn under it.
void showClassicRecord(console::Screen& screen, const model::PersonTable& t);

// A person's record under the title box, every value whole but for the screen's edge, and no
// row wraps.
void drawPersonRecord(console::Screen& screen, const model::PersonTable& t, long long slot);
// The first versions' record of a person number under the title box, rows 5 to 15.
void drawRecord(console::Screen& screen, const model::PersonTable& t, double number);

// The age a record shows between birth and death ("[81 yrs.]", "[81 or 82 yrs.]"); its years
// (model::Age::years), or 0 when it shows none; or (classicLifeSpan) the years as the first
// versions took them from the date texts.
model::Age shownAge(const model::PersonTable& t, long long slot);
// The birth range of a person without a birth date, as the record shows it: "about 1040-1090
// (estimated)"; empty for a dated birth or none known.
std::string estimatedBirth(const model::PersonTable& t, long long slot);
double shownLifeSpan(const model::PersonTable& t, long long slot);
double classicLifeSpan(const model::PersonTable& t, long long slot);
// The spouse a record shows after "to:", or -1 when it shows none (a person of unknown sex).
long long shownSpouse(const model::PersonTable& t, long long slot);

// The record's rows as data.
void recordData(const model::PersonTable& t, long long slot, kit::FigureOut& out);
void classicRecordData(const model::PersonTable& t, long long slot, kit::FigureOut& out);

}  // namespace kintaly::browse
