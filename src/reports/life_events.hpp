#pragma once
// What the extra statistics rest on, from the structured reading: the years of each person's
// birth, death and first marriage, names as the screens show them, and the few figures (count,
// mean, median, largest) every table gives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/paged_lines.hpp"
#include "model/person_table.hpp"

namespace kintaly::reports {

using model::birthYearOf;
using model::deathYearOf;
inline std::optional<int> marriageYearOf(const model::PersonTable::Family& f) {
    return f.marriage.known ? std::optional<int>(f.marriage.year) : std::nullopt;
}

// The events those years come from, for ages (model::ageBetween); nullptr for none.
const model::Event* birthEventOf(const model::PersonTable& t, long long slot);
const model::Event* deathEventOf(const model::PersonTable& t, long long slot);
const model::Event* marriageEventOf(const model::PersonTable& t,
                                    const model::PersonTable::Family& f);
// The completed years from one event to the other as every statistic counts them
// (model::Age::years); none when a date gives no year or the second is surely the earlier.
std::optional<int> yearsBetween(const model::Event* from, const model::Event* to);

// Each person's first marriage: of the families that name the person as husband or wife, the one
// with the earliest marriage year; a person in families without a dated marriage is married
// with no year.
struct FirstMarriage {
    bool married = false;
    std::optional<int> year;
    std::uint32_t family = 0;  // the family of that marriage
};
std::vector<FirstMarriage> firstMarriagesOf(const model::PersonTable& t);

using model::nameOf;
using model::whoIs;

// The count, mean, median and largest of some whole numbers (all 0 for none), with the sum and
// twice the median kept whole so that both round exactly.
struct Spread {
    long long n = 0;
    double mean = 0, median = 0;
    int largest = 0;
    long long sum = 0, twiceMedian = 0;
};
// The mean and the median to one decimal, rounded as every screen and the data round.
std::string meanText(const Spread& s);
std::string medianText(const Spread& s);
Spread spreadOf(std::vector<int> values);

// A count and what it leaves out, as the screens state it: "n = 12; left out: 3 without a birth
// year, 1 with death before birth", cut into lines of at most width columns.
struct LeftOut {
    long long count;
    std::string_view reason;
};
std::vector<std::string> restsOnLines(long long n, const std::vector<LeftOut>& leftOut,
                                      std::size_t width);

// A count of a report at the cursor: every digit, right-aligned in `width` columns (wider when
// it has more digits); printClassicCount through the picture of that many "#", as the first
// versions printed it.
void printCount(console::Screen& screen, double value, std::size_t width, console::Ending ending);
void printClassicCount(console::Screen& screen, double value, std::size_t width,
                       console::Ending ending);

using kit::rightAligned;

// The persons behind a figure of a report, a line each (name and number, birth and death
// dates), paged both ways, each to open.
void showPersonsOf(console::Screen& screen, const model::PersonTable& t, std::string_view banner,
                   const std::vector<long long>& slots, const kit::RecordOpener& open);

}  // namespace kintaly::reports
