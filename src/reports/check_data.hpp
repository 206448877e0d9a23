#pragma once
// The data checks as data: every finding, and every kind with its setting and counts.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/figure_rows.hpp"
#include "reports/check_marks.hpp"
#include "reports/check_rules.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::reports {

// Every kind: its code, severity, setting in force, what it found and how much of it is checked.
struct KindFigures {
    CheckKind kind;
    std::string setting;  // the threshold, "off", or "" for a kind without one
    long long count = 0, checked = 0;
};
std::vector<KindFigures> kindFigures(const model::PersonTable& t, const CheckFigures& found,
                                     const CheckSettings& settings, const CheckMarks& marks);
// The findings of checkData under `settings` as data; hideChecked leaves out those marked as
// checked (the marks beside the tree, or under marksFolder, as readMarks finds them).
void checkListData(const model::PersonTable& t, const CheckFigures& found, kit::FigureOut& out,
                   const CheckSettings& settings, bool hideChecked,
                   const std::string& marksFolder = {});
// Every kind with its setting, count and checked count as data.
void checkKindData(const model::PersonTable& t, const CheckFigures& found, kit::FigureOut& out,
                   const CheckSettings& settings, const std::string& marksFolder = {});

}  // namespace kintaly::reports
