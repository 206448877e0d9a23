#include "browse/search.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "browse/record_family.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/paged_lines.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "text/charset.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"

namespace kintaly::browse {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

// Results fill rows 9 to 19, and a hit that would land on row 20 goes to another page. Changing
// either constant also changes hitsPerPage.
constexpr int firstResultRow = 9;
constexpr int pageEndRow = 20;

// The column a field searches and the date its result lines show; nullptr for no column.
model::FixedText<model::nameWidth> searchedText(const model::PersonTable& t, double field,
                                                long long slot) {
    if (field == 1) return t.surname(slot);
    if (field == 2) return t.givenName(slot);
    model::FixedText<model::nameWidth> date;
    date.assign(shownDate(t, field, slot).view());
    return date;
}

// The whole value a field of the default reading searches.
std::string_view searchedValue(const model::PersonTable& t, int field, long long slot) {
    if (field == 1) return t.surnameValueOf(slot);
    if (field == 2) return t.givenValueOf(slot);
    if (field == 4) {
        std::uint32_t f = t.shownFamily[static_cast<std::size_t>(slot)];
        return f == 0 ? std::string_view{} : t.marriageDateOf(t.families[f - 1]);
    }
    return t.dateOf(field == 5 ? t.deathDateAt : t.birthDateAt, slot);
}

// The literal search compares bytes as the screens show them, for a field as the first versions
// took it (any number; only 1 to 5 find anything).
bool matches(const model::PersonTable& t, double field, std::string_view text, long long slot) {
    bool known = field == 1 || field == 2 || field == 3 || field == 4 || field == 5;
    if (!known) return false;
    model::FixedText<model::nameWidth> column = searchedText(t, field, slot);
    return positionOf(column.view(), text) > 0;
}

// The structured search compares the whole values, case and marks folded by the letters of
// every script on both sides (the text comes folded).
bool found(const model::PersonTable& t, int field, std::string_view text, long long slot) {
    if (field < 1 || field > 5) return false;
    std::string value = foldedKey(searchedValue(t, field, slot));
    return text.empty() ? !value.empty() : value.find(text) != std::string::npos;
}

// A field typed at the default reading's prompt as a whole number; -1 for a number that names
// none (it finds nothing, as before, and 0 still quits).
int wholeField(double typed) {
    auto whole = static_cast<int>(typed);
    return typed >= 0 && typed <= 5 && whole == typed ? whole : -1;
}

void startResultPage(console::Screen& screen, const model::PersonTable& t, double field) {
    kit::drawBanner(screen, kit::titleOf(t), "Search");
    drawSearchHeading(screen, field);
}

}  // namespace

model::FixedText<model::dateWidth> shownDate(const model::PersonTable& t, double field,
                                             long long slot) {
    if (field == 4) return t.shownMarriageDate(slot);
    if (field == 5) return t.shownDeathDate(slot);
    return t.shownBirthDate(slot);
}

std::vector<long long> classicSearchHits(const model::PersonTable& t, int field,
                                         std::string_view text) {
    std::vector<long long> hits;
    for (long long slot = 1; slot <= t.personTotal; ++slot)
        if (matches(t, field, text, slot)) hits.push_back(slot);
    return hits;
}

std::vector<long long> searchHits(const model::PersonTable& t, int field, std::string_view text) {
    std::vector<long long> hits;
    std::string wanted = foldedKey(text);
    for (long long slot = 1; slot <= t.personTotal; ++slot)
        if (found(t, field, wanted, slot)) hits.push_back(slot);
    return hits;
}

void drawSearchHeading(console::Screen& screen, double field) {
    setColor(screen, colour::lightGreen);
    locate(screen, 8, 5);
    printText(screen, "REC", Ending::newline);
    locate(screen, 8, 11);
    printText(screen, "LAST", Ending::newline);
    locate(screen, 8, 31);
    printText(screen, "FIRST", Ending::newline);
    locate(screen, 8, 55);
    // The field may be any typed number: 1 and 2 share the birth label with 3, while 3.5 or 6 fits
    // no case and leaves the label empty.
    printText(screen,
              field <= 3   ? "BIRTH"
              : field == 4 ? "MARRY"
              : field == 5 ? "DEATH"
                           : "",
              Ending::newline);
    setColor(screen, colour::yellow);
}

