#pragma once
namespace kintaly::browse {

void runSearch();

}  // namespace kintaly::browse

namespace kintaly::browse {

// The column heading of a result page on row 8; the date label follows the field number.
void drawSearchHeading(double field);

}  // namespace kintaly::browse
