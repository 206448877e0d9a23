#include "shell/extra_menu.hpp"

#include <array>

#include "console/cell_screen.hpp"
#include "console/keyboard.hpp"
#include "reports/century_table.hpp"
#include "reports/data_checks.hpp"
#include "reports/family_stats.hpp"
#include "reports/name_counts.hpp"
#include "reports/place_counts.hpp"
#include "reports/record_holders.hpp"
#include "screen/screen_kit.hpp"
#include "shell/main_flow.hpp"

namespace kintaly::shell {

using namespace console;
using namespace kit;

namespace {

constexpr std::array<MenuEntry, 8> entries = {{
    {10, 5, "", "Q", "uit to Main Menu", 'Q', nullptr, false},
    {10, 40, "", "C", "entury Tables", 'C', withRecords<reports::showCenturyTable>, false},
    {11, 5, "", "S", "urnames", 'S', withRecords<reports::showSurnames>, false},
    {11, 40, "", "G", "iven Names", 'G', withRecords<reports::showGivenNames>, false},
    {12, 5, "", "F", "amily Statistics", 'F', withRecords<reports::showFamilyStatistics>, false},
    {12, 40, "", "R", "ecords", 'R', withRecords<reports::showRecords>, false},
    {13, 5, "", "D", "ata Checks", 'D', withRecords<reports::showDataChecks>, false},
    {13, 40, "", "P", "laces", 'P', withRecords<reports::showPlaces>, false},
}};

}  // namespace

std::span<const MenuEntry> extraEntries() {
    return entries;
}

void drawExtraMenu(Session& session) {
    Screen& screen = session.screen;
    drawBanner(screen, titleOf(session), "Extra Statistics");
    setColor(screen, colour::yellow);
    locate(screen, 8, 5);
    printText(screen, "Enter Your Choice:", Ending::newline);
    drawMenuEntries(screen, entries, session);
}

void showExtraMenu(Session& session) {
    Screen& screen = session.screen;
    for (;;) {
        drawExtraMenu(session);
        std::string choice;
        while (choice.empty()) {
            drawClock(screen);
            choice = upperKey(pollKey());
        }
        if (choice == "Q") return;
        const MenuEntry* entry = nullptr;
        for (const MenuEntry& e : entries)
            if (choice.size() == 1 && choice[0] == e.key) entry = &e;
        if (entry && entry->run) {
            entry->run(session);
        } else {
            beep();
            locate(screen, 15, 5);
            printText(screen, "Invalid choice...try again...", Ending::newline);
            hooks().hold(messageHoldMillis);
        }
    }
}

}  // namespace kintaly::shell
