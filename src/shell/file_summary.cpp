#include "shell/file_summary.hpp"

#include <string>

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "screen/screen_kit.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

namespace {

// A header value in its field of the summary box, with a blank before `endColumn`: the default
// reading cuts it there, so no value of any length moves a border or the menu (the classic
// rules print it whole).
std::string_view fitted(std::string_view value, int endColumn) {
    if (loader::readingRule() == loader::Reading::literal) return value;
    int room = endColumn - cursorColumn();
    return value.substr(0, room > 0 ? static_cast<std::size_t>(room) : 0);
}

}  // namespace

void drawFileSummary() {
    const loader::PersonTable& t = loader::table();
    drawTitleScreen();
    int fr = frameRow();
    locate(fr, 2);
    printText(std::string(1, static_cast<char>(glyph::teeRight)), Ending::newline);
    locate(fr, 78);
    printText(std::string(1, static_cast<char>(glyph::teeLeft)), Ending::newline);
    locate(fr + 1, 1);
    drawBoxBody();
    drawBoxBody();
    drawBoxBorder(glyph::bottomLeft, glyph::bottomRight);

    locate(fr + 1, 5);
    printText("Size of input file: ", Ending::stay);
    setColor(colour::lightGreen);
    printNumber(static_cast<double>(t.lineCount), Ending::stay);
    setColor(colour::yellow);
    printText(" lines     Software: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(fitted(t.sourceSoftware, 77), Ending::newline);
    setColor(colour::yellow);

    locate(fr + 2, 5);
    printText("File Creation Date: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(fitted(t.fileDate, 39), Ending::newline);
    setColor(colour::yellow);

    locate(fr + 2, 40);
    printText("Genealogist: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(fitted(t.genealogistName, 77), Ending::newline);
    setColor(colour::yellow);
}

}  // namespace kintaly::shell
