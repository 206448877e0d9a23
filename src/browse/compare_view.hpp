#pragma once
// What changed between the tree open now and another file, on the screen and as data.
#include <string>
#include <string_view>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/tree_comparison.hpp"

namespace kintaly::browse {

// A change as a line says it: "birth 27 JAN 1859 → 27 JAN 1860", "new: father George Windsor
// [32]", "no longer: child Ann Ashe [7]".
std::string changeText(const model::TreeChange& change);

// The summary, then the changed, added, removed and ambiguous persons and the families, paged;
// Enter opens a person in this tree (openHere) or, for one only the other file has, there
// (openThere).
void showComparison(console::Screen& screen, const model::PersonTable& now,
                    const model::PersonTable& other, std::string_view otherName,
                    const model::TreeComparison& comparison, const kit::RecordOpener& openHere,
                    const kit::RecordOpener& openThere);

// Rows change (matched, added, removed, changed, ambiguous), kind (person, family), record,
// xref, other_record, other_xref, field, old, new; first how many persons were matched each
// way (change "matched", field "reference", "identity" or "ambiguous", new the count).
void comparisonData(const model::PersonTable& now, const model::PersonTable& other,
                    const model::TreeComparison& comparison, kit::FigureOut& out);

}  // namespace kintaly::browse
