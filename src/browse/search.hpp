#pragma once
namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::browse {

void runSearch(const loader::PersonTable& t);

// The column heading of a result page on row 8; the date label follows the field number.
void drawSearchHeading(double field);

}  // namespace kintaly::browse
