/*
 * Shows the main menu and turns one key press into the choice that menuLoop looks up and runs,
 * with Q dealt with here instead.
 */
#include "shell/main_menu.hpp"

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "model/person_table.hpp"
#include "shell/file_summary.hpp"
#include "shell/help_viewer.hpp"
#include "shell/screen_table.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

namespace {

constexpr int menuRow = 10;

}  // namespace

std::string showMainMenu(Session& session) {
    Screen& screen = session.screen;
    clearScreen(screen);
    drawFileSummary(session);
    setColor(screen, colour::yellow);
    locate(screen, menuRow, 5);
    printText(screen, "Enter Your Choice:", Ending::newline);
    drawMenuEntries(screen, Menu::main, session);
    std::string choice;
    // An empty choice means no key has come yet. The clock is redrawn before each poll, so it
    // keeps time while the menu waits.
    while (choice.empty()) {
        drawClock(screen);
        choice = upperKey(pollKey(screen));
    }
    if (choice == "Q") {
        drawTitleScreen(screen, titleOf(session));
        printText(screen, "Program Over.", Ending::newline);
        endProgram();
    }
    return choice;
}

}  // namespace kintaly::shell
