#pragma once
// The data checks on the screen: every kind that found something, then every finding, each
// opening its persons; X marks a finding as checked, H hides the checked ones. And the kinds of
// check with their settings and counts.
#include "console/cell_screen.hpp"
#include "kit/paged_lines.hpp"
#include "reports/check_marks.hpp"
#include "reports/check_rules.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

void showCheckKinds(console::Screen& screen, const model::PersonTable& t,
                    const CheckSettings& settings, CheckMarks& marks);

// A typed record number opens that record, through `open`. X marks the highlighted finding as
// checked (or not), H hides or shows the checked ones; with marks, they are kept.
void showDataChecks(console::Screen& screen, const model::PersonTable& t,
                    const kit::RecordOpener& open, const CheckSettings& settings = {},
                    CheckMarks* marks = nullptr, bool hideChecked = false);
}  // namespace kintaly::reports