namespace {

// The default reading's pages of results fill the rows down to the list's last.
constexpr long long hitsPerPage = kit::lastPagedRow - firstResultRow + 1;

// One result line on row: record number, surname, given name, date.
void drawHit(console::Screen& screen, const model::PersonTable& t, double field, long long slot,
             int row) {
    setColor(screen, colour::yellow);
    locate(screen, row, 5);
    printNumber(screen, static_cast<double>(slot), Ending::newline);
    locate(screen, row, 10);
    printText(screen, t.surname(slot).view(), Ending::newline);
    locate(screen, row, 30);
    printText(screen, t.givenName(slot).view(), Ending::newline);
    locate(screen, row, 55);
    printText(screen, shownDate(t, field, slot).view(), Ending::newline);
}

// The default reading's columns: record number, surname, given name and date, each a blank
// before the next whatever the width of the number.
constexpr int surnameColumn = 9, givenColumn = 33, dateColumn = 59;

void drawFound(console::Screen& screen, const model::PersonTable& t, int field, long long slot,
               int row) {
    setColor(screen, colour::yellow);
    locate(screen, row, 1);
    printText(screen, std::to_string(slot), Ending::stay);
    locate(screen, row, surnameColumn);
    kit::printCut(screen, t.surnameValueOf(slot), givenColumn - 2, Ending::stay);
    locate(screen, row, givenColumn);
    kit::printCut(screen, t.givenValueOf(slot), dateColumn - 2, Ending::stay);
    locate(screen, row, dateColumn);
    kit::printCut(screen, searchedValue(t, field == 4 || field == 5 ? field : 3, slot),
                  screenColumns, Ending::stay);
    locate(screen, row + 1, 1);
}

void drawFoundHeading(console::Screen& screen, const model::PersonTable& t, int field,
                      long long found) {
    kit::drawBanner(screen, kit::titleOf(t), "Search");
    kit::drawLine(screen, 5, {{60, colour::lightGreen, std::to_string(found) + " found"}});
    kit::drawLine(screen, 8,
                  {{1, colour::lightGreen, "REC"},
                   {surnameColumn, colour::lightGreen, "LAST"},
                   {givenColumn, colour::lightGreen, "FIRST"},
                   {dateColumn, colour::lightGreen,
                    field == 4   ? "MARRY"
                    : field == 5 ? "DEATH"
                                 : "BIRTH"}});
}

// The results of the default reading, both ways, each to open; false when Q left the search.
bool browseHits(console::Screen& screen, const model::PersonTable& t, int field,
                const std::vector<long long>& hits) {
    auto count = static_cast<long long>(hits.size());
    kit::PagedList list;
    list.pages = [count] { return (count + hitsPerPage - 1) / hitsPerPage; };
    list.drawPage = [&](long long page) {
        drawFoundHeading(screen, t, field, count);
        std::vector<kit::Spot> spots;
        int row = firstResultRow;
        for (long long i = page * hitsPerPage; i < std::min(count, (page + 1) * hitsPerPage); ++i) {
            drawFound(screen, t, field, hits[static_cast<std::size_t>(i)], row);
            spots.push_back({row++, 1, 1, 80});
        }
        locate(screen, kit::pagerRow, 1);
        return spots;
    };
    list.open = [&](long long page, int line) {
        openRecord(screen, t, hits[static_cast<std::size_t>(page * hitsPerPage + line)]);
    };
    list.largestNumber = t.personTotal;
    list.openNumber = [&](long long number) {
        if (number < 1 || number > t.personTotal) return false;
        openRecord(screen, t, number);
        return true;
    };
    return !kit::browsePages(screen, list);
}

}  // namespace

