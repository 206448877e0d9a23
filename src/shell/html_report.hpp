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

// Writes the report of the loaded table; the request gives the settings, today and the file.
// Throws DataWriteFailed when the output refuses it.
void writeHtmlReport(std::FILE* out, const DataRequest& request, const model::PersonTable& t);

}  // namespace kintaly::shell
