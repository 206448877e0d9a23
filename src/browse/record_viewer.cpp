#include "browse/record_viewer.hpp"

#include <cmath>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "console/number_format.hpp"
#include "loader/date_reading.hpp"
#include "loader/person_table.hpp"
#include "loader/spouse_index.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::browse {

using namespace console;
using kit::colour::lightBlue;
using kit::colour::lightGreen;
using kit::colour::yellow;

namespace {

void label(std::string_view text) {
    setColor(yellow);
    printText(text, Ending::stay);
    setColor(lightGreen);
}

void showRecord(const loader::PersonTable& t, double number) {
    // A number that rounds below 0 shows the empty slot 0, like one that rounds to 0. The caller
    // has refused numbers above personTotal, so the rounded number is a slot of the table.
    std::size_t s = number < 0.5 ? 0 : static_cast<std::size_t>(std::llround(number));
    if (s >= static_cast<std::size_t>(t.slotCount())) s = 0;

    kit::drawTitleScreen();
    setColor(yellow);
    printText("", Ending::newline);
    label("Person #: ");
    printNumber(number, Ending::stay);
    label(" Data Record #: ");
    printNumber(t.personId[s], Ending::newline);
    setColor(yellow);
    printText("", Ending::newline);

    label("NAME:  ");
    printText(t.givenName(static_cast<long long>(s)), Ending::zone);
    printText(t.surname(static_cast<long long>(s)), Ending::zone);
    printText(t.sex[s].view(), Ending::newline);
    label("BIRTH: ");
    printText(t.birthDate[s].view(), Ending::newline);
    label("at ");
    printText(t.birthPlace[s].view(), Ending::newline);
    label("DEATH: ");
    printText(t.deathDate[s].view(), Ending::stay);
    bool known;
    double birthYear, deathYear;
    if (t.literal()) {
        birthYear = loader::yearOfDate(t.birthDate[s].view());
        deathYear = loader::yearOfDate(t.deathDate[s].view());
        known = birthYear > 0 && deathYear > 0;
    } else {
        birthYear = t.birthEvent[s].year;
        deathYear = t.deathEvent[s].year;
        known = t.birthEvent[s].hasYear() && t.deathEvent[s].hasYear();
    }
    if (known && deathYear - birthYear > 0) {
        printText(" [", Ending::stay);
        printNumber(deathYear - birthYear, Ending::stay);
        printText("yrs.]", Ending::newline);
    } else {
        printText("", Ending::newline);
    }
    label("at ");
    printText(t.deathPlace[s].view(), Ending::newline);
    label("Marriage: ");
    printText(t.marriageDate[s].view(), Ending::newline);
    label(" to: ");
    std::string_view sex = t.sex[s].view();
    if (sex == "M" || sex == "F") {
        long long slot = static_cast<long long>(s);
        long long spouse = sex == "M" ? loader::wifeOf(t, slot) : loader::husbandOf(t, slot);
        printText(t.givenName(spouse), Ending::stay);
        printText(" ", Ending::stay);
        printText(t.surname(spouse), Ending::newline);
    }
    setColor(lightBlue);
    printText("", Ending::newline);
}

}  // namespace

void showIndividualRecord(const loader::PersonTable& t) {
    kit::drawTitleScreen();
    printText("", Ending::newline);
    bool afterRecord = false;
    for (;;) {
        printText("Enter record number from 1 to ", Ending::stay);
        printNumber(static_cast<double>(t.personTotal), Ending::newline);
        std::string answer = inputLine("Enter number [0 to exit]: ");
        if (afterRecord) setColor(yellow);
        double number = numericValue(answer);
        if (number > static_cast<double>(t.personTotal)) {
            beep();
            number = 0;
        }
        if (number == 0) return;
        showRecord(t, number);
        afterRecord = true;
    }
}

}  // namespace kintaly::browse
