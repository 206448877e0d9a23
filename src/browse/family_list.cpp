#include "browse/family_list.hpp"

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "loader/spouse_index.hpp"
#include "shell/screen_kit.hpp"

namespace kintaly::browse {

using namespace console;
namespace colour = shell::colour;

namespace {

constexpr int firstLineRow = 8;
constexpr int lastLineRow = 20;

int drawFamilyListHeading() {
    shell::drawBanner("Family List");
    locate(7, 7);
    printText("Wife", Ending::newline);
    locate(7, 32);
    printText("Husband", Ending::newline);
    locate(7, 60);
    printText("Date", Ending::newline);
    return firstLineRow;
}

void printFullName(const loader::PersonTable& t, long long slot) {
    printText(t.givenName(slot), Ending::stay);
    printText(" ", Ending::stay);
    printText(t.surname(slot), Ending::newline);
}

}  // namespace

void showFamilyList() {
    const loader::PersonTable& t = loader::table();
    int row = drawFamilyListHeading();
    long long lineNumber = 1;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        if (t.sex[s].view() == "F" && t.husbandId[s] != 0) {
            setColor(colour::yellow);
            locate(row, 1);
            printNumber(static_cast<double>(lineNumber), Ending::newline);
            setColor(colour::cyan);
            locate(row, 6);
            printFullName(t, slot);
            setColor(colour::lightGreen);
            locate(row, 31);
            printFullName(t, loader::spouseSlot(t.husbandId[s]));
            setColor(colour::yellow);
            locate(row, 59);
            printText(t.marriageDate[s].view(), Ending::newline);
            ++lineNumber;
            ++row;
        }
        if (row > lastLineRow) {
            if (shell::pagerPrompt() == "Q") return;
            row = drawFamilyListHeading();
        }
    }
    shell::pagerPrompt();
}

}  // namespace kintaly::browse
