#pragma once
#include <string_view>
#include <vector>

#include "kit/figure_rows.hpp"
#include "model/person_table.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::browse {

void runSearch(console::Screen& screen, const model::PersonTable& t);
// The first versions' search: every hit in file order under its heading, a page at a time.
void runClassicSearch(console::Screen& screen, const model::PersonTable& t);

// The slots a search finds, in file order: field 1 surname, 2 given name, 3 birth date,
// 4 marriage date, 5 death date; the text as typed, found in the whole value whatever its case
// and marks.
std::vector<long long> searchHits(const model::PersonTable& t, int field, std::string_view text);
// The same by the first versions' rule: the text as typed in the value as the screens show it.
std::vector<long long> classicSearchHits(const model::PersonTable& t, int field,
                                         std::string_view text);
// The date a result line shows: the marriage or death date for those fields, else the birth.
model::FixedText<model::dateWidth> shownDate(const model::PersonTable& t, double field,
                                             long long slot);

// The column heading of a result page on row 8; the date label follows the field number.
void drawSearchHeading(console::Screen& screen, double field);

// The persons a search finds, as data.
void searchData(const model::PersonTable& t, int field, const std::string& wanted,
                kit::FigureOut& out);
void classicSearchData(const model::PersonTable& t, int field, const std::string& wanted,
                       kit::FigureOut& out);

}  // namespace kintaly::browse
