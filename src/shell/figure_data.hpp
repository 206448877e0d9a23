#pragma once
// The figures of a report or list as data, for print mode's --format: a table of named columns,
// one row per figure or per person, written as TSV or JSON.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kintaly::loader {
struct PersonTable;
}

namespace kintaly::shell {

// No value (a figure a line does not have), a whole number, a number with a fraction as the
// screen shows it, or a text in UTF-8.
using FigureValue = std::variant<std::monostate, long long, double, std::string>;

struct FigureTable {
    std::vector<std::string> columns;
    std::vector<std::vector<FigureValue>> rows;
};

enum class DataFormat { tsv, json };

// What a data run asks for: the print-mode screen's name, and the record or search it names.
struct DataRequest {
    std::string what;  // summary, age, marriage, months, names, families, record, search
    long long record = 0;
    int searchField = 0;
    std::string searchText;  // as typed on the screen, in code page 437
};

// The names --format takes, in the order --help gives them.
inline constexpr std::string_view dataScreens[] = {
    "summary",   "age",      "marriage",   "months",      "names",   "families", "record", "search",
    "centuries", "surnames", "givennames", "familystats", "records", "checks",   "places"};

// The figures the screen of the request shows, from the table it shows them from.
FigureTable figuresOf(const DataRequest& request, const loader::PersonTable& t);

// TSV: a header row of the column names, then a row per line; a tab or line end inside a text
// becomes a blank. JSON: {"screen", "file", "reading", "columns", "rows"}, each row an object
// keyed by the column names.
std::string dataText(const FigureTable& table, DataFormat format, const DataRequest& request,
                     const loader::PersonTable& t);

}  // namespace kintaly::shell
