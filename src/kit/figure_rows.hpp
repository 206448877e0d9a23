#pragma once
// A screen's figures as data: a table of named columns, one row per figure or per person, sent
// as they are made (print mode writes them as TSV or JSON).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/person_table.hpp"

namespace kintaly::kit {

// No value (a figure a line does not have), a whole number, a number with a fraction as the
// screen shows it, a text in UTF-8, or yes or no.
using FigureValue = std::variant<std::monostate, long long, double, std::string, bool>;

// Row i of a long list made into `row`, every cell set (false: the list has no row there);
// called side by side for different rows, each with a row of its own.
using RowMaker = std::function<bool(std::size_t i, std::vector<FigureValue>& row)>;

// Where the figures go as they are made: the column names once, then each row.
struct FigureOut {
    std::function<void(std::vector<std::string>)> columns;
    std::function<void(const std::vector<FigureValue>&)> row;
    // Set by a writer that makes a long list's rows side by side: rows(count, width, make)
    // sends rows 0 to count - 1 of `width` cells in order, as row would one by one.
    std::function<void(std::size_t count, std::size_t width, const RowMaker& make)> rows;
    // A reader who keeps only the first rows (the report's tables) sets rowsWanted; a list of
    // every person or family then stops making rows there and counts the rest in rowsUnmade.
    std::size_t rowsWanted = SIZE_MAX;
    std::size_t rowsUnmade = 0;
};

// A figure as the report's picture rounds it ("###", "###.#"), so the data and the screen agree;
// without the "%" a picture puts before a number too wide for it.
FigureValue shownFigure(std::string_view picture, double value);
// A figure with decimals as the screens round it (text::roundedText).
FigureValue decimalFigure(const std::string& rounded);
// A count or a year: whole, and within what a long long holds (a record number can be longer).
FigureValue wholeFigure(double value);
// Rows 0 to count - 1 of a list of `width` columns: side by side where the writer takes them
// so, else one by one.
void eachRow(FigureOut& out, std::size_t count, std::size_t width, const RowMaker& make);
// A table of two columns, figure and value.
void figureRows(FigureOut& out, std::initializer_list<std::pair<std::string, FigureValue>> figures);

// "Data Record #": a number while it fits one, else (the default reading) its digits as text.
FigureValue dataRecordFigure(const model::PersonTable& t, long long slot);

}  // namespace kintaly::kit
