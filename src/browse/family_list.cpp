#include "browse/family_list.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "loader/spouse_index.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::browse {

using namespace console;
namespace colour = kit::colour;

namespace {

constexpr int firstLineRow = 8;
constexpr int lastLineRow = 20;

int drawFamilyListHeading(console::Screen& screen, const loader::PersonTable& t) {
    kit::drawBanner(screen, loader::titleOf(t), "Family List");
    locate(screen, 7, 7);
    printText(screen, "Wife", Ending::newline);
    locate(screen, 7, 32);
    printText(screen, "Husband", Ending::newline);
    locate(screen, 7, 60);
    printText(screen, "Date", Ending::newline);
    return firstLineRow;
}

// The literal list prints names whole, each covering the one before it from its column on;
// the default reading cuts each before the next column, so no rest of a longer name shows
// between the columns.
void printFullName(console::Screen& screen, const loader::PersonTable& t, long long slot,
                   int lastColumn) {
    if (t.literal()) {
        printText(screen, t.givenName(slot), Ending::stay);
        printText(screen, " ", Ending::stay);
        printText(screen, t.surname(slot), Ending::newline);
        return;
    }
    std::string name(t.givenName(slot));
    name += ' ';
    name += t.surname(slot);
    kit::printWithin(screen, name, lastColumn, Ending::newline);
}

}  // namespace

std::vector<Couple> couplesOf(const loader::PersonTable& t) {
    std::vector<Couple> couples;
    if (t.literal()) {
        for (long long slot = 1; slot <= t.personTotal; ++slot) {
            std::size_t s = static_cast<std::size_t>(slot);
            if (t.sex[s].view() == "F" && t.husbandId[s] != 0)
                couples.push_back({slot, loader::husbandOf(t, slot), t.marriageDate[s].view()});
        }
        return couples;
    }
    for (const loader::PersonTable::Family& f : t.families)
        if (f.wife != 0 && f.husband != 0)
            couples.push_back({f.wife, f.husband, f.marriageDate.view()});
    std::stable_sort(couples.begin(), couples.end(),
                     [](const Couple& a, const Couple& b) { return a.wife < b.wife; });
    return couples;
}

void showFamilyList(console::Screen& screen, const loader::PersonTable& t) {
    int row = drawFamilyListHeading(screen, t);
    long long lineNumber = 1;
    for (const Couple& couple : couplesOf(t)) {
        setColor(screen, colour::yellow);
        locate(screen, row, 1);
        printNumber(screen, static_cast<double>(lineNumber), Ending::newline);
        setColor(screen, colour::cyan);
        // A line number of five digits or more keeps its blank before the name.
        int digits = static_cast<int>(std::to_string(lineNumber).size());
        int nameColumn = t.literal() ? 6 : std::max(6, 2 + digits);
        locate(screen, row, nameColumn);
        printFullName(screen, t, couple.wife, 30);
        setColor(screen, colour::lightGreen);
        locate(screen, row, 31);
        printFullName(screen, t, couple.husband, 58);
        setColor(screen, colour::yellow);
        locate(screen, row, 59);
        printText(screen, couple.date, Ending::newline);
        ++lineNumber;
        ++row;
        if (row > lastLineRow) {
            if (kit::pagerPrompt(screen) == "Q") return;
            row = drawFamilyListHeading(screen, t);
        }
    }
    kit::pagerPrompt(screen);
}

}  // namespace kintaly::browse
