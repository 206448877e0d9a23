#pragma once
#include "kit/figure_rows.hpp"
namespace kintaly::console {
struct Screen;
}
namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::browse {

void showNameList(console::Screen& screen, const model::PersonTable& t);
// The first versions' list: every person in file order, a page at a time.
void showClassicNameList(console::Screen& screen, const model::PersonTable& t);

// Every person as data, in file order.
void nameListData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::browse
