#pragma once
// The most frequent surnames and first given names, compared as the search compares them (case
// and accents folded), each spelt as the file first writes it.
#include <functional>
#include <string>
#include <vector>

#include "kit/figure_rows.hpp"
#include "kit/paged_lines.hpp"
#include "model/person_table.hpp"

namespace kintaly::console {
struct Screen;
}

namespace kintaly::reports {

// A name as counted: its first spelling whole, in UTF-8, and the folded form it is counted by
// (case and marks folded in every script, so Smith, smith and Smíth are one name).
struct NameCount {
    std::string name;
    long long count = 0;
    std::string key;
};

struct SurnameFigures {
    long long withSurname = 0, noSurname = 0;
    std::vector<NameCount> ranked;  // most frequent first, then by folded name
};
SurnameFigures countSurnames(const model::PersonTable& t);

struct GivenNameFigures {
    std::vector<NameCount> men, women;  // most frequent first
    long long menNamed = 0, womenNamed = 0;
    long long menUnnamed = 0, womenUnnamed = 0, unknownSex = 0;
    long long menPrivate = 0, womenPrivate = 0;  // kept private: their given name is hidden
};
// The first word of each given name; a person --private masks is left out ("Living" is no name).
GivenNameFigures countGivenNames(const model::PersonTable& t);

// Two ranked lists side by side (rank, name, persons), under their headings; for the given
// names and the places.
// With `list`, each name's cell is also a figure whose Enter calls list(side, name): side 0 the
// left list, 1 the right; figures gets a vector per line.
std::vector<kit::ScreenLine> sideBySide(
    const std::vector<NameCount>& left, const std::vector<NameCount>& right,
    std::vector<std::vector<kit::LineFigure>>* figures = nullptr,
    const std::function<void(int side, const NameCount& name)>& list = {});
kit::ScreenLine sideBySideHeading(std::string_view left, std::string_view right);

// A typed record number opens that record, through `open`.
void showSurnames(console::Screen& screen, const model::PersonTable& t,
                  const kit::RecordOpener& open);
// A typed record number opens that record, through `open`.
void showGivenNames(console::Screen& screen, const model::PersonTable& t,
                    const kit::RecordOpener& open);

// Ranked lists of counted names as data: the list, the rank, the name (its first spelling) and
// the persons.
void rankedNameData(kit::FigureOut& out,
                    const std::vector<std::pair<std::string, const std::vector<NameCount>*>>& lists,
                    std::string_view listColumn, std::string_view nameColumn);
// The surnames and the given names as data.
void surnameData(const model::PersonTable& t, kit::FigureOut& out);
void givenNameData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::reports
