#pragma once
// The kinship screens of a person (default reading), opened from the record page: ancestors and
// descendants by generation, and how two persons are related. Each names persons that Enter
// opens through the opener it is given.
#include <string>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/kinship.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::browse {

// "parents", "grandparents", "great-grandparents", "2nd great-grandparents" (children likewise).
std::string generationName(int generation, bool ancestors);
// A count of lines in `width` columns: its digits; else 2^k when it is a power of two, else three
// figures marked "≈"; "≥ 2^127" at the counts' bound.
std::string fittedCount(model::Count128 n, bool beyond, std::size_t width);
// The share of the 2^g possible ancestors found, to a tenth of a per cent; "–" past the bound.
std::string generationPercent(model::Count128 found, bool beyond, int generation);

void showAncestors(console::Screen& screen, const model::PersonTable& t, long long slot,
                   const kit::RecordOpener& open);
void showDescendants(console::Screen& screen, const model::PersonTable& t, long long slot,
                     const kit::RecordOpener& open);
// How `second` is related to `first`.
void showRelationship(console::Screen& screen, const model::PersonTable& t, long long first,
                      long long second, const kit::RecordOpener& open);

// The screens' figures as data: ancestors and descendants by generation (with a last row of
// totals), and how `second` is related to `first`: the relationship, each common ancestor, both
// lines of the nearest and the relationships by marriage.
void ancestorData(const model::PersonTable& t, long long slot, kit::FigureOut& out);
void descendantData(const model::PersonTable& t, long long slot, kit::FigureOut& out);
void relationData(const model::PersonTable& t, long long first, long long second,
                  kit::FigureOut& out);

}  // namespace kintaly::browse
