/*
 * Lists the married couples of a tree, as pages on the screen and as rows of data, in two
 * readings. The default reading goes through the family records and lets both partners be opened;
 * the classic one goes through the persons and only pages forward. In each reading the screen and
 * the data take their couples from the same function, so line numbers agree between them. Couples
 * of the default reading point into the table's families, so that vector must not change while
 * they are in use.
 */
#include "browse/family_list.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "browse/record_family.hpp"
#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/page_browser.hpp"
#include "kit/paged_lines.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "model/spouse_index.hpp"

namespace kintaly::browse {

using namespace console;
using namespace text;
namespace colour = kit::colour;

namespace {

// Headings stand on row 7. With rows 8 to 20 the literal list holds 13 couples a page.
constexpr int firstLineRow = 8;
constexpr int lastLineRow = 20;  // of the literal list; the default one fills kit::lastPagedRow

// Called again for each new page; the caller goes on printing at the row it returns.
int drawFamilyListHeading(console::Screen& screen, const model::PersonTable& t) {
    kit::drawBanner(screen, kit::titleOf(t), "Family List");
    locate(screen, 7, 7);
    printText(screen, "Wife", Ending::newline);
    locate(screen, 7, 32);
    printText(screen, "Husband", Ending::newline);
    locate(screen, 7, 60);
    printText(screen, "Date", Ending::newline);
    return firstLineRow;
}

// The literal list prints names whole, each covering the one before it from its column on.
void printFullName(console::Screen& screen, const model::PersonTable& t, long long slot) {
    printText(screen, t.givenName(slot).view(), Ending::stay);
    printText(screen, " ", Ending::stay);
    printText(screen, t.surname(slot).view(), Ending::newline);
}

// The default list's columns: the line number, the wife, the husband and the date, each ending a
// blank before the next; a name is cut in its given names so that both surnames and the record
// numbers stay.
constexpr int wifeColumn = 9, husbandColumn = 37, dateColumn = 63;

// The headings use the same column constants as drawCoupleLine, so moving a column moves both.
int drawCouplesHeading(console::Screen& screen, const model::PersonTable& t) {
    kit::drawBanner(screen, kit::titleOf(t), "Family List");
    kit::drawLine(screen, 7,
                  {{1, colour::yellow, "#"},
                   {wifeColumn, colour::yellow, "Wife [record]"},
                   {husbandColumn, colour::yellow, "Husband [record]"},
                   {dateColumn, colour::yellow, "Date"}});
    return firstLineRow;
}

void printPerson(console::Screen& screen, const model::PersonTable& t, long long slot, int width) {
    printUtf8(screen, kit::personLabel(t.givenValueOf(slot), t.surnameValueOf(slot), slot, width),
              Ending::stay);
}

}  // namespace

// Each slot has one husbandId, so a woman appears at most once, and the couples come out in the
// order of the wives' slots. The family pointer is not filled in, which coupleRows uses to tell
// the two readings apart.
std::vector<Couple> classicCouplesOf(const model::PersonTable& t) {
    std::vector<Couple> couples;
    for (long long slot = 1; slot <= t.personTotal; ++slot) {
        std::size_t s = static_cast<std::size_t>(slot);
        if (t.sex[s].view() == "F" && t.classic.husbandId[s] != 0)
            couples.push_back({slot, model::husbandOf(t, slot), t.classic.marriageDate[s]});
    }
    return couples;
}

// A line stands for a family, so a wife with two families that have husbands gets two lines.
// Families lacking either partner are left out.
std::vector<Couple> couplesOf(const model::PersonTable& t) {
    std::vector<Couple> couples;
    // The loop must take each family by reference: the address stored in the couple has to be that
    // of the table's own element, not of a copy that ends with the turn.
    for (const model::PersonTable::Family& f : t.families)
        if (f.wife != 0 && f.husband != 0)
            couples.push_back({f.wife, f.husband, t.shownMarriageDate(f), &f});
    // Stable, so that one wife's families keep their order in the table: wives 9, 4, 9 become 4,
    // 9, 9 with the first 9 still ahead of the second.
    std::stable_sort(couples.begin(), couples.end(),
                     [](const Couple& a, const Couple& b) { return a.wife < b.wife; });
    return couples;
}

namespace {

// Both end rows count, hence the + 1.
constexpr long long linesPerPage = kit::lastPagedRow - firstLineRow + 1;

// A line from row: number, wife, husband, date.
void drawCouple(console::Screen& screen, const model::PersonTable& t, const Couple& couple,
                long long lineNumber, int row) {
    // The fields have to be drawn from left to right: the other way round, a long wife's name
    // would run over the husband already printed.
    setColor(screen, colour::yellow);
    locate(screen, row, 1);
    printNumber(screen, static_cast<double>(lineNumber), Ending::newline);
    setColor(screen, colour::cyan);
    locate(screen, row, 6);
    printFullName(screen, t, couple.wife);
    setColor(screen, colour::lightGreen);
    locate(screen, row, 31);
    printFullName(screen, t, couple.husband);
    setColor(screen, colour::yellow);
    locate(screen, row, 59);
    printText(screen, couple.date.view(), Ending::newline);
}

// Reads the date through couple.family, so it takes only couples made by couplesOf.
void drawCoupleLine(console::Screen& screen, const model::PersonTable& t, const Couple& couple,
                    long long lineNumber, int row) {
    setColor(screen, colour::yellow);
    locate(screen, row, 1);
    printText(screen, std::to_string(lineNumber), Ending::stay);
    setColor(screen, colour::cyan);
    locate(screen, row, wifeColumn);
    // The widths leave one blank before the next column: 37 - 9 - 1 = 27 for the wife and 63 - 37
    // - 1 = 25 for the husband.
    printPerson(screen, t, couple.wife, husbandColumn - wifeColumn - 1);
    setColor(screen, colour::lightGreen);
    locate(screen, row, husbandColumn);
    printPerson(screen, t, couple.husband, dateColumn - husbandColumn - 1);
    setColor(screen, colour::yellow);
    locate(screen, row, dateColumn);
    kit::printCut(screen, t.marriageDateOf(*couple.family), screenColumns, Ending::stay);
}

// The family list of the default reading: pages both ways, a letter's page, and the wife and
// the husband of every line to open.
void browseFamilies(console::Screen& screen, const model::PersonTable& t) {
    // The couples are collected once and the actions below refer to them and to other locals, so
    // the list is only usable until this function returns.
    std::vector<Couple> couples = couplesOf(t);
    auto count = static_cast<long long>(couples.size());
    kit::PagedList list;
    // Rounds up, and gives an empty list one page so that its headings still appear. With 13 lines
    // a page, 27 couples make (27 + 12) / 13 = 3 pages.
    list.pages = [count] { return std::max(1LL, (count + linesPerPage - 1) / linesPerPage); };
    list.drawPage = [&](long long page) {
        drawCouplesHeading(screen, t);
        std::vector<kit::Spot> spots;
        int row = firstLineRow;
        for (long long i = page * linesPerPage; i < std::min(count, (page + 1) * linesPerPage);
             ++i, ++row) {
            drawCoupleLine(screen, t, couples[static_cast<std::size_t>(i)], i + 1, row);
            // Two spots a line, wife then husband; personAt relies on that order. They span
            // columns 9 to 35 and 37 to 61, exactly the widths the names are cut to.
            spots.push_back({row, 1, wifeColumn, husbandColumn - 2});
            spots.push_back({row, 1, husbandColumn, dateColumn - 2});
        }
        locate(screen, kit::pagerRow, 1);
        return spots;
    };
    // Even spots are wives, odd ones husbands. With 13 lines a page, spot 5 on page 2 is the
    // husband of couple 2 * 13 + 5 / 2 = 28, counted from 0.
    auto personAt = [&](long long page, int spot) {
        const Couple& c = couples[static_cast<std::size_t>(page * linesPerPage + spot / 2)];
        return spot % 2 == 0 ? c.wife : c.husband;
    };
    // The list is ordered by the wife's record, not by name, so it is searched from the top for
    // the first couple where either partner's surname fits; -1 means none does.
    list.pageOfLetter = [&](std::string_view letter) -> long long {
        auto startsWith = [&](long long slot) { return model::surnameInitial(t, slot) == letter; };
        for (long long i = 0; i < count; ++i) {
            const Couple& c = couples[static_cast<std::size_t>(i)];
            if (startsWith(c.wife) || startsWith(c.husband)) return i / linesPerPage;
        }
        return -1;
    };
    list.open = [&](long long page, int spot) { openRecord(screen, t, personAt(page, spot)); };
    list.largestNumber = t.personTotal;
    // The number is a person's record, not a line of the list, so people without a partner can be
    // opened too.
    list.openNumber = [&](long long number) {
        if (number < 1 || number > t.personTotal) return false;
        openRecord(screen, t, number);
        return true;
    };
    kit::browsePages(screen, list);
}

}  // namespace

void showFamilyList(console::Screen& screen, const model::PersonTable& t) {
    browseFamilies(screen, t);
}

void showClassicFamilyList(console::Screen& screen, const model::PersonTable& t) {
    int row = drawFamilyListHeading(screen, t);
    long long lineNumber = 1;
    // The row check comes after each line, so 13 couples bring a prompt, then a page with headings
    // only and the closing prompt.
    for (const Couple& couple : classicCouplesOf(t)) {
        drawCouple(screen, t, couple, lineNumber, row);
        ++lineNumber;
        ++row;
        if (row > lastLineRow) {
            if (kit::pagerPrompt(screen) == "Q") return;
            row = drawFamilyListHeading(screen, t);
        }
    }
    // Holds the last page until it is answered; the answer makes no difference, as nothing
    // follows.
    kit::pagerPrompt(screen);
}

namespace {

void coupleRows(const model::PersonTable& t, const std::vector<Couple>& couples,
                kit::FigureOut& out) {
    out.columns({"line", "wife_record", "wife", "husband_record", "husband", "marriage_date"});
    // Makes no more rows than wanted and reports the rest: of 500 couples with 100 wanted,
    // rowsUnmade becomes 400.
    std::size_t rows = std::min(couples.size(), out.rowsWanted);
    if (rows < couples.size()) out.rowsUnmade = couples.size() - rows;
    // The 6 must match the number of columns named above, and the indexes below their order.
    kit::eachRow(out, rows, 6, [&](std::size_t i, std::vector<kit::FigureValue>& row) {
        const Couple& c = couples[i];
        row[0] = static_cast<long long>(i) + 1;
        row[1] = c.wife;
        row[2] = model::fullNameData(t, c.wife);
        row[3] = c.husband;
        row[4] = model::fullNameData(t, c.husband);
        // A couple with a family takes the date from the family record; a classic one has only the
        // date stored in the couple.
        row[5] = c.family ? model::wholeText(t.marriageDateOf(*c.family))
                          : model::cp437Data(c.date.view());
        return true;
    });
}

}  // namespace

void familyListData(const model::PersonTable& t, kit::FigureOut& out) {
    coupleRows(t, couplesOf(t), out);
}
void classicFamilyListData(const model::PersonTable& t, kit::FigureOut& out) {
    coupleRows(t, classicCouplesOf(t), out);
}

}  // namespace kintaly::browse
