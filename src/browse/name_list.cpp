#include "browse/name_list.hpp"

#include <string>

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::browse {

using namespace console;
namespace colour = kit::colour;

namespace {

constexpr int firstEntryRow = 7;
constexpr int pageEndRow = 21;

int drawNameListHeading() {
    kit::drawTitleScreen();
    printText("#   Name                      Birthdate      Place", Ending::newline);
    printText("                               Deathdate", Ending::newline);
    return firstEntryRow;
}

}  // namespace

void showNameList(const loader::PersonTable& t) {
    int row = drawNameListHeading();
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        setColor(colour::green);
        printNumber(static_cast<double>(slot), Ending::stay);
        setColor(colour::lightMagenta);
        if (t.literal()) {
            printText(t.givenName(slot), Ending::stay);
            printText(" ", Ending::stay);
            printText(t.surname(slot), Ending::newline);
        } else {  // names cut before the date column, as the literal 30-character cut kept them
            std::string name(t.givenName(slot));
            name += ' ';
            name += t.surname(slot);
            kit::printWithin(name, 30, Ending::newline);
        }
        locate(row, 31);
        setColor(colour::lightGreen);
        printText(t.birthDate[s].view(), Ending::newline);
        locate(row, 46);
        setColor(colour::lightGreen);
        printText(t.birthPlace[s].view(), Ending::newline);
        ++row;
        setColor(colour::yellow);
        bool deathRow = false;
        if (!t.deathDate[s].empty()) {
            locate(row, 31);
            setColor(colour::cyan);
            printText(t.deathDate[s].view(), Ending::newline);
            deathRow = true;
        }
        if (!t.deathPlace[s].empty()) {
            locate(row, 46);
            setColor(colour::cyan);
            printText(t.deathPlace[s].view(), Ending::newline);
            deathRow = true;
        }
        if (deathRow) {
            ++row;
            setColor(colour::yellow);
        }
        if (row >= pageEndRow) {
            if (kit::pagerPrompt() == "Q") return;
            row = drawNameListHeading();
        }
    }
    kit::pagerPrompt();
}

}  // namespace kintaly::browse
