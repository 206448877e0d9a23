/*
 * Runs the second menu: draws it, waits for a key, looks the key up in the screen table and calls
 * the runner found. The menu is drawn anew in each round, because the screen just run or the error
 * message has written over it.
 */
#include "shell/extra_menu.hpp"

#include <array>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "kit/screen_kit.hpp"
#include "shell/main_flow.hpp"
#include "shell/screen_table.hpp"

namespace kintaly::shell {

using namespace console;
using namespace text;
using namespace kit;

void drawExtraMenu(Session& session) {
    Screen& screen = session.screen;
    drawBanner(screen, titleOf(session), "Extra Statistics");
    setColor(screen, colour::yellow);
    locate(screen, 8, 5);
    printText(screen, "Enter Your Choice:", Ending::newline);
    drawMenuEntries(screen, Menu::extra, session);
}

void showExtraMenu(Session& session) {
    Screen& screen = session.screen;
    for (;;) {
        drawExtraMenu(session);
        std::string choice;
        while (choice.empty()) {
            drawClock(screen);
            choice = upperKey(pollKey(screen));
        }
        // Tested before the lookup, so Q leaves whatever the table holds.
        if (choice == "Q") return;
        const ScreenRow* entry = screenOfKey(Menu::extra, choice, session);
        // A key without an entry and an entry without a runner for this reading both give null,
        // and so the same message.
        if (Runner run =
                entry ? runnerOf(*entry, session.reading == loader::Reading::literal) : nullptr) {
            run(session);
        } else {
            beep(screen);
            locate(screen, 15, 5);
            printText(screen, "Invalid choice...try again...", Ending::newline);
            screen.hooks.hold(messageHoldMillis);
        }
    }
}

}  // namespace kintaly::shell
