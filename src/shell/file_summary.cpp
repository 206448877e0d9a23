#include "shell/file_summary.hpp"

#include "console/cell_screen.hpp"
#include "loader/person_table.hpp"
#include "shell/screen_kit.hpp"

namespace kintaly::shell {

using namespace console;

void drawFileSummary() {
    const loader::PersonTable& t = loader::table();
    drawTitleScreen();
    int fr = frameRow();
    locate(fr, 2);
    printText("\xCC", Ending::newline);
    locate(fr, 78);
    printText("\xB9", Ending::newline);
    locate(fr + 1, 1);
    drawBoxBody();
    drawBoxBody();
    drawBoxBorder(200, 188);

    locate(fr + 1, 5);
    printText("Size of input file: ", Ending::stay);
    setColor(colour::lightGreen);
    printNumber(static_cast<double>(t.lineCount), Ending::stay);
    setColor(colour::yellow);
    printText(" lines     Software: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(t.sourceSoftware, Ending::newline);
    setColor(colour::yellow);

    locate(fr + 2, 5);
    printText("File Creation Date: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(t.fileDate, Ending::newline);
    setColor(colour::yellow);

    locate(fr + 2, 40);
    printText("Genealogist: ", Ending::stay);
    setColor(colour::lightGreen);
    printText(t.genealogistName, Ending::newline);
    setColor(colour::yellow);
}

}  // namespace kintaly::shell
