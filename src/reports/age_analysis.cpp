#include "reports/age_analysis.hpp"

#include "console/cell_screen.hpp"
#include "console/number_format.hpp"
#include "console/text_ops.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::reports {

using namespace console;
namespace colour = kit::colour;

namespace {

// Column k counts the spans s for which its test holds; tests are independent.
bool inSpanColumn(int k, double s) {
    switch (k) {
        case 1:
            return s < 11;
        case 10:
            return s > 90;
        default:
            return s > 10.0 * (k - 1) && s < 10.0 * k + 1;
    }
}

double share(long long part, long long whole) {
    return whole > 0 ? static_cast<float>(part) * 100.0f / static_cast<float>(whole) : 0;
}

}  // namespace

AgeFigures countLifeSpans(const loader::PersonTable& t) {
    AgeFigures f;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        bool hasBirth, hasDeath;
        double b, d;
        if (t.literal()) {
            b = yearOfDate(t.birthDate[s].view());
            d = yearOfDate(t.deathDate[s].view());
            hasBirth = b > 0;
            hasDeath = d > 0;
        } else {
            hasBirth = t.birthEvent[s].hasYear();
            hasDeath = t.deathEvent[s].hasYear();
            b = t.birthEvent[s].year;
            d = t.deathEvent[s].year;
        }
        if (hasBirth && hasDeath) {
            ++f.bothDatesCount;
            double span = d - b;
            if (span >= 0) {
                for (int k = 10; k >= 1; --k)
                    if (inSpanColumn(k, span)) ++f.spanColumn[static_cast<std::size_t>(k)];
                if (span < f.shortestSpan) f.shortestSpan = span;
                if (span > f.longestSpan) f.longestSpan = span;
                f.spanSum += span;
                ++f.spanCount;
            }
        } else if (hasBirth) {
            ++f.onlyBirthCount;
        } else if (hasDeath) {
            ++f.onlyDeathCount;
        } else {
            ++f.neitherDateCount;
        }
    }
    if (f.spanCount == 0) f.shortestSpan = 0;
    return f;
}

void showAgeAnalysis(const loader::PersonTable& t) {
    kit::drawBanner("Age Analysis");
    locate(8, 5);
    printText("Examining....", Ending::newline);
    AgeFigures f = countLifeSpans(t);
    kit::drawBanner("Age Analysis");

    const std::string_view gap = "                ";
    setColor(colour::lightBlue);
    locate(8, 5);
    printText("Total Individuals in file:       ", Ending::stay);
    printText(gap, Ending::stay);
    printUsing("####", static_cast<double>(t.personTotal), Ending::newline);
    locate(9, 5);
    printText("Total Males in file:             ", Ending::stay);
    printText(gap, Ending::stay);
    printUsing("####", static_cast<double>(t.maleCount), Ending::stay);
    printUsing("  ##%", share(t.maleCount, t.personTotal), Ending::newline);
    locate(10, 5);
    printText("Total Females in file:           ", Ending::stay);
    printText(gap, Ending::stay);
    printUsing("####", static_cast<double>(t.femaleCount), Ending::stay);
    printUsing("  ##%", share(t.femaleCount, t.personTotal), Ending::newline);

    setColor(colour::green);
    locate(11, 25);
    printText("Life Span Analysis", Ending::newline);
    locate(12, 5);
    printText("Age:", Ending::newline);
    setColor(colour::lightMagenta);
    locate(13, 3);
    printText("Total:", Ending::newline);
    setColor(colour::green);
    locate(12, 10);
    printText("0-10  11-20  21-30  31-40  41-50  51-60  61-70  71-80  81-90   91+",
              Ending::newline);
    double bothDatesCount = 0;
    for (int k = 1; k <= 10; ++k) {
        locate(13, 7 * k + 4);
        setColor(colour::lightMagenta);
        double count = f.spanColumn[static_cast<std::size_t>(k)];
        // The default reading keeps a blank between the cells whatever the counts.
        if (t.literal()) {
            printUsing("###", count, Ending::newline);
        } else {
            printText(cellText(count, 3, 6), Ending::newline);
        }
        bothDatesCount += count;
    }

    if (!t.literal()) bothDatesCount = f.bothDatesCount;
    struct DateLine {
        int row;
        std::string_view first, second;
        double value;
    };
    const DateLine dateLines[] = {
        {15, "Total Individuals with both birth", " & death dates: ", bothDatesCount},
        {16, "Total Individuals with only birth", " date:          ", f.onlyBirthCount},
        {17, "Total Individuals with only death", " date:          ", f.onlyDeathCount},
        {18, "Total Individuals with neither", " date:             ", f.neitherDateCount},
    };
    for (const DateLine& line : dateLines) {
        locate(line.row, 5);
        printText(line.first, Ending::stay);
        printText(line.second, Ending::stay);
        printUsing("####", line.value, Ending::newline);
    }

    setColor(colour::yellow);
    locate(19, 5);
    printText("Total Average Span: ", Ending::stay);
    printUsing("###.#", f.averageSpan(), Ending::newline);
    locate(20, 5);
    printText("Longest Life Span:  ", Ending::stay);
    printUsing("###", f.longestSpan, Ending::newline);
    locate(21, 5);
    printText("Shortest Life Span: ", Ending::stay);
    printUsing("###", f.shortestSpan, Ending::newline);
    printText("", Ending::newline);
    kit::pagerPrompt();
}

}  // namespace kintaly::reports
