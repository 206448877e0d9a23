/*
 * Turns computed numbers into typed table cells, as whole numbers where the value allows it, and
 * passes finished rows to the writer behind a FigureOut.
 */
#include "kit/figure_rows.hpp"

#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::kit {

FigureValue shownFigure(std::string_view picture, double value) {
    std::string digits(text::trimBlanks(text::usingText(picture, value)));
    if (!digits.empty() && digits[0] == '%') digits.erase(0, 1);
    if (picture.find('.') != std::string_view::npos) return std::stod(digits);
    return std::stoll(digits);
}

FigureValue decimalFigure(const std::string& rounded) {
    return std::stod(rounded);
}

FigureValue wholeFigure(double value) {
    // 9e15 lies below 2^53, so doubles in this range hold whole numbers exactly. The test has to
    // come before the cast, which is undefined for a value out of range; NaN fails it and stays a
    // double.
    bool fits = value < 9e15 && value > -9e15;
    if (fits && value == static_cast<double>(static_cast<long long>(value)))
        return static_cast<long long>(value);
    return value;
}

void eachRow(FigureOut& out, std::size_t count, std::size_t width, const RowMaker& make) {
    if (out.rows) return out.rows(count, width, make);
    // One row serves the whole loop, so a cell that make leaves unset would keep the previous
    // row's value.
    std::vector<FigureValue> row(width);
    for (std::size_t i = 0; i < count; ++i)
        if (make(i, row)) out.row(row);
}

void figureRows(FigureOut& out,
                std::initializer_list<std::pair<std::string, FigureValue>> figures) {
    out.columns({"figure", "value"});
    for (const auto& [name, value] : figures) out.row({name, value});
}

FigureValue dataRecordFigure(const model::PersonTable& t, long long slot) {
    if (!t.fields->wholeValues) return wholeFigure(t.dataRecord(slot));
    std::string digits = model::dataRecordDigits(t, slot, std::string::npos);
    // Any 18 digits fit a long long, whose limit has 19.
    if (digits.size() <= 18) return std::stoll(digits);
    return digits;
}

}  // namespace kintaly::kit
