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

int drawNameListHeading(console::Screen& screen, const loader::PersonTable& t) {
    kit::drawTitleScreen(screen, loader::titleOf(t));
    printText(screen, "#   Name                      Birthdate      Place", Ending::newline);
    printText(screen, "                               Deathdate", Ending::newline);
    return firstEntryRow;
}

}  // namespace

void showNameList(console::Screen& screen, const loader::PersonTable& t) {
    int row = drawNameListHeading(screen, t);
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        setColor(screen, colour::green);
        printNumber(screen, static_cast<double>(slot), Ending::stay);
        setColor(screen, colour::lightMagenta);
        if (t.literal()) {
            printText(screen, t.givenName(slot), Ending::stay);
            printText(screen, " ", Ending::stay);
            printText(screen, t.surname(slot), Ending::newline);
        } else {  // names cut before the date column, as the literal 30-character cut kept them
            std::string name(t.givenName(slot));
            name += ' ';
            name += t.surname(slot);
            kit::printWithin(screen, name, 30, Ending::newline);
        }
        locate(screen, row, 31);
        setColor(screen, colour::lightGreen);
        printText(screen, t.birthDate[s].view(), Ending::newline);
        locate(screen, row, 46);
        setColor(screen, colour::lightGreen);
        printText(screen, t.birthPlace[s].view(), Ending::newline);
        ++row;
        setColor(screen, colour::yellow);
        bool deathRow = false;
        if (!t.deathDate[s].empty()) {
            locate(screen, row, 31);
            setColor(screen, colour::cyan);
            printText(screen, t.deathDate[s].view(), Ending::newline);
            deathRow = true;
        }
        if (!t.deathPlace[s].empty()) {
            locate(screen, row, 46);
            setColor(screen, colour::cyan);
            printText(screen, t.deathPlace[s].view(), Ending::newline);
            deathRow = true;
        }
        if (deathRow) {
            ++row;
            setColor(screen, colour::yellow);
        }
        if (row >= pageEndRow) {
            if (kit::pagerPrompt(screen) == "Q") return;
            row = drawNameListHeading(screen, t);
        }
    }
    kit::pagerPrompt(screen);
}

}  // namespace kintaly::browse