namespace {

// The search asked for, its results and the next search under them, until field 0: `results`
// draws the hits of a search from `row` on and counts them (false when Q left the results);
// `count` is the count as the line under them writes it.
template <class Results, class Count>
void askSearches(console::Screen& screen, const model::PersonTable& t, Results results,
                 Count count) {
    kit::drawBanner(screen, kit::titleOf(t), "Search");
    setColor(screen, colour::lightGreen);
    locate(screen, 9, 7);
    printText(screen, "Enter the search text: ", Ending::stay);
    setColor(screen, colour::yellow);
    std::string searchText = inputLine(screen, "");
    setColor(screen, colour::lightGreen);
    printText(screen, "Which Search FIELD? [0=QUIT, 1=Last Name, 2=First Name", Ending::newline);
    printText(screen, "      3=Birthdate, 4=Marriagedate, 5=Death Date] ", Ending::stay);
    setColor(screen, colour::yellow);
    double searchField = numericValue(inputLine(screen, ""));

    while (searchField != 0) {
        long long hitCount = 0;
        int row = firstResultRow;
        if (!results(searchField, searchText, row, hitCount)) return;
        ++row;
        locate(screen, row, 5);
        setColor(screen, colour::yellow);
        printText(screen, "  Found ", Ending::stay);
        printText(screen, count(hitCount), Ending::stay);
        printText(screen, " Occurrences.", Ending::newline);
        setColor(screen, colour::lightGreen);
        locate(screen, row + 1, 5);
        printText(screen, "Enter the search text: ", Ending::stay);
        setColor(screen, colour::yellow);
        searchText = inputLine(screen, "");
        setColor(screen, colour::lightGreen);
        locate(screen, row + 2, 5);
        printText(screen, "Which Search FIELD? [0=QUIT, 1=Last Name, 2=First Name",
                  Ending::newline);
        printText(screen, "     3=Birthdate, 4=Marriagedate, 5=Death Date] ", Ending::newline);
        setColor(screen, colour::yellow);
        locate(screen, row + 4, 5);
        searchField = numericValue(inputLine(screen, ""));
    }
}

}  // namespace

// The default reading asks each search at the same place, under the count of the one before
// (its results were paged through already).
void runSearch(console::Screen& screen, const model::PersonTable& t) {
    std::string counted;
    for (;;) {
        kit::drawBanner(screen, kit::titleOf(t), "Search");
        if (!counted.empty()) kit::drawLine(screen, 7, {{5, colour::yellow, counted}});
        setColor(screen, colour::lightGreen);
        locate(screen, 9, 5);
        printText(screen, "Enter the search text: ", Ending::stay);
        setColor(screen, colour::yellow);
        std::string searchText = inputLine(screen, "");
        setColor(screen, colour::lightGreen);
        locate(screen, 10, 5);
        printText(screen, "Which Search FIELD? [0=QUIT, 1=Last Name, 2=First Name", Ending::stay);
        locate(screen, 11, 5);
        printText(screen, "     3=Birthdate, 4=Marriagedate, 5=Death Date] ", Ending::stay);
        setColor(screen, colour::yellow);
        double searchField = numericValue(inputLine(screen, ""));
        if (searchField == 0) return;
        int field = wholeField(searchField);
        std::vector<long long> hits = searchHits(t, field, searchText);
        if (!hits.empty() && !browseHits(screen, t, field, hits)) return;
        counted = "Found " + countText(static_cast<long long>(hits.size())) + " Occurrences.";
    }
}

void runClassicSearch(console::Screen& screen, const model::PersonTable& t) {
    auto results = [&](double searchField, const std::string& wanted, int& row,
                       long long& hitCount) {
        startResultPage(screen, t, searchField);
        for (long long slot = 1; slot <= t.personTotal; ++slot) {
            if (matches(t, searchField, wanted, slot)) {
                drawHit(screen, t, searchField, slot, row);
                ++row;
                ++hitCount;
            }
            if (row >= pageEndRow) {
                if (kit::pagerPrompt(screen) == "Q") return false;
                startResultPage(screen, t, searchField);
                row = firstResultRow;
            }
        }
        return true;
    };
    askSearches(screen, t, results, [](long long n) { return numberText(static_cast<double>(n)); });
}

namespace {

void hitRows(const model::PersonTable& t, int field, const std::vector<long long>& hits,
             kit::FigureOut& out) {
    out.columns({"record", "surname", "given", "date"});
    for (long long slot : hits)
        out.row({slot, model::surnameData(t, slot), model::givenData(t, slot),
                 field == 4   ? model::marriageDateData(t, slot)
                 : field == 5 ? model::deathDateData(t, slot)
                              : model::birthDateData(t, slot)});
}

}  // namespace

void searchData(const model::PersonTable& t, int field, const std::string& wanted,
                kit::FigureOut& out) {
    hitRows(t, field, searchHits(t, field, wanted), out);
}
void classicSearchData(const model::PersonTable& t, int field, const std::string& wanted,
                       kit::FigureOut& out) {
    hitRows(t, field, classicSearchHits(t, field, wanted), out);
}

}  // namespace kintaly::browse
