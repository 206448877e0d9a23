/*
 * Prints a person's record in two readings and gives the same record as a row of data. The default
 * reading works out ages from full dates and estimates a missing birth from its range; the classic
 * one prints the table's shown fields and subtracts years. Both find the spouse through
 * shownSpouse, and both record prompts run through askRecords, which differs by the function it is
 * given to show a record. The pages are laid out by the screen's cursor and current colour, so the
 * order of the print calls is the layout.
 */
#include "browse/record_viewer.hpp"

#include <cmath>

#include "browse/record_family.hpp"
#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/figure_rows.hpp"
#include "kit/screen_kit.hpp"
#include "model/ages.hpp"
#include "model/calendars.hpp"
#include "model/date_reading.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"
#include "text/number_format.hpp"
#include "text/text_ops.hpp"
#include "text/text_width.hpp"

namespace kintaly::browse {

using namespace console;
using namespace text;
using kit::colour::cyan;
using kit::colour::lightBlue;
using kit::colour::lightGreen;
using kit::colour::yellow;

namespace {

// Leaves light green set for the value printed next; a caller that wants another colour sets it
// after the label.
void label(console::Screen& screen, std::string_view text) {
    setColor(screen, yellow);
    printText(screen, text, Ending::stay);
    setColor(screen, lightGreen);
}

// A value of the file after a label, cut at the screen's edge.
void value(console::Screen& screen, std::string_view text) {
    kit::printCut(screen, text, screenColumns, Ending::newline);
}

}  // namespace

// The slot indexes the table unchecked, so it must be one of the table's. Fields without a value
// still end their line: the page keeps one height, and the family part, which openRecord places by
// fixed row numbers, lands below it.
void drawPersonRecord(console::Screen& screen, const model::PersonTable& t, long long slot) {
    kit::drawTitleScreen(screen, kit::titleOf(t));
    setColor(screen, yellow);
    printText(screen, "", Ending::newline);
    label(screen, "Person #: ");
    printText(screen, std::to_string(slot), Ending::stay);
    label(screen, "   Data Record #: ");
    printUtf8(screen, model::dataRecordDigits(t, slot), Ending::newline);
    setColor(screen, yellow);
    // The row below: the title and occupation, and how many notes and sources.
    if (const model::PersonTable::PersonNotes* n = t.notesOf(slot)) {
        std::string about;
        // Joins the parts that have text with three blanks, as in "Title: Dr   Occupation: baker
        // 2 notes, 1 source".
        auto add = [&about](std::string_view label, std::string_view text) {
            if (text.empty()) return;
            if (!about.empty()) about += "   ";
            about.append(label).append(text);
        };
        add("Title: ", text::trimBlanks(t.value(n->title)));
        add("Occupation: ", text::trimBlanks(t.value(n->occupation)));
        auto count = [](std::uint32_t k, std::string_view one, std::string_view many) {
            return std::to_string(k) + " " + std::string(k == 1 ? one : many);
        };
        // If either count is above 0 both are shown, so one note alone reads "1 note, 0 sources".
        if (n->notes || n->sources)
            add("",
                count(n->notes, "note", "notes") + ", " + count(n->sources, "source", "sources"));
        setColor(screen, cyan);
        printUtf8(screen, kit::cutWithMark(about, screenColumns - 1), Ending::newline);
        setColor(screen, yellow);
    } else {
        printText(screen, "", Ending::newline);
    }

    label(screen, "NAME:   ");
    std::string_view sex = t.sex[static_cast<std::size_t>(slot)].view();
    std::string name = model::nameOf(t, slot);
    // Two blanks and the letter of the sex: the name is cut three columns early so that a long one
    // can't push them off the line.
    int sexRoom = sex.empty() ? 0 : 3;
    kit::printCut(screen, name, screenColumns - sexRoom, Ending::stay);
    if (!sex.empty()) {
        printText(screen, "  ", Ending::stay);
        printText(screen, sex, Ending::stay);
    }
    printText(screen, "", Ending::newline);
    label(screen, "BIRTH:  ");
    // The text is empty when a birth date is recorded or no range is known. The other branch then
    // prints the date, which may itself be empty.
    if (std::string range = estimatedBirth(t, slot); !range.empty()) {
        setColor(screen, kit::colour::cyan);
        printUtf8(screen, range, Ending::newline);
    } else {
        value(screen, t.dateOf(t.birthDateAt, slot));
    }
    label(screen, "at  ");
    value(screen, t.placeOf(t.birthPlaceAt, slot));
    label(screen, "DEATH:  ");
    // Built before the death date is printed, because its length decides where the date is cut: "
    // [57 yrs.]" takes 10 columns, so the date must end 11 before the edge.
    std::string span = shownLifeSpan(t, slot) > 0
                           ? " [" + model::ageText(shownAge(t, slot)) + " yrs.]"
                           : std::string();
    kit::printCut(screen, t.dateOf(t.deathDateAt, slot),
                  screenColumns - 1 - static_cast<int>(span.size()), Ending::stay);
    printText(screen, span, Ending::stay);
    printText(screen, "", Ending::newline);
    label(screen, "at  ");
    value(screen, t.placeOf(t.deathPlaceAt, slot));
    label(screen, "Marriage:  ");
    // shownFamily holds the family's index plus one, which leaves 0 free to mean no family; hence
    // the - 1 below.
    std::uint32_t family = t.shownFamily[static_cast<std::size_t>(slot)];
    value(screen, family == 0 ? std::string_view{} : t.marriageDateOf(t.families[family - 1]));
    label(screen, " to:  ");
    // Both -1 and 0 mean no spouse to name. The label " to:  " takes the six columns subtracted
    // from the width.
    if (long long spouse = shownSpouse(t, slot); spouse > 0)
        printUtf8(screen, kit::personLabel(t, spouse, screenColumns - 6), Ending::newline);
    else
        printText(screen, "", Ending::newline);
    setColor(screen, lightBlue);
    printText(screen, "", Ending::newline);
}

void drawRecord(console::Screen& screen, const model::PersonTable& t, double number) {
    // A number that rounds below 0 shows the empty slot 0, like one that rounds to 0. The caller
    // has refused numbers above personTotal, so the rounded number is a slot of the table.
    std::size_t s = number < 0.5 ? 0 : static_cast<std::size_t>(std::llround(number));
    if (s >= static_cast<std::size_t>(t.slotCount())) s = 0;

    kit::drawTitleScreen(screen, kit::titleOf(t));
    setColor(screen, yellow);
    printText(screen, "", Ending::newline);
    label(screen, "Person #: ");
    // The number is printed as typed, while the fields come from the rounded slot: 2.5 heads the
    // page of slot 3.
    printNumber(screen, number, Ending::stay);
    label(screen, " Data Record #: ");
    printNumber(screen, t.dataRecord(static_cast<long long>(s)), Ending::newline);
    setColor(screen, yellow);
    printText(screen, "", Ending::newline);

    label(screen, "NAME:  ");
    auto slot = static_cast<long long>(s);
    printText(screen, t.givenName(slot).view(), Ending::zone);
    printText(screen, t.surname(slot).view(), Ending::zone);
    printText(screen, t.sex[s].view(), Ending::newline);
    label(screen, "BIRTH: ");
    printText(screen, t.shownBirthDate(slot).view(), Ending::newline);
    label(screen, "at ");
    printText(screen, t.shownBirthPlace(slot).view(), Ending::newline);
    label(screen, "DEATH: ");
    printText(screen, t.shownDeathDate(slot).view(), Ending::stay);
    if (double span = classicLifeSpan(t, slot); span > 0) {
        printText(screen, " [", Ending::stay);
        printNumber(screen, span, Ending::stay);
        printText(screen, "yrs.]", Ending::newline);
    } else {
        printText(screen, "", Ending::newline);
    }
    label(screen, "at ");
    printText(screen, t.shownDeathPlace(slot).view(), Ending::newline);
    label(screen, "Marriage: ");
    printText(screen, t.shownMarriageDate(slot).view(), Ending::newline);
    label(screen, " to: ");
    // Slot 0 passes this test and prints its own name fields. At -1 nothing is printed, and the
    // empty line below ends the " to: " line instead, so the page is one row shorter.
    if (long long spouse = shownSpouse(t, slot); spouse >= 0) {
        printText(screen, t.givenName(spouse).view(), Ending::stay);
        printText(screen, " ", Ending::stay);
        printText(screen, t.surname(spouse).view(), Ending::newline);
    }
    setColor(screen, lightBlue);
    printText(screen, "", Ending::newline);
}

std::string estimatedBirth(const model::PersonTable& t, long long slot) {
    auto s = static_cast<std::size_t>(slot);
    // The table may hold fewer ranges than slots, so the index is checked before it is used.
    if (!t.dateOf(t.birthDateAt, slot).empty() || s >= t.birthRanges.size()) return {};
    const model::BirthRange& r = t.birthRanges[s];
    if (r.unknown()) return {};
    auto year = [](std::int32_t jdn) {
        return model::yearText(static_cast<int>(model::gregorianDateOf(jdn).year));
    };
    // The open ends are tested first because they are markers, not days that can be turned into a
    // year. A range from 1870 to 1875 gives "about 1870-1875 (estimated)", one within 1870 "about
    // 1870 (estimated)", and one with an open start and its end in 1875 "before 1875 (estimated)".
    std::string text = r.from == model::DateValue::openStart ? "before " + year(r.to)
                       : r.to == model::DateValue::openEnd   ? "after " + year(r.from)
                       : year(r.from) == year(r.to)          ? "about " + year(r.from)
                                                    : "about " + year(r.from) + "-" + year(r.to);
    return text + " (estimated)";
}

model::Age shownAge(const model::PersonTable& t, long long slot) {
    // Without a year on both sides there is nothing to measure, and an empty Age is returned.
    if (!t.birthEvent(slot).hasYear() || !t.deathEvent(slot).hasYear()) return {};
    return model::ageBetween(t.personEvent(t.birthDateAt, slot),
                             t.personEvent(t.deathDateAt, slot));
}

// The age in whole years, with 0 standing for no span to show: an unknown age, a negative one, or
// one of less than a year. Callers test for a result above 0.
double shownLifeSpan(const model::PersonTable& t, long long slot) {
    model::Age age = shownAge(t, slot);
    return age.known && !age.negative && age.most > 0 ? static_cast<double>(age.years) : 0;
}

// The difference of the two years, whatever the months: 1895 and 1952 give 57. A missing year,
// equal years or a death before the birth give 0.
double classicLifeSpan(const model::PersonTable& t, long long slot) {
    std::size_t s = static_cast<std::size_t>(slot);
    double birthYear = model::yearOfDate(t.classic.birthDate[s].view());
    double deathYear = model::yearOfDate(t.classic.deathDate[s].view());
    bool known = birthYear > 0 && deathYear > 0;
    return known && deathYear - birthYear > 0 ? deathYear - birthYear : 0;
}

// The recorded sex decides which partner is looked up. Any value other than exactly "M" or "F"
// gives -1, even if the person has a marriage.
long long shownSpouse(const model::PersonTable& t, long long slot) {
    std::string_view sex = t.sex[static_cast<std::size_t>(slot)].view();
    if (sex == "M") return model::wifeOf(t, slot);
    if (sex == "F") return model::husbandOf(t, slot);
    return -1;
}

namespace {

// The record number asked for until 0, `total` as the prompt gives the number of persons; `show`
// shows each record and tells whether the prompt that follows is in yellow.
template <class Show>
void askRecords(console::Screen& screen, const model::PersonTable& t, const std::string& total,
                Show show) {
    kit::drawTitleScreen(screen, kit::titleOf(t));
    printText(screen, "", Ending::newline);
    bool afterRecord = false;
    for (;;) {
        printText(screen, "Enter record number from 1 to ", Ending::stay);
        printText(screen, total, Ending::newline);
        std::string answer = inputLine(screen, "Enter number [0 to exit]: ");
        if (afterRecord) setColor(screen, yellow);
        double number = numericValue(answer);
        // A number above the total beeps and becomes 0, so the next test leaves the loop instead
        // of asking again.
        if (number > static_cast<double>(t.personTotal)) {
            beep(screen);
            number = 0;
        }
        if (number == 0) return;
        afterRecord = show(number);
    }
}

}  // namespace

void showIndividualRecord(console::Screen& screen, const model::PersonTable& t) {
    askRecords(screen, t, countText(t.personTotal), [&](double number) {
        openRecord(screen, t, std::llround(number));  // the record page, as the lists open it
        // The record page has taken over the screen, so the title is drawn afresh for the next
        // question. The classic form skips this, and its question follows below the record.
        kit::drawTitleScreen(screen, kit::titleOf(t));
        printText(screen, "", Ending::newline);
        return false;
    });
}

void showClassicRecord(console::Screen& screen, const model::PersonTable& t) {
    askRecords(screen, t, numberText(static_cast<double>(t.personTotal)), [&](double number) {
        drawRecord(screen, t, number);
        return true;
    });
}

namespace {

// Names and values are built side by side and must keep the same order: 13 columns, or 20 with
// withRange. The life span is passed in because the two readings work it out differently.
void recordRow(const model::PersonTable& t, long long slot, double lifeSpan, kit::FigureOut& out,
               bool withRange) {
    long long spouse = browse::shownSpouse(t, slot);
    bool hasSpouse = spouse > 0;
    std::vector<std::string> columns{"record",      "data_record", "given",         "surname",
                                     "sex",         "birth_date",  "birth_place",   "death_date",
                                     "death_place", "life_span",   "marriage_date", "spouse_record",
                                     "spouse"};
    std::vector<kit::FigureValue> row;
    row.reserve(columns.size() + 3);
    row.emplace_back(slot);
    row.push_back(kit::dataRecordFigure(t, slot));
    // Taken by value because the elements of an initializer list are const; the copy can be moved
    // into the row.
    for (std::string value :
         {model::givenData(t, slot), model::surnameData(t, slot), model::sexData(t, slot),
          model::birthDateData(t, slot), model::birthPlaceData(t, slot),
          model::deathDateData(t, slot), model::deathPlaceData(t, slot)})
        row.emplace_back(std::move(value));
    row.push_back(kit::wholeFigure(lifeSpan));
    row.emplace_back(model::marriageDateData(t, slot));
    // Without a spouse the record is 0 and the name empty, so the columns stay the same for all
    // persons.
    row.emplace_back(hasSpouse ? spouse : 0LL);
    row.emplace_back(hasSpouse ? model::fullNameData(t, spouse) : std::string());
    if (withRange) {
        // The years the birth can lie in, and whether they are estimated (no birth date).
        auto s = static_cast<std::size_t>(slot);
        // A slot beyond the stored ranges gets a default BirthRange.
        model::BirthRange r = s < t.birthRanges.size() ? t.birthRanges[s] : model::BirthRange{};
        auto year = [](std::int32_t jdn, std::int32_t open) -> kit::FigureValue {
            // An open end has no year and becomes an empty value. Each end is compared with its
            // own marker.
            if (jdn == open) return {};
            return static_cast<long long>(model::gregorianDateOf(jdn).year);
        };
        for (const char* c : {"birth_from", "birth_to", "birth_estimated"}) columns.emplace_back(c);
        row.push_back(year(r.from, model::DateValue::openStart));
        row.push_back(year(r.to, model::DateValue::openEnd));
        // True needs both a known range and no birth date; a person with a recorded date gets
        // false even where the years are filled in.
        row.push_back(!r.unknown() && t.dateOf(t.birthDateAt, slot).empty());
        // Its first title and occupation, and how many notes and sources the record has.
        const model::PersonTable::PersonNotes* n = t.notesOf(slot);
        for (const char* c : {"title", "occupation", "notes", "sources"}) columns.emplace_back(c);
        // A person without notes gets empty texts and zero counts, not a shorter row.
        row.emplace_back(n ? model::wholeText(t.value(n->title)) : std::string());
        row.emplace_back(n ? model::wholeText(t.value(n->occupation)) : std::string());
        row.emplace_back(static_cast<long long>(n ? n->notes : 0));
        row.emplace_back(static_cast<long long>(n ? n->sources : 0));
    }
    out.columns(columns);
    out.row(std::move(row));
}

}  // namespace

void recordData(const model::PersonTable& t, long long slot, kit::FigureOut& out) {
    // The default reading gives the age from full dates and the seven further columns.
    recordRow(t, slot, shownLifeSpan(t, slot), out, true);
}
void classicRecordData(const model::PersonTable& t, long long slot, kit::FigureOut& out) {
    // The classic reading gives the plain difference of years and stops at the spouse column.
    recordRow(t, slot, classicLifeSpan(t, slot), out, false);
}

}  // namespace kintaly::browse
