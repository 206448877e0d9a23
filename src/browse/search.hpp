#pragma once
namespace kintaly::console {
struct Screen;
}
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void runSearch(console::Screen& screen, const loader::PersonTable& t);

// The column heading of a result page on row 8; the date label follows the field number.
void drawSearchHeading(console::Screen& screen, double field);

}  // namespace kintaly::browse
