#pragma once
// The report of a tree in one HTML file: every statistic of the program in the order of the
// menus, each as a table of the figures its data output gives, the main ones drawn as bar
// charts in inline SVG. One file, UTF-8, nothing fetched, no script.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kit/figure_rows.hpp"
#include "shell/figure_data.hpp"

namespace kintaly::model {
struct PersonTable;
}

namespace kintaly::shell {

// The longest table a section shows; its total is said under it.
inline constexpr std::size_t reportRows = 100;

// One bar chart: a label a group, a bar a series in each group.
struct BarChart {
    std::string title;
    std::vector<std::string> labels;
    std::vector<std::string> series;
    std::vector<std::vector<double>> values;  // [label][series]
};
// The chart as inline SVG: bars as long as their value against the largest, each a <rect
// class="bar">, with the value written after it.
std::string chartSvg(const BarChart& chart);

// The report of the loaded table as one page (well under 2 MB: every list is capped); the
// request gives the settings, today and the state folder.
std::string htmlReport(const DataRequest& request, const model::PersonTable& t);

struct Session;
// W in the extra menu: the report written as NAME.html beside the tree (tree.ged as tree.html),
// or, when the tree's folder takes no new file, under the state folder; the screen says where.
void writeReportPage(Session& session);

}  // namespace kintaly::shell
