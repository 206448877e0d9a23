#pragma once
// A person's pedigree chart (default reading): the person and three generations of ancestors
// in boxes joined by lines, to move through and re-root.
#include <array>
#include <cstdint>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::browse {

// The places of the chart by their ahnentafel number: 1 the person, 2n the father and 2n + 1
// the mother of n, up to 15 (the great-grandparents); 0 for a place no one fills. Parents by
// birth, as the ancestors screen follows them.
inline constexpr int pedigreePlaces = 15;
using Pedigree = std::array<std::uint32_t, pedigreePlaces + 1>;  // [0] unused
Pedigree pedigreeOf(const model::PersonTable& t, long long root);
// A place's mark of pedigree collapse: the same number (from 1) at every place of a person met
// more than once, 0 at the others.
std::array<int, pedigreePlaces + 1> collapseMarks(const Pedigree& places);

// Draws the chart of root and moves through it: arrows between boxes, Enter makes the chosen
// person the root, Backspace goes back to the root before, Q and any other key leave.
void showPedigree(console::Screen& screen, const model::PersonTable& t, long long root,
                  const kit::RecordOpener& open);

// The chart as data, a filled place a row: generation, position, record, xref, name, born, died.
void pedigreeData(const model::PersonTable& t, long long root, kit::FigureOut& out);

}  // namespace kintaly::browse
