#pragma once
// A person's record opened from a list (default reading): the rows List Individual shows, then
// the family: every marriage with its year and spouse, the parents, and the children with their
// birth years, each with its record number. Up and Down move a highlight over them, Enter opens
// that record, Backspace goes back along the records opened (up to 50), Q or Esc leaves.
#include <string>
#include <vector>

namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::browse {

// One relative the family part names, where it stands on the screen.
struct Relative {
    long long slot;
    std::string text;  // as shown, with the record number
    int row, column;
};
// The family part of slot's record on rows 16 to 23: marriages and parents in the left half,
// children in the right, in the order Up and Down go through them (spouses, father and mother,
// children); relatives that do not fit are counted in the last line of their half ("and 3
// more", slot 0). A marriage that names no spouse is a note with its year.
struct FamilyPart {
    std::vector<Relative> relatives;
    std::vector<Relative> more;
    std::vector<Relative> notes;
};
FamilyPart familyPartOf(const model::PersonTable& t, long long slot);

inline constexpr std::size_t recordHistory = 50;
// The record page: Up and Down choose a relative, Enter opens them; A, D, R and T show the
// ancestors, the descendants, the relationship to a record number typed, and the timeline.
void openRecord(console::Screen& screen, const model::PersonTable& t, long long slot);

}  // namespace kintaly::browse
