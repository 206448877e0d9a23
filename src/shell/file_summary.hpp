#pragma once
#include "kit/figure_rows.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::shell {

struct Session;

// The title box extended by two rows describing the loaded file; cursor left at row 7, column 1.
void drawFileSummary(Session& session);

// The summary's figures as data.
void summaryData(const model::PersonTable& t, kit::FigureOut& out);

}  // namespace kintaly::shell
