#include "shell/file_summary.hpp"

#include <string>

#include "console/cell_screen.hpp"
#include "kit/figure_rows.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_data.hpp"
#include "model/person_table.hpp"
#include "shell/program.hpp"
#include "text/number_format.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

namespace {

constexpr int livingRow = 19;

// A header value in its field of the summary box, with a blank before `endColumn`: the default
// reading cuts it there, so no value of any length moves a border or the menu (the classic
// rules print it whole).
void printValue(Session& session, std::string_view value, int endColumn) {
    // With an endColumn of 39 the value fills at most column 38, so column 39 stays blank before
    // the label that starts at 40; 77 keeps a blank before the border at 78.
    if (session.reading == loader::Reading::literal)
        printText(session.screen, value, Ending::newline);
    else  // UTF-8, with its own letters
        printCut(session.screen, value, endColumn - 1, Ending::newline);
}

}  // namespace

void drawFileSummary(Session& session) {
    const model::PersonTable& t = session.table;
    Screen& screen = session.screen;
    drawTitleScreen(screen, titleOf(session));
    int fr = frameRow;
    locate(screen, fr, 2);
    printText(screen, std::string(1, static_cast<char>(glyph::teeRight)), Ending::newline);
    locate(screen, fr, 78);
    printText(screen, std::string(1, static_cast<char>(glyph::teeLeft)), Ending::newline);
    locate(screen, fr + 1, 1);
    drawBoxBody(screen);
    drawBoxBody(screen);
    drawBoxBorder(screen, glyph::bottomLeft, glyph::bottomRight);

    locate(screen, fr + 1, 5);
    printText(screen, "Size of input file: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    if (session.reading == loader::Reading::literal)
        printNumber(screen, static_cast<double>(t.lineCount), Ending::stay);
    else
        printText(screen, countText(t.lineCount), Ending::stay);
    setColor(screen, colour::yellow);
    printText(screen, " lines     Software: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    printValue(session, t.sourceSoftware, 77);
    setColor(screen, colour::yellow);

    locate(screen, fr + 2, 5);
    printText(screen, "File Creation Date: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    printValue(session, t.fileDate, 39);
    setColor(screen, colour::yellow);

    locate(screen, fr + 2, 40);
    printText(screen, "Genealogist: ", Ending::stay);
    setColor(screen, colour::lightGreen);
    printValue(session, t.genealogistName, 77);
    setColor(screen, colour::yellow);

    if (!t.linked() || t.personTotal == 0) return;
    // Below the menu: who is probably living, and whether they are kept private.
    // Living, unknown (nothing dates them, not even a relative) and dead add up to the persons.
    locate(screen, livingRow, 5);
    long long dead = t.personTotal - t.livingCount - t.unknownCount;
    for (auto [label, count] : {std::pair{"Probably living: ", t.livingCount},
                                {"; unknown: ", t.unknownCount},
                                {"; dead: ", dead}}) {
        setColor(screen, colour::yellow);
        printText(screen, label, Ending::stay);
        setColor(screen, colour::lightGreen);
        printText(screen, std::to_string(count), Ending::stay);
    }
    setColor(screen, colour::yellow);
    printText(screen, " of " + std::to_string(t.personTotal), Ending::stay);
    locate(screen, livingRow + 1, 5);
    if (t.keptPrivate)
        printText(screen, "The living and the unknown are kept private (--private).", Ending::stay);
    else if (t.unknownCount > 0)
        printText(screen, "Unknown: no date of their own or of any relative.", Ending::stay);
    if (t.otherSexCount > 0) {  // SEX X: a sex of its own, not unknown
        locate(screen, livingRow + 2, 5);
        printText(screen, "Other sex (SEX X): " + std::to_string(t.otherSexCount), Ending::stay);
    }
}

void summaryData(const model::PersonTable& t, kit::FigureOut& out) {
    kit::figureRows(out, {{"lines", t.lineCount},
                          {"persons", t.personTotal},
                          {"software", model::headerData(t, t.sourceSoftware)},
                          {"file_date", model::headerData(t, t.fileDate)},
                          {"genealogist", model::headerData(t, t.genealogistName)}});
    if (t.linked()) {
        out.row({std::string("probably_living"), t.livingCount});
        out.row({std::string("living_unknown"), t.unknownCount});
        out.row({std::string("other_sex"), t.otherSexCount});
        out.row({std::string("dead"), t.personTotal - t.livingCount - t.unknownCount});
        out.row({std::string("kept_private"), t.keptPrivate});
    }
}

}  // namespace kintaly::shell
