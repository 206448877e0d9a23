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

// Where the figures go as they are made: the column names once, then each row.
struct FigureOut {
    std::function<void(std::vector<std::string>)> columns;
    std::function<void(const std::vector<FigureValue>&)> row;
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
// A table of two columns, figure and value.
void figureRows(FigureOut& out, std::initializer_list<std::pair<std::string, FigureValue>> figures);

// "Data Record #": a number while it fits one, else (the default reading) its digits as text.
FigureValue dataRecordFigure(const model::PersonTable& t, long long slot);

}  // namespace kintaly::kit
