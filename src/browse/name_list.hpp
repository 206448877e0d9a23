#pragma once
#include "screen/figure_rows.hpp"
namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void showNameList(console::Screen& screen, const loader::PersonTable& t);
// The first versions' list: every person in file order, a page at a time.
void showClassicNameList(console::Screen& screen, const loader::PersonTable& t);

// Every person as data, in file order.
void nameListData(const loader::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::browse
